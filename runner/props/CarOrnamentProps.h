#pragma once
// Two car ornaments with a behaviour of their own: the bubble machine (ornament 15) hums while it is shown and
// the sound is on, until the car level's end silences it; the dancing figure (ornament 17) changes dance every
// few seconds.
#include <cstdint>

#include "engine/core/Core.h"
#include "runner/props/PropTools.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

class CarShiPin_15_PaoPaoJi : public engine::Behaviour {
    RW_COMPONENT(CarShiPin_15_PaoPaoJi, engine::Behaviour)
    engine::Ref<engine::AudioSource> audioSource;
    // The sound may play (only the machine under "shiPinPar_1" hums; the end of the car level clears it).
    bool canPlay = false;

    void VisitFields(engine::FieldVisitor& v) override;
    // The listener of the bus event `stop`: silent for the rest of the level.
    void StopAuido();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    // The mini-game channels' stop: silent and switched off.
    void StopAudio();
};

class CarShiPin_17_CharacterDance : public engine::Behaviour {
    RW_COMPONENT(CarShiPin_17_CharacterDance, engine::Behaviour)
    // Taken from its own object on creation.
    engine::Ref<engine::Animator> animator;
    int32_t danceId = 1;
    proptools::OwnTweenList allTweens;

    static constexpr int32_t kDances = 6;
    static constexpr float kWaitMin = 5, kWaitMax = 8;

    // A random dance 1 to 6 by a cross-fade of a tenth of the state, and the next one after a random wait.
    void Dance();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
