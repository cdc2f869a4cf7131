#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// A set of post-processing effects by name.
class PostProcessProfile : public Asset {
    RW_ASSET(PostProcessProfile, Asset)
    PostProcessProfile() = default;
    void VisitFields(FieldVisitor& v) override { v("effects", effects); }
    std::vector<std::string> effects;
    bool HasSettings(const std::string& effect) const {
        for (const auto& e : effects)
            if (e == effect) return true;
        return false;
    }
};

enum class AntialiasingMode { None, FastApproximateAntialiasing, SubpixelMorphologicalAntialiasing, TemporalAntialiasing };

// Post-processing on a camera: which volumes affect it (by layer, from the trigger's position) and its options.
class PostProcessLayer : public Behaviour {
    RW_COMPONENT(PostProcessLayer, Behaviour)
    PostProcessLayer() = default;
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("volumeTrigger", volumeTrigger);
        v("volumeLayer", volumeLayer);
        v("antialiasingMode", antialiasingMode);
        v("stopNaNPropagation", stopNaNPropagation);
    }
    Ref<Transform> volumeTrigger;
    int volumeLayer = 0;  // layer mask
    AntialiasingMode antialiasingMode = AntialiasingMode::None;
    bool stopNaNPropagation = true;
};

// A post-processing volume: global or by its colliders, with a priority and a weight.
class PostProcessVolume : public Behaviour {
    RW_COMPONENT(PostProcessVolume, Behaviour)
    PostProcessVolume() = default;
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("isGlobal", isGlobal);
        v("priority", priority);
        v("weight", weight);
        v("blendDistance", blendDistance);
        v("sharedProfile", sharedProfile);
    }
    bool isGlobal = false;
    float priority = 0;
    float weight = 1;
    float blendDistance = 0;
    Ref<PostProcessProfile> sharedProfile;
};

}  // namespace engine
