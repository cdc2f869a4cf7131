#pragma once
// The dynamite's sounds: on the player's line they join the level's ambient sound objects at 0.6 volume, and
// the runner silences them when the dynamite goes off.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class AudioSource;
}

class ZhaDan : public engine::Behaviour {
    RW_COMPONENT(ZhaDan, engine::Behaviour)
    // Collected at the first activation; none on the rival's line.
    std::vector<engine::Ref<engine::AudioSource>> audioSources;

    ZhaDan() = default;
    // A copy collects its own sources.
    ZhaDan(const ZhaDan& o) : Behaviour(o) {}

    void StopSound();

protected:
    void Start() override;
};
