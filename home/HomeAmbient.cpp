/*
 * Gives the home's ambient behaviours helpers that tolerate missing objects, so a script of moves
 * and animations needs no null checks of its own.
 */
#include "home/HomeAmbient.h"

#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "home/HomeCommon.h"
#include "home/KO_HomeUI.h"

using namespace engine;

namespace homeambient {

GameObject* HousePoint(const std::string& path) {
    // Each link from the root down to the house may be missing; the first null falls through to a
    // null answer.
    ProjectStart* root = ProjectStart::Instance.get();
    KO_HomeUI* home = root ? root->homeUI.get() : nullptr;
    GameObject* house = home ? home->house.get() : nullptr;
    Transform* t = house ? house->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

bool SoundOn() { return homecommon::SoundOn(); }

void Play(const Ref<Animator>& animator, const std::string& state) {
    if (animator) animator->Play(state, 0);
}

void PlaceAt(GameObject* obj, GameObject* point) {
    if (obj && point) obj->transform()->SetPositionAndRotation(point->transform()->position(), point->transform()->rotation());
}

Tween MoveTo(GameObject* obj, GameObject* point, float seconds) {
    // With either end missing, an empty delay of the same length stands in, so steps chained on
    // the tween keep their timing.
    if (!obj || !point) return MyTool::DelayToDo({}, seconds);
    return tw::DOMove(obj->transform(), point->transform()->position(), seconds);
}

Tween TurnTo(GameObject* obj, GameObject* point, float seconds) {
    if (!obj || !point) return MyTool::DelayToDo({}, seconds);
    return tw::DORotate(obj->transform(), point->transform()->eulerAngles(), seconds);
}

}  // namespace homeambient
