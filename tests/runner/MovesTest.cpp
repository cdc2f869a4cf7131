// The runner's small moves: a jump to a point, the head's compensation, the shatter effects, the whole-outfit
// shine; and the gate content: every gate the layouts place or can place is well formed and names items the
// girl's model holds, and every item type stands in some layout.
#include <gtest/gtest.h>

#include <set>

#include "content/Writer.h"
#include "content/character/CharacterContent.h"
#include "content/levels/LevelGenerator.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/Registration.h"
#include "runner/ContactChains.h"
#include "tests/runner/ContactWorld.h"

using namespace engine;
using contacttest::ContactTest;
using runnertest::At;

namespace {

TEST_F(ContactTest, AJumpToAPointTakesTheSteeringUntilItLands) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    player->player->transform()->localPosition(Vector3(1, 0, 0));
    player->player->transform()->localEulerAngles(Vector3(0, 30, 0));
    bool landed = false;
    player->JumpToOnePoint(Vector3(0, 2, 20), 1, [&landed] { landed = true; }, 1);
    EXPECT_FALSE(player->canControl);
    Frames(30);
    EXPECT_FALSE(player->canControl);
    EXPECT_FALSE(landed);
    Frames(32);
    EXPECT_TRUE(player->canControl);
    EXPECT_TRUE(landed);
    EXPECT_EQ(player->playerSum->transform()->position(), Vector3(0, 2, 20));
    EXPECT_EQ(player->player->transform()->localPosition(), Vector3::zero());
    EXPECT_LT(Quaternion::Angle(player->player->transform()->localRotation(), Quaternion::identity()), 0.01f)
        << "she lands straight";
}

// The hand-back belongs to the jump: a jump that never lands gives nothing back, and a jump started over a
// running one replaces it, so control comes back when the new one lands.
TEST_F(ContactTest, AJumpKilledOrReplacedHandsNothingBackAtItsOldEnd) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    bool landed = false;
    player->JumpToOnePoint(Vector3(0, 2, 20), 1, [&landed] { landed = true; }, 1);
    Frames(30);
    tw::Kill(player->playerSum->transform());
    Frames(40);
    EXPECT_FALSE(player->canControl) << "killed";
    EXPECT_FALSE(landed) << "killed";

    player->canControl = true;
    bool first = false, second = false;
    player->JumpToOnePoint(Vector3(0, 2, 40), 1, [&first] { first = true; }, 1);
    Frames(30);
    player->JumpToOnePoint(Vector3(0, 2, 50), 1, [&second] { second = true; }, 1);
    Frames(33);
    EXPECT_FALSE(player->canControl) << "replaced, at the first jump's end";
    EXPECT_FALSE(first);
    Frames(30);
    EXPECT_TRUE(player->canControl) << "the second jump has landed";
    EXPECT_TRUE(second);
    EXPECT_FALSE(first);
    EXPECT_EQ(player->playerSum->transform()->position(), Vector3(0, 2, 50));
}

TEST_F(ContactTest, TheHeadCompensationComesOffOnlyAtAHundred) {
    LoadLevel(5, LevelType::matchClother_normal);
    player->EquipBodyOnResumeFullBody();
    EXPECT_EQ(player->head->transform()->localScale(), Vector3::one());
    player->head->transform()->localScale(Vector3(100, 100, 100));
    player->EquipBodyOnResumeFullBody();
    EXPECT_EQ(player->head->transform()->localScale(), Vector3::one());
    const std::string before = player->animator->GetCurrentAnimatorStateInfo(2).name;
    player->SetHeadNodePos(0);
    EXPECT_EQ(player->animator->GetCurrentAnimatorStateInfo(2).name, before);
}

// The pooled bursts: each takes the girl's facing where it bursts and stays there, up to its pool's size at once;
// the bubble is the player's alone.
struct BurstCase {
    const char* what;
    void (*show)(LevelCharacter& runner);
    std::vector<Ref<GameObject>>& (*pool)(LevelCharacter& runner);
    size_t capacity;
    bool rivalToo;
};

class PooledBursts : public ContactTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(PooledBursts, TakeTheGirlsFacingStayWhereTheyBurstAndNeverExceedThePool) {
    const BurstCase& c = GetParam();
    LoadLevel(5, LevelType::matchClother_normal, true);
    StartPlay();
    auto shown = [this, &c] {
        std::vector<GameObject*> active;
        for (const Ref<GameObject>& tx : c.pool(*player))
            if (tx && tx->activeInHierarchy()) active.push_back(tx.get());
        return active;
    };
    // She runs turned: the burst takes her model's turn.
    player->characterModePar->transform()->localEulerAngles(Vector3(0, 30, 0));
    c.show(*player);
    ASSERT_EQ(shown().size(), 1u);
    GameObject* first = shown()[0];
    EXPECT_EQ(first->transform()->parent(), level->transform());
    const Vector3 burst = first->transform()->position();
    EXPECT_EQ(burst, player->upBody2->transform()->position());
    EXPECT_LT(Quaternion::Angle(first->transform()->rotation(), player->characterModePar->transform()->rotation()), 0.01f);
    for (size_t i = 0; i < c.capacity; ++i) c.show(*player);
    EXPECT_EQ(c.pool(*player).size(), c.capacity);
    EXPECT_EQ(shown().size(), c.capacity);
    // The girl moves on; the burst does not follow her.
    player->playerSum->transform()->position(player->playerSum->transform()->position() + Vector3(0.5f, 0, 5));
    Frames(60);
    EXPECT_EQ(first->transform()->position(), burst);
    EXPECT_NE(player->upBody2->transform()->position(), burst);
    Frames(65);  // past 2 s: back in the pool
    EXPECT_TRUE(shown().empty());
    // A copy used before takes her model's turn again, not that turn on top of the one it kept.
    c.show(*player);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_LT(Quaternion::Angle(shown()[0]->transform()->rotation(), player->characterModePar->transform()->rotation()),
              0.01f);
    c.show(*rival);
    EXPECT_EQ(c.pool(*rival).size(), c.rivalToo ? c.capacity : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, PooledBursts,
                         ::testing::Values(
                             BurstCase{"shatter", [](LevelCharacter& r) { r.ShowBodyPoSuiTx(); },
                                       [](LevelCharacter& r) -> std::vector<Ref<GameObject>>& { return r.tx_bodyPoSuis; },
                                       10, true},
                             BurstCase{"bubble", [](LevelCharacter& r) { r.ShowMaoPaoTx(); },
                                       [](LevelCharacter& r) -> std::vector<Ref<GameObject>>& { return r.tx_maoPaos; },
                                       2, false}),
                         [](const ::testing::TestParamInfo<BurstCase>& info) { return std::string(info.param.what); });

// The light bursts share one pool of two: one at her chest, held by her model's holder; one at a given place,
// held by the ride's holder. Each rides with its holder and goes back to the level, hidden, 2 s later.
class LightBursts : public ContactTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LightBursts, ShowAtTheirPlaceRideWithTheHolderAndGoBackToTheLevel) {
    const bool onRide = GetParam();
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    const Vector3 place(0.5f, 1.5f, 3);
    auto show = [this, onRide, place] {
        if (onRide)
            player->ShowJianModeToolShangGuang_carLevel(place.x, place.y, place.z);
        else
            player->ShowJianModeToolShangGuang();
    };
    auto shown = [this] {
        std::vector<GameObject*> active;
        for (const Ref<GameObject>& tx : player->tx_jianModeToolShangGuangs)
            if (tx && tx->activeInHierarchy()) active.push_back(tx.get());
        return active;
    };
    Transform* holder = (onRide ? player->zaiJuModePar : player->characterModePar)->transform();
    // Her holders are turned: a copy takes its holder's turn, whatever turn it kept from its last use.
    player->ModePar->transform()->localEulerAngles(Vector3(0, 30, 0));
    show();
    Frames(125);
    ASSERT_EQ(player->tx_jianModeToolShangGuangs.size(), 2u);
    ASSERT_TRUE(shown().empty());
    // The particles start because the burst starts them, not on their own.
    for (const Ref<GameObject>& tx : player->tx_jianModeToolShangGuangs) {
        auto* p = tx->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>();
        p->main().playOnAwake = false;
        p->Stop();
    }
    show();
    ASSERT_EQ(shown().size(), 1u);
    GameObject* burst = shown()[0];
    EXPECT_EQ(burst->transform()->parent(), holder);
    const Vector3 at = onRide ? place : player->upBody2->transform()->position();
    EXPECT_LT((burst->transform()->position() - at).magnitude(), 1e-4f);
    EXPECT_LT(Quaternion::Angle(burst->transform()->rotation(), holder->rotation()), 0.01f);
    EXPECT_TRUE(burst->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>()->isPlaying());
    show();
    show();
    EXPECT_EQ(shown().size(), 2u) << "a pool of two";
    player->playerSum->transform()->position(player->playerSum->transform()->position() + Vector3(0, 0, 5));
    Frames(1);
    EXPECT_LT((burst->transform()->position() - (at + Vector3(0, 0, 5))).magnitude(), 1e-3f) << "it rides with her";
    Frames(125);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(burst->transform()->parent(), level->transform());
}

INSTANTIATE_TEST_SUITE_P(Table, LightBursts, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AtAPlaceOnTheRide" : "AtHerChest");
                         });

// The bubble starts the particles of its first child itself, also where they would not start on their own.
TEST_F(ContactTest, TheBubbleStartsItsFirstChildsParticles) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    player->ShowMaoPaoTx();
    Frames(130);  // back in the pool
    ASSERT_EQ(player->tx_maoPaos.size(), 2u);
    for (const Ref<GameObject>& tx : player->tx_maoPaos) {
        auto* p = tx->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>();
        p->main().playOnAwake = false;
        p->Stop();
    }
    player->ShowMaoPaoTx();
    GameObject* shown = player->tx_maoPaos[0]->activeSelf() ? player->tx_maoPaos[0].get() : player->tx_maoPaos[1].get();
    ASSERT_TRUE(shown->activeSelf());
    EXPECT_TRUE(shown->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>()->isPlaying());
}

TEST_F(ContactTest, TheShineCoversTheClothesNotTheHairHatsWingsOrSkin) {
    LoadLevel(5, LevelType::matchClother_normal);
    for (const char* gate : {"door_right_upClothing_0_1", "door_right_Shoe_5_1", "door_right_hat_2_1",
                             "door_right_wings_1_1", "door_right_hair_3_1", "door_right_downClothing_5_1"})
        Touch(player, Gate(gate, "playerLine", 3));
    player->QuanShengYiFuShanShuo();
    EXPECT_TRUE(At(player->player.get(), "ModePar/characterModePar/huanRaoShengJiTeXiao")->activeSelf());
    auto materialOf = [this](const char* path) -> Material* {
        GameObject* piece = At(player->charaMode.get(), path);
        EXPECT_NE(piece, nullptr) << path;
        return piece ? piece->GetComponent<SkinnedMeshRenderer>()->sharedMaterial() : nullptr;
    };
    for (const char* shining : {"Render/upClothing/upClothing_0", "Render/Shoe/shoe_5", "Render/downClothing/downClothing_5"}) {
        Material* m = materialOf(shining);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->name, "clotherShine1 (Instance)") << shining;
        EXPECT_NE(m->GetTexture("_MainTex"), nullptr) << shining;
    }
    for (const char* plain : {"Render/hat/hat_2", "Render/wings/wings_1", "Render/Hair/hair_3", "Render/Face/face",
                              "Render/upClothing/upClothing_0/bodySkin_0_2"})
        if (Material* m = materialOf(plain)) {
            EXPECT_NE(m->name.rfind("clotherShine1", 0), 0u) << plain;
        }
}

// Mud has no texture to shine with: a muddy piece stays muddy, and the shine says why.
TEST_F(ContactTest, TheShineLeavesAMuddyPieceAsItIs) {
    LoadLevel(5, LevelType::matchClother_normal);
    Touch(player, Gate("door_right_upClothing_12_1"));
    Touch(player, Gate("door_right_dirtyClothes_1_1", "playerLine", 4));
    auto* top = At(player->charaMode.get(), "Render/upClothing/upClothing_12")->GetComponent<SkinnedMeshRenderer>();
    Material* mud = top->sharedMaterial();
    ASSERT_EQ(mud->name, "material_niBa");
    LogCapture log;
    player->QuanShengYiFuShanShuo();
    EXPECT_EQ(top->sharedMaterial(), mud);
    EXPECT_TRUE(log.Contains("originTexture is null"));
}

// The long skirt shines too; its bones are left out, even shown and rendering.
TEST_F(ContactTest, TheShineCoversTheLongSkirtButNotItsBones) {
    LoadLevel(5, LevelType::matchClother_normal);
    Touch(player, Gate("door_right_downClothing_22_2", "playerLine", 3));
    GameObject* skirt = At(player->longSkits.get(), "downClothing_22");
    ASSERT_NE(skirt, nullptr);
    ASSERT_TRUE(skirt->activeInHierarchy());
    auto* skirtRenderer = skirt->GetComponent<SkinnedMeshRenderer>();
    Material* own = skirtRenderer->sharedMaterial();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->GetTexture("_MainTex"), nullptr);
    At(player->longSkits.get(), "Bone_downClothing_7")->SetActive(true);
    GameObject* bone = At(player->longSkits.get(), "Bone_downClothing_7/Bone_downClothing_7_1");
    ASSERT_TRUE(bone->activeInHierarchy());
    bone->AddComponent<SkinnedMeshRenderer>()->sharedMaterial(own);
    player->QuanShengYiFuShanShuo();
    EXPECT_EQ(skirtRenderer->sharedMaterial()->name, "clotherShine1 (Instance)");
    EXPECT_EQ(skirtRenderer->sharedMaterial()->GetTexture("_MainTex"), own->GetTexture("_MainTex"));
    EXPECT_EQ(bone->GetComponent<SkinnedMeshRenderer>()->sharedMaterial(), own);
}

std::vector<std::string> CatalogueNames() {
    std::vector<std::string> names;
    auto add = [&names](const std::vector<content::runner::GateChoice>& choices) {
        for (const auto& c : choices) {
            names.push_back(c.right);
            names.push_back(c.wrong);
        }
    };
    add(content::runner::ClothesChoices());
    add(content::runner::CarChoices());
    add(content::runner::EggChoices());
    add(content::runner::MoneyChoices(false));
    add(content::runner::MoneyChoices(true));
    add(content::runner::SnowmanChoices());
    for (const std::string& item : content::runner::WheelItems()) names.push_back(item);
    return names;
}

void GateNames(const Transform* t, std::set<std::string>& names) {
    if (t->gameObject()->tag == "door") names.insert(t->gameObject()->name);
    for (const Transform* child : t->children()) GateNames(child, names);
}

// Every gate name the generated layouts hold, built once in memory.
const std::set<std::string>& LayoutGateNames() {
    static const std::set<std::string> names = [] {
        game::RegisterAllTypes();
        // Nothing is written; the binary's own content folder is the output again afterwards, so the tests
        // that write fixtures after this one write them where the game reads them.
        const std::string output = content::OutputRoot();
        content::SetOutputRoot("");
        std::set<std::string> n;
        for (const content::levels::LayoutFile& f : content::levels::LayoutFiles()) {
            GameObject* layout = content::levels::BuildLayout(f.file, f.local);
            GateNames(layout->transform(), n);
            DestroyImmediate(layout);
        }
        content::SetOutputRoot(output);
        return n;
    }();
    return names;
}

// The slot group and item word each outfit item type names in the girl's model.
struct ItemSlot {
    const char* itemType;
    const char* group;
    const char* word;
    int32_t longSkirtValue;  // the value that puts a lower item on the long-skirt rig, 0 none
};
const ItemSlot kItemSlots[] = {
    {"hair", "Hair", "hair_", 0},           {"head", "Hair", "hair_", 0},
    {"wings", "wings", "wings_", 0},        {"hat", "hat", "hat_", 0},
    {"mask", "mask", "mask_", 0},           {"glasses", "glasses", "glasses_", 0},
    {"Shoe", "Shoe", "shoe_", 0},           {"upClothing", "upClothing", "upClothing_", 0},
    {"downClothing", "downClothing", "downClothing_", 2}, {"Head cover", "Head cover", "Head cover_", 0},
};

TEST(GateContent, EveryGateIsWellFormedAndNamesItemsTheModelHolds) {
    std::map<std::string, std::vector<std::string>> groups;
    for (const content::character::SlotGroup& g : content::character::Slots()) groups[g.group] = g.items;
    auto holds = [&groups](const std::string& group, const std::string& item) {
        const auto& items = groups[group];
        return std::find(items.begin(), items.end(), item) != items.end();
    };
    auto inRig = [](const std::vector<std::string>& rig, const std::string& item) {
        return std::find(rig.begin(), rig.end(), item) != rig.end();
    };
    std::vector<std::string> names = CatalogueNames();
    names.insert(names.end(), LayoutGateNames().begin(), LayoutGateNames().end());
    for (const std::string& name : names) {
        const GateItemName g = GateItemName::Parse(name);
        EXPECT_EQ(g.form, GateItemName::Form::Complete) << name;
        EXPECT_TRUE(g.kind == "door" || g.kind == "model") << name;
        EXPECT_TRUE(contactchains::KeepsColliderOn(name, false) == false) << name;
        const int32_t id = g.specificItemType;
        if (id == -1) continue;
        for (const ItemSlot& slot : kItemSlots) {
            if (g.itemType != slot.itemType) continue;
            const std::string item = slot.word + std::to_string(id);
            if (slot.longSkirtValue && g.itemVal == slot.longSkirtValue) {
                EXPECT_TRUE(inRig(content::character::LongSkirtItems(), item)) << name;
            } else {
                EXPECT_TRUE(holds(slot.group, item)) << name << ": " << item;
            }
        }
        if (g.itemType == "outfit") {
            EXPECT_TRUE(holds("upClothing", "upClothing_" + std::to_string(id))) << name;
            EXPECT_TRUE(holds("downClothing", "downClothing_" + std::to_string(g.itemVal))) << name;
        }
        if (g.itemType == "tail") {
            EXPECT_TRUE(inRig(content::character::TailItems(), "tail_" + std::to_string(id))) << name;
        }
        if (g.itemType == "cloak") {
            EXPECT_TRUE(inRig(content::character::CloakItems(), "cloak_" + std::to_string(id))) << name;
        }
    }
}

// Playing every layout meets every item the gates know.
TEST(GateContent, EveryItemTypeStandsInSomeLayout) {
    std::set<std::string> placed;
    for (const std::string& name : LayoutGateNames()) placed.insert(GateItemName::Parse(name).itemType);
    for (const char* type :
         {"hair", "wings", "hat", "mask", "glasses", "Shoe", "headBigger", "neck", "hands", "torso", "upClothing",
          "downClothing", "outfit", "tail", "cloak", "skin", "head", "Head cover", "daBiXiaoBi", "daTuiXiaoTui",
          "dirtyClothes", "clearClothes", "clearDirty", "chouYou", "huaXiang", "niBa5", "xueRenHat", "xueRenLingDai",
          "xueRenQuanTao", "xueRenSkin", "car", "changeToFeiXingQi", "changeToUFO", "changeToXiaoChuan",
          "changeToKuaiTing", "penQi", "addSpeed", "tieZhi", "carShiPin", "cheLunChange", "cheLunZhanNi",
          "cheLunScale", "cheBodyScale", "money", "egg", "jianQian1", "gunXueQiu1"})
        EXPECT_TRUE(placed.count(type)) << type;
}

}  // namespace
