/*
 * Flies the bird through a chain of callbacks: start point, three paths, then home, where the
 * chain begins again. The call sound repeats in a chain of its own. Tweens and waits of both go
 * into allTweens, which is killed on deactivation, and the next activation begins again from the
 * start point.
 */
#include "home/XiaoWu_Niao.h"

#include "home/HomeAmbient.h"

using namespace engine;
using namespace homeambient;

namespace {

// Unset points are skipped, so a path may have fewer positions than points; the order is kept.
std::vector<Vector3> WorldPositions(const XiaoWu_Niao::Points& points) {
    std::vector<Vector3> out;
    for (const Ref<GameObject>& p : points)
        if (p) out.push_back(p->transform()->position());
    return out;
}

}  // namespace

void XiaoWu_Niao::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("niaoJiaoSource", niaoJiaoSource);
    v("zhiBangSource", zhiBangSource);
    v("start_point", start_point);
    v("pathPoints_1", pathPoints_1);
    v("pathPoints_2", pathPoints_2);
    v("pathPoints_3", pathPoints_3);
}

void XiaoWu_Niao::Awake() {
    path_1 = WorldPositions(pathPoints_1);
    path_2 = WorldPositions(pathPoints_2);
    path_3 = WorldPositions(pathPoints_3);
}

void XiaoWu_Niao::OnEnable() {
    if (SoundOn()) {
        if (zhiBangSource) zhiBangSource->Play();
        MyTool::DelayToDo(Then(this, &XiaoWu_Niao::CallLoop), 3, &allTweens);
    }
    FlightLoop();
}

void XiaoWu_Niao::OnDisable() {
    if (niaoJiaoSource) niaoJiaoSource->Stop();
    if (zhiBangSource) zhiBangSource->Stop();
    KillTweenList(allTweens);
}

void XiaoWu_Niao::CallLoop() {
    if (!SoundOn()) return;
    if (niaoJiaoSource) niaoJiaoSource->Play();
    Wait(allTweens, 6, 8, Then(this, &XiaoWu_Niao::CallLoop));
}

void XiaoWu_Niao::FlightLoop() {
    PlaceAt(gameObject(), start_point.get());
    Wait(allTweens, 4, 9, Then(this, &XiaoWu_Niao::FlyPath1));
}

// Flies one path at even speed, then waits before calling next. The lambda holds a Ref and tests
// it, because the path may end after the bird is gone.
void XiaoWu_Niao::Fly(const std::vector<Vector3>& path, float seconds, void (XiaoWu_Niao::*next)()) {
    std::function<void()> then = Then(this, next);
    MyTool::DoWorldPathNormal(gameObject(), path, seconds, {}, [self = Ref<XiaoWu_Niao>(this), then] {
        if (self) Wait(self->allTweens, 4, 9, then);
    }, &allTweens, Ease::Linear);
}

void XiaoWu_Niao::FlyPath1() { Fly(path_1, 5, &XiaoWu_Niao::FlyPath2); }
void XiaoWu_Niao::FlyPath2() { Fly(path_2, 1, &XiaoWu_Niao::FlyPath3); }

void XiaoWu_Niao::FlyPath3() {
    // Does not go through Fly, since the flight home follows at once without a wait.
    MyTool::DoWorldPathNormal(gameObject(), path_3, 3, {}, Then(this, &XiaoWu_Niao::FlyHome), &allTweens, Ease::Linear);
}

void XiaoWu_Niao::FlyHome() {
    Keep(allTweens, MoveTo(gameObject(), start_point.get(), 0.5f));
    // Only the turn carries the callback, so the loop restarts once although two tweens end here.
    Keep(allTweens, TurnTo(gameObject(), start_point.get(), 0.5f), Then(this, &XiaoWu_Niao::FlightLoop));
}
