/*
 * Drives the display during a level and also starts the level itself. Activating it with
 * canEnableInit set fills the score tables, starts the runners and shows the ads; with the flag
 * cleared, the running level is left untouched. Other screens call SetUI after changing coins or
 * keys, because the counters are copies of the saved values. OnDisable hides the ads and kills the
 * pulse tweens. ResStartGame tears the level down behind the loading screen and hands over to the
 * start screen's object to load it again.
 */
#include "screens/KO_GameUI.h"

#include "engine/anim/Skeleton.h"
#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/LevelAds.h"
#include "screens/LevelTables.h"
#include "screens/ScreenCommon.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellGameAnalytics.h"
#include "sdk/VellUtils.h"

using namespace engine;

// A new field has to be added here by hand to be copied. languageShown_ is left out, so a copy
// picks its language objects on its own first activation.
KO_GameUI::KO_GameUI(const KO_GameUI& o)
    : Behaviour(o),
      upUIPanel(o.upUIPanel),
      tipOreapeater(o.tipOreapeater),
      levelText(o.levelText),
      coinPanel(o.coinPanel),
      coinText(o.coinText),
      keyText(o.keyText),
      boxImg(o.boxImg),
      cnObjs(o.cnObjs),
      enObjs(o.enObjs),
      levelclothersOrder(o.levelclothersOrder),
      scorces_player(o.scorces_player),
      scorces_ai(o.scorces_ai),
      fullScore_Line(o.fullScore_Line),
      eachRightScore(o.eachRightScore),
      gameIsStart(o.gameIsStart),
      levelType(o.levelType),
      canEnableInit(o.canEnableInit),
      shouJiPinJunPanel(o.shouJiPinJunPanel),
      currLevelAddBox(o.currLevelAddBox),
      nongYeAni(o.nongYeAni),
      laoShus(o.laoShus),
      zhangLangs(o.zhangLangs),
      showTipAni_slide_left(o.showTipAni_slide_left),
      showTipAni_slide_lefthand(o.showTipAni_slide_lefthand),
      showTipAni_slide_right(o.showTipAni_slide_right),
      showTipAni_slide_righthand(o.showTipAni_slide_righthand) {}

void KO_GameUI::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("upUIPanel", upUIPanel);
    v("tipOreapeater", tipOreapeater);
    v("levelText", levelText);
    v("coinPanel", coinPanel);
    v("coinText", coinText);
    v("keyText", keyText);
    v("boxImg", boxImg);
    v("cnObjs", cnObjs);
    v("enObjs", enObjs);
    v("levelclothersOrder", levelclothersOrder);
    v("fullScore_Line", fullScore_Line);
    v("eachRightScore", eachRightScore);
    v("levelType", levelType);
    v("canEnableInit", canEnableInit);
    v("shouJiPinJunPanel", shouJiPinJunPanel);
    v("currLevelAddBox", currLevelAddBox);
    v("nongYeAni", nongYeAni);
    v("laoShus", laoShus);
    v("zhangLangs", zhangLangs);
    v("showTipAni_slide_left", showTipAni_slide_left);
    v("showTipAni_slide_lefthand", showTipAni_slide_lefthand);
    v("showTipAni_slide_right", showTipAni_slide_right);
    v("showTipAni_slide_righthand", showTipAni_slide_righthand);
    // The score maps are filled at run time for the running level.
}

void KO_GameUI::Awake() { ProjectCommonFun::Adjust_UI_UpPanel(upUIPanel.get()); }

void KO_GameUI::SetUI() {
    // Each part is filled as far as its source exists: without the start screen the level reads 1,
    // and without saved state the counters keep their old text.
    ProjectStart* root = ProjectStart::Instance.get();
    if (!root) return;
    int32_t shown = root->mainUI ? root->mainUI->showLevelNum : 1;
    if (levelText) levelText->text("Level " + std::to_string(shown));
    if (!root->saveManager) return;
    if (coinText) coinText->text(std::to_string(root->saveManager->CurrMoney()));
    if (keyText) keyText->text(std::to_string(root->saveManager->CurrKey()));
}

void KO_GameUI::PlayCoinPanelAni() {
    if (!coinPanel) return;
    Transform* t = coinPanel->transform();
    // A scale other than 1 means a pulse is under way, so calls during its 0.4 seconds are dropped
    // instead of stacking. The scale must return to exactly 1 for the next pulse to start.
    if (t->localScale() != Vector3::one()) return;
    Ref<Transform> ref(t);
    Ref<KO_GameUI> self(this);
    allTweens.push_back(tw::DOScale(t, 1.3f, 0.2f).OnComplete([self, ref] {
        // The way back is a new tween, so it has to be added to the list as well, or OnDisable
        // could not stop it.
        if (self && ref) self->allTweens.push_back(tw::DOScale(ref.get(), 1.0f, 0.2f));
    }));
}

bool KO_GameUI::IsManRunLevel() const {
    switch (levelType) {
        case LevelType::carLevel:
        case LevelType::danRenJianQianMode: return false;
        // A kind added to LevelType counts as on foot or riding unless it is listed above.
        default: return true;
    }
}

void KO_GameUI::PlayNongYeAni() {
    // An active overlay counts as still playing, so a second hit neither restarts it nor lengthens
    // it.
    if (!nongYeAni || nongYeAni->activeSelf()) return;
    nongYeAni->SetActive(true);
    if (auto* skeleton = nongYeAni->GetComponent<UISkeletonPlayer>()) skeleton->Restart();
    Ref<GameObject> ref(nongYeAni);
    // This delay is in no list, so OnDisable does not cancel it and the overlay is still switched
    // off if the HUD closes within the 0.67 seconds.
    MyTool::DelayToDo([ref] { if (ref) ref->SetActive(false); }, 0.67f);
}

void KO_GameUI::PlayLaoShu() { PlayPestOverlay(laoShus.get()); }

void KO_GameUI::PlayZhangLang() { PlayPestOverlay(zhangLangs.get()); }

void KO_GameUI::PlayPestOverlay(GameObject* overlay) {
    if (!overlay || overlay->activeSelf()) return;
    overlay->SetActive(true);
    // Shows one of two variants at random, named by the children "1" and "2".
    MyTool::ShowObjTargetChildObj(overlay, MyTool::GetRandomIntNum(1, 2) == 1 ? "1" : "2");
    Ref<GameObject> ref(overlay);
    MyTool::DelayToDo([ref] { if (ref) ref->SetActive(false); }, 0.67f);
}

// The old entries are cleared first, so slots of the previous level cannot leak into this one. If
// the table has no row for the layout, the list and both maps stay empty.
void KO_GameUI::FillScoreTables(int32_t localLevelNum, LevelType type) {
    levelclothersOrder.clear();
    scorces_player.clear();
    scorces_ai.clear();
    // Sets the values for this kind before the row is looked up, so they hold when no row exists;
    // a row that is found overwrites them at the end.
    if (type == LevelType::randomSelectClother_playerAi) {
        fullScore_Line = leveltables::kType6FullScoreLine;
        eachRightScore = leveltables::kType6EachRightScore;
    }
    const leveltables::ScoreRow* row = leveltables::ScoreRowOf(type, localLevelNum);
    if (!row) return;
    for (const leveltables::SlotScore& s : row->slots) {
        // The vector keeps the table's order, which the maps would lose because they sort by slot
        // name.
        levelclothersOrder.push_back(s.slot);
        scorces_player[s.slot] = s.player;
        scorces_ai[s.slot] = s.ai;
    }
    fullScore_Line = row->fullScore_Line;
    eachRightScore = row->eachRightScore;
}

// ---- a level's start ----

void KO_GameUI::OnEnable() {
    // The language objects are chosen once per HUD object, on its first activation, even when that
    // activation only returns to a running level.
    if (!languageShown_) {
        languageShown_ = true;
        MyTool::ShowLanguageObjs(cnObjs, enObjs);
    }
    // A return to the running level (after a set piece, a mini game, the cannon or a revive) only shows the HUD.
    if (!canEnableInit) return;
    // A level's start needs its level (the start screen holds it) and the saved state.
    if (!ProjectStart::Has("the level's start", &ProjectStart::mainUI, &ProjectStart::saveManager)) return;
    // The check above guarantees the start screen and the saved state, so InitGameData and
    // StartGame use both without testing them. Call those two only from a place that gives the
    // same guarantee.
    ProjectStart* root = ProjectStart::Instance.get();
    if (root->audioManager) root->audioManager->PlayGameBgm();
    // A pulse killed by OnDisable can leave the panel between 1 and 1.3, and PlayCoinPanelAni
    // refuses to start from such a scale.
    if (coinPanel) coinPanel->transform()->localScale(Vector3::one());
    if (shouJiPinJunPanel) shouJiPinJunPanel->SetActive(false);
    SetUI();
    // Has to run before StartGame, so the score tables and the piece count belong to this level
    // when the runners start.
    InitGameData();
    StartGame();
    ShowAd();
    for (const Ref<GameObject>* overlay : {&nongYeAni, &laoShus, &zhangLangs})
        if (*overlay) (*overlay)->SetActive(false);
}

void KO_GameUI::OnDisable() {
    HideAd();
    KillTweenList(allTweens);
}

void KO_GameUI::InitGameData() {
    KO_MainUI* main = ProjectStart::Instance->mainUI.get();
    currLevelAddBox = 0;
    // Relies on levelType and currLocalLevelNum already describing the loaded level, as both
    // select the row.
    FillScoreTables(main->currLocalLevelNum, levelType);
    if (main->levelPlayer) main->levelPlayer->GetCountScore();
    if (main->levelAI) main->levelAI->GetCountScore();
}

void KO_GameUI::StartGame() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* main = root->mainUI.get();
    if (tipOreapeater) tipOreapeater->SetActive(false);
    // The hold-to-run hint shows on the first level once.
    if (main->showLevelNum == 1 && root->saveManager->HasWatchLevel_1_Guide2() == 0) {
        if (tipOreapeater) tipOreapeater->SetActive(true);
        // Recorded as soon as the hint is shown, so restarting the first level does not show it
        // again.
        root->saveManager->HasWatchLevel_1_Guide2(1);
    }
    if (main->levelPlayer) main->levelPlayer->StartGame();
    if (main->levelAI) main->levelAI->StartGame();
}

void KO_GameUI::ShowAd() {
    // The callback looks up the start screen when it runs instead of capturing it, and sends no
    // report if it is gone.
    levelads::ShowLevelAds(
        [] {
            KO_MainUI* main = ProjectStart::Get(&ProjectStart::mainUI, "the level's report");
            if (!main) return;
            int32_t id = levelads::AnalyticsLevelId(main->showLevelNum, MyGameManager::maxLevel);
            VellGameAnalytics::GameStart(id, "");
            VellGameAnalytics::EventWithName("关卡名称-" + std::to_string(id));
        },
        VellAdLocation::Level, "isShowBanner_gameUI", {4, 5, 6});
}

// The ids must match those passed in ShowAd, or an ad shown there would stay up after the HUD
// closes.
void KO_GameUI::HideAd() { levelads::HideLevelAds({4, 5, 6}); }

// ---- restart ----

void KO_GameUI::ResetCamera() {
    // ResStartGame destroys the level object, and a camera still parented below it would be
    // destroyed too. Passing true keeps the camera where it stands in the world.
    if (Camera* cam = Camera::main()) cam->transform()->SetParent(nullptr, true);
}

void KO_GameUI::StopAllGameSceneSound() {
    ProjectStart* root = ProjectStart::Get("the level's sounds");
    if (!root) return;
    // A missing player skips only the runner's own sounds; the game music is stopped in either
    // case.
    if (LevelCharacter* player = root->mainUI ? root->mainUI->levelPlayer.get() : nullptr) {
        player->StopNormalRunJiaoBuSheng();
        player->StopOtherZaiJuFaDongJiSound();
        player->StopShiPin_11_YinXiang();
        if (player->faDongJiAudioSource) player->faDongJiAudioSource->Stop();
        player->StopLevelAudioSourceObjs();
    }
    if (root->audioManager) root->audioManager->StopGameBgm();
}

void KO_GameUI::ResStartGame() {
    ResetCamera();
    screens::Click();
    // The ad needs both the global switch and a config value of exactly "true". "true" is also the
    // fallback, so an unset value allows the ad.
    if (VellUtils::openAd && VellUtils::getConfigStrValue("isShowIntersiti_restartGame", "true") == "true")
        if (auto ads = VellUtils::adManager) ads->showIntersititialAd(VellAdLocation::None);
    StopAllGameSceneSound();
    Ref<KO_GameUI> self(this);
    // The teardown runs as the loading screen's callback, so the player does not see the level
    // vanish. It stops early, before anything is destroyed, if the start screen is missing.
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, [self] {
        if (!ProjectStart::Get(&ProjectStart::mainUI, "the level's restart")) return;
        ProjectStart* r = ProjectStart::Instance.get();
        if (r->main_Game_UI && r->main_Game_UI->showModePar) MyTool::DestroyObjAllChilds(r->main_Game_UI->showModePar.get());
        KO_MainUI* main = r->mainUI.get();
        if (main->levelObj) {
            // Destroyed at once rather than at the end of the frame, so the level no longer holds
            // its assets when UnloadUnusedAssets runs below.
            DestroyImmediate(main->levelObj.get());
            main->levelObj = nullptr;
        }
        Resources::UnloadUnusedAssets();
        // Set before the object is activated, so the start screen already sees a restart when its
        // activation code runs.
        main->isRestartGame = true;
        main->gameObject()->SetActive(true);
        // Hiding the HUD runs OnDisable, which removes the ads, and lets a later activation run
        // OnEnable again for the reloaded level.
        if (self) self->gameObject()->SetActive(false);
    });
}
