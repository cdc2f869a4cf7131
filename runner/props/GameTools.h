#pragma once
// The hammers and the gear on the track: the spinning hammer ("chuiZi_1") and the gear ("chiLun_1") turn
// their part for ever, the swinging hammer ("chuiZi_2") swings between 230 and 350 degrees and sounds at
// each bottom. Any other kind stands still.
#include <string>

#include "engine/core/Core.h"
#include "runner/props/PropTools.h"

namespace engine {
class AudioSource;
}

class GameTools : public engine::Behaviour {
    RW_COMPONENT(GameTools, engine::Behaviour)
    // "chuiZi_1", "chiLun_1" or "chuiZi_2".
    std::string toolType;
    // The rotating part.
    engine::Ref<engine::GameObject> targetObj;
    // Seconds per turn of the spinning hammer (the gear turns in half of it).
    float rotaOneRoundTime = 1.5f;
    engine::Ref<engine::AudioSource> chuiZi_2_audioSource;
    proptools::OwnTweenList allTweems;
    // The swinging hammer is on its way down.
    bool isXiangXiaChun = true;

    // Degrees per second of the swing, and its two turning angles.
    static constexpr float kSwingSpeed = 140;
    static constexpr float kSwingBottom = 230;
    static constexpr float kSwingTop = 350;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One endless full turn of targetObj about its local z, by `degrees` (signed) over `seconds`.
    void SpinForEver(float degrees, float seconds);
};
