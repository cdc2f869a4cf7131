#pragma once
// What the calling pet mounts of the home share: their animator, their call, and a loop of calls that ends when
// they are switched off.
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "home/OwnTweenList.h"

class HomeMountCalls : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    // The call.
    engine::Ref<engine::AudioSource> audioSourceJiao;
    OwnTweenList allTweens;

    void VisitFields(engine::FieldVisitor& v) override {
        Behaviour::VisitFields(v);
        v("animator", animator);
        v("audioSourceJiao", audioSourceJiao);
    }

protected:
    void OnDisable() override {
        if (audioSourceJiao) audioSourceJiao->Stop();
        KillTweenList(allTweens);
    }
    void Call() {
        if (audioSourceJiao) audioSourceJiao->Play();
    }
};
