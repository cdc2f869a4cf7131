/*
 * Each button closes the offer in its own way, and the two video buttons do so only once the ad
 * callback has claimed the round that was current when the video was requested. Closing the screen
 * runs OnDisable, which moves the shared round on, so a reward that arrives for an earlier showing
 * changes nothing. A revive gives control back to the runner that mainUI holds. A skip or a
 * refusal goes to endlevel::OpenResult, directly or after a short camera move.
 */
#include "screens/KO_ReviveUI.h"

#include "engine/render/Render.h"
#include "engine/tween/Tweens.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/EndLevel.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/ScreenCommon.h"

using namespace engine;

// The round is read before the video starts and travels with the callback, because the screen may
// have closed, or opened for another hit, by the time the reward comes. The Ref covers the case
// where the screen object itself is gone.
void KO_ReviveUI::Btn_Vedio_Revive() {
    screens::Click();
    Ref<KO_ReviveUI> self(this);
    const int32_t round = videoRound_.current();
    MyGameManager::ShowVideoAd(
        [self, round] {
            if (self && self->videoRound_.Claim(round)) self->Revive();
        },
        "复活成功", "revive success", nullptr, true);
}

// The panel closes before anything is looked up, so a missing runner still leaves the offer
// closed. Control, camera follow and the vehicle's hit points come back first; the sound part
// below may stop early without undoing them.
void KO_ReviveUI::Revive() {
    gameObject()->SetActive(false);
    constexpr const char* kStep = "the revive";
    KO_MainUI* mainUI = ProjectStart::Get(&ProjectStart::mainUI, kStep);
    LevelCharacter* player = mainUI ? mainUI->levelPlayer.get() : nullptr;
    if (!player) return;
    player->playerSum->transform()->localScale(Vector3::one());
    player->canControl = true;
    player->camFollowPos = true;
    player->ResetZaiJuHP();
    // The engine sounds come back on a car level with the sound on.
    KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, kStep);
    KO_GameUI* hud = ProjectStart::Get(&ProjectStart::gameUI, kStep);
    if (!save || !hud || !save->IsOpenSound() || hud->levelType != LevelType::carLevel) return;
    GameObject* car = player->carMode.get();
    // A visible vehicle whose name contains "car_" restarts the runner's own engine source, with
    // the press timer back at zero. Any other vehicle, or a hidden one, goes through
    // PlayOtherZaiJuFaDongJiSound instead.
    if (car && car->name.find("car_") != std::string::npos && car->activeInHierarchy()) {
        player->pressTimer = 0;
        if (player->faDongJiAudioSource) player->faDongJiAudioSource->Play();
    } else {
        player->PlayOtherZaiJuFaDongJiSound();
    }
    player->PlayShiPin_11_YinXiang();
}

void KO_ReviveUI::Btn_Vedio_SkipLevel() {
    screens::Click();
    Ref<KO_ReviveUI> self(this);
    const int32_t round = videoRound_.current();
    MyGameManager::ShowVideoAd(
        [self, round] {
            if (self && self->videoRound_.Claim(round)) self->SkipLevel();
        },
        "过关成功", "skipLevel success", nullptr, true);
}

void KO_ReviveUI::SkipLevel() {
    // Without the runner (or what tells her level's kind) the level is skipped at once.
    constexpr const char* kStep = "the level's skip";
    ProjectStart* root = ProjectStart::Instance.get();
    // root is dereferenced only after Has has confirmed both screens, so a non-null player also
    // means that root->gameUI can be used further down.
    LevelCharacter* player = ProjectStart::Has(kStep, &ProjectStart::mainUI, &ProjectStart::gameUI)
                                 ? root->mainUI->levelPlayer.get()
                                 : nullptr;
    if (!player) {
        gameObject()->SetActive(false);
        endlevel::OpenResult(100, true);
        return;
    }
    // A car level has no camera move or dance: the runner is put back in place, turned by 180
    // degrees, and the result opens at once.
    if (root->gameUI->levelType == LevelType::carLevel) {
        if (player->carMode)
            if (Transform* marks = player->carMode->transform()->Find("addObjs/cheHens")) marks->gameObject()->SetActive(false);
        player->canLunZiZhuan = false;
        player->transform()->localPosition({0, 0, 1});
        player->transform()->localEulerAngles({0, 180, 0});
        player->playerSum->transform()->localScale(Vector3::one());
        gameObject()->SetActive(false);
        endlevel::OpenResult(100, true);
        return;
    }
    player->playerSum->transform()->localScale(Vector3::one());
    player->transform()->localPosition(Vector3::zero());
    player->characterModePar->transform()->localEulerAngles({0, 180, 0});
    player->camFollowPos = false;
    player->camFollowRota = false;
    Transform* point = player->transform()->Find("points/fuHuoSkipLevelCamPoint");
    Camera* cam = Camera::main();
    if (cam && point) {
        tw::DORotate(cam->transform(), point->eulerAngles(), 0.5f);
        // Only the move carries the callback, since both tweens take 0.5 seconds. The callback
        // captures nothing of this screen, which is already inactive when it runs.
        tw::DOMove(cam->transform(), point->position(), 0.5f).OnComplete([] { endlevel::OpenResult(100, true); });
    } else {
        // Without a dance point the result opens as it would once the camera arrived.
        MyTool::DelayToDo([] { endlevel::OpenResult(100, true); }, 0.5f);
    }
    KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, kStep);
    if (player->charaMode && save)
        ProjectCommonFun::CharacterPlayeAni(player->charaMode.get(), "Dance_" + std::to_string(save->CurrDance()), 0,
                                            false);
    endlevel::HideLevelScreens();
    gameObject()->SetActive(false);
}

// Passes 0 and a loss, where the skip passes 100 and a win on every path.
void KO_ReviveUI::Btn_NoThanks() {
    endlevel::HideLevelScreens();
    gameObject()->SetActive(false);
    endlevel::OpenResult(0, false);
    screens::Click();
}
