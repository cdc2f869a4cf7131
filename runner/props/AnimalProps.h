#pragma once
// The animals at the video points: the deer that lies down and stands up until the player rescues it, and the
// hurt animal's cry that repeats until the animal is dealt with.
#include "engine/core/Core.h"
#include "runner/props/PropTools.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

class Vedio_Lu : public engine::Behaviour {
    RW_COMPONENT(Vedio_Lu, engine::Behaviour)
    engine::Ref<engine::Animator> luAnimator;
    proptools::OwnTweenList allTweens;
    // The lie-and-stand loop runs; the deer offer clears it.
    bool canLoop = true;
    // The deer is in its "tang" state.
    bool isTangZhe = false;

    // Seconds in "Lie" before "tang", and the range of the wait in "tang" before the next cycle.
    static constexpr float kLieTime = 6.11f;
    static constexpr float kTangMin = 2, kTangMax = 5;

    void VisitFields(engine::FieldVisitor& v) override;
    // One cycle: "Lie", then "tang", then the next cycle; each step only while canLoop.
    void luAni();

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

class DongWuShouShangAudio : public engine::Behaviour {
    RW_COMPONENT(DongWuShouShangAudio, engine::Behaviour)
    engine::Ref<engine::AudioSource> audioSource;
    proptools::OwnTweenList allTweens;
    // The cry may repeat; cleared when the animal is rescued.
    bool canPlay = false;

    static constexpr float kWaitMin = 4, kWaitMax = 8;

    void VisitFields(engine::FieldVisitor& v) override;
    // One cry and the next one after a random wait; a cry skipped (sound off, canPlay false) ends the loop.
    void Jiao();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
