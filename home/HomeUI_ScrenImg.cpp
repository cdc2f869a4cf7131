/*
 * Turns touches on the drag area into a joystick picture and the canControlPlayer flag of the home
 * screen. A press places and shows the base, drags move the knob, and a release recentres and
 * hides both. Start must have run for the radius to fit the real screen width.
 */
#include "home/HomeUI_ScrenImg.h"

#include "engine/render/Screen.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "home/KO_HomeUI.h"

using namespace engine;

void HomeUI_ScrenImg::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("homeUI", homeUI);
    v("maxDis", maxDis);
}

// The cast keeps the division fractional: a screen 720 pixels wide gives 720 / 1080 * 200, about
// 133 pixels.
void HomeUI_ScrenImg::Start() { maxDis = static_cast<float>(Screen::width) / 1080 * 200; }

void HomeUI_ScrenImg::OnPointerDown(PointerEventData& eventData) {
    KO_HomeUI* home = homeUI.get();
    if (!home) return;
    home->canControlPlayer = true;
    if (home->yaoGaoPanel) {
        home->yaoGaoPanel->SetActive(true);
        home->yaoGaoPanel->transform()->position({eventData.position.x, eventData.position.y, 0});
    }
    if (KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, "the home's joystick")) save->hasTipHouseTip(1);
    if (home->tipPanel) home->tipPanel->SetActive(false);
}

void HomeUI_ScrenImg::OnDrag(PointerEventData& eventData) {
    KO_HomeUI* home = homeUI.get();
    if (!home) return;
    home->canControlPlayer = true;
    if (!home->yaoGaoPanel || !home->yaoGaoPanel_node) return;
    Vector3 base = home->yaoGaoPanel->transform()->position();
    Vector3 pointer(eventData.position.x, eventData.position.y, 0);
    Vector3 offset = pointer - Vector3(base.x, base.y, 0);
    // With the base at (100, 100), a radius of 200 and the finger at (500, 400), the offset is 500
    // long, so the knob stops at (260, 220).
    Vector3 knob = offset.magnitude() >= maxDis ? Vector3(base.x, base.y, 0) + offset.normalized() * maxDis : pointer;
    home->yaoGaoPanel_node->transform()->position(knob);
}

void HomeUI_ScrenImg::OnPointerUp(PointerEventData&) {
    KO_HomeUI* home = homeUI.get();
    if (!home) return;
    home->canControlPlayer = false;
    // Recentred now, because the next press moves the base without touching the knob.
    if (home->yaoGaoPanel_node) home->yaoGaoPanel_node->transform()->localPosition(Vector3::zero());
    if (home->yaoGaoPanel) home->yaoGaoPanel->SetActive(false);
}
