// The start screen: remote switches, the activation's continuation with its automatic paths, the counters and
// icons, the ads per market, and the buttons Play, Home, Shop and Help.
#include "screens/KO_MainUI.h"

#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/StringConversion.h"
#include "foundation/UiEffects.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_GuideUI.h"
#include "home/KO_HomeUI.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/LevelAds.h"
#include "screens/LevelTables.h"
#include "screens/ScreenCommon.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellGameAnalytics.h"
#include "sdk/VellUtils.h"

using namespace engine;
using screens::Show;
using screens::ShowScreen;

namespace {

// Names this screen in the ProjectStart lookups below; the late callback in LeaveLevelForHome
// passes its own text instead.
constexpr const char* kStep = "the start screen";

// The first level's funnel events are sent only while the shown level is 1.
void FirstLevelEvent(int32_t showLevelNum, const char* name) {
    if (showLevelNum == 1) VellGameAnalytics::EventWithName(name);
}

// Only the exact text "true" switches something on: "True", "1" or an empty value read as off. The
// fallback is compared the same way, so it has to be spelled "true" or "false" too.
bool IsTrue(const std::string& key, const char* fallback) { return VellUtils::getConfigStrValue(key, fallback) == "true"; }

// The audio listener of the sound player's object.
AudioListener* SoundPlayerListener() {
    // Null when the sound player is missing or its object carries no listener, so callers test the
    // result.
    KO_AudioManager* audio = ProjectStart::Get(&ProjectStart::audioManager, kStep);
    return audio ? audio->GetComponent<AudioListener>() : nullptr;
}

}  // namespace

// The list is kept by hand: a new member that a copy should carry must be added here. Running
// state such as loading_ and adRoutinePending_ is left out, because the callbacks that reset it
// hold the source object; a copy that took over a set adRoutinePending_ would drop its own ad
// routine while the SDK is still starting.
KO_MainUI::KO_MainUI(const KO_MainUI& o)
    : Behaviour(o),
      upUIPanel(o.upUIPanel),
      downUIPanel(o.downUIPanel),
      levelObj(o.levelObj),
      currLocalLevelNum(o.currLocalLevelNum),
      showModelPars(o.showModelPars),
      levelText(o.levelText),
      coinText(o.coinText),
      keyText(o.keyText),
      levelPlayer(o.levelPlayer),
      levelAI(o.levelAI),
      btn_StartObj(o.btn_StartObj),
      btn_HomeObj(o.btn_HomeObj),
      btn_ShopObj(o.btn_ShopObj),
      shadowImgObj(o.shadowImgObj),
      btn_GetHelp(o.btn_GetHelp),
      cnObjs(o.cnObjs),
      enObjs(o.enObjs),
      endLeiTai_1(o.endLeiTai_1),
      endLeiTai_2(o.endLeiTai_2),
      shouJiPinJunPanel(o.shouJiPinJunPanel),
      curLevelSongId(o.curLevelSongId),
      showLevelNum(o.showLevelNum),
      isFirstEnterHouse(o.isFirstEnterHouse),
      minEnterHouseLevel(o.minEnterHouseLevel),
      isRestartGame(o.isRestartGame),
      isDirectEndLevel(o.isDirectEndLevel),
      rightDoorColor(o.rightDoorColor),
      door_1_material_blue(o.door_1_material_blue),
      door_1_material_green(o.door_1_material_green),
      door_2_material_blue(o.door_2_material_blue),
      door_2_material_green(o.door_2_material_green),
      curSkyBoxId(o.curSkyBoxId),
      isAutoEnterLevel_1(o.isAutoEnterLevel_1),
      isUseNiBaRen(o.isUseNiBaRen),
      isOpenAdPoint_Level_5(o.isOpenAdPoint_Level_5),
      isOpenLevelGuide(o.isOpenLevelGuide),
      isAutoEnterHouse(o.isAutoEnterHouse),
      homeBtnNewNode(o.homeBtnNewNode),
      otherLevelAudioSource(o.otherLevelAudioSource) {}

// A new member that visitors should see needs a line here as well as in the copy constructor. The
// two lists differ on purpose: levelPlayer and levelAI are copied but not visited.
void KO_MainUI::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("upUIPanel", upUIPanel);
    v("downUIPanel", downUIPanel);
    v("levelObj", levelObj);
    v("currLocalLevelNum", currLocalLevelNum);
    v("showModelPars", showModelPars);
    v("levelText", levelText);
    v("coinText", coinText);
    v("keyText", keyText);
    v("btn_StartObj", btn_StartObj);
    v("btn_HomeObj", btn_HomeObj);
    v("btn_ShopObj", btn_ShopObj);
    v("shadowImgObj", shadowImgObj);
    v("btn_GetHelp", btn_GetHelp);
    v("cnObjs", cnObjs);
    v("enObjs", enObjs);
    v("endLeiTai_1", endLeiTai_1);
    v("endLeiTai_2", endLeiTai_2);
    v("shouJiPinJunPanel", shouJiPinJunPanel);
    v("curLevelSongId", curLevelSongId);
    v("showLevelNum", showLevelNum);
    v("isFirstEnterHouse", isFirstEnterHouse);
    v("minEnterHouseLevel", minEnterHouseLevel);
    v("isRestartGame", isRestartGame);
    v("isDirectEndLevel", isDirectEndLevel);
    v("rightDoorColor", rightDoorColor);
    v("door_1_material_blue", door_1_material_blue);
    v("door_1_material_green", door_1_material_green);
    v("door_2_material_blue", door_2_material_blue);
    v("door_2_material_green", door_2_material_green);
    v("curSkyBoxId", curSkyBoxId);
    v("isAutoEnterLevel_1", isAutoEnterLevel_1);
    v("isUseNiBaRen", isUseNiBaRen);
    v("isOpenAdPoint_Level_5", isOpenAdPoint_Level_5);
    v("isOpenLevelGuide", isOpenLevelGuide);
    v("isAutoEnterHouse", isAutoEnterHouse);
    v("homeBtnNewNode", homeBtnNewNode);
    v("otherLevelAudioSource", otherLevelAudioSource);
    // The runners and the road lists are set at run time by the loader.
}

// ---- hooks ----

void KO_MainUI::Awake() {
    ProjectCommonFun::Adjust_UI_UpPanel(upUIPanel.get());
    ProjectCommonFun::Adjust_UI_DownPanel(downUIPanel.get());
    ProjectStart* root = ProjectStart::Instance.get();
    // The shown level is at least 1: a saved 0 becomes 1, and so does a missing save manager.
    showLevelNum = root && root->saveManager ? std::max(1, root->saveManager->CuurrLevel()) : 1;
    isDirectEndLevel = false;
    // Starting values until ReadSwitchesOfAdRoutine replaces this one and isDirectEndLevel with
    // the remote settings.
    minEnterHouseLevel = 4;
    // The first material stands for all four: if it is already set, as in a copy of a loaded
    // screen, none of them is loaded again.
    if (!door_1_material_blue) {
        const std::string dir = "Prefabs/OtherRes/doorMaterials/";
        AssetBundle* bundle = AssestBundleManager::prefab_bundle.get();
        door_1_material_blue = MyTool::LoadRes<Material>(dir + "door_1_material_blue", bundle);
        door_1_material_green = MyTool::LoadRes<Material>(dir + "door_1_material_green", bundle);
        door_2_material_blue = MyTool::LoadRes<Material>(dir + "door_2_material_blue", bundle);
        door_2_material_green = MyTool::LoadRes<Material>(dir + "door_2_material_green", bundle);
    }
    // The callback can run long after Awake, so it holds a Ref and tests it before touching the
    // screen.
    Ref<KO_MainUI> self(this);
    VellUtils::registerServerInitEvent([self] {
        if (!self) return;
        std::string color = VellUtils::getConfigStrValue("rightDoorColor", "green");
        // Only "green" and "blue" are accepted; a remote value such as "red" ends as "green", so
        // later code has just two colours to handle.
        self->rightDoorColor = color == "green" || color == "blue" ? color : "green";
        self->isAutoEnterLevel_1 = IsTrue("isAutoEnterLevel_1", "false");
        // This switch and isOpenLevelGuide are on when no remote value is set; the other switches
        // read here are off.
        self->isUseNiBaRen = IsTrue("isUseNiBaRen", "true");
        self->isOpenAdPoint_Level_5 = IsTrue("isOpenAdPoint_Level_5", "false");
        self->isOpenLevelGuide = IsTrue("isOpenLevelGuide", "true");
        self->isAutoEnterHouse = IsTrue("isAutoEnterHouse", "false");
    });
}

void KO_MainUI::Start() {
    MyTool::ShowLanguageObjs(cnObjs, enObjs);
    if (btn_StartObj)
        if (auto* effect = btn_StartObj->GetComponent<ButtonEffect>()) {
            // Play is wired through the button's ButtonEffect, so a button without that component
            // gets no handler here.
            Ref<KO_MainUI> self(this);
            effect->onDownHandle = [self] {
                if (self) self->Btn_Play(true);
            };
        }
}

void KO_MainUI::OnEnable() {
    // Each activation goes through loadRes first; filling the screen and the automatic paths wait
    // for its callback, which does nothing if the screen is gone by then.
    Ref<KO_MainUI> self(this);
    loadRes([self] {
        if (self) self->OnLevelDressed();
    });
}

// Runs however the screen is left, since Play, Shop, the way home and a restart all deactivate the
// object. The buttons therefore need no ad clean-up of their own.
void KO_MainUI::OnDisable() {
    HideAd();
    KillTweenList(allTweens);
}

// Continues OnEnable once loadRes is done, and also a Btn_Play that had to load the level again.
// After filling the screen it takes at most one automatic path: the house first, then a restart,
// then the automatic start of level 1 or of the fast look mode.
void KO_MainUI::OnLevelDressed() {
    ProjectStart* root = ProjectStart::Get(kStep);
    if (!root) return;
    // 1. The make-up screen's paint is cleared for the new level.
    if (root->huaZhuangUI) root->huaZhuangUI->ClearRt();
    // 2. The target panel builds the level's target (a panel still up from before is not rebuilt).
    if (root->main_Game_UI) {
        // The flag goes up before the activation, so the panel already finds it set when it is
        // enabled. EnterGame keeps the same order.
        root->main_Game_UI->canEnableInit = true;
        root->main_Game_UI->gameObject()->SetActive(true);
    }
    // 3.
    Show(root->levelScene, true);
    Show(shadowImgObj, true);
    // Hidden first, because CheckAutoEnterXiaoWu further down may show it again; the other order
    // would lose the mark.
    Show(homeBtnNewNode, false);
    // 4.
    SetUI();
    ShowLevelIcon();
    CheckShowBtnHelp();
    ShowAd();
    // 5-7. The automatic paths.
    Ref<KO_MainUI> self(this);
    if (CheckAutoEnterXiaoWu()) {
        // Passing false leaves out the click sound, as nobody pressed the button. The loading
        // screen is not hidden on this path; Btn_Home looks at its state to decide whether to open
        // it.
        MyTool::DelayToDo([self] { if (self) self->Btn_Home(false); }, 0.1f);
        return;
    }
    if (!isRestartGame) {
        ProjectCommonFun::HideLoadingUI();
        if (showLevelNum == 1) {
            VellUtils::registerServerInitEvent([] { VellGameAnalytics::EventWithName("第一关_进入游戏主页"); });
            if (isAutoEnterLevel_1) {
                Btn_Play(true);
                return;
            }
        }
        // An automatic start of level 1 has already returned above, so Btn_Play is not called
        // twice here.
        if (MyGameManager::isFastLookLevelMode) Btn_Play(true);
        return;
    }
    // A restart starts the level again without showing this screen or playing a click.
    isRestartGame = false;
    // Deactivating runs OnDisable, which takes down the ads that ShowAd has just asked for. The
    // restart flag is cleared before, so the next opening is an ordinary one.
    gameObject()->SetActive(false);
    MyTool::DelayToDo(
        [self] {
            // Done before the test of self, so the loading screen goes away even if this screen no
            // longer exists.
            ProjectCommonFun::HideLoadingUI();
            if (self) self->Btn_Play(false);
        },
        0.1f);
}

// ---- filling the screen ----

void KO_MainUI::SetUI() {
    // Without the save manager nothing is written, and the texts keep what they showed before.
    KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, kStep);
    if (!save) return;
    if (shouJiPinJunPanel) {
        // Shown from level 6 on, or at any level in the test mode. A ShouJiPinJinDu above 1 hides
        // the panel in both cases.
        bool show = save->CuurrLevel() > 5 || MyGameManager::test_justOpenAllMode;
        if (save->ShouJiPinJinDu() > 1) show = false;
        shouJiPinJunPanel->SetActive(show);
        // Text and bar share the fixed total of 20: 5 pieces give "5/20" and a bar filled to 0.25.
        int32_t pieces = save->ShouJiPinNum();
        if (Transform* t = shouJiPinJunPanel->transform()->Find("Text"))
            if (auto* text = t->gameObject()->GetComponent<Text>()) text->text(std::to_string(pieces) + "/20");
        if (Transform* t = shouJiPinJunPanel->transform()->Find("bar"))
            if (auto* bar = t->gameObject()->GetComponent<Image>()) bar->fillAmount(static_cast<float>(pieces) / 20.0f);
    }
    if (levelText) levelText->text(std::to_string(showLevelNum));
    if (coinText) coinText->text(std::to_string(save->CurrMoney()));
    if (keyText) keyText->text(std::to_string(save->CurrKey()));
}

void KO_MainUI::ShowLevelIcon() {
    ProjectStart* root = ProjectStart::Instance.get();
    if (KO_Main_GameUI* panel = root ? root->main_Game_UI.get() : nullptr) {
        // Both are hidden first and come back only up to level 44, so from level 45 on they stay
        // hidden.
        Show(panel->showLevelIcons, false);
        Show(panel->showLevelIcons_progross, false);
        if (showLevelNum <= 44) {
            // Up to level 7 the icons lead to the car levels, then to the clothes levels at 45.
            const bool toCars = showLevelNum <= 7;
            // The line restarts at level 8 because the divisor changes from 8 to 45. Level 4 gives
            // 0.5, which shows the second node but not the third; level 7 gives 0.875; level 8
            // falls back to about 0.18 with neither. On the second stretch the nodes appear at
            // levels 14 and 27.
            float x = toCars ? static_cast<float>(showLevelNum) * 0.125f : static_cast<float>(showLevelNum) / 45.0f;
            Show(panel->showLevelIcons, true);
            if (panel->showLevelIcons) {
                MyTool::ShowTargetChildInCandidates(panel->showLevelIcons.get(), {"car", "clothes"},
                                                    toCars ? "car" : "clothes");
            }
            Show(panel->showLevelIcons_progross, true);
            Show(panel->showLevelIcons_node_level8_off, toCars);
            Show(panel->showLevelIcons_node_level45_off, !toCars);
            Show(panel->showLevelIcons_node_2, x >= 0.3f);
            Show(panel->showLevelIcons_node_3, x >= 0.6f);
            if (panel->showLevelIcons_valLine)
                if (auto* line = panel->showLevelIcons_valLine->GetComponent<Image>()) line->fillAmount(x);
        }
    }
    // Outside the panel test, so the two buttons are set even without the target panel. Level 1
    // offers neither house nor shop.
    Show(btn_HomeObj, showLevelNum > 1);
    Show(btn_ShopObj, showLevelNum > 1);
}

// Asks by the local layout number, not by the level number shown to the player.
void KO_MainUI::CheckShowBtnHelp() { Show(btn_GetHelp, leveltables::ShowsHelpButton(currLocalLevelNum)); }

// Besides answering, it shows the mark on the home button for whatever is pending.
// isAutoShowGetNewCar_level_8_10 alone shows the mark but never sends the player to the house, and
// with isAutoEnterHouse off the other flags do no more than that either.
bool KO_MainUI::CheckAutoEnterXiaoWu() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_HomeUI* home = root ? root->homeUI.get() : nullptr;
    if (!home) return false;
    const bool pending = home->isAutoShowGetNewCar || home->isAutoShow_xiaoNiao || home->isAutoShow_wuGui ||
                         home->isAutoShow_XunRen || home->isAutoShow_HuiLu || home->isAutoShow_kongLong ||
                         home->isAutoShow_lang || home->isAutoShow_niu || home->isAutoShow_ma ||
                         home->isAutoShow_luoTuo;
    if (pending || home->isAutoShowGetNewCar_level_8_10) Show(homeBtnNewNode, true);
    return pending && isAutoEnterHouse;
}

// A minimum of 0 turns the automatic visit off. With the starting value 4, level 3 gives false and
// level 4 true.
bool KO_MainUI::canAutoEnterHouseScene() const { return minEnterHouseLevel != 0 && showLevelNum >= minEnterHouseLevel; }

// ---- ads ----

void KO_MainUI::QueueAdRoutine(Action routine) {
    // Before the SDK is ready one routine waits, however often the screen opens.
    if (!VellUtils::checkCommonIsInit()) {
        // The later routine is dropped, not queued: the one already waiting runs when the SDK is
        // ready. Without this, opening the screen three times during start-up would place the ads
        // three times.
        if (adRoutinePending_) return;
        adRoutinePending_ = true;
    }
    Ref<KO_MainUI> self(this);
    VellUtils::registerServerInitEvent([self, routine = std::move(routine)] {
        if (!self) return;
        self->adRoutinePending_ = false;
        routine();
    });
}

void KO_MainUI::ReadSwitchesOfAdRoutine() {
    // Read only as part of an ad routine. ShowAd returns early while VellUtils::openAd is off, and
    // then the values from Awake stay in force.
    std::string minLevel = VellUtils::getConfigStrValue("minEnterHouseLevel", "4");
    StringConversion::TryParseInt(minLevel, minEnterHouseLevel);
    Debug::Log("服务器minEnterHouseLevelStr: " + minLevel);
    isDirectEndLevel = IsTrue("isDirectEndLevel", "false");
    Debug::Log(std::string("服务器isDirectEndLevel: ") + (isDirectEndLevel ? "True" : "False"));
}

void KO_MainUI::ShowAd() {
    if (!VellUtils::openAd) return;
    Ref<KO_MainUI> self(this);
    // Builds the ad routine for one market. A negative iconTop leaves out both the more-games
    // widget and the native icon; with wechat set, the other two arguments are ignored. The inner
    // lambda captures by value, because it may run after ShowAd has returned.
    auto place = [self](bool privacy, float iconTop, bool wechat) {
        return [self, privacy, iconTop, wechat] {
            if (!self) return;
            Transform* parent = self->transform();
            auto ads = VellUtils::adManager;
            if (wechat) {
                if (ads) {
                    ads->showBannerAd(VellAdLocation::Home);
                    // These three locations must match the list in HideAd, or an ad would stay up
                    // after the screen closes.
                    for (int32_t location : {1, 2, 3}) ads->showCustomAd(VellAdParame(location, false));
                }
            } else {
                if (privacy) VellUtils::showPrivacyWidget(VellAdParame(parent, 0, 180, -1, -1));
                if (iconTop >= 0) {
                    VellUtils::showMoreGamesWidget(VellAdParame(parent, 0, 400, -1, -1, 0.8f));
                    if (ads) ads->showNativeIconAd(VellAdParame(nullptr, -1, iconTop, 0, -1));
                }
                if (ads) ads->showBannerAd(VellAdLocation::Home);
            }
            // Reached in every variant, even without an ad manager, so the switches do not depend
            // on an ad being placed.
            self->ReadSwitchesOfAdRoutine();
        };
    };
    // The arguments differ only in what they hand to place. These outer lambdas capture by
    // reference and must therefore be called before ShowAd returns; only the routine they queue
    // may run later.
    MyGameManager::RunFun_EachPlatform([&] { QueueAdRoutine(place(true, 700, false)); },
                                       [&] { QueueAdRoutine(place(false, 350, false)); },
                                       [&] { QueueAdRoutine(place(false, -1, true)); },
                                       [&] { QueueAdRoutine(place(true, -1, false)); }, nullptr);
}

void KO_MainUI::HideAd() { levelads::HideLevelAds({1, 2, 3}); }

// ---- buttons ----

void KO_MainUI::Btn_Play(bool canPlayClickSound) {
    // A level that could not be loaded is loaded again first; Play then starts it.
    if (!levelObj) {
        // A press during a running load is ignored; the load's own callback decides what follows.
        if (loading_) return;
        Ref<KO_MainUI> self(this);
        loadRes([self, canPlayClickSound] {
            if (!self) return;
            self->OnLevelDressed();
            // OnLevelDressed may already have started the level or hidden the screen by an
            // automatic path; the active test prevents a second start. The levelObj test stops a
            // failed load from calling Btn_Play and loading again without end.
            if (self->levelObj && self->gameObject()->activeInHierarchy()) self->Btn_Play(canPlayClickSound);
        });
        return;
    }
    FirstLevelEvent(showLevelNum, "第一关_点击开始游戏");
    if (canPlayClickSound) screens::Click();
    // The guide condition below reads saveManager without a test of its own, so this check has to
    // come before it.
    if (!ProjectStart::Has(kStep, &ProjectStart::saveManager)) return;
    ProjectStart* root = ProjectStart::Instance.get();
    gameObject()->SetActive(false);
    KO_Main_GameUI* panel = root->main_Game_UI.get();
    if (panel) {
        Show(panel->showLevelIcons, false);
        Show(panel->showLevelIcons_progross, false);
    }
    // The guide opens only on shown level 1, with layout 1 or 501, the remote switch on and no
    // earlier viewing saved. If one of these fails, the game starts directly.
    const bool guide = showLevelNum == 1 && (currLocalLevelNum == 1 || currLocalLevelNum == 501) && isOpenLevelGuide &&
                       root->saveManager->HasWatchLevel_1_Guide() == 0;
    if (guide && root->guideUI) {
        if (panel) {
            // The target panel is hidden behind the guide with its rotation off and the model
            // turned by 180 degrees. The return below then skips EnterGame, so the runner does not
            // start yet.
            panel->canRotate = false;
            if (panel->showModePar) panel->showModePar->transform()->localEulerAngles({0, 180, 0});
            panel->gameObject()->SetActive(false);
        }
        root->guideUI->gameObject()->SetActive(true);
        return;
    }
    if (root->guideUI) root->guideUI->gameObject()->SetActive(false);
    EnterGame();
}

void KO_MainUI::EnterGame() {
    ProjectStart* root = ProjectStart::Get(kStep);
    if (!root) return;
    Show(shadowImgObj, false);
    if (root->gameUI) {
        root->gameUI->canEnableInit = true;
        root->gameUI->gameObject()->SetActive(true);
    }
    // Hearing moves from the sound player's object to the runner, so that two listeners are not
    // active at once.
    if (levelPlayer)
        if (auto* listener = levelPlayer->GetComponent<AudioListener>()) listener->enabled(true);
    if (AudioListener* listener = SoundPlayerListener()) listener->enabled(false);
    // Car levels skip the target panel. For the others it is switched on before Btn_TransGameStart
    // is called on it.
    if (root->gameUI && root->gameUI->levelType != LevelType::carLevel && root->main_Game_UI) {
        root->main_Game_UI->canEnableInit = true;
        root->main_Game_UI->gameObject()->SetActive(true);
        root->main_Game_UI->Btn_TransGameStart();
    }
}

void KO_MainUI::Btn_Home(bool isBtn) {
    if (isBtn) screens::Click();
    FirstLevelEvent(showLevelNum, "第一关_进入小屋");
    ProjectStart* root = ProjectStart::Get(kStep);
    if (!root) return;
    LoadingUI_game* loading = root->loadingUI_game.get();
    if (isFirstEnterHouse) {
        isFirstEnterHouse = false;
        // The loading screen is opened only on the first visit, and only if it is hidden or still
        // animating. If it already stands there, as it can on the automatic path, the level is
        // left at once without opening it a second time.
        if (loading && (!loading->gameObject()->activeInHierarchy() || loading->isPlayingAni)) {
            Ref<KO_MainUI> self(this);
            ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, [self] {
                if (self) self->LeaveLevelForHome();
            });
            return;
        }
    }
    LeaveLevelForHome();
}

void KO_MainUI::LeaveLevelForHome() {
    if (levelObj) {
        // The level is destroyed before the house bundle is requested, so the two need not be in
        // memory together. Clearing levelObj matters as well: Btn_Play takes a null as the sign to
        // load the level again.
        DestroyImmediate(levelObj.get());
        levelObj = nullptr;
    }
    Ref<KO_MainUI> self(this);
    MyTool::EnterNeedResScene(AssestBundleManager::house_bundle.get(), "house_bundle", [self] {
        // Looked up again because the callback may come later. The scenes are switched even if
        // this screen is gone by then; self is needed only to hide it.
        ProjectStart* root = ProjectStart::Get("the way home");
        if (!root) return;
        Show(root->levelScene, false);
        ShowScreen(root->main_Game_UI, false);
        Show(root->ShowModeScene, false);
        ShowScreen(root->homeUI, true);
        if (self) self->gameObject()->SetActive(false);
    });
}

void KO_MainUI::Btn_Shop() {
    FirstLevelEvent(showLevelNum, "第一关_进入商店");
    screens::Click();
    ProjectStart* root = ProjectStart::Get(kStep);
    if (!root) return;
    // Leaves the level as the way home does, but switches screens at once, with no bundle to wait
    // for.
    if (levelObj) {
        DestroyImmediate(levelObj.get());
        levelObj = nullptr;
    }
    Show(root->levelScene, false);
    gameObject()->SetActive(false);
    ShowScreen(root->main_Game_UI, false);
    ShowScreen(root->shopUI, true);
}

void KO_MainUI::Btn_GetHeLP() {
    screens::Click();
    Ref<KO_MainUI> self(this);
    MyGameManager::ShowVideoAd(
        [self] {
            // Help is given only from this callback. It hides the button, starts the level without
            // a further press and then calls the runner, whose pointer is read only after Btn_Play
            // has returned.
            if (!self) return;
            Show(self->btn_GetHelp, false);
            self->Btn_Play(true);
            if (self->levelPlayer) self->levelPlayer->VedioGetFuZhuJingLing();
        },
        "获取成功", "get success", nullptr, true);
}
