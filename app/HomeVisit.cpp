#include "app/HomeVisit.h"

#include "engine/ui/Ui.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/ProjectStart.h"
#include "home/HomeCharacter.h"
#include "home/HomeNames.h"
#include "home/KO_HomeUI.h"
#include "screens/KO_MainUI.h"

using namespace engine;

namespace autoplay {

namespace {

// Where the finger lands on the drag area, and how far it moves to steer.
constexpr Vector2 kPress{540, 1200};
constexpr float kSteer = 150;
// Seconds a ring is given to charge, and a whole visit before it is cut short.
constexpr float kPayingTime = 3;
constexpr float kVisitTime = 40;

KO_HomeUI* OpenHome() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_HomeUI* home = root ? root->homeUI.get() : nullptr;
    if (!home || !home->gameObject()->activeInHierarchy() || !home->house) return nullptr;
    // The curtain still closing covers the drag area.
    LoadingUI_game* loading = root->loadingUI_game.get();
    if (loading && loading->gameObject()->activeInHierarchy()) return nullptr;
    return home;
}

HomeCharacter* Girl() {
    ProjectStart* root = ProjectStart::Instance.get();
    return root && root->homeScene ? root->homeScene->GetComponentInChildren<HomeCharacter>() : nullptr;
}

// The first piece whose ring is still there (not the shark ring).
GameObject* UnpaidPiece(KO_HomeUI* home) {
    if (!home->furnitures) return nullptr;
    for (Transform* piece : home->furnitures->transform()->children()) {
        if (homenames::Part(piece->gameObject()->name, 1) == "shaYu") continue;
        Transform* ring = piece->Find("uiAndColliders");
        if (ring && ring->gameObject()->activeInHierarchy()) return piece->gameObject();
    }
    return nullptr;
}

}  // namespace

bool HomeVisit::WantsHome() const {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* main = root ? root->mainUI.get() : nullptr;
    if (!enabled || !main || !main->gameObject()->activeInHierarchy() || main->showLevelNum < 2) return false;
    if (!main->btn_HomeObj || !main->btn_HomeObj->activeInHierarchy()) return false;
    return root->saveManager->CuurrLevel() != visitedCounter_;
}

void HomeVisit::Going() {
    visitedCounter_ = ProjectStart::Instance->saveManager->CuurrLevel();
    step_ = Step::Ring;
    ring_.clear();
    coinsAtStart_ = ProjectStart::Instance->saveManager->CurrMoney();
    since_ = Time::time;
}

void HomeVisit::Lift(ScriptedInput& input) {
    if (!held_) return;
    held_ = false;
    input.PointerUp();
}

bool HomeVisit::WalkTo(ScriptedInput& input, Vector3 target, float within) {
    HomeCharacter* girl = Girl();
    if (!girl || !girl->player) return false;
    Vector3 delta = target - girl->player->transform()->position();
    delta.y = 0;
    if (delta.magnitude() < within) {
        Lift(input);
        return true;
    }
    if (!held_) {
        held_ = true;
        input.PointerDown(kPress);
        return false;
    }
    // The camera looks along -z: world -x is screen right, world -z screen up.
    input.PointerMove(kPress + Vector2(-delta.x, -delta.z).normalized() * kSteer);
    return false;
}

void HomeVisit::PressBack(KO_HomeUI* home, ScriptedInput& input) {
    Lift(input);
    step_ = Step::Back;
    Transform* back = home->upUIPanel ? home->upUIPanel->transform()->Find("btn_back") : nullptr;
    if (!back) return;
    Vector2 at = RectTransformUtility::WorldToScreenPoint(nullptr, back->position());
    input.PointerDown(at).Wait(1).PointerUp().Wait(1);
}

bool HomeVisit::Drive(ScriptedInput& input) {
    if (step_ == Step::Left) return false;
    KO_HomeUI* home = OpenHome();
    if (!home) {
        // Back has loaded "Main" again: the visit is over.
        ProjectStart* root = ProjectStart::Instance.get();
        KO_HomeUI* screen = root ? root->homeUI.get() : nullptr;
        if (step_ == Step::Back && (!screen || !screen->gameObject()->activeInHierarchy())) {
            step_ = Step::Left;
            // Everything charged on the way counts: she pays on until she has walked out of the ring.
            const int32_t paid = coinsAtStart_ - (root ? root->saveManager->CurrMoney() : coinsAtStart_);
            const std::string what =
                ring_.empty() ? std::string("no ring to pay") : "paid " + std::to_string(paid) + " coins into " + ring_;
            if (onReport)
                onReport("home visit at level " + std::to_string(visitedCounter_) + ": " + what +
                         ", walked into the garage, back to the start screen");
        }
        return step_ != Step::Left;
    }
    KO_SavaManager* save = ProjectStart::Instance->saveManager.get();
    if (step_ != Step::Back && Time::time - since_ > kVisitTime) PressBack(home, input);
    switch (step_) {
        case Step::Ring: {
            GameObject* piece = ring_.empty() ? UnpaidPiece(home) : home->furnitures->transform()->Find(ring_)->gameObject();
            if (!piece) {
                step_ = Step::Garage;
                break;
            }
            ring_ = piece->name;
            if (WalkTo(input, piece->transform()->position(), 0.3f)) {
                step_ = Step::Paying;
                coinsAtRing_ = save->CurrMoney();
                since_ = Time::time;
            }
            break;
        }
        case Step::Paying:
            if (save->CurrMoney() < coinsAtRing_ || Time::time - since_ > kPayingTime) step_ = Step::Garage;
            break;
        case Step::Garage:
            if (WalkTo(input, home->cheKuDir_scene ? home->cheKuDir_scene->transform()->position() : Vector3::zero(), 0.5f) ||
                (home->houseDir_ui && home->houseDir_ui->activeSelf()))
                PressBack(home, input);
            break;
        case Step::Back:
        case Step::Left:
            break;
    }
    return true;
}

}  // namespace autoplay
