/*
 * Checks the screen shown when a collection is complete. Activating it sets ShouJiPinNum to 0,
 * moves the stored stage on and puts that stage's animal on the show stand; Btn_Back drops the
 * animal and brings the start screen back. The fixture boots the whole game, and a test writes the
 * store before it activates the screen, since the stage is read at activation.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "home/KO_ShouJiFinishUI.h"
#include "screens/KO_MainUI.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;
using foundationtest::GameWorld;

namespace {

struct StageCase {
    int storedStage;
    int expectedStage;
    const char* animal;
    float yaw;
};

// Also used by plain TEST_F tests, which have no parameter and so must not call GetParam().
class CollectionComplete : public GameWorld, public ::testing::WithParamInterface<StageCase> {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Boot();
        Steps(48);  // the screens are bound
        root = ProjectStart::Instance.get();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // screen.
        ASSERT_TRUE(root->shouJiFinishUI);
        screen = root->shouJiFinishUI.get();
    }
    ProjectStart* root = nullptr;
    KO_ShouJiFinishUI* screen = nullptr;
};

TEST_P(CollectionComplete, EmptiesTheCountAdvancesTheStageAndShowsItsAnimal) {
    const StageCase& c = GetParam();
    root->saveManager->ShouJiPinNum(20);
    root->saveManager->ShouJiPinJinDu(c.storedStage);
    root->ShowModeScene->SetActive(false);
    screen->gameObject()->SetActive(true);

    EXPECT_EQ(root->saveManager->ShouJiPinNum(), 0);
    EXPECT_EQ(root->saveManager->ShouJiPinJinDu(), c.expectedStage);
    ASSERT_TRUE(screen->showMode);
    GameObject* animal = screen->showMode.get();
    EXPECT_EQ(animal->name, std::string(c.animal) + "(Clone)");
    EXPECT_EQ(animal->transform()->parent(), screen->showModePar->transform());
    EXPECT_NEAR(animal->transform()->localEulerAngles().y, c.yaw, 1e-3);
    // Checked on a child, since the layer has to reach the model's parts and not just its root.
    EXPECT_EQ(animal->transform()->Find("body")->gameObject()->layer, 3);
    EXPECT_TRUE(root->ShowModeScene->activeSelf());
    EXPECT_FALSE(root->levelScene->activeSelf());
    for (Transform* stand : root->mainUI->showModelPars->transform()->children())
        EXPECT_EQ(stand->gameObject()->activeSelf(), stand->gameObject()->name == "ShouJiFinishUIModePar");
}

// The stage stops at 2: stored 0 gives 1, 1 gives 2, and 2 stays 2 with the same animal.
INSTANTIATE_TEST_SUITE_P(Stages, CollectionComplete,
                         ::testing::Values(StageCase{0, 1, "haiMa", 15}, StageCase{1, 2, "lu", 0},
                                           StageCase{2, 2, "lu", 0}));

// A stored stage at the top of its range wraps around on the next one, as the platform's arithmetic does; no
// stage has an animal there.
TEST_F(CollectionComplete, AStoredStageAtTheTopOfItsRangeWrapsAround) {
    // Written straight to the store, so that no setter can alter the value first.
    PlayerPrefs::SetInt("ShouJiPinJinDu", 2147483647);
    screen->gameObject()->SetActive(true);
    EXPECT_EQ(root->saveManager->ShouJiPinJinDu(), -2147483647 - 1);
    EXPECT_FALSE(screen->showMode);
}

TEST_F(CollectionComplete, BackClosesTheSceneDropsTheAnimalAndOpensTheStartScreen) {
    screen->gameObject()->SetActive(true);
    // A Ref turns false once its object is destroyed, which a raw pointer could not tell.
    Ref<GameObject> animal = screen->showMode;
    root->mainUI->gameObject()->SetActive(false);
    AudioRecord::Clear();
    screen->Btn_Back();
    EXPECT_EQ(AudioRecord::Count(AudioRecordEntry::Kind::Play, "clickClip"), 1);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_FALSE(animal);
    EXPECT_FALSE(root->ShowModeScene->activeSelf());
    EXPECT_TRUE(root->mainUI->gameObject()->activeSelf());
}

}  // namespace
