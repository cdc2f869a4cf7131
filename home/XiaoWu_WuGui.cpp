/*
 * Moves the turtle through a chain of callbacks, each step naming the next, with every tween and
 * wait held in allTweens so that deactivation can stop the chain at any step.
 */
#include "home/XiaoWu_WuGui.h"

#include "home/HomeAmbient.h"

using namespace engine;
using namespace homeambient;

void XiaoWu_WuGui::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("animator", animator);
    v("pathPoints", pathPoints);
}

void XiaoWu_WuGui::OnEnable() {
    // Emptied first because the loop appends: a second activation would otherwise keep the old
    // points in front, and Point would go on returning those.
    pathPoints.clear();
    for (int n = 1; n <= 5; ++n) pathPoints.emplace_back(HousePoint("wuGuiPoints/p" + std::to_string(n)));
    CrawlLoop();
}

void XiaoWu_WuGui::Start() { transform()->localScale(Vector3::one() * 0.6f); }

void XiaoWu_WuGui::OnDisable() { KillTweenList(allTweens); }

// Counts from 1 like the point names: Point(1) is pathPoints[0], while 0 or 6 gives null.
GameObject* XiaoWu_WuGui::Point(int n) const {
    return n >= 1 && n <= static_cast<int>(pathPoints.size()) ? pathPoints[n - 1].get() : nullptr;
}

void XiaoWu_WuGui::CrawlLoop() {
    PlaceAt(gameObject(), Point(1));
    Play(animator, "idle");
    Wait(allTweens, 4, 9, Then(this, &XiaoWu_WuGui::TurnToP2));
}

void XiaoWu_WuGui::TurnToP2() { Keep(allTweens, TurnTo(gameObject(), Point(2), 0.6f), Then(this, &XiaoWu_WuGui::CrawlToP3)); }

void XiaoWu_WuGui::CrawlToP3() {
    Play(animator, "move");
    Keep(allTweens, MoveTo(gameObject(), Point(3), 4), Then(this, &XiaoWu_WuGui::AtP3));
}

void XiaoWu_WuGui::AtP3() {
    Play(animator, "idle");
    Wait(allTweens, 4, 9, Then(this, &XiaoWu_WuGui::TurnToP4));
}

void XiaoWu_WuGui::TurnToP4() { Keep(allTweens, TurnTo(gameObject(), Point(4), 0.6f), Then(this, &XiaoWu_WuGui::CrawlToP5)); }

void XiaoWu_WuGui::CrawlToP5() {
    Play(animator, "move");
    // No idle step follows at p5, so "move" plays on through the turn until CrawlLoop sets "idle".
    Keep(allTweens, MoveTo(gameObject(), Point(5), 4), Then(this, &XiaoWu_WuGui::TurnToP1));
}

void XiaoWu_WuGui::TurnToP1() { Keep(allTweens, TurnTo(gameObject(), Point(1), 0.6f), Then(this, &XiaoWu_WuGui::CrawlLoop)); }
