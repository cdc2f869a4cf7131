// The furniture that is paid off in payment rings, the free-coin ring and the aquarium's shark ring.
#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/math/Wrap.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "foundation/AssestBundleManager.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "home/HomeAssets.h"
#include "home/HomeCharacter.h"
#include "home/HomeCommon.h"
#include "home/HomeNames.h"
#include "home/KO_HomeUI.h"
#include "sdk/VellGameAnalytics.h"

using namespace engine;
using namespace homecommon;

namespace {

constexpr const char* kWallKind = "qiangBiDiBan";
constexpr const char* kWindowsKind = "windows";
constexpr const char* kSharkKind = "shaYu";
// Names under the furniture group carry their data between underscores: part 1 is the kind, part 3
// the entry in the paid list and part 4 the price. Here that gives kind "qiangBiDiBan", entry 0
// and a price of 2000, so renaming an object in the content changes what is charged and where it
// is stored.
constexpr const char* kWallRoot = "furniture_qiangBiDiBan_changeMode_0_2000";
constexpr const char* kSharkRoot = "furniture_shaYu_birth_9_5000";
constexpr const char* kFreeCoinRoot = "vedioGetCoin";
constexpr const char* kFurnitureTag = "furnitures";
// The paid list's entries; a piece with an index outside takes no part.
constexpr int32_t kPaidEntries = 91;
// The windows piece is the furniture group's fourth child and uses entry 3.
constexpr int kWindowsChild = 3;
constexpr int32_t kWindowsEntry = 3;
// Coins charged per physics step.
constexpr int32_t kPieceStep = 12;
constexpr int32_t kSharkStep = 24;
// Fill added per step, so an empty free-coin ring needs about a hundred steps to reach 1.
constexpr float kFreeCoinStep = 0.01f;
constexpr int32_t kFreeCoins = 400;
// Seconds in a ring before charging starts.
constexpr float kChargeAfter = 1;
constexpr int32_t kMaxSharks = 3;

// The ring's root: two levels above its "checkCollider".
GameObject* RingRoot(Collider* checkCollider) {
    // The collider must have a transform with a parent for a root to be found; a shorter chain
    // gives null, which the contact methods check before using it.
    Transform* t = checkCollider->transform()->parent();
    t = t ? t->parent() : nullptr;
    return t ? t->gameObject() : nullptr;
}

// The ring's fill lives in its sprite's own material ("_Fill", 0 to 1).
Material* FillMaterial(GameObject* root) {
    GameObject* val = Child(root, "uiAndColliders/quans/val");
    Renderer* r = val ? val->GetComponent<Renderer>() : nullptr;
    return r ? r->material() : nullptr;
}
// A ring without a fill material reads 0, the same as an empty one.
float Fill(GameObject* root) {
    Material* m = FillMaterial(root);
    return m ? m->GetFloat("_Fill") : 0;
}
void SetFill(GameObject* root, float fill) {
    if (Material* m = FillMaterial(root)) m->SetFloat("_Fill", fill);
}
void SetPriceText(GameObject* root, const std::string& text) {
    if (GameObject* val = Child(root, "uiAndColliders/moneys/val"))
        if (auto* mesh = val->GetComponent<TextMesh>()) mesh->text(text);
}
// The ring shows what is left to pay.
void ShowRing(GameObject* root, int32_t paid, int32_t price) {
    SetFill(root, static_cast<float>(paid) / static_cast<float>(price));
    SetPriceText(root, std::to_string(WrapSub(price, paid)));
}

// An instance of a house model under parent, named name.
GameObject* PutModel(const std::string& asset, GameObject* parent, const std::string& name) {
    GameObject* tpl = MyTool::LoadRes<GameObject>(homeassets::kFurnitureFolder + asset,
                                                  AssestBundleManager::house_bundle.get());
    if (!tpl || !parent) return nullptr;
    // The given name matters as much as the model: the purchase code later finds "modes/oldMode",
    // "new_1" and "old_1" by path in order to replace them.
    GameObject* go = Instantiate(tpl, parent->transform(), false);
    go->name = name;
    return go;
}
// The wall and floor's look: "old" or "new", 1 (windows unpaid) or 2 (paid).
void PutWallLook(GameObject* wall, const std::string& age, int look) {
    // For "old" and 1 this loads "qiangBiDiBan_oldMode_old_1" and places it as "old_1" under
    // "modes/oldMode". Unlike other pieces, the wall keeps its containers and swaps the looks
    // inside them.
    const std::string container = age + "Mode";
    PutModel(std::string(kWallKind) + "_" + container + "_" + age + "_" + std::to_string(look),
             Child(wall, "modes/" + container), age + "_" + std::to_string(look));
}
// Kind "windows" with age "old" loads "windows_oldMode" and places it directly under "modes" as
// "oldMode".
void PutPieceModel(GameObject* root, const std::string& kind, const std::string& age) {
    PutModel(kind + "_" + age + "Mode", Child(root, "modes"), age + "Mode");
}

bool InPaidList(int32_t index) { return index >= 0 && index < kPaidEntries; }
// A stored list may be shorter than the game's: an entry past its end has nothing paid.
int32_t PaidEntry(const std::vector<int32_t>& paidList, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < paidList.size() ? paidList[static_cast<size_t>(index)] : 0;
}

}  // namespace

// ---- set-up ----

void KO_HomeUI::InitScene() {
    // The home is rebuilt from the save alone: the paid amounts decide which model and ring each
    // piece gets, and the two shark counters decide the aquarium and its ring.
    KO_SavaManager* save = Save();
    GameObject* checkPoints = Child(house.get(), "checkPoints");
    // Each ring's fill is its own.
    FillMaterial(Child(checkPoints, kFreeCoinRoot));
    furnitures = Child(checkPoints, "furnitures");
    // The shark ring is itself a child of the furniture group, which is why the loop below has to
    // skip its kind.
    otherfurniture_shaYu_birth_9_5000 = Child(furnitures.get(), kSharkRoot);

    const std::vector<int32_t> paidList = save->FurnituresCostMoneys();
    // HasBuyWindows reads the furnitures field, so this has to follow its assignment; before it,
    // the answer would be false and the wall would get look 1.
    const bool windowsPaid = HasBuyWindows();
    // The children are copied into references first, so the loop does not walk the live child list
    // while it adds models and destroys rings.
    std::vector<Ref<GameObject>> pieces;
    if (furnitures)
        for (Transform* t : furnitures->transform()->children()) pieces.emplace_back(t->gameObject());
    for (const Ref<GameObject>& piece : pieces) {
        GameObject* root = piece.get();
        const std::string kind = homenames::Part(root->name, 1);
        const int32_t index = homenames::IntPart(root->name, 3);
        if (kind == kSharkKind || !InPaidList(index)) continue;
        const int32_t price = homenames::IntPart(root->name, 4);
        const int32_t paid = PaidEntry(paidList, index);
        FillMaterial(root);
        if (GameObject* modes = Child(root, "modes")) modes->SetActive(true);
        const bool isWall = kind == kWallKind;
        // Paid amounts grow in fixed steps and can pass the price, so a piece counts as bought
        // once the price is reached or exceeded, not only when the two are equal.
        if (paid < price) {
            if (GameObject* ring = Child(root, "uiAndColliders")) ring->SetActive(true);
            ShowRing(root, paid, price);
            if (isWall)
                PutWallLook(root, "old", windowsPaid ? 2 : 1);
            else
                PutPieceModel(root, kind, "old");
        } else {
            if (GameObject* ring = Child(root, "uiAndColliders")) {
                ring->SetActive(false);
                Destroy(ring);
            }
            if (isWall)
                PutWallLook(root, "new", windowsPaid ? 2 : 1);
            else
                PutPieceModel(root, kind, "new");
        }
    }

    if (GameObject* shark = otherfurniture_shaYu_birth_9_5000.get()) {
        FillMaterial(shark);
        // With three sharks bought there is no place for another, so the ring is hidden. With
        // fewer, it shows what was already paid toward the next one.
        if (save->HasUpdateShaYu() > kMaxSharks - 1) {
            shark->SetActive(false);
        } else {
            shark->SetActive(true);
            if (GameObject* ring = Child(shark, "uiAndColliders")) ring->SetActive(true);
            ShowRing(shark, save->HasCostShaYu(), homenames::IntPart(shark->name, 4));
        }
    }
    // The stored count is bounded by the aquarium's places.
    const int32_t sharks = std::min(save->HasUpdateShaYu(), kMaxSharks);
    // Slots are numbered from 1. Passing true places each shark at once, without the smoke and
    // sound of a purchase.
    for (int32_t n = 1; n <= sharks; ++n) BitrhShaYu(n, true);
}

bool KO_HomeUI::HasBuyWindows() {
    // The windows piece is found by position, so at least four children are needed and their order
    // in the content must stay. Without it the windows count as unpaid.
    if (!furnitures || furnitures->transform()->childCount() <= kWindowsChild) return false;
    const std::string& name = furnitures->transform()->GetChild(kWindowsChild)->gameObject()->name;
    return PaidEntry(Save()->FurnituresCostMoneys(), kWindowsEntry) >= homenames::IntPart(name, 4);
}

// Puts a shark into slot index. With true it only instantiates the model; with false it plays the
// sound and smoke, then calls itself with true 0.7 seconds later, so the shark appears while the
// smoke is still showing.
void KO_HomeUI::BitrhShaYu(int32_t index, bool isJustBirth) {
    const std::string slot = std::to_string(index);
    if (isJustBirth) {
        GameObject* tpl = MyTool::LoadRes<GameObject>(homeassets::kShark, AssestBundleManager::prefab_bundle.get());
        GameObject* parent = Child(house.get(), "shaYus/" + slot);
        if (tpl && parent) Instantiate(tpl, parent->transform(), false);
        return;
    }
    PlayOtherClip(homeassets::kLieKaiClip);
    Ref<GameObject> smoke;
    if (house) {
        smoke = Smoke(house->transform());
        GameObject* point = Child(house.get(), "shaYus/shuYuPoint/" + slot + "/p1");
        // The smoke goes to the slot's "p1", the point where KO_ShaYu::Start places the new shark.
        if (smoke && point) smoke->transform()->position(point->transform()->position());
    }
    MyTool::DelayToDo([smoke] { if (smoke) smoke->SetActive(false); }, 1.5f, &allTweens);
    // The delayed call holds a reference and tests it, so nothing is placed if the home screen has
    // gone in the meantime.
    Ref<KO_HomeUI> self(this);
    MyTool::DelayToDo([self, index] { if (self) self->BitrhShaYu(index, true); }, 0.7f, &allTweens);
}

// ---- contacts ----

void KO_HomeUI::OnQuanEnter(HomeCharacter& character, Collider* checkCollider) {
    // The waiting time belongs to the character, so each entry starts the one-second delay afresh.
    character.inCostQuanTime = 0;
    GameObject* root = RingRoot(checkCollider);
    // Armed only when the character arrives with coins. Someone who runs out while paying is told
    // so, while someone who enters with none is not.
    if (root && root->CompareTag(kFurnitureTag) && Save()->CurrMoney() > 0) character.canCheckCostMoney = true;
}

// Runs once per physics step for a character inside a ring. It handles the sound first, then the
// free-coin ring, and then charges furniture and shark rings, which share the payment path until
// the price is reached.
void KO_HomeUI::OnQuanStay(HomeCharacter& character, Collider* checkCollider) {
    GameObject* root = RingRoot(checkCollider);
    if (!root) return;
    KO_SavaManager* save = Save();
    character.inCostQuanTime += Time::deltaTime;

    const bool isFreeCoin = root->name == kFreeCoinRoot;
    const bool isShark = root->name == kSharkRoot;
    // The shark ring needs this tag as well, because charging below stops for a root that lacks
    // it.
    const bool isPiece = root->CompareTag(kFurnitureTag);
    const std::string kind = homenames::Part(root->name, 1);
    const int32_t index = homenames::IntPart(root->name, 3);
    // A piece outside the paid list takes no part in charging, its sound included.
    if (isPiece && kind != kSharkKind && !InPaidList(index)) return;

    const bool afterFirstSecond = character.inCostQuanTime > kChargeAfter;
    if (quanAudio && !quanAudio->isPlaying() && SoundOn()) {
        // The free-coin ring sounds from the first step, as its fill starts without a delay. The
        // others wait for the first second, and the shark ring also stays silent after a purchase
        // until it is left.
        const bool sounds = isFreeCoin ? canCheckFreeMoney : isShark ? canCheckUpdateShaYu && afterFirstSecond
                                                                     : afterFirstSecond;
        if (sounds) quanAudio->Play();
    }

    if (isFreeCoin && canCheckFreeMoney) {
        const float fill = Fill(root);
        if (fill < 1) {
            SetFill(root, fill + kFreeCoinStep);
        } else {
            if (quanAudio) quanAudio->Stop();
            SetFill(root, 1);
            // Cleared before the ad is requested, so the following steps do not request another.
            // OnQuanExit sets it again, which means that one full ring gives one request per
            // visit.
            canCheckFreeMoney = false;
            Ref<KO_HomeUI> self(this);
            Ref<GameObject> ring(root);
            MyGameManager::ShowVideoAd(
                [self, ring] {
                    // This runs when the ad reports back, possibly after the home is gone, hence
                    // the references and the tests on them.
                    if (!self) return;
                    ShowLanguageTip("tip_huoQuChengGong_cn", "tip_huoQuChengGong_en");
                    VellGameAnalytics::EventWithName("小屋视频获取金币");
                    KO_SavaManager* s = Save();
                    s->CurrMoney(WrapAdd(s->CurrMoney(), kFreeCoins));
                    PlayOtherClip(homeassets::kJinBiClip);
                    CoinBurst(kFreeCoins, self->coinPanel.get(), {});
                    if (ring) SetFill(ring.get(), 0);
                },
                "", "", nullptr, true);
        }
    }
    if (!isPiece) return;
    // Cleared by a shark purchase and set again on leaving the ring, so staying inside does not
    // start paying for the next shark.
    if (kind == kSharkKind && !canCheckUpdateShaYu) return;

    if (save->CurrMoney() < 1 || !afterFirstSecond) {
        if (quanAudio) quanAudio->Stop();
        if (character.canCheckCostMoney && SoundOn() && save->CurrMoney() < 1) {
            PlayOtherClip(homeassets::kCuoWuClip);
            ShowLanguageTip("tip_jinBiBuZu_cn", "tip_shuEBuZu_en");
            // Clearing the flag makes the clip and the tip come once per entry instead of on every
            // step.
            character.canCheckCostMoney = false;
        }
        return;
    }

    // The step's amount is credited in full, even when fewer coins are left.
    const bool sharkRing = kind == kSharkKind;
    // A stored list too short to hold the piece's entry cannot take its payment: no coins go for nothing.
    if (!sharkRing && static_cast<size_t>(index) >= save->FurnituresCostMoneys().size()) {
        if (quanAudio) quanAudio->Stop();
        return;
    }
    const int32_t amount = sharkRing ? kSharkStep : kPieceStep;
    save->CurrMoney(save->CurrMoney() - amount);
    SetUI();
    int32_t paid;
    if (sharkRing) {
        save->HasCostShaYu(WrapAdd(save->HasCostShaYu(), amount));
        // Both branches read the total back from the save, so the ring shows what is stored.
        paid = save->HasCostShaYu();
    } else {
        // This call is handed the step's amount, not a new total.
        save->SetFurnituresCostMoneys(index, amount);
        paid = PaidEntry(save->FurnituresCostMoneys(), index);
    }
    const int32_t price = homenames::IntPart(root->name, 4);
    // A shark at 5000 has 4992 paid after 208 steps of 24 and 5016 after the 209th, which
    // completes it.
    if (paid < price) {
        ShowRing(root, paid, price);
        return;
    }

    if (quanAudio) quanAudio->Stop();
    PlayOtherClip(homeassets::kHuaQianClip);
    // Written directly rather than through ShowRing, which would show -16 for 5016 paid of 5000.
    SetPriceText(root, "0");
    SetFill(root, 1);
    if (sharkRing) {
        save->HasUpdateShaYu(WrapAdd(save->HasUpdateShaYu(), 1));
        // The raised count is the new shark's slot: the first purchase takes the count from 0 to 1
        // and fills slot 1.
        BitrhShaYu(save->HasUpdateShaYu(), false);
        canCheckUpdateShaYu = false;
        if (save->HasUpdateShaYu() == kMaxSharks) {
            root->SetActive(false);
        } else {
            SetFill(root, 0);
            // Payment for the next shark starts at zero, so an excess such as the 16 coins above
            // is not carried over.
            save->HasCostShaYu(0);
            SetPriceText(root, std::to_string(price));
        }
        return;
    }

    // The ring goes at once, so that no later step of this frame charges it again.
    if (GameObject* ring = Child(root, "uiAndColliders")) {
        ring->SetActive(false);
        Destroy(ring);
    }
    if (GameObject* modes = Child(root, "modes")) modes->SetActive(true);
    Ref<KO_HomeUI> self(this);
    Ref<GameObject> piece(root);
    // Looked up now, but destroyed only in the delayed call, so the old model stays visible for
    // 0.35 seconds while the smoke starts.
    Ref<GameObject> oldMode(Child(root, "modes/oldMode"));
    MyTool::DelayToDo(
        [self, piece, oldMode, kind] {
            if (!self || !piece) return;
            if (oldMode) Destroy(oldMode.get());
            if (kind == kWallKind) {
                // The windows are checked when the swap happens, so the new wall matches their
                // state at that moment.
                PutWallLook(piece.get(), "new", self->HasBuyWindows() ? 2 : 1);
            } else {
                if (kind == kWindowsKind)
                    if (GameObject* wall = Child(self->furnitures.get(), kWallRoot)) {
                        GameObject* newMode = Child(wall, "modes/newMode");
                        // A filled "newMode" means the wall is already renovated. The windows
                        // purchase then replaces "new_1" with "new_2"; otherwise it replaces
                        // "old_1" with "old_2", so that the wall's look follows the windows in
                        // either state.
                        if (newMode && newMode->transform()->childCount() > 0) {
                            if (GameObject* look = Child(newMode, "new_1")) Destroy(look);
                            PutWallLook(wall, "new", 2);
                        } else {
                            if (GameObject* look = Child(wall, "modes/oldMode/old_1")) Destroy(look);
                            PutWallLook(wall, "old", 2);
                        }
                    }
                PutPieceModel(piece.get(), kind, "new");
            }
            KO_SavaManager* s = Save();
            // Counts furniture purchases only, as the shark branch has returned earlier. The
            // raised count goes into the event name, so the fifth purchase reports "小屋升级5".
            s->HasUpdateFurnitures(WrapAdd(s->HasUpdateFurnitures(), 1));
            VellGameAnalytics::EventWithName("小屋升级" + std::to_string(s->HasUpdateFurnitures()));
        },
        0.35f, &allTweens);
    PlayOtherClip(homeassets::kLieKaiClip);
    // A piece without "txPar" still changes its model, only without smoke.
    if (GameObject* txPar = Child(root, "txPar")) {
        Ref<GameObject> smoke(Smoke(txPar->transform()));
        MyTool::DelayToDo([smoke] { if (smoke) Destroy(smoke.get()); }, 1.5f, &allTweens);
    }
}

void KO_HomeUI::OnQuanExit(HomeCharacter& character, Collider* checkCollider) {
    GameObject* root = RingRoot(checkCollider);
    if (root && root->name == kFreeCoinRoot) {
        canCheckFreeMoney = true;
        // Leaving early discards the free-coin progress. The paid rings keep their fill, since it
        // stands for coins already spent.
        SetFill(root, 0);
    }
    if (root && root->name == kSharkRoot) canCheckUpdateShaYu = true;
    character.inCostQuanTime = 0;
    if (quanAudio) quanAudio->Stop();
}
