// One-step triggers of the player's runner: the two ends of a record player's zone (the game music is turned
// down while its song plays), the spotlight tip a remote switch allows, the first-move report of the first
// level, and the camera given back to the runner after a crash.
#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "runner/props/ChangPianJi.h"
#include "screens/KO_MaskTipUI.h"
#include "sdk/VellGameAnalytics.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace {

ChangPianJi* RecordPlayerOf(const TriggerContext& context) {
    GameObject* obj = context.obj.get();
    Transform* parent = obj ? obj->transform()->parent() : nullptr;
    return parent ? parent->gameObject()->GetComponent<ChangPianJi>() : nullptr;
}

// The game music to a volume in 1 s, with the sound on.
void FadeGameMusic(float volume) {
    ProjectStart* root = ProjectStart::Instance.get();
    AudioSource* music = root && root->audioManager ? root->audioManager->gameBgmAudioSource.get() : nullptr;
    if (music) tw::DOFade(music, volume, 1);
}

}  // namespace

LevelCharacter::ContactFlow LevelCharacter::ChangPianJiIn(const TriggerContextPtr& context) {
    if (ChangPianJi* recordPlayer = RecordPlayerOf(*context)) recordPlayer->OnPlayerTrigger();
    if (SoundOn()) FadeGameMusic(0.05f);
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::ChangPianJiOut(const TriggerContextPtr& context) {
    if (ChangPianJi* recordPlayer = RecordPlayerOf(*context)) recordPlayer->Close();
    if (SoundOn()) FadeGameMusic(0.1f);
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::GirlTip(const TriggerContextPtr&) {
    // Exactly the text "true": a switch sent as the JSON boolean reads "True" and stays off.
    if (VellUtils::getConfigStrValue("showGirlTip", "false") != "true") return ContactFlow::Next;
    ProjectStart* root = ProjectStart::Instance.get();
    if (root && root->maskTipUI) root->maskTipUI->gameObject()->SetActive(true);
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::CheckPlayMove(const TriggerContextPtr&) {
    VellGameAnalytics::EventWithName("第一关_玩家移动");
    return ContactFlow::Next;
}

LevelCharacter::ContactFlow LevelCharacter::CameraResume(const TriggerContextPtr&) {
    if (Camera* cam = Camera::main()) cam->transform()->SetParent(nullptr, true);
    camFollowPos = true;
    return ContactFlow::Next;
}
