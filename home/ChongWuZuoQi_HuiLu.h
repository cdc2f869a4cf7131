#pragma once
// Pet mount 1 in the home: with the sound switch on it calls at once and then every 6 to 8 s, nodding as it calls.
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "home/OwnTweenList.h"

class ChongWuZuoQi_HuiLu : public engine::Behaviour {
    RW_COMPONENT(ChongWuZuoQi_HuiLu, engine::Behaviour)
    engine::Ref<engine::Animator> animator;
    // The call.
    engine::Ref<engine::AudioSource> audioSourceJiao;
    OwnTweenList allTweens;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("animator", animator);
        v("audioSourceJiao", audioSourceJiao);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CallLoop();
    void Call();
};
