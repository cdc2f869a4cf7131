/*
 * Runs two progress-bar screens that call a pending action once the bar reaches its threshold.
 * Enabling a screen resets its bar and chooses the logo and notices; FixedUpdate then advances the
 * bar and runs onProgessFull. LoadingUI_game also scrolls two layers of background tiles with
 * chained tweens, until PlayEndAni stops them, slides the two background halves to their end
 * heights and deactivates the object. The openings_ counter ties the two phases together: it tells
 * FixedUpdate whether the action it just ran has enabled the screen again.
 */
#include "foundation/LoadingUI_game.h"

#include <string>

#include "engine/platform/Application.h"
#include "foundation/MyGameManager.h"

using namespace engine;

namespace {

// The logo child for a logo setting ("" shows none).
std::string LogoChild(LogoName logo) {
    switch (logo) {
        case LogoName::duoLiWen: return "duoLiWen";
        // The child object's name differs from the setting's name here, so the child cannot be
        // looked up by the setting's own name.
        case LogoName::suoMiKeLa: return "suoMiKeBo";
        case LogoName::fenGuLuoTa: return "fenGuLuoTa";
        case LogoName::empty: return "";
    }
    return "";
}

void SetActive(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// The age and health notices of the platform.
void ShowNotices(const Ref<GameObject>& nianLing, const Ref<GameObject>& jianKang) {
    // The actions go by position: home Android, overseas Android, WeChat, Oppo, PC. Both Android
    // cases hide both notices, WeChat shows the age notice only, and Oppo shows both. The null for
    // PC leaves the notices as they were.
    MyGameManager::RunFun_EachPlatform(
        [=] {
            SetActive(nianLing, false);
            SetActive(jianKang, false);
        },
        [=] {
            SetActive(nianLing, false);
            SetActive(jianKang, false);
        },
        [=] {
            SetActive(nianLing, true);
            SetActive(jianKang, false);
        },
        [=] {
            SetActive(nianLing, true);
            SetActive(jianKang, true);
        },
        nullptr);
}

}  // namespace

LoadingUI_game::LoadingUI_game(const LoadingUI_game& o)
    : Behaviour(o),
      weChatInfos(o.weChatInfos),
      progressValImg(o.progressValImg),
      logos(o.logos),
      nianLing(o.nianLing),
      jianKangXinXi_oppo(o.jianKangXinXi_oppo),
      startShowPanel(o.startShowPanel),
      progrossText(o.progrossText),
      bg_up(o.bg_up),
      bg_down(o.bg_down),
      bg_up_endLocalPosPoint(o.bg_up_endLocalPosPoint),
      bg_down_endLocalPosPoint(o.bg_down_endLocalPosPoint),
      p1(o.p1),
      p2(o.p2),
      p3(o.p3),
      d1(o.d1),
      d2(o.d2),
      d3(o.d3),
      oneStepTime(o.oneStepTime),
      clickBgDang(o.clickBgDang),
      progreSpeed(o.progreSpeed),
      actionProgre(o.actionProgre) {}

// Visits the same fields the copy constructor copies, so a new setting has to be added in both
// places. The visited progreSpeed and actionProgre last only until OnEnable, which sets both
// again.
void LoadingUI_game::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("weChatInfos", weChatInfos);
    v("progressValImg", progressValImg);
    v("logos", logos);
    v("nianLing", nianLing);
    v("jianKangXinXi_oppo", jianKangXinXi_oppo);
    v("startShowPanel", startShowPanel);
    v("progrossText", progrossText);
    v("bg_up", bg_up);
    v("bg_down", bg_down);
    v("bg_up_endLocalPosPoint", bg_up_endLocalPosPoint);
    v("bg_down_endLocalPosPoint", bg_down_endLocalPosPoint);
    v("p1", p1);
    v("p2", p2);
    v("p3", p3);
    v("d1", d1);
    v("d2", d2);
    v("d3", d3);
    v("oneStepTime", oneStepTime);
    v("clickBgDang", clickBgDang);
    v("progreSpeed", progreSpeed);
    v("actionProgre", actionProgre);
}

// Records where the two background halves start and should end. OnEnable puts them back to these
// start positions, since PlayEndAni leaves them moved apart.
void LoadingUI_game::Awake() {
    if (bg_up) bg_up_startLocalPos = bg_up->transform()->localPosition();
    if (bg_down) bg_down_startLocalPos = bg_down->transform()->localPosition();
    if (bg_up_endLocalPosPoint) bg_up_endLocalPos = bg_up_endLocalPosPoint->transform()->localPosition();
    if (bg_down_endLocalPosPoint) bg_down_endLocalPos = bg_down_endLocalPosPoint->transform()->localPosition();
}

void LoadingUI_game::OnEnable() {
    // Counted on each enable, so FixedUpdate can notice that an action has reopened the screen.
    ++openings_;
    isPlayingAni = false;
    progressValImg->fillAmount(0);
    curProgress = 0;
    progreSpeed = 0.015f;
    // At 0.015 per step the bar needs 47 steps to reach 0.7, or 7 steps to reach 0.1 in the fast
    // mode.
    actionProgre = MyGameManager::isFastLookLevelMode ? 0.1f : 0.7f;
    progrossText->text("0%");

    startShowPanel->SetActive(true);
    bg_up->transform()->localPosition(bg_up_startLocalPos);
    bg_down->transform()->localPosition(bg_down_startLocalPos);
    clickBgDang->SetActive(true);

    MyTool::ShowObjTargetChildObj(logos.get(), LogoChild(MyGameManager::curLogoName));
    SetActive(logos, !MyGameManager::isHideLogo);

    ShowNotices(nianLing, jianKangXinXi_oppo);

    SetActive(weChatInfos, false);
    if (Application::isEditor() && MyGameManager::testPlatform == RunningPlatform::WeChatMiniGame)
        SetActive(weChatInfos, true);

    StartBackgroundLoop();
}

// The bar stays at the threshold after the action has run, and the test repeats on each step, so
// an action assigned while the bar is already full runs at the next step.
void LoadingUI_game::FixedUpdate() {
    curProgress += progreSpeed;
    if (curProgress >= actionProgre) {
        curProgress = actionProgre;
        if (onProgessFull) {
            // An action that opens the screen again keeps the new opening's action.
            int opening = openings_;
            // Runs a copy, because the action may assign onProgessFull itself, which would destroy
            // the function object while it is executing.
            std::function<void()> action = onProgessFull;
            action();
            if (openings_ == opening) onProgessFull = nullptr;
        }
    }
    progressValImg->fillAmount(curProgress);
    // The cast drops the fraction: 0.015 shows as "1%", and the held value 0.7 as "70%".
    progrossText->text(std::to_string(static_cast<int>(curProgress * 100.0f)) + "%");
}

// Loop tweens go into both lists: PlayEndAni stops the loop alone through the first, and OnDisable
// stops everything through the second.
void LoadingUI_game::Track(const Tween& t) {
    allLoopBgTweens.push_back(t);
    allTweens.push_back(t);
}

// Sends a tile from p3 to p2 to p1 and then starts over from p3, so a lap takes two legs, 100 s at
// the default 50 s each. The completion callbacks test their references because the screen or the
// tile may be gone by the time a leg ends.
void LoadingUI_game::TileCycle(Ref<GameObject> tile) {
    if (!tile) return;
    tile->transform()->position(p3_start_worldPos);
    Ref<LoadingUI_game> self(this);
    Tween toP2 = MyTool::TweenWorldMove(tile.get(), p2_start_worldPos, oneStepTime, nullptr, [self, tile] {
        if (!self || !tile) return;
        Tween toP1 = MyTool::TweenWorldMove(tile.get(), self->p1_start_worldPos, self->oneStepTime, nullptr,
                                            [self, tile] {
                                                if (self) self->TileCycle(tile);
                                            });
        self->Track(toP1);
    });
    Track(toP2);
}

void LoadingUI_game::StartBackgroundLoop() {
    // The positions are read once only. On a later opening the tiles stand wherever the last loop
    // left them, and reading them again would shift the whole path.
    if (isFirstEnable) {
        p1_start_worldPos = p1->transform()->position();
        p2_start_worldPos = p2->transform()->position();
        p3_start_worldPos = p3->transform()->position();
        isFirstEnable = false;
    }
    p1->transform()->position(p1_start_worldPos);
    // The second layer is laid exactly over the first; the d tiles' own positions from the content
    // are not used.
    d1->transform()->position(p1_start_worldPos);
    p2->transform()->position(p2_start_worldPos);
    d2->transform()->position(p2_start_worldPos);
    p3->transform()->position(p3_start_worldPos);
    d3->transform()->position(p3_start_worldPos);
    Ref<LoadingUI_game> self(this);
    Ref<GameObject> tp2 = p2, tp3 = p3, td2 = d2, td3 = d3;
    // The p2 tile starts halfway along the path, so it does its remaining leg first and joins the
    // cycle after it. By then the p3 tile has reached p2, which keeps the two one leg apart.
    Track(MyTool::TweenWorldMove(tp2.get(), p1_start_worldPos, oneStepTime, nullptr, [self, tp2] {
        if (self) self->TileCycle(tp2);
    }));
    TileCycle(tp3);
    Track(MyTool::TweenWorldMove(td2.get(), p1_start_worldPos, oneStepTime, nullptr, [self, td2] {
        if (self) self->TileCycle(td2);
    }));
    TileCycle(td3);
}

// Unblocks touches at once, while the halves are still moving. Only the height of each end point
// is used.
void LoadingUI_game::PlayEndAni() {
    clickBgDang->SetActive(false);
    KillTweenList(allLoopBgTweens);
    isPlayingAni = true;
    startShowPanel->SetActive(false);
    Ref<LoadingUI_game> self(this);
    Tween up = tw::DOLocalMoveY(bg_up->transform(), bg_up_endLocalPos.y, 1.0f);
    // Both halves move for 1 s, so one completion callback serves for the pair. Deactivating the
    // object there should also bring on OnDisable, which clears up the remaining tweens.
    up.OnComplete([self] {
        if (!self) return;
        self->gameObject()->SetActive(false);
        self->isPlayingAni = false;
    });
    allTweens.push_back(up);
    allTweens.push_back(tw::DOLocalMoveY(bg_down->transform(), bg_down_endLocalPos.y, 1.0f));
}

void LoadingUI_game::OnDisable() { KillTweenList(allTweens); }

// ---- LoadingUI_start ----

LoadingUI_start::LoadingUI_start(const LoadingUI_start& o)
    : Behaviour(o),
      progressValImg(o.progressValImg),
      logos(o.logos),
      nianLing(o.nianLing),
      jianKangXinXi_oppo(o.jianKangXinXi_oppo),
      aniObj(o.aniObj),
      actionProgre(o.actionProgre) {}

void LoadingUI_start::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("progressValImg", progressValImg);
    v("logos", logos);
    v("nianLing", nianLing);
    v("jianKangXinXi_oppo", jianKangXinXi_oppo);
    v("aniObj", aniObj);
    v("actionProgre", actionProgre);
}

void LoadingUI_start::Awake() {
    // Lowers the threshold once for the object's life; unlike LoadingUI_game, OnEnable does not
    // set it again.
    if (MyGameManager::isFastLookLevelMode) actionProgre = 0.1f;
}

void LoadingUI_start::OnEnable() {
    ++openings_;
    Debug::Log("ProjectLoading ui onEnable");
    progressValImg->fillAmount(0);
    curProgress = 0;
    // With the fenGuLuoTa logo the children are left as the content has them.
    if (MyGameManager::curLogoName != LogoName::fenGuLuoTa)
        MyTool::ShowObjTargetChildObj(logos.get(), LogoChild(MyGameManager::curLogoName));
    SetActive(logos, !MyGameManager::isHideLogo);
    ShowNotices(nianLing, jianKangXinXi_oppo);
}

void LoadingUI_start::FixedUpdate() {
    // 88 steps reach the threshold of 0.7, and 13 reach 0.1.
    curProgress += 0.008f;
    if (curProgress >= actionProgre) {
        curProgress = actionProgre;
        if (onProgessFull) {
            int opening = openings_;
            std::function<void()> action = onProgessFull;
            action();
            if (openings_ == opening) onProgessFull = nullptr;
        }
    }
    progressValImg->fillAmount(curProgress);
    // The marker's x follows the bar over a width of 860: at 0.7 it stands at 602.
    aniObj->transform()->localPosition(Vector3(curProgress * 860.0f, -3, 0));
}
