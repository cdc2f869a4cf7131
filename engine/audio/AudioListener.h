#pragma once
#include "engine/core/Component.h"

namespace engine {

// Where sound is heard. The volume and pause flag are global, for every listener and source.
class AudioListener : public Behaviour {
    RW_COMPONENT(AudioListener, Behaviour)
    static inline float volume = 1;   // master volume, read within [0, 1]
    static inline bool pause = false;  // pauses every source that does not ignore it

    // The first active and enabled listener, or null.
    static AudioListener* current();
    // Active and enabled listeners (there should be one).
    static int activeCount();

protected:
    void OnEnable() override;
};

}  // namespace engine
