// Mud on the clothes, the clean-up, and the end of the make-up stop.
#include "content/levels/LayoutBuilders.h"
#include "content/runner/GateContent.h"
#include "content/runner/TrackContent.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/AutoLoadCharaModeRes.h"
#include "foundation/character/KO_Res_Other.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_MainUI.h"
#include "tests/runner/AttractionWorld.h"
#include "tests/runner/TrackWorld.h"

using namespace engine;
using runnertest::At;
using runnertest::TrackTest;

namespace {

// Mud is recognised by identity: AllMud and AnyMud compare each material slot with the one object
// that Mud returns, so a copy of the mud material would not count. Piece switches a part of the
// player's model on before handing it out, since hidden parts are not muddied by DirtClothes.
class Dirt : public TrackTest {
protected:
    GameObject* Piece(const std::string& path) {
        GameObject* p = At(player->charaMode.get(), "Render/" + path);
        p->SetActive(true);
        return p;
    }
    static const std::vector<Ref<Material>>& Materials(GameObject* piece) {
        return piece->GetComponent<SkinnedMeshRenderer>()->sharedMaterials();
    }
    static Material* Mud() {
        return ProjectCommonFun::LoadOtherRes<KO_Res_Other>("Prefabs/OtherRes")->GetMaterial_NiBa();
    }
    static bool AllMud(GameObject* piece) {
        const auto& m = Materials(piece);
        // all_of is true for an empty list, so a piece without materials is ruled out first.
        return !m.empty() && std::all_of(m.begin(), m.end(), [](const Ref<Material>& x) { return x.get() == Mud(); });
    }
    static bool AnyMud(GameObject* piece) {
        const auto& m = Materials(piece);
        return std::any_of(m.begin(), m.end(), [](const Ref<Material>& x) { return x.get() == Mud(); });
    }
};

TEST_F(Dirt, MudCoversWhatShowsAndSparesTheHeadAndTheMakeUp) {
    LoadLevel(5, LevelType::matchClother_normal);
    GameObject* top = Piece("upClothing/upClothing_12");
    std::vector<GameObject*> spared{Piece("Head cover/Head cover_3"), Piece("mask/mask_1"), Piece("glasses/glasses_1"),
                                    Piece("Eye shadow/Lips"), Piece("Face/face")};
    GameObject* hidden = At(player->charaMode.get(), "Render/upClothing/upClothing_13");
    hidden->SetActive(false);
    player->DirtClothes();
    // A second call on clothes that are already muddy must leave the same result.
    player->DirtClothes();
    EXPECT_TRUE(player->clotherIsZhanNi);
    EXPECT_TRUE(AllMud(top));
    for (GameObject* piece : spared) EXPECT_FALSE(AnyMud(piece)) << piece->name;
    EXPECT_FALSE(AnyMud(hidden));
    // A piece first shown while she is muddy comes muddy.
    hidden->SetActive(true);
    // No frame runs between showing the piece and this check, so the mud has to be put on as part
    // of switching it on.
    EXPECT_TRUE(AllMud(hidden));
}

// The rival the catwalk's eggs hit: a splash on her at once, mud all over but her face 0.2 s later, and 1 s
// after the hit the splash gives way to mud bubbles at her chest.
TEST_F(Dirt, TheCatwalksEggsMuddyTheRivalAFifthOfASecondLater) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    root->resOther = ProjectCommonFun::LoadOtherRes<KO_Res_Other>("Prefabs/OtherRes");  // as the level loader keeps it
    GameObject* top = At(rival->charaMode.get(), "Render/upClothing/upClothing_12");
    top->SetActive(true);
    GameObject* face = At(rival->charaMode.get(), "Render/Face/face");
    // Shown on purpose: a hidden face would stay clean anyway and prove nothing about sparing it.
    face->SetActive(true);
    rival->DirtAiClothes();
    GameObject* splash = At(rival->characterModePar.get(), "tx_poNi(Clone)");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->transform()->localPosition(), Vector3(0, 1, 0.3f));
    EXPECT_EQ(splash->transform()->localScale(), Vector3(3, 3, 3));
    EXPECT_FALSE(AnyMud(top));
    // Just past the 0.2 s delay of the mud and well before the bubbles, which are due at 1 s.
    Seconds(0.25f);
    EXPECT_TRUE(AllMud(top));
    EXPECT_FALSE(AnyMud(face));
    EXPECT_EQ(At(rival->characterModePar.get(), "tx_niQiPao(Clone)"), nullptr);
    // 1.05 s after the hit in total. The splash is switched off rather than destroyed by then, so
    // the pointer kept from above can still be read.
    Seconds(0.8f);
    EXPECT_FALSE(splash->activeSelf());
    GameObject* bubbles = At(rival->characterModePar.get(), "tx_niQiPao(Clone)");
    ASSERT_NE(bubbles, nullptr);
    // Compared in world space, because the bubbles and upBody2 need not share a parent.
    EXPECT_LT((bubbles->transform()->position() - rival->upBody2->transform()->position()).magnitude(), 1e-4f);
}

TEST_F(Dirt, CleaningGivesEveryPieceItsOwnMaterialsAndTheTemplatesSkin) {
    LoadLevel(5, LevelType::matchClother_normal);
    // Set before the skirt is shown, so that its skin part takes skin_2. Cleaning has to put this
    // id back to 0 and give the skin the template's material instead.
    player->lastSkinMateiialId = 2;
    GameObject* top = Piece("upClothing/upClothing_12");
    GameObject* skirt = Piece("downClothing/downClothing_32");
    GameObject* skin = At(skirt, "bodySkin_32");
    ASSERT_EQ(Materials(skin)[0]->name, "skin_2");
    player->DirtClothes();
    player->ClearClothes();
    EXPECT_FALSE(player->clotherIsZhanNi);
    EXPECT_EQ(player->lastSkinMateiialId, 0);
    // The level's cache holds the clean pieces by name. Cleaning takes the materials from there,
    // not from what the piece wore before the mud.
    auto& cache = CharaModeResCache::Of(level)->charaModeResDict;
    // Copies of the clean pieces' materials, owned by the girl's renderers.
    EXPECT_EQ(Materials(top)[0]->name, Materials(cache.at("upClothing_12").get())[0]->name + " (Instance)");
    // The renderer must own its copy; with the template's own material in the slot, a change to
    // this girl's clothes would also reach the cached piece.
    EXPECT_TRUE(top->GetComponent<SkinnedMeshRenderer>()->OwnsMaterial(Materials(top)[0].get()));
    EXPECT_EQ(Materials(skin)[0]->name,
              Materials(At(cache.at("downClothing_32").get(), "bodySkin_32"))[0]->name + " (Instance)");
    EXPECT_FALSE(AnyMud(top));
}

// The bad-smell bubbles on her model go with the mud; the rest of the model stays.
TEST_F(Dirt, CleaningPutsOutTheBubblesAndLeavesTheModel) {
    LoadLevel(5, LevelType::matchClother_normal);
    Touch(player, content::runner::AddGate(Row("playerLine", 3), "door_right_chouYou_1_1"));
    GameObject* bubbles = At(player->charaMode.get(), "tx_niQiPao(Clone)");
    ASSERT_NE(bubbles, nullptr);
    ASSERT_TRUE(bubbles->activeSelf());
    Touch(player, content::runner::AddGate(Row("playerLine", 4), "door_right_clearDirty_1_1"));
    // The bubbles are switched off and not destroyed, so the pointer is still good here and in the
    // loop below.
    EXPECT_FALSE(bubbles->activeSelf());
    // Looks at the direct children of the model only and expects each of them but the bubbles to
    // be on. A child at this level that starts hidden would fail here without any clean-up going
    // wrong.
    for (Transform* c : player->charaMode->transform()->children())
        if (c->gameObject() != bubbles) {
            EXPECT_TRUE(c->gameObject()->activeSelf()) << c->gameObject()->name;
        }
}

struct MakeUpCase {
    int32_t level;
    const char* node;      // null: no make-up
    const char* material;
};

class RivalMakeUp : public Dirt, public ::testing::WithParamInterface<MakeUpCase> {};

TEST_P(RivalMakeUp, TheRivalGetsTheLevelsMakeUpAtTheEndOfHerStop) {
    const MakeUpCase& c = GetParam();
    LoadLevel(c.level, LevelType::matchClother_normal, true);
    GameObject* makeUp = rival->yanYingAndKouHongs.get();
    // Both nodes are put out first, so a node that is on afterwards was lit by OnFinishHuaZhuang
    // and not by the model's starting state.
    for (const char* node : {"Lips", "Eye shadow_2"}) At(makeUp, node)->SetActive(false);
    rival->OnFinishHuaZhuang();
    // In a level without make-up both nodes have to stay as they were left above.
    if (!c.node) {
        EXPECT_FALSE(At(makeUp, "Lips")->activeSelf());
        EXPECT_FALSE(At(makeUp, "Eye shadow_2")->activeSelf());
        return;
    }
    GameObject* node = At(makeUp, c.node);
    EXPECT_TRUE(node->activeSelf());
    Material* material = node->GetComponent<SkinnedMeshRenderer>()->sharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->name, c.material);
}

// Every layout of the rival's make-up table, and one without.
std::vector<MakeUpCase> RivalMakeUpCases() {
    struct Group {
        std::vector<int32_t> levels;
        const char* node;
        const char* material;
    };
    // Levels that share a look share a row. The names are string literals, so the pointers copied
    // into the cases stay valid after this array is gone.
    const Group groups[] = {
        {{9, 33, 73, 110, 119}, "Lips", "playModeKouHongMateriasl_1"},
        {{11, 63, 64, 108, 118}, "Lips", "playModeKouHongMateriasl_4"},
        {{12, 74}, "Eye shadow_2", "playModeYanYingMateriasl_5"},
        {{16, 80}, "Eye shadow_2", "playModeYanYingMateriasl_2"},
        {{32, 70, 111}, "Eye shadow_2", "playModeYanYingMateriasl_9"},
        {{17, 19, 65, 71, 114}, "Eye shadow_2", "playModeYanYingMateriasl_1"},
    };
    std::vector<MakeUpCase> cases;
    // One case for each level of a group: {12, 74} becomes two cases that both expect
    // playModeYanYingMateriasl_5 on "Eye shadow_2".
    for (const Group& g : groups)
        for (int32_t level : g.levels) cases.push_back({level, g.node, g.material});
    cases.push_back({13, nullptr, nullptr});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, RivalMakeUp, ::testing::ValuesIn(RivalMakeUpCases()));

class MakeUpStop : public Dirt {
protected:
    // The remote switch set by Table lives outside the fixture, so it is reset here, after the
    // base has taken down the level; otherwise it would carry over into later tests.
    void TearDown() override {
        Dirt::TearDown();
        setpiecetest::SdkReset();
    }
    // A table that stays: the remote switch lets the make-up show.
    GameObject* Table() {
        // The switch has to be on before the table is added, as the table is expected to be
        // showing right after that.
        setpiecetest::SdkReady(R"({"showMakeup":"true"})");
        GameObject* table = content::track::AddMakeUpTable(At(level, "GameTools/GameTools_1/playerLine/3"));
        EXPECT_TRUE(table->activeSelf());
        // The player finds the table to put away through this field.
        player->huaZhuanTaiSunObj = table;
        return table;
    }
};

TEST_F(MakeUpStop, TheCameraComesBackTheTableSinksAndPlayResumes) {
    LoadLevel(5, LevelType::matchClother_normal);
    GameObject* table = Table();
    // Read before the stop ends, because the sinking is measured from wherever the model stood.
    const float modeY = At(table, "mode")->transform()->localPosition().y;
    player->lastCameraWorldPos = Vector3(1, 2, 3);
    player->lastCameraWorldAngle = Vector3(10, 0, 0);
    root->huaZhuangUI->gameObject()->SetActive(true);
    // Control is taken away by hand, as during the stop, so that getting it back is the work of
    // OnFinishHuaZhuang.
    player->canControl = false;
    player->OnFinishHuaZhuang();
    EXPECT_FALSE(root->huaZhuangUI->gameObject()->activeSelf());
    // Halfway: the fall effect is on but the girl must not be steerable yet. By 1.1 s the table is
    // gone, its model is 2.7 lower and control is back.
    Seconds(0.5f);
    EXPECT_TRUE(At(table, "txs/huaZhuangTaiFallTx")->activeSelf());
    EXPECT_FALSE(player->canControl);
    Seconds(0.6f);
    EXPECT_FALSE(table->activeSelf());
    EXPECT_NEAR(At(table, "mode")->transform()->localPosition().y, modeY - 2.7f, 1e-4);
    EXPECT_TRUE(player->canControl);
    EXPECT_TRUE(player->camFollowPos);
    // The camera has turned back; from here it follows the girl again.
    EXPECT_NEAR(Camera::main()->transform()->eulerAngles().x, 10, 1e-3);
}

// A table without its model has nothing to sink: it is put away and play goes on at once.
TEST_F(MakeUpStop, ATableWithoutItsModelIsPutAwayAndPlayResumesAtOnce) {
    LoadLevel(5, LevelType::matchClother_normal);
    GameObject* table = Table();
    // Destroyed at once rather than at the end of the frame, so the model is already gone when the
    // stop ends.
    DestroyImmediate(At(table, "mode"));
    player->canControl = false;
    player->OnFinishHuaZhuang();
    EXPECT_FALSE(table->activeSelf());
    EXPECT_TRUE(player->canControl);
}

TEST_F(MakeUpStop, LeavingTheLevelWhileTheTableSinksIsClean) {
    LoadLevel(5, LevelType::matchClother_normal);
    Table();
    // Counted with the table already in place, so the table itself is part of the number.
    const size_t atLoad = SceneObjects();
    player->OnFinishHuaZhuang();
    // Long enough for the sinking to be under way and too short for it to end: control is still
    // off at 0.5 s. The level is thus left with timed steps pending.
    Seconds(0.3f);
    LeaveLevelAndExpectItClean(atLoad, 1.5f);
}

}  // namespace
