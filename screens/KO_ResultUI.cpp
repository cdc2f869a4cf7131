/*
 * Settles a finished level: enabling the screen reads isWin, reports the result, shows the score
 * and, on a win, grants the level's animal, mount or car before moving the level counters on. A
 * pointer sweeps over price cells and its trigger sets curGetCoin, the amount the video button
 * pays. Both buttons lead to PayCoins, which saves the money and then calls Continue to tear down
 * the level and open the next screen. payRound_ ties a video's reward to the showing it was asked
 * in, and allTweens gathers the animations that closing must stop.
 */
#include "screens/KO_ResultUI.h"

#include <algorithm>

#include "engine/anim/Skeleton.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/math/Wrap.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/StringConversion.h"
#include "foundation/character/GuoGuanLevelPlayerModePar.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_GameUI.h"
#include "home/KO_HomeUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_TipUI.h"
#include "screens/LevelAds.h"
#include "screens/ScreenCommon.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellGameAnalytics.h"
#include "sdk/VellUtils.h"

using namespace engine;
using screens::Show;
using screens::ShowScreen;

namespace {

void PlayClip(const char* name) {
    if (KO_AudioManager* audio = ProjectStart::Get(&ProjectStart::audioManager, "the result's sound"))
        audio->PlaySound(ProjectCommonFun::LoadOtherRes<AudioClip>(std::string("Prefabs/OtherRes/") + name), false, 1, 1);
}

// The part of a name after its first "_", as an integer (0 when it does not parse).
int32_t AfterFirstUnderscore(const std::string& name) {
    // "resUIbeiPrice_3" gives 3. The whole rest after the first underscore is parsed, so a name
    // without an underscore gives 0.
    int32_t n = 0;
    size_t cut = name.find('_');
    if (cut != std::string::npos) StringConversion::TryParseInt(name.substr(cut + 1), n);
    return n;
}

// The animals and pet mounts a won layout grants: owned flag, its setter, the reveal flag and, for the mounts,
// the setter of the mount's saved colour.
using Getter = int32_t (KO_SavaManager::*)() const;
using Setter = void (KO_SavaManager::*)(int32_t) const;
// The getter and the setter share one name in the save manager; the member's pointer type picks
// the overload, so the order of the columns matters.
struct RewardRow {
    int32_t layout;
    Getter owned;
    Setter setOwned;
    bool KO_HomeUI::*reveal;
    Setter setColor;  // null for the turtle, the bird and the snowman
};
// The first column is compared with currLocalLevelNum, the layout played, and not with the level
// number shown to the player.
const RewardRow kRewards[] = {
    {7, &KO_SavaManager::hasGet_wuGui, &KO_SavaManager::hasGet_wuGui, &KO_HomeUI::isAutoShow_wuGui, nullptr},
    {14, &KO_SavaManager::hasGet_xiaoNiao, &KO_SavaManager::hasGet_xiaoNiao, &KO_HomeUI::isAutoShow_xiaoNiao, nullptr},
    {21, &KO_SavaManager::hasGet_xueRen, &KO_SavaManager::hasGet_xueRen, &KO_HomeUI::isAutoShow_XunRen, nullptr},
    {69, &KO_SavaManager::hasGet_chongWuZuoQi_2_konLong, &KO_SavaManager::hasGet_chongWuZuoQi_2_konLong,
     &KO_HomeUI::isAutoShow_kongLong, &KO_SavaManager::color_chongWuZuoQi_2_konLong},
    {78, &KO_SavaManager::hasGet_chongWuZuoQi_1_huiLu, &KO_SavaManager::hasGet_chongWuZuoQi_1_huiLu,
     &KO_HomeUI::isAutoShow_HuiLu, &KO_SavaManager::color_chongWuZuoQi_1_huiLu},
    {103, &KO_SavaManager::hasGet_chongWuZuoQi_3_lang, &KO_SavaManager::hasGet_chongWuZuoQi_3_lang,
     &KO_HomeUI::isAutoShow_lang, &KO_SavaManager::color_chongWuZuoQi_3_lang},
    {107, &KO_SavaManager::hasGet_chongWuZuoQi_5_ma, &KO_SavaManager::hasGet_chongWuZuoQi_5_ma,
     &KO_HomeUI::isAutoShow_ma, &KO_SavaManager::color_chongWuZuoQi_5_ma},
    {113, &KO_SavaManager::hasGet_chongWuZuoQi_4_niu, &KO_SavaManager::hasGet_chongWuZuoQi_4_niu,
     &KO_HomeUI::isAutoShow_niu, &KO_SavaManager::color_chongWuZuoQi_4_niu},
    {117, &KO_SavaManager::hasGet_chongWuZuoQi_6_luoTuo, &KO_SavaManager::hasGet_chongWuZuoQi_6_luoTuo,
     &KO_HomeUI::isAutoShow_luoTuo, &KO_SavaManager::color_chongWuZuoQi_6_luoTuo},
};

// A win clears these reveal flags; the turtle's, the bird's and the level 8/10 badge keep theirs.
constexpr bool KO_HomeUI::*kClearedOnWin[] = {
    &KO_HomeUI::isAutoShowGetNewCar, &KO_HomeUI::isAutoShow_XunRen, &KO_HomeUI::isAutoShow_HuiLu,
    &KO_HomeUI::isAutoShow_kongLong, &KO_HomeUI::isAutoShow_lang,    &KO_HomeUI::isAutoShow_niu,
    &KO_HomeUI::isAutoShow_ma,       &KO_HomeUI::isAutoShow_luoTuo};

}  // namespace

// The tween handles, payRound_ and firstEnable_ are not taken over, so a copy starts with their
// defaults and cannot stop the source's animations or claim its reward.
KO_ResultUI::KO_ResultUI(const KO_ResultUI& o)
    : Behaviour(o),
      upUIPanel(o.upUIPanel),
      levelText(o.levelText),
      coinPanel(o.coinPanel),
      coinText(o.coinText),
      keyText(o.keyText),
      winScoresText(o.winScoresText),
      failScoresText(o.failScoresText),
      winPanel(o.winPanel),
      failPanel(o.failPanel),
      caiDaiObj(o.caiDaiObj),
      downPanel(o.downPanel),
      isWin(o.isWin),
      point(o.point),
      pointCheckTime(o.pointCheckTime),
      curGetCoin(o.curGetCoin),
      xNums(o.xNums),
      showBtnNumsPar(o.showBtnNumsPar),
      btnNumsPar_cn(o.btnNumsPar_cn),
      btnNumsPar_en(o.btnNumsPar_en),
      cnObjs(o.cnObjs),
      enObjs(o.enObjs) {}

// Covers the same fields as the copy constructor, so a setting added to one is needed in the
// other.
void KO_ResultUI::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("upUIPanel", upUIPanel);
    v("levelText", levelText);
    v("coinPanel", coinPanel);
    v("coinText", coinText);
    v("keyText", keyText);
    v("winScoresText", winScoresText);
    v("failScoresText", failScoresText);
    v("winPanel", winPanel);
    v("failPanel", failPanel);
    v("caiDaiObj", caiDaiObj);
    v("downPanel", downPanel);
    v("isWin", isWin);
    v("point", point);
    v("pointCheckTime", pointCheckTime);
    v("curGetCoin", curGetCoin);
    v("xNums", xNums);
    v("showBtnNumsPar", showBtnNumsPar);
    v("btnNumsPar_cn", btnNumsPar_cn);
    v("btnNumsPar_en", btnNumsPar_en);
    v("cnObjs", cnObjs);
    v("enObjs", enObjs);
}

void KO_ResultUI::Awake() {
    // Overrides whatever value was loaded for the field; 200 is shown as "x2" by Update.
    curGetCoin = 200;
    ProjectCommonFun::Adjust_UI_UpPanel(upUIPanel.get());
    if (downPanel) ProjectCommonFun::Adjust_UIPanel_LocalPosY(downPanel.get(), -605, -712);
}

void KO_ResultUI::OnEnable() {
    // Comes before the early return below, so each showing opens a new round and a video started
    // in an earlier one cannot pay here.
    payRound_.Next();
    // The language's objects and multiplier labels are chosen once, at the first enable; later
    // showings keep that choice.
    if (firstEnable_) {
        firstEnable_ = false;
        MyTool::ShowLanguageObjs(cnObjs, enObjs);
        showBtnNumsPar = MyGameManager::language == MyLanguage::Chinese ? btnNumsPar_cn : btnNumsPar_en;
    }
    // The result is the level's: without the start screen, the saved state or the HUD there is none to show.
    if (!ProjectStart::Has("the result screen", &ProjectStart::mainUI, &ProjectStart::saveManager, &ProjectStart::gameUI))
        return;
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* main = root->mainUI.get();
    // 1.
    if (main->levelPlayer) main->levelPlayer->StopLevelAudioSourceObjs();
    if (root->audioManager) root->audioManager->StopGameBgm();
    ShowScreen(root->gameUI, false);
    ShowScreen(root->main_Game_UI, false);
    // 2-4.
    ShowAd();
    // Reset comes first because a previous showing may have left cells enlarged, the pointer
    // midway and another amount chosen.
    ResetUI();
    SetUI();
    // 5-8.
    if (isWin) {
        // Runs before the counters move, since GrantCar tests the number of the level just won.
        GrantWin();
    } else {
        Show(winPanel, false);
        Show(failPanel, true);
        PlayClip("shibai");
    }
    // Both buttons hide this panel, so a later showing has to bring it back.
    Show(downPanel, true);
    // The counters move last: a win on level 8 is displayed and granted as 8, and then becomes 9.
    // A loss leaves both counters alone, so the same level comes up again.
    if (isWin) {
        root->saveManager->CuurrLevel(WrapAdd(root->saveManager->CuurrLevel(), 1));
        main->showLevelNum = WrapAdd(main->showLevelNum, 1);
    }
}

void KO_ResultUI::OnDisable() {
    // Also stops the pointer's sweep and the ribbon's pending second animation, as both were added
    // to this list.
    KillTweenList(allTweens);
    HideAd();
}

void KO_ResultUI::ShowAd() {
    // The outcome is copied for the callback, which then doesn't depend on the field or on this
    // screen.
    const bool win = isWin;
    Ref<KO_ResultUI> self(this);
    levelads::ShowLevelAds(
        [win] {
            // The counter has not moved yet: this is the level just played.
            KO_MainUI* main = ProjectStart::Get(&ProjectStart::mainUI, "the result's report");
            if (!main) return;
            int32_t id = levelads::AnalyticsLevelId(main->showLevelNum, MyGameManager::maxLevel);
            if (win) {
                VellGameAnalytics::GameWin(id, true, "");
                // The review screen is offered after a win only, and only when the SDK helper asks
                // for it.
                if (VellUtils::isShowGoodReview()) ShowScreen(ProjectStart::Instance->haoPingUI, true);
            } else {
                VellGameAnalytics::GameFail(id, true, "");
            }
        },
        VellAdLocation::Over, "isShowBanner_jieSuanUI", {7, 8, 9});
}

// The ids must match those ShowAd passes, or an ad opened there would stay up.
void KO_ResultUI::HideAd() { levelads::HideLevelAds({7, 8, 9}); }

void KO_ResultUI::ResetUI() {
    // A cell whose scaling was killed midway can be anywhere between 1 and 1.5 in size.
    for (const auto& cell : xNums)
        if (cell) cell->transform()->localScale(Vector3::one());
    curGetCoin = 200;
    // The old sweep has to end before a new one starts, or two sequences would move the same
    // pointer.
    sequencePoint.Kill();
    // Without a pointer there is no sweep and the amount stays at 200.
    if (!point) return;
    Transform* p = point->transform();
    // The start is the left end of the sweep, so each restart joins on without a jump: 0.7 seconds
    // to 320 and 0.7 back, 1.4 a loop.
    p->localPosition({-320, -27, 0});
    sequencePoint = tw::Sequence()
                        .Append(tw::DOLocalMoveX(p, 320, 0.7f).SetEase(Ease::Linear))
                        .Append(tw::DOLocalMoveX(p, -320, 0.7f).SetEase(Ease::Linear))
                        .SetLoops(-1, LoopType::Restart);
    // Kept in two places: the handle lets the video button stop the sweep alone, the list lets
    // closing stop it with the rest.
    allTweens.push_back(sequencePoint);
}

void KO_ResultUI::SetUI() {
    ProjectStart* root = ProjectStart::Instance.get();
    if (levelText) levelText->text("Level " + std::to_string(root->mainUI->showLevelNum));
    if (coinText) coinText->text(std::to_string(root->saveManager->CurrMoney()));
    if (keyText) keyText->text(std::to_string(root->saveManager->CurrKey()));
    // The score is the match screen's last written one, even when that screen is inactive; without
    // a match screen it reads "0%". Both panels get the text, as the choice between them comes
    // later.
    const std::string score = std::to_string(root->matchUI ? root->matchUI->playerSumScore : 0) + "%";
    if (winScoresText) winScoresText->text(score);
    if (failScoresText) failScoresText->text(score);
}

void KO_ResultUI::GrantWin() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_SavaManager* save = root->saveManager.get();
    KO_HomeUI* home = root->homeUI.get();
    LevelCharacter* player = root->mainUI->levelPlayer.get();
    // Clearing must precede the grants, which set some of the same flags. On layout 21 the
    // snowman's flag is cleared here and set again below if it was not owned yet.
    if (home)
        for (bool KO_HomeUI::*flag : kClearedOnWin) home->*flag = false;

    // The animal or mount of the layout.
    for (const RewardRow& row : kRewards) {
        if (row.layout != root->mainUI->currLocalLevelNum) continue;
        // Read before the setter at the end of this pass marks the reward as owned; otherwise a
        // first win would look like a repeat and reveal nothing.
        const bool ownedBefore = (save->*row.owned)() != 0;
        if (!row.setColor) {
            if (!ownedBefore && home) home->*row.reveal = true;
        } else if (!ownedBefore) {
            // The mount's colour is the skin it wore; without its ride model there is nothing to reveal.
            GameObject* ride = player ? player->zuoQiMode.get() : nullptr;
            // A ride model without this child still counts: the colour is saved as 0 and the mount
            // is revealed.
            Transform* skins = ride ? ride->transform()->Find("body/skins") : nullptr;
            if (ride) {
                int32_t skin = 0;
                // The first child active in the hierarchy is the skin worn, and the number in its
                // name is the colour saved: a name ending in "_2" after its first underscore gives
                // 2.
                if (skins)
                    for (Transform* s : skins->children())
                        if (s->gameObject()->activeInHierarchy()) {
                            skin = AfterFirstUnderscore(s->gameObject()->name);
                            break;
                        }
                (save->*row.setColor)(skin);
                if (home) home->*row.reveal = true;
            }
        }
        (save->*row.setOwned)(1);
    }

    // gameUI is used unchecked here because OnEnable has already returned if it was missing.
    if (root->gameUI->levelType == LevelType::carLevel) GrantCar();

    if (player && player->charaMode && GuoGuanLevelPlayerModePar::Instance)
        GuoGuanLevelPlayerModePar::Instance->BirthGuoGuanLevelPlayerMode(player->charaMode.get());

    Show(winPanel, true);
    Show(failPanel, false);
    if (caiDaiObj) {
        // "animation2" follows 1.567 seconds after "animation1" starts. The delay is in allTweens,
        // so closing the screen cancels it, and the reference is tested in case the ribbon is gone
        // by then.
        Ref<GameObject> ribbon = caiDaiObj;
        MyTool::PlayUiSkeletonAnimation(caiDaiObj.get(), "animation1", false, {}, 0, nullptr);
        MyTool::DelayToDo(
            [ribbon] {
                if (ribbon) MyTool::PlayUiSkeletonAnimation(ribbon.get(), "animation2", true, {}, 0, nullptr);
            },
            1.567f, &allTweens);
    }
    PlayClip("shengli");
}

// Puts the car driven in a won car level into the garage. The checks come before any write, so a
// car that is refused leaves neither a reveal flag nor a saved colour behind.
void KO_ResultUI::GrantCar() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_SavaManager* save = root->saveManager.get();
    LevelCharacter* player = root->mainUI->levelPlayer.get();
    GameObject* car = player ? player->carMode.get() : nullptr;
    // rfind from position 0 tests the beginning of the name only: "car_3" passes, "old_car_3" does
    // not.
    if (!car || car->name.rfind("car_", 0) != 0) return;
    // A name whose id does not parse to a garage car gives nothing (the rest of the win still runs).
    int32_t id = ProjectCommonFun::GetCarId(car->name);
    // Garage ids run from 1 to 11, so 0 and 12 are both turned away.
    if (id < 1 || id > 11) return;
    std::vector<int32_t> garage;
    try {
        garage = save->cheKuCars();
    } catch (const std::out_of_range& e) {
        // A stored garage longer than the garage has no free slot to tell; the car is not given.
        Debug::LogError(std::string("GrantCar: ") + e.what());
        return;
    }
    // -1 marks a free slot. A full garage takes no car, and the next check keeps a car already
    // garaged from being added twice.
    if (std::find(garage.begin(), garage.end(), -1) == garage.end()) return;
    if (std::find(garage.begin(), garage.end(), id) != garage.end()) return;
    // Only the reveal depends on the home screen; the car is saved below without it.
    if (KO_HomeUI* home = root->homeUI.get()) {
        home->isAutoShowGetNewCar = true;
        int32_t shown = root->mainUI->showLevelNum;
        // Wins on shown levels 8 and 10 use a flag of their own in place of the usual one.
        // GrantWin does not clear that one, so it outlasts later wins; newCarId is set in either
        // case.
        if (shown == 8 || shown == 10) {
            home->isAutoShowGetNewCar = false;
            home->isAutoShowGetNewCar_level_8_10 = true;
        }
        home->newCarId = id;
    }
    // Each record stands alone: a colour list too short for the car leaves it uncoloured, still garaged.
    try {
        save->SaveCarColor(id, player->currCarColor);
    } catch (const std::out_of_range& e) {
        Debug::LogError(std::string("GrantCar: ") + e.what());
    }
    // These parts are optional: a car model without the child is garaged without saving them.
    if (Transform* shiPins = car->transform()->Find("addObjs/mainCarBody/shiPins")) save->SaveCarShiPins(shiPins->gameObject());
    save->SaveNewCar(id);
}

void KO_ResultUI::Update() {
    // Runs each frame, so the label follows the trigger's changes without being told: 300 / 100
    // shows the child "x3".
    if (showBtnNumsPar) MyTool::ShowObjTargetChildObj(showBtnNumsPar.get(), "x" + std::to_string(curGetCoin / 100));
    if (!Application::isMobilePlatform() && Input::GetKeyDown(KeyCode::K) && downPanel)
        Debug::Log("downPanel localPosition.y: " + MyTool::FormatGeneral7(downPanel->transform()->localPosition().y));
}

// Adds the coins, plays their flight to the counter and goes on to the next screen when it ends.
// The callers see to it that a showing pays once.
void KO_ResultUI::PayCoins(int32_t amount, bool withTip) {
    constexpr const char* kStep = "the result's coins";
    KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, kStep);
    if (!save) return;
    // The money is saved before the flight, so leaving during the animation costs the player
    // nothing.
    save->CurrMoney(WrapAdd(save->CurrMoney(), amount));
    PlayClip("jinbi");
    KO_TipUI* tips = ProjectStart::Get(&ProjectStart::tipUI, kStep);
    // Without the coin flight the game goes on at once.
    if (!tips) {
        Continue();
        return;
    }
    Ref<KO_ResultUI> self(this);
    // The flight starts at the button panel, or at the origin if there is none.
    Vector3 from = downPanel ? downPanel->transform()->position() : Vector3::zero();
    tips->Play_Money_Add_FanGun_UI_TweenAni(from, amount, coinPanel.get(), [self] {
        if (self) self->Continue();
    });
    // An empty text stands for no tip, which is how the refusal button's payment stays silent.
    const std::string tip = withTip ? screens::LanguageTip("tip_huoQuChengGong_cn", "tip_huoQuChengGong_en") : "";
    if (!tip.empty()) tips->ShowTip(tip);
}

void KO_ResultUI::Btn_VedioGetCoin() {
    screens::Click();
    // The pointer stops at the click and the amount is copied, so the video pays what was on
    // display: 400 on an "x4" cell, whatever happens to curGetCoin meanwhile.
    sequencePoint.Kill();
    const int32_t amount = curGetCoin;
    const int32_t round = payRound_.current();
    Ref<KO_ResultUI> self(this);
    MyGameManager::ShowVideoAd(
        [self, amount, round] {
            // The video can end after the screen is gone or its round is over; the reward is paid
            // only if the round taken at the click can still be claimed.
            if (!self || !self->payRound_.Claim(round)) return;
            self->PayCoins(amount, true);
            Show(self->downPanel, false);
        },
        "", "", nullptr, true);
}

void KO_ResultUI::Btn_noThanks() {
    screens::Click();
    // Moves on to a new round before paying, so a video still pending from this one cannot add its
    // reward as well.
    payRound_.Next();
    Show(downPanel, false);
    // A fixed amount, 50 for a win and 25 for a loss, regardless of where the pointer stands.
    PayCoins(isWin ? 50 : 25, false);
}

// The teardown and the change of screen run in the loading screen's callback, which looks the
// managers up again instead of relying on earlier pointers.
void KO_ResultUI::Continue() {
    Ref<KO_ResultUI> self(this);
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, [self] {
        if (!ProjectStart::Has("the way to the next level", &ProjectStart::saveManager, &ProjectStart::mainUI,
                               &ProjectStart::gameUI))
            return;
        ProjectStart* root = ProjectStart::Instance.get();
        KO_SavaManager* save = root->saveManager.get();
        if (root->main_Game_UI && root->main_Game_UI->showModePar)
            MyTool::DestroyObjAllChilds(root->main_Game_UI->showModePar.get());
        KO_MainUI* main = root->mainUI.get();
        // The level is destroyed at once and its reference dropped before the unload below, so
        // that its assets count as unused by then.
        if (main->levelObj) {
            DestroyImmediate(main->levelObj.get());
            main->levelObj = nullptr;
        }
        Resources::UnloadUnusedAssets();
        // Three or more keys lead to the box screen. The collection count is not advanced on that
        // path.
        if (save->CurrKey() > 2) {
            ShowScreen(root->boxUI, true);
        } else {
            // The count is capped at 20: 18 plus 5 is stored as 20, which opens the finish screen,
            // while 17 plus 2 gives 19 and returns to the start screen.
            save->ShouJiPinNum(std::min(20, WrapAdd(save->ShouJiPinNum(), root->gameUI->currLevelAddBox)));
            ShowScreen(save->ShouJiPinNum() == 20 ? static_cast<const RefBase&>(root->shouJiFinishUI)
                                                  : static_cast<const RefBase&>(root->mainUI),
                       true);
        }
        // Closing comes last and runs OnDisable, which ends the remaining tweens and hides the
        // ads.
        if (self) self->gameObject()->SetActive(false);
    });
}

// Turns the pointer's contact with a price cell into the video button's amount and makes the cell
// swell and shrink. Colliders without the price prefix in their name are ignored.
void KO_ResultUI_Point::OnTriggerEnter2D(Collider2D* other) {
    GameObject* cell = other ? other->gameObject() : nullptr;
    if (!cell || cell->name.find("resUIbeiPrice_") == std::string::npos || !resultUI) return;
    // "resUIbeiPrice_5" sets 500; a suffix that is not a number sets 0.
    resultUI->curGetCoin = WrapMul(100, AfterFirstUnderscore(cell->name));
    Ref<KO_ResultUI> ui = resultUI;
    Ref<Transform> t(cell->transform());
    // Half a second up to 1.5, then half a second back to 1. The shrinking tween joins the list
    // when it is created, so closing the screen in either half stops the motion.
    ui->allTweens.push_back(tw::DOScale(cell->transform(), 1.5f, 0.5f).OnComplete([ui, t] {
        if (ui && t) ui->allTweens.push_back(tw::DOScale(t.get(), 1.0f, 0.5f));
    }));
}
