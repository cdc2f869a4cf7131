/*
 * Runs the shark's swim as a chain of tweens and waits, in which each step names the next method
 * as its continuation. Start finds the slot's points and enters SwimLoop; the shark then turns and
 * swims to p2, lingers, and returns to p1, where TurnBack starts the loop again. The look steps
 * return early when their point is missing, which ends the chain.
 */
#include "home/KO_ShaYu.h"

#include "foundation/ProjectStart.h"
#include "home/HomeAmbient.h"
#include "home/KO_HomeUI.h"

using namespace engine;
using namespace homeambient;

namespace {

GameObject* SlotPoint(Transform* aquarium, const std::string& slot, const char* point) {
    // The points sit beside the slots, not inside them: slot "2" uses "shuYuPoint/2/p1" under the
    // aquarium.
    Transform* t = aquarium ? aquarium->Find("shuYuPoint/" + slot + "/" + point) : nullptr;
    return t ? t->gameObject() : nullptr;
}

}  // namespace

TweenList& KO_ShaYu::allTweens() { return home_ ? home_->allTweens : ownTweens_; }

void KO_ShaYu::LingerRange(const std::string& slot, float& min, float& max) {
    min = slot == "2" ? 6.0f : 1.0f;
    max = slot == "2" ? 8.0f : slot == "3" ? 2.0f : 4.0f;
}

void KO_ShaYu::Start() {
    // Must come before SwimLoop, because allTweens picks its list by home_.
    if (ProjectStart* root = ProjectStart::Instance.get()) home_ = root->homeUI;
    Transform* slot = transform()->parent();
    Transform* aquarium = slot ? slot->parent() : nullptr;
    const std::string name = slot ? slot->gameObject()->name : "";
    point_1 = SlotPoint(aquarium, name, "p1");
    point_2 = SlotPoint(aquarium, name, "p2");
    PlaceAt(gameObject(), point_1.get());
    transform()->localScale({0.3f, 0.2f, 0.2f});
    SwimLoop();
}

void KO_ShaYu::SwimLoop() { Wait(allTweens(), 1, 4, Then(this, &KO_ShaYu::LookToP2)); }

void KO_ShaYu::LookToP2() {
    if (!point_2) return;
    Keep(allTweens(), tw::DOLookAt(transform(), point_2->transform()->position(), 0.6f), Then(this, &KO_ShaYu::SwimToP2));
}

void KO_ShaYu::SwimToP2() { Keep(allTweens(), MoveTo(gameObject(), point_2.get(), 4), Then(this, &KO_ShaYu::Linger)); }

void KO_ShaYu::Linger() {
    float min = 1, max = 4;
    Transform* slot = transform()->parent();
    LingerRange(slot ? slot->gameObject()->name : "", min, max);
    Wait(allTweens(), min, max, Then(this, &KO_ShaYu::LookToP1));
}

void KO_ShaYu::LookToP1() {
    if (!point_1) return;
    Keep(allTweens(), tw::DOLookAt(transform(), point_1->transform()->position(), 0.6f), Then(this, &KO_ShaYu::SwimToP1));
}

void KO_ShaYu::SwimToP1() { Keep(allTweens(), MoveTo(gameObject(), point_1.get(), 5), Then(this, &KO_ShaYu::TurnBack)); }

// The turn toward p2 and the next loop's first wait run together.
void KO_ShaYu::TurnBack() {
    // This turn takes 0.6 seconds and the wait at least 1, so it ends before LookToP2 starts its
    // own.
    if (point_2) Keep(allTweens(), tw::DOLookAt(transform(), point_2->transform()->position(), 0.6f));
    SwimLoop();
}
