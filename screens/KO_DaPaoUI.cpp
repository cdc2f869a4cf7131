/*
 * Runs the cannon shot from the spinning prize wheel to the girl's landing. While the screen is
 * open the wheel turns and the level's sounds are stopped. Btn_Shoot hides the screen, which ends
 * the spin, then reads the top cell, pays its prize and starts Fly. Fly chains tweens through
 * three points on the barrel, and Land gives control back to the player. The flight outlives the
 * screen, so its callbacks hold references to the runner and the model rather than to this object.
 */
#include "screens/KO_DaPaoUI.h"

#include "engine/audio/Audio.h"
#include "engine/math/Wrap.h"
#include "engine/tween/Tweens.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/StringConversion.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_TipUI.h"

using namespace engine;

namespace {

GameObject* Child(GameObject* parent, const char* path) {
    Transform* t = parent ? parent->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// Null both when the start screen is missing and when it holds no player, so callers need only one
// check.
LevelCharacter* Player() {
    KO_MainUI* mainUI = ProjectStart::Get(&ProjectStart::mainUI, "the cannon");
    return mainUI ? mainUI->levelPlayer.get() : nullptr;
}

}  // namespace

void KO_DaPaoUI::OnEnable() {
    if (GameObject* wheel = Child(daPaoSumObj.get(), "models/lunPanPar/lunPan")) {
        Vector3 angles = wheel->transform()->localEulerAngles();
        // The target is a full turn past the current angle, for example 30 to 390. FastBeyond360
        // makes the tween travel those 360 degrees instead of treating both angles as the same;
        // each turn takes 4 seconds and repeats without end.
        angles.y += 360;
        allTweens.push_back(tw::DOLocalRotate(wheel->transform(), angles, 4, RotateMode::FastBeyond360)
                                .SetEase(Ease::Linear)
                                .SetLoops(-1, LoopType::Restart));
    }
    if (LevelCharacter* player = Player()) player->StopLevelAudioSourceObjs();
}

void KO_DaPaoUI::OnDisable() {
    KillTweenList(allTweens);
    // The sounds are resumed only while the root and the start screen still exist; otherwise there
    // is no player to reach.
    if (!ProjectStart::Instance || !ProjectStart::Instance->mainUI) return;
    if (LevelCharacter* player = Player()) player->PlayLevelAudioSourceObjs();
}

// Compares the first child of each cell by world height, so the result depends on how far the
// wheel has turned at the moment of the call. Cells without children are skipped. The prize is set
// to 0 first, so each early return leaves a defined value.
GameObject* KO_DaPaoUI::TopPrizeMarker(GameObject* daPaoSumObj, int32_t& prize) {
    prize = 0;
    GameObject* cells = Child(daPaoSumObj, "models/lunPanPar/lunPan/kuans");
    if (!cells) return nullptr;
    GameObject* top = nullptr;
    for (Transform* cell : cells->transform()->children()) {
        if (cell->childCount() == 0) continue;
        GameObject* marker = cell->GetChild(0)->gameObject();
        if (!top || marker->transform()->position().y > top->transform()->position().y) top = marker;
    }
    if (!top) return nullptr;
    GameObject* num = Child(top, "icons/num");
    // The amount is stored as an object name: if the first child of "icons/num" is called "500",
    // the prize is 500.
    if (num && num->transform()->childCount() > 0)
        StringConversion::TryParseInt(num->transform()->GetChild(0)->gameObject()->name, prize);
    return top;
}

void KO_DaPaoUI::Btn_Shoot() {
    if (!daPaoSumObj) {
        Debug::LogError("Btn_Shoot: no cannon set piece");
        return;
    }
    constexpr const char* kStep = "the cannon's shot";
    // Hiding the screen runs OnDisable, which kills the spin and resumes the level's sounds before
    // the top cell is read.
    gameObject()->SetActive(false);
    if (GameObject* blast = Child(daPaoSumObj.get(), "models/tx/tx_baoZha")) blast->SetActive(true);
    if (KO_AudioManager* audio = ProjectStart::Get(&ProjectStart::audioManager, kStep))
        audio->PlaySound(ProjectCommonFun::LoadOtherRes<AudioClip>("Prefabs/OtherRes/baoZhaClip"), false, 0.5f);

    int32_t prize = 0;
    // The marker's parent is the whole cell, so the won cell disappears from the wheel. Without a
    // marker the prize stays 0 and the steps below add nothing.
    if (GameObject* marker = TopPrizeMarker(daPaoSumObj.get(), prize)) marker->transform()->parent()->gameObject()->SetActive(false);
    if (KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, kStep))
        save->CurrMoney(WrapAdd(save->CurrMoney(), prize));
    if (KO_GameUI* hud = ProjectStart::Get(&ProjectStart::gameUI, kStep)) {
        // Must come after the payment, because SetUI copies the saved coins into the counter.
        hud->SetUI();
        hud->PlayCoinPanelAni();
    }
    if (KO_TipUI* tips = ProjectStart::Get(&ProjectStart::tipUI, kStep)) tips->ShowTip_AddMoney(prize);
    Fly();
}

// The end of the flight: the girl lands with her shield and runs on; the target panel shows again as it was.
void KO_DaPaoUI::Land(LevelCharacter* runner) {
    runner->ShowHuDun();
    runner->canControl = true;
    runner->canPlayUpdateAni = true;
    if (KO_Main_GameUI* panel = ProjectStart::Get(&ProjectStart::main_Game_UI, "the cannon's landing")) {
        // Cleared before the panel is activated, so the flag is already false when activation
        // runs.
        panel->canEnableInit = false;
        panel->gameObject()->SetActive(true);
    }
}

// The shot has three legs: 0.2 seconds to the first point, then a quarter and three quarters of
// kFlightTime to the second and third. With 1.8 seconds that is 0.45 and 1.35, so she lands about
// 2 seconds after the shot.
void KO_DaPaoUI::Fly() {
    LevelCharacter* player = Player();
    if (!player) return;
    GameObject* barrel = Child(daPaoSumObj.get(), "models/paoTong/paoTongMode");
    GameObject* points[3] = {Child(barrel, "playerPoint_shoot_1"), Child(barrel, "playerPoint_shoot_2"),
                             Child(barrel, "playerPoint_shoot_3")};
    if (!points[0] || !points[1] || !points[2]) {
        // A set piece without its shot points cannot fly her anywhere: she runs on from where she is.
        Debug::LogError("Btn_Shoot: the cannon lacks models/paoTong/paoTongMode/playerPoint_shoot_1..3");
        Land(player);
        return;
    }
    Ref<LevelCharacter> runner(player);
    // The positions are copied now, so the path stays fixed even if the cannon moves or is
    // destroyed during the flight.
    Vector3 p1 = points[0]->transform()->position();
    Vector3 p2 = points[1]->transform()->position();
    Vector3 p3 = points[2]->transform()->position();
    // The shot's tweens and delays belong to no list: they run on after the screen has hidden itself.
    tw::DOMove(player->player->transform(), p1, 0.2f).SetEase(Ease::Linear).OnComplete([runner, p2, p3] {
        if (!runner) return;
        constexpr float T = kFlightTime;
        Transform* self = runner->transform();
        // From here playerSum carries her: moving it moves everything below it, while the local
        // tweens bring the runner's own offset, rotation and scale back to neutral over the same
        // time.
        runner->player->transform()->SetParent(runner->playerSum->transform(), true);
        tw::DOLocalMove(self, Vector3::zero(), T);
        tw::DOLocalRotate(self, Vector3::zero(), T);
        tw::DOScale(self, Vector3::one(), T);
        Ref<GameObject> model = runner->charaMode;
        if (model) ProjectCommonFun::CharacterPlayeAni(model.get(), "fanGun", 0, false);
        // The landing animation starts 0.133 seconds before the flight ends, at 1.667 of 1.8
        // seconds, so that it is already playing when Land runs.
        MyTool::DelayToDo(
            [model] {
                if (model) ProjectCommonFun::CharacterPlayeAni(model.get(), "fanGunToIdle", 0, false);
            },
            T - 0.133f);
        MyTool::TweenFixedUpdate(
            [runner] {
                if (runner) runner->cameraOffset = Vector3(0, 3.2f, -6.3f);
            },
            T);
        Transform* sum = runner->playerSum->transform();
        tw::DOMove(sum, p2, 0.25f * T).SetEase(Ease::Linear).OnComplete([runner, sum, p3] {
            if (!runner) return;
            // Landing hangs on the end of the last leg, so control returns only once playerSum has
            // reached the third point.
            tw::DOMove(sum, p3, 0.75f * T).SetEase(Ease::Linear).OnComplete([runner] {
                if (runner) Land(runner.get());
            });
        });
    });
}
