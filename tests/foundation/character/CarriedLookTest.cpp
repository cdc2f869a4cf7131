/*
 * Checks how the look of a won level travels to the next level's model, and how effects attach to
 * a model. Win dresses a model, hands it to the holder and destroys the original, and
 * SetCharacterPlayerStarLevelView later copies the kept look onto a new model. The holder has to
 * survive scene loads for this, so its single instance is tested as well. The last two tests cover
 * the effects, which stack and are looked up per model.
 */
#include <gmock/gmock.h>

#include "engine/assets/Resources.h"
#include "foundation/MyTool.h"
#include "foundation/character/GuoGuanLevelPlayerModePar.h"
#include "tests/foundation/character/CharacterTestSupport.h"

using namespace engine;
using namespace chartest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class CarriedLook : public CharacterTest {
protected:
    GuoGuanLevelPlayerModePar* holder = nullptr;
    // The holder is created in code and not loaded with a scene; only the reload test replaces it
    // with the one from Main.
    void SetUp() override {
        CharacterTest::SetUp();
        holder = GameObject::Create("GuoGuanLevelPlayerModePar")->AddComponent<GuoGuanLevelPlayerModePar>();
    }
    // A won level: the player's model in a look, handed to the holder.
    void Win(const char* look, const char* extra = nullptr) {
        GameObject* won = BuildModel();
        CharacterModelService::SetCharacterModeView(won, look, false);
        // Adds a hat that is set by hand after the look, so that a test can recognise the won
        // model's hat.
        if (extra) MyTool::ShowObjTargetChildObj(At(won, "Render/hat"), extra);
        holder->BirthGuoGuanLevelPlayerMode(won);
        // Destroying the original with its parent shows that the holder does not depend on it.
        // Destruction is deferred, so the step is needed before anything counts objects.
        Destroy(won->transform()->parent()->gameObject());
        World::Step(0.02f);
    }
};

TEST_F(CarriedLook, BeforeAnyWinNothingIsWritten) {
    MakeLevel();
    TestRunner* player = MakeRunner(true);
    GameObject* model = BuildModel(player);
    CharacterModelService::SetCharacterModeView(model, "level_target_3", false);
    EXPECT_EQ(holder->GetGuoGuanLevelPlayerMode(), nullptr);
    CharacterModelService::SetCharacterPlayerStarLevelView(model);
    EXPECT_THAT(ShownChildren(At(model, "Render/downClothing")), ElementsAre("downClothing_4"));
    // Without a kept look the call must return before it reaches the runner, so no dressing is
    // reported and the garment stays.
    EXPECT_EQ(player->startDressCalls, 0);
}

TEST_F(CarriedLook, TheWonLookGoesOnTheNextModelWithItsRigFlags) {
    Win("level_target_4");
    GameObject* kept = holder->GetGuoGuanLevelPlayerMode();
    ASSERT_NE(kept, nullptr);
    // The kept model is storage only: it hangs under the holder and stays inactive, so it is not
    // seen in the level.
    EXPECT_FALSE(kept->activeSelf());
    EXPECT_EQ(kept->transform()->parent(), holder->transform());

    MakeLevel();
    TestRunner* player = MakeRunner(true);
    GameObject* model = BuildModel(player);
    // The new model starts in another look, so the garments expected below have to come from the
    // kept one.
    CharacterModelService::SetCharacterModeView(model, "0", false);
    CharacterModelService::SetCharacterPlayerStarLevelView(model);
    EXPECT_THAT(ShownChildren(At(model, "Render/downClothing")), ElementsAre("downClothing_6"));
    EXPECT_THAT(ShownChildren(At(model, "Render/upClothing")), ElementsAre("upClothing_6"));
    EXPECT_TRUE(At(model, "nodes/downBody/longSkirt(Clone)")->activeSelf());
    EXPECT_THAT(ShownChildren(At(model, "nodes/downBody/longSkirt(Clone)")), ElementsAre("downClothing_8"));
    // The runner is told once about the new clothes, together with whether the skirt and tails
    // rigs are in use.
    EXPECT_EQ(player->startDressCalls, 1);
    EXPECT_TRUE(player->startLongSkirt);
    EXPECT_TRUE(player->startTails);  // "level_target_4" leaves the tails rig on, empty

    // A plain look has to clear both flags again. The same runner is used, so flags that were only
    // ever set would still be true here.
    Win("0");
    GameObject* next = BuildModel(player);
    CharacterModelService::SetCharacterPlayerStarLevelView(next);
    EXPECT_FALSE(player->startLongSkirt);
    EXPECT_FALSE(player->startTails);
}

TEST_F(CarriedLook, HatAndCloakStayAsTheNewModelHasThem) {
    Win("level_target_19", "hat_3");
    GameObject* model = BuildModel();
    CharacterModelService::SetCharacterModeView(model, "level_target_11", false);
    CharacterModelService::SetCharacterPlayerStarLevelView(model);
    // The kept model wears hat_3, so hat_5 proves that the hat was left out of the copy. The
    // cloak, too, stays empty as on the new model.
    EXPECT_THAT(ShownChildren(At(model, "Render/hat")), ElementsAre("hat_5"));
    EXPECT_THAT(ShownChildren(At(model, "nodes/downBody/upBody1/upBody2/cloak(Clone)")), IsEmpty());
    EXPECT_THAT(ShownChildren(At(model, "Render/downClothing")), ElementsAre("downClothing_28"));
}

TEST_F(CarriedLook, ASecondWinReplacesTheKeptCopy) {
    Win("level_target_3");
    GameObject* first = holder->GetGuoGuanLevelPlayerMode();
    Win("level_target_9");
    EXPECT_NE(holder->GetGuoGuanLevelPlayerMode(), first);
    // One child after the second win means the older copy was destroyed and not merely forgotten.
    // The explicit destroy below must make the getter return null at once, without a step.
    EXPECT_EQ(holder->transform()->childCount(), 1);
    holder->DestroyGuoGuanLevelPlayerMode();
    EXPECT_EQ(holder->GetGuoGuanLevelPlayerMode(), nullptr);
}

TEST_F(CarriedLook, ReloadsOfMainKeepTheFirstHolderAndItsLook) {
    // The fixture's holder has to go first; otherwise it would already be the instance when Main
    // brings its own.
    DestroyImmediate(holder->gameObject());
    ASSERT_TRUE(World::LoadSceneNow("Main"));
    holder = GuoGuanLevelPlayerModePar::Instance.get();
    ASSERT_NE(holder, nullptr);
    // Kept from its start, before it holds any look.
    Ref<GameObject> first(holder->gameObject());
    ASSERT_TRUE(World::LoadSceneNow("Main"));
    World::Step(0.02f);
    // The Ref turns false when its object is destroyed, so it is tested before the plain holder
    // pointer is used again.
    ASSERT_TRUE(first);
    EXPECT_EQ(GuoGuanLevelPlayerModePar::Instance.get(), holder);
    Win("level_target_5");
    GameObject* kept = holder->GetGuoGuanLevelPlayerMode();

    ASSERT_TRUE(World::LoadSceneNow("Main"));
    World::Step(0.02f);
    EXPECT_EQ(GuoGuanLevelPlayerModePar::Instance.get(), holder);
    EXPECT_EQ(holder->GetGuoGuanLevelPlayerMode(), kept);
    int holders = 0;
    // Counts holders among the root objects. Main was loaded three times, so a count of 1 means
    // the later copies removed themselves.
    for (GameObject* r : World::roots()) holders += r->GetComponent<GuoGuanLevelPlayerModePar>() != nullptr;
    EXPECT_EQ(holders, 1);
}

TEST_F(CarriedLook, FlowersStackAndTheSmellRemovesOne) {
    GameObject* model = BuildModel();
    model->layer = 3;
    // Rotation and scale are set so that the checks below mean something: an effect that kept its
    // world values would get a local scale of 0.5, not 1.
    model->transform()->eulerAngles(Vector3(0, 90, 0));
    model->transform()->localScale(Vector3(2, 2, 2));
    CharacterModelService::ShowCharacterTx(model, "xianHuaTx");
    CharacterModelService::ShowCharacterTx(model, "xianHuaTx");
    auto count = [&](const std::string& name) {
        int n = 0;
        for (Transform* c : model->transform()->children()) n += c->gameObject()->name == name;
        return n;
    };
    EXPECT_EQ(count("tx_xianHua(Clone)"), 2);
    GameObject* fx = CharacterModelService::GetCharacterTx(model, "xianHuaTx");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->layer, 3);
    EXPECT_EQ(fx->transform()->position(), At(model, "nodes")->transform()->position());
    EXPECT_EQ(fx->transform()->localRotation(), Quaternion::identity());
    EXPECT_EQ(fx->transform()->localScale(), Vector3::one());

    CharacterModelService::ShowCharacterTx(model, "chouYouTx");
    // The removed flower disappears only with the step. Of two flowers one is left, so one smell
    // takes away one flower and not the whole stack.
    World::Step(0.02f);
    EXPECT_EQ(count("tx_xianHua(Clone)"), 1);
    EXPECT_EQ(count("tx_niQiPao(Clone)"), 1);
    ASSERT_NE(CharacterModelService::GetCharacterTx(model, "chouYouTx"), nullptr);
}

TEST_F(CarriedLook, EffectsAreKeptPerModel) {
    MakeLevel();
    GameObject* player = BuildModel(MakeRunner(true));
    CharacterModelService::ShowCharacterTx(player, "chouYouTx");
    GameObject* smell = CharacterModelService::GetCharacterTx(player, "chouYouTx");
    // The level target panel's model dressed in a flowered look.
    GameObject* target = BuildModel(nullptr, LoadCharacterType::LevelTargetMode);
    CharacterModelService::SetCharacterModeView(target, "level_target_71", false);
    // The flowers went to the target model alone. A single shared table of effects would return
    // them for the player too.
    EXPECT_EQ(CharacterModelService::GetCharacterTx(player, "xianHuaTx"), nullptr);
    EXPECT_EQ(CharacterModelService::GetCharacterTx(player, "chouYouTx"), smell);
    EXPECT_NE(CharacterModelService::GetCharacterTx(target, "xianHuaTx"), nullptr);
    Destroy(target);
    World::Step(0.02f);
    // Destroying one model must not clear the effects remembered for another.
    EXPECT_EQ(CharacterModelService::GetCharacterTx(player, "chouYouTx"), smell);
}

}  // namespace
