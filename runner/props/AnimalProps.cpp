/*
 * Runs two loops built from delays: one alternates a deer between two animations, the other
 * repeats a sound at random intervals. A step queues its successor and keeps it in the component's
 * allTweens, so killing that list stops the loop.
 */
#include "runner/props/AnimalProps.h"

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"

using namespace engine;

void Vedio_Lu::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("luAnimator", luAnimator);
}

void Vedio_Lu::OnEnable() {
    // Shown again, the deer keeps one loop, not two.
    KillTweenList(allTweens);
    luAni();
}

void Vedio_Lu::luAni() {
    if (!canLoop) return;
    if (luAnimator) luAnimator->Play("Lie");
    isTangZhe = false;
    // A full cycle lasts 6.11 seconds plus 2 to 5, so 8.11 to 11.11 in all.
    proptools::KeepLooping(allTweens, MyTool::DelayToDo([this] {
        if (!canLoop) return;
        if (luAnimator) luAnimator->Play("tang");
        isTangZhe = true;
        proptools::KeepLooping(allTweens, MyTool::DelayToDo([this] { luAni(); },
                                                            MyTool::GetRandomFloatNum(kTangMin, kTangMax)));
    }, kLieTime));
}

void Vedio_Lu::OnDestroy() { KillTweenList(allTweens); }

void DongWuShouShangAudio::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("audioSource", audioSource);
}

void DongWuShouShangAudio::OnEnable() {
    // Must be set before the call, because Jiao returns at once while canPlay is false.
    canPlay = true;
    Jiao();
}

void DongWuShouShangAudio::Jiao() {
    ProjectStart* root = ProjectStart::Instance.get();
    // Turning the sound on later does not resume the loop; enabling the component does.
    if (!root || !root->saveManager || !proptools::SoundOn() || !canPlay) return;
    if (audioSource) audioSource->Play();
    proptools::KeepLooping(allTweens, MyTool::DelayToDo([this] { Jiao(); },
                                                        MyTool::GetRandomFloatNum(kWaitMin, kWaitMax)));
}

void DongWuShouShangAudio::OnDisable() { KillTweenList(allTweens); }
