#pragma once
#include <string>

#include "engine/core/Asset.h"

namespace engine {

// A sound as content: nothing is decoded or heard; what the game reads is its name and length.
class AudioClip : public Asset {
    RW_ASSET(AudioClip, Asset)
    float length = 0;  // seconds
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("length", length);
    }
    // Makes a clip owned by the world (content builders and tests).
    static AudioClip* Create(const std::string& name, float lengthSeconds);
};

}  // namespace engine
