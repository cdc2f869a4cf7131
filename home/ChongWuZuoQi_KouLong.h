#pragma once
// Pet mount 2 in the home: with the sound switch on it calls every 10 to 15 s, the first time 5 s after it appears.
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "home/OwnTweenList.h"

class ChongWuZuoQi_KouLong : public engine::Behaviour {
    RW_COMPONENT(ChongWuZuoQi_KouLong, engine::Behaviour)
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
};
