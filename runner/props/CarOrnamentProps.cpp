/*
 * Controls the sound of one car ornament and the dances of another. For the sound, OnEnable
 * decides whether it may play, Update starts or stops the source to match, and the stop event
 * withdraws the permission. The dancer queues its next dance as a delay in allTweens, which
 * disabling kills.
 */
#include "runner/props/CarOrnamentProps.h"

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "foundation/EventCenter.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectStart.h"
#include "home/KO_HomeUI.h"

using namespace engine;

namespace {

bool HomeShown() {
    ProjectStart* root = ProjectStart::Instance.get();
    return root && proptools::IsShown(root->homeUI);
}

}  // namespace

void CarShiPin_15_PaoPaoJi::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("audioSource", audioSource);
}

void CarShiPin_15_PaoPaoJi::Awake() {
    // Without a source of its own set, the machine hums through the one on its object.
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void CarShiPin_15_PaoPaoJi::OnEnable() {
    if (HomeShown()) {
        // A car shown at home stays silent.
        canPlay = false;
        if (audioSource) audioSource->Stop();
        return;
    }
    canPlay = proptools::AncestorNamed(gameObject(), 1, "shiPinPar_1");
    EventCenter::AddListener(MyEventType::stop, CallBack(this, &CarShiPin_15_PaoPaoJi::StopAuido));
    MyGameManager::RunFun_EachPlatform(nullptr, nullptr, [this] { StopAudio(); }, [this] { StopAudio(); }, nullptr);
}

void CarShiPin_15_PaoPaoJi::Update() {
    AudioSource* s = audioSource.get();
    if (!s) return;
    // A zero scale counts as hidden. canPlay is left alone, so the sound starts again once the
    // scale returns.
    if (transform()->lossyScale() == Vector3::zero()) {
        s->Stop();
        return;
    }
    if (!canPlay) return;
    if (proptools::SoundOn()) {
        // The check keeps a playing sound from being restarted on each update.
        if (!s->isPlaying()) s->Play();
    } else {
        s->Stop();
    }
}

void CarShiPin_15_PaoPaoJi::OnDisable() {
    if (audioSource) audioSource->Stop();
    // Whatever screen shows now, the bus must not keep a listener of a machine that may be destroyed next.
    EventCenter::RemoveListener(MyEventType::stop, CallBack(this, &CarShiPin_15_PaoPaoJi::StopAuido));
}

void CarShiPin_15_PaoPaoJi::StopAuido() {
    // Stopping the source alone would not last: with canPlay still true, the next Update would
    // start it again.
    canPlay = false;
    if (audioSource) audioSource->Stop();
}

void CarShiPin_15_PaoPaoJi::StopAudio() {
    StopAuido();
    enabled(false);
}

void CarShiPin_17_CharacterDance::Awake() { animator = GetComponent<Animator>(); }

void CarShiPin_17_CharacterDance::OnEnable() { Dance(); }

void CarShiPin_17_CharacterDance::Dance() {
    // The draw ignores the previous number, so the same dance can come twice in a row.
    danceId = MyTool::GetRandomIntNum(1, kDances);
    if (animator) animator->CrossFade("Dance_" + std::to_string(danceId), 0.1f);
    proptools::KeepLooping(allTweens, MyTool::DelayToDo([this] { Dance(); },
                                                        MyTool::GetRandomFloatNum(kWaitMin, kWaitMax)));
}

void CarShiPin_17_CharacterDance::OnDisable() { KillTweenList(allTweens); }
