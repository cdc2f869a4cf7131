#pragma once
// The deer of the home: it walks from the house's "luPoints/p1" to p2, turns toward p3, walks to p4, turns back
// toward p1 and starts again at p1, waiting a while at each stop; with the sound switch on it calls now and then.
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "home/OwnTweenList.h"

class XiaoWu_Lu : public engine::Behaviour {
    RW_COMPONENT(XiaoWu_Lu, engine::Behaviour)
    engine::Ref<engine::AudioSource> niaoJiaoSource;
    OwnTweenList allTweens;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> runSource;
    engine::Ref<engine::GameObject> luPoint_1;
    engine::Ref<engine::GameObject> luPoint_2;
    engine::Ref<engine::GameObject> luPoint_3;
    engine::Ref<engine::GameObject> luPoint_4;

    void VisitFields(engine::FieldVisitor& v) override;

    // The walk loop, from p1.
    void LuAcitive();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CallLoop();
    void Run(bool running);
    void WalkToP2();
    void AtP2();
    void TurnToP3();
    void WalkToP4();
    void AtP4();
    void TurnToP1();
};
