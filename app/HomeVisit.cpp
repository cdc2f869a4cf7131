#include "app/HomeVisit.h"

#include <cstdlib>

#include "engine/audio/AudioListener.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/ProjectStart.h"
#include "home/HomeCharacter.h"
#include "home/HomeNames.h"
#include "home/KO_HomeUI.h"
#include "home/KO_ShopUI.h"
#include "screens/KO_MainUI.h"

using namespace engine;

namespace autoplay {

namespace {

// Where the finger lands on the drag area, and how far it moves to steer.
constexpr Vector2 kPress{540, 1200};
constexpr float kSteer = 150;
// Seconds a ring is given to charge, the free-coin ring to fill and give its video, the shark ring to sell a
// shark, and a whole visit before it is cut short.
constexpr float kPayingTime = 3;
constexpr float kFreeCoinsTime = 5;
constexpr float kSharkTime = 12;
constexpr float kVisitTime = 60;
// Seconds she stays by the garage when she lingers: the deer walks its whole round in less.
constexpr float kLingerTime = 25;
// Seconds a home the game opened is given for its reveal (a smoke and the thing shown, two seconds) before Back.
constexpr float kRevealTime = 3;
// Seconds the shop's screen is given to settle after each press.
constexpr float kShopSettle = 0.6f;
// What the coin video of the free-coin ring and of the shop gives.
constexpr int32_t kVideoCoins = 400;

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

GameObject* FreeCoinRing(KO_HomeUI* home) {
    Transform* ring = home->house ? home->house->transform()->Find("checkPoints/vedioGetCoin") : nullptr;
    return ring && ring->gameObject()->activeInHierarchy() ? ring->gameObject() : nullptr;
}

// The shark ring while it sells sharks and the coins pay for the next one.
GameObject* AffordableSharkRing(KO_HomeUI* home) {
    GameObject* ring = home->otherfurniture_shaYu_birth_9_5000.get();
    if (!ring || !ring->activeInHierarchy()) return nullptr;
    KO_SavaManager* save = ProjectStart::Instance->saveManager.get();
    const int64_t left = int64_t{homenames::IntPart(ring->name, 4)} - save->HasCostShaYu();
    return save->HasUpdateShaYu() < 3 && save->CurrMoney() >= left ? ring : nullptr;
}

// In 64 bits: an edited save may hold any 32-bit values.
int64_t FurniturePaid() {
    int64_t paid = 0;
    for (int32_t entry : ProjectStart::Instance->saveManager->FurnituresCostMoneys()) paid += entry;
    return paid;
}

KO_ShopUI* OpenShop() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_ShopUI* shop = root ? root->shopUI.get() : nullptr;
    return shop && shop->gameObject()->activeInHierarchy() ? shop : nullptr;
}

bool Owns(int32_t id) {
    for (int32_t owned : ProjectStart::Instance->saveManager->OwnDancesList())
        if (owned == id) return true;
    return false;
}

int32_t PriceOf(GameObject* button) {
    Transform* price = button->transform()->Find("Price");
    Text* text = price ? price->gameObject()->GetComponent<Text>() : nullptr;
    return text ? std::atoi(text->text().c_str()) : 0;
}

// The first dance of the shop not owned yet that can be had: a coin dance the coins buy, or a video dance.
GameObject* DanceToGet() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_ShopUI* shop = root ? root->shopUI.get() : nullptr;
    if (!shop || !shop->btnDances) return nullptr;
    for (Transform* t : shop->btnDances->transform()->children()) {
        const int32_t id = KO_ShopUI::DanceId(t->gameObject());
        if (id <= 0 || Owns(id)) continue;
        if (id >= KO_ShopUI::kFirstVideoDance || PriceOf(t->gameObject()) <= root->saveManager->CurrMoney())
            return t->gameObject();
    }
    return nullptr;
}

// The dances that can be pressed aside: one she owns but does not dance now, and a coin dance dearer than her coins
// (none where there is no such dance).
std::vector<GameObject*> AsideDances() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_ShopUI* shop = root ? root->shopUI.get() : nullptr;
    if (!shop || !shop->btnDances) return {};
    GameObject* owned = nullptr;
    GameObject* dear = nullptr;
    for (Transform* t : shop->btnDances->transform()->children()) {
        const int32_t id = KO_ShopUI::DanceId(t->gameObject());
        if (id <= 0) continue;
        if (Owns(id) && id != root->saveManager->CurrDance() && !owned) owned = t->gameObject();
        if (!Owns(id) && id < KO_ShopUI::kFirstVideoDance && PriceOf(t->gameObject()) > root->saveManager->CurrMoney() &&
            !dear)
            dear = t->gameObject();
    }
    std::vector<GameObject*> dances;
    for (GameObject* dance : {owned, dear})
        if (dance) dances.push_back(dance);
    return dances;
}

bool StartScreenUp() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* main = root ? root->mainUI.get() : nullptr;
    return main && main->gameObject()->activeInHierarchy() && main->showLevelNum >= 2;
}

}  // namespace

void HomeVisit::Choose(uint64_t seed, float declines, float asides) {
    offers_ = Offers(seed, 3, declines);
    asides_ = Chooser(seed, 6);
    lingers_ = Chooser(seed, 8);
    asideShare_ = asides;
}

std::pair<int32_t, int32_t> HomeVisit::TakeVideoCounts() { return offers_.TakeCounts(); }

bool HomeVisit::WantsHome() const {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* main = root ? root->mainUI.get() : nullptr;
    if (!enabled || !StartScreenUp()) return false;
    if (!main->btn_HomeObj || !main->btn_HomeObj->activeInHierarchy()) return false;
    return root->saveManager->CuurrLevel() != visitedCounter_;
}

void HomeVisit::Going() {
    KO_SavaManager* save = ProjectStart::Instance->saveManager.get();
    visitedCounter_ = save->CuurrLevel();
    NextStep(Step::Ring);
    ring_.clear();
    done_.clear();
    lingered_ = false;
    walkedAlong_ = false;
    coinsBefore_ = save->CurrMoney();
    paidAtStart_ = FurniturePaid();
    sharksAtStart_ = save->HasUpdateShaYu();
    since_ = Time::time;
    openedByGame_ = false;
    leftOnly_ = false;
}

void HomeVisit::Opened() {
    const bool visit = enabled && ProjectStart::Instance->saveManager->CuurrLevel() != visitedCounter_;
    Going();
    openedByGame_ = true;
    leftOnly_ = !visit;
    if (leftOnly_) NextStep(Step::Reveal);
}

bool HomeVisit::WantsShop() const {
    ProjectStart* root = ProjectStart::Instance.get();
    if (!enabled || !StartScreenUp() || WantsHome()) return false;
    KO_MainUI* main = root->mainUI.get();
    if (!main->btn_ShopObj || !main->btn_ShopObj->activeInHierarchy()) return false;
    return root->saveManager->CuurrLevel() != shoppedCounter_ && DanceToGet();
}

bool VideoPlaying() {
    ProjectStart* root = ProjectStart::Instance.get();
    return AudioListener::volume == 0 && root && root->saveManager && root->saveManager->IsOpenSound();
}

void HomeVisit::GoingShopping() {
    shoppedCounter_ = ProjectStart::Instance->saveManager->CuurrLevel();
    step_ = Step::Shop;
    done_.clear();
    coinVideo_ = false;
    videoDance_ = 0;
    asideDecided_ = false;
    since_ = Time::time;
}

void HomeVisit::Lift(ScriptedInput& input) {
    if (!held_) return;
    held_ = false;
    input.PointerUp();
}

void HomeVisit::Tap(ScriptedInput& input, GameObject* button) {
    Vector2 at = RectTransformUtility::WorldToScreenPoint(nullptr, button->transform()->position());
    input.PointerDown(at).Wait(1).PointerUp().Wait(1);
    since_ = Time::time;
}

void HomeVisit::NextStep(Step step) {
    step_ = step;
    atRing_ = AtRing::Deciding;
}

std::string HomeVisit::BeforeLevel(int32_t counter) const {
    return "before level " + std::to_string(nextLevel) + " (counter " + std::to_string(counter) + ")";
}

void HomeVisit::Report(const std::string& line) {
    if (onReport) onReport(line);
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
    KO_HomeUI* home = step_ < Step::Shop || step_ == Step::Left ? OpenHome() : nullptr;
    if (step_ == Step::Left) {
        if (!home) return false;
        Opened();
    }
    if (step_ >= Step::Shop) return DriveShop(input);
    if (home) return DriveHome(input, home);
    // Back has loaded "Main" again: the visit is over.
    ProjectStart* root = ProjectStart::Instance.get();
    KO_HomeUI* screen = root ? root->homeUI.get() : nullptr;
    if (step_ == Step::Back && (!screen || !screen->gameObject()->activeInHierarchy())) {
        step_ = Step::Left;
        // Everything charged on the way counts: she pays on until she has walked out of the ring.
        const int64_t paid = root ? FurniturePaid() - paidAtStart_ : 0;
        const std::string level = BeforeLevel(visitedCounter_);
        if (leftOnly_) {
            Report("home opened by the game " + level + ": left it after its reveal, back to the start screen");
            return false;
        }
        std::string line = (openedByGame_ ? "home opened by the game and visited " : "home visit ") + level + ": " +
                           (ring_.empty() ? std::string("no ring to pay")
                                          : "paid " + std::to_string(paid) + " coins into " + ring_);
        for (const std::string& what : done_) line += ", " + what;
        // A visit the minute ran out on did not get along the cars: say so rather than what it would have done.
        Report(line + (walkedAlong_ ? ", walked into the garage and along its cars, " : ", out of time on the way, ") +
               (lingered_ ? "stayed a while watching the animals, " : "") + "back to the start screen");
    }
    return step_ != Step::Left;
}

bool HomeVisit::DriveHome(ScriptedInput& input, KO_HomeUI* home) {
    KO_SavaManager* save = ProjectStart::Instance->saveManager.get();
    if (step_ != Step::Back && Time::time - since_ > kVisitTime) PressBack(home, input);
    switch (step_) {
        case Step::Ring: {
            GameObject* piece =
                ring_.empty() ? UnpaidPiece(home) : home->furnitures->transform()->Find(ring_)->gameObject();
            if (!piece) {
                NextStep(Step::FreeCoins);
                break;
            }
            ring_ = piece->name;
            if (WalkTo(input, piece->transform()->position(), 0.3f)) {
                NextStep(Step::Paying);
                coinsAtRing_ = save->CurrMoney();
                since_ = Time::time;
            }
            break;
        }
        case Step::Paying:
            if (save->CurrMoney() < coinsAtRing_ || Time::time - since_ > kPayingTime) NextStep(Step::FreeCoins);
            break;
        case Step::FreeCoins: {
            // The ring fills while she stands in it, then offers its video: she walks there unless she says no.
            GameObject* ring = FreeCoinRing(home);
            if (atRing_ == AtRing::Deciding) {
                if (!ring || !offers_.Take()) {
                    if (ring) done_.push_back("left the free-coin video");
                    NextStep(Step::Shark);
                    break;
                }
                atRing_ = AtRing::Walking;
            }
            if (atRing_ == AtRing::Walking) {
                if (!ring) {
                    NextStep(Step::Shark);
                } else if (WalkTo(input, ring->transform()->position(), 0.3f)) {
                    atRing_ = AtRing::Standing;
                    coinsAtRing_ = save->CurrMoney();
                    since_ = Time::time;
                }
                break;
            }
            // A video that fails gives nothing: she goes on without it.
            const bool paid = save->CurrMoney() >= int64_t{coinsAtRing_} + kVideoCoins;
            if (paid || Time::time - since_ > kFreeCoinsTime) {
                done_.push_back(paid ? "took the free-coin video" : "the free-coin ring gave nothing");
                if (!paid) offers_.Failed();
                NextStep(Step::Shark);
            }
            break;
        }
        case Step::Shark: {
            // A shark when the furniture is paid and the coins buy one.
            if (atRing_ == AtRing::Deciding) {
                if (UnpaidPiece(home) || !AffordableSharkRing(home)) {
                    NextStep(Step::Garage);
                    break;
                }
                atRing_ = AtRing::Walking;
            }
            if (atRing_ == AtRing::Walking) {
                GameObject* target = home->otherfurniture_shaYu_birth_9_5000.get();
                if (WalkTo(input, target->transform()->position(), 0.3f)) {
                    atRing_ = AtRing::Standing;
                    since_ = Time::time;
                }
                break;
            }
            const bool bought = save->HasUpdateShaYu() > sharksAtStart_;
            if (bought || Time::time - since_ > kSharkTime) {
                if (bought) done_.push_back("bought shark " + std::to_string(save->HasUpdateShaYu()));
                NextStep(Step::Garage);
            }
            break;
        }
        case Step::Garage:
            if (WalkTo(input, home->cheKuDir_scene ? home->cheKuDir_scene->transform()->position() : Vector3::zero(),
                       0.5f) ||
                (home->houseDir_ui && home->houseDir_ui->activeSelf())) {
                Lift(input);
                step_ = Step::Cars;
            }
            break;
        case Step::Cars: {
            // Along the parked cars to the old side wall, which turns see-through while she stands behind it.
            Transform* wall =
                home->house->transform()->Find("cheKuWalls/cheKuSideWall_old/cheKu_sideWall_1_Trigger_old");
            if (!wall || WalkTo(input, wall->position(), 0.5f)) {
                walkedAlong_ = true;
                // As an aside she stays a while before she goes, and the deer and the birds go their rounds.
                if (lingers_.Chance(asideShare_)) {
                    Lift(input);
                    lingered_ = true;
                    since_ = Time::time;
                    step_ = Step::Linger;
                } else {
                    PressBack(home, input);
                }
            }
            break;
        }
        case Step::Linger:
            if (Time::time - since_ > kLingerTime) PressBack(home, input);
            break;
        case Step::Reveal:
            if (Time::time - since_ > kRevealTime) PressBack(home, input);
            break;
        default:
            break;
    }
    return true;
}

bool HomeVisit::DriveShop(ScriptedInput& input) {
    KO_ShopUI* shop = OpenShop();
    KO_SavaManager* save = ProjectStart::Instance->saveManager.get();
    if (step_ == Step::ShopBack) {
        // Back closes the shop behind the loading screen and opens the start screen.
        if (shop || !StartScreenUp()) return true;
        step_ = Step::Left;
        // A dance's video that failed gave her nothing.
        if (videoDance_ > 0 && !Owns(videoDance_)) {
            done_[videoDanceLine_] = "the video of dance " + std::to_string(videoDance_) + " gave nothing";
            offers_.Failed();
        }
        std::string line = "shop visit " + BeforeLevel(shoppedCounter_) + ":";
        for (size_t i = 0; i < done_.size(); ++i) line += (i ? ", " : " ") + done_[i];
        Report(line + (done_.empty() ? " " : ", ") + "back to the start screen");
        return false;
    }
    if (!shop || Time::time - since_ < kShopSettle || VideoPlaying()) return true;
    switch (step_) {
        case Step::Shop: {
            if (!asideDecided_) {
                asideDecided_ = true;
                const std::vector<GameObject*> dances = AsideDances();
                if (!dances.empty() && asides_.Chance(asideShare_)) {
                    GameObject* aside = dances[static_cast<size_t>(asides_.Pick(static_cast<int>(dances.size())))];
                    const int32_t id = KO_ShopUI::DanceId(aside);
                    done_.push_back(Owns(id) ? "chose dance " + std::to_string(id) + ", which she owns"
                                             : "pressed dance " + std::to_string(id) + ", too dear");
                    Tap(input, aside);
                    break;
                }
            }
            step_ = Step::ShopDance;
            GameObject* dance = DanceToGet();
            if (!dance) break;
            const int32_t id = KO_ShopUI::DanceId(dance);
            if (id >= KO_ShopUI::kFirstVideoDance) {
                if (!offers_.Take()) {
                    done_.push_back("left the video of dance " + std::to_string(id));
                    break;
                }
                videoDance_ = id;
                videoDanceLine_ = done_.size();
                done_.push_back("took the video of dance " + std::to_string(id));
            } else {
                done_.push_back("bought dance " + std::to_string(id) + " for " + std::to_string(PriceOf(dance)) +
                                " coins");
            }
            Tap(input, dance);
            break;
        }
        case Step::ShopDance: {
            step_ = Step::ShopCoins;
            Transform* video = shop->transform()->Find("btn_vedioGetMoney");
            if (!video || !video->gameObject()->activeInHierarchy() || !shop->canClickBtnVedioGetMoney) break;
            if (!offers_.Take()) {
                done_.push_back("left the coin video");
                break;
            }
            coinsBefore_ = save->CurrMoney();
            coinVideo_ = true;
            Tap(input, video->gameObject());
            break;
        }
        case Step::ShopCoins: {
            // The coin video's burst makes the button work again; then back.
            if (!shop->canClickBtnVedioGetMoney) break;
            if (coinVideo_) {
                const bool paid = save->CurrMoney() >= int64_t{coinsBefore_} + kVideoCoins;
                done_.push_back(paid ? "took the coin video" : "the coin video gave nothing");
                if (!paid) offers_.Failed();
            }
            Transform* back = shop->upUIPanel ? shop->upUIPanel->transform()->Find("btn_back") : nullptr;
            step_ = Step::ShopBack;
            if (back) Tap(input, back->gameObject());
            break;
        }
        default:
            break;
    }
    return true;
}

}  // namespace autoplay
