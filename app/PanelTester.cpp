/*
 * Draws at most one plan of developer panel presses for a level and hands its buttons out one at a
 * time. LevelStarted sets the plan and the step that Next then follows through a fixed table; Next
 * only returns the button, and the press itself is left to the caller. Covering keeps no state and
 * answers for a single screen point.
 */
#include "app/PanelTester.h"

#include <span>

#include "foundation/ProjectStart.h"
#include "foundation/TestUI.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace autoplay {
namespace {

TestUI* PanelUp() {
    ProjectStart* root = ProjectStart::Instance.get();
    TestUI* panel = root ? root->testUI.get() : nullptr;
    return panel && panel->gameObject()->activeInHierarchy() ? panel : nullptr;
}

GameObject* PanelButton(TestUI* panel, const char* name) {
    for (Button* b : panel->gameObject()->GetComponentsInChildren<Button>(false))
        if (b->gameObject()->name == name && b->IsInteractable()) return b->gameObject();
    return nullptr;
}

// One press of a plan: when, which button, and what the level's line says of the plan (on its first press).
struct Press {
    float at;
    const char* button;
    const char* told;
};

}  // namespace

void PanelTester::LevelStarted() {
    // Cleared before the early returns, so a level without a plan cannot carry on the previous
    // level's.
    step_ = 0;
    plan_ = Plan::None;
    if (!PanelUp()) return;
    // Half the levels are played as they come; the others get one of the plans.
    if (!chooser_.Chance(0.5f)) return;
    // The 1 skips Plan::None: a pick of 0 gives Collapse, 3 gives Count.
    plan_ = static_cast<Plan>(1 + chooser_.Pick(4));
}

GameObject* PanelTester::Next(float seconds, std::string& told) {
    // Times must ascend within a table, since Next looks only at the current step.
    static const Press kCollapse[] = {{1, "btn_zhanKaiShouQi", "collapsed the developer panel and expanded it"},
                                      {4, "btn_zhanKaiShouQi", nullptr}};
    static const Press kSpeed[] = {{1, "btn_AppPlayerSpeed", "sped the runner up five times on the developer panel"}};
    static const Press kQuick[] = {{3, "btn_GuoGuan", "finished the level at once on the developer panel"}};
    static const Press kCount[] = {{1, "btn_addLevelNum", "counted the panel's level up and down"},
                                   {2, "btn_subLevelNum", nullptr}};
    std::span<const Press> presses;
    switch (plan_) {
        case Plan::Collapse: presses = kCollapse; break;
        case Plan::Speed: presses = kSpeed; break;
        case Plan::QuickFinish: presses = kQuick; break;
        case Plan::Count: presses = kCount; break;
        case Plan::None: return nullptr;
    }
    TestUI* panel = PanelUp();
    if (!panel || step_ >= static_cast<int>(presses.size())) return nullptr;
    const Press& press = presses[static_cast<size_t>(step_)];
    if (seconds < press.at) return nullptr;
    GameObject* button = PanelButton(panel, press.button);
    // The step has not advanced yet, so a missing button is tried again on the next call and holds
    // back the presses after it.
    if (!button) return nullptr;
    ++step_;
    if (press.told) told = press.told;
    return button;
}

GameObject* PanelTester::Covering(Vector2 screenPoint) {
    TestUI* panel = PanelUp();
    EventSystem* events = EventSystem::current();
    if (!panel || !events) return nullptr;
    const std::vector<RaycastResult> hits = events->RaycastAll(screenPoint);
    if (hits.empty() || !hits.front().gameObject) return nullptr;
    // Only the front hit counts: a panel part beneath another object gives null.
    GameObject* top = hits.front().gameObject.get();
    return top->transform()->IsChildOf(panel->transform()) ? top : nullptr;
}

}  // namespace autoplay
