#pragma once
// The loading screen: the curtain of heavy switches. Opened with an action to run when its bar is full, it
// fills the bar on fixed steps, runs the action once at the threshold and holds there until whatever comes
// next opens the curtain (PlayEndAni).
#include <functional>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "foundation/MyTool.h"

class LoadingUI_game : public engine::Behaviour {
    RW_COMPONENT(LoadingUI_game, engine::Behaviour)
    engine::Ref<engine::GameObject> weChatInfos;
    engine::Ref<engine::Image> progressValImg;
    float curProgress = 0;
    // The pending bar-full action.
    std::function<void()> onProgessFull;
    // One child per title logo, named by it.
    engine::Ref<engine::GameObject> logos;
    engine::Ref<engine::GameObject> nianLing;
    engine::Ref<engine::GameObject> jianKangXinXi_oppo;
    // Everything shown while loading; hidden by the end animation.
    engine::Ref<engine::GameObject> startShowPanel;
    engine::Ref<engine::Text> progrossText;
    engine::Ref<engine::GameObject> bg_up;
    engine::Ref<engine::GameObject> bg_down;
    engine::Vector3 bg_up_startLocalPos;
    engine::Vector3 bg_down_startLocalPos;
    engine::Ref<engine::GameObject> bg_up_endLocalPosPoint;
    engine::Ref<engine::GameObject> bg_down_endLocalPosPoint;
    engine::Vector3 bg_up_endLocalPos;
    engine::Vector3 bg_down_endLocalPos;
    // True while the end animation runs.
    bool isPlayingAni = false;
    // Background tiles: two layers of three.
    engine::Ref<engine::GameObject> p1, p2, p3, d1, d2, d3;
    bool isFirstEnable = true;
    engine::Vector3 p1_start_worldPos, p2_start_worldPos, p3_start_worldPos;
    // Seconds per leg of the background loop.
    float oneStepTime = 50;
    // Full-screen blocker that swallows touches while loading.
    engine::Ref<engine::GameObject> clickBgDang;
    // Progress gained per fixed step, and the threshold at which the action runs and the bar stops.
    float progreSpeed = 0.015f;
    float actionProgre = 0.7f;
    TweenList allLoopBgTweens;
    TweenList allTweens;

    LoadingUI_game() = default;
    // A copy takes the settings, not the pending action or the running tweens.
    LoadingUI_game(const LoadingUI_game& other);
    void VisitFields(engine::FieldVisitor& v) override;

    // Opens the curtain, then deactivates the screen.
    void PlayEndAni();

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void StartBackgroundLoop();
    void TileCycle(engine::Ref<engine::GameObject> tile);
    void Track(const engine::Tween& t);
    int openings_ = 0;
};

// A simpler bar that exists in the content but that no code opens.
class LoadingUI_start : public engine::Behaviour {
    RW_COMPONENT(LoadingUI_start, engine::Behaviour)
    engine::Ref<engine::Image> progressValImg;
    float curProgress = 0;
    std::function<void()> onProgessFull;
    engine::Ref<engine::GameObject> logos;
    engine::Ref<engine::GameObject> nianLing;
    engine::Ref<engine::GameObject> jianKangXinXi_oppo;
    // The marker that travels along the bar.
    engine::Ref<engine::GameObject> aniObj;
    float actionProgre = 0.7f;

    LoadingUI_start() = default;
    LoadingUI_start(const LoadingUI_start& other);
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    int openings_ = 0;
};
