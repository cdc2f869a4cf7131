/*
 * Boots the whole game at a saved counter and checks what loading a level leaves behind: the level
 * object, its kind, the runners, the finish platforms, the sky, the roads, the lights and the
 * song. Most tests go through BootAt, which fills root and mainUI; two boot by hand and so have to
 * set these pointers themselves. To see a second load, a test destroys the level object and calls
 * loadRes again, or edits the loaded level and calls InitLevel. The static MyGameManager number
 * decides whether the test scene supplies the layout.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/character/KO_Res_Other.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_GuideUI.h"
#include "screens/LevelTables.h"
#include "tests/screens/LevelFlowWorld.h"

using namespace engine;
using screenstest::LevelFlowWorld;

namespace {

// Gives these tests a suite of their own, which CounterLayout extends with its counter cases.
class Loader : public LevelFlowWorld {};

// A null road, a road without a renderer and a renderer without a material all give an empty name,
// so the comparison fails with a readable message instead of a crash.
std::string MaterialName(GameObject* road) {
    auto* r = road ? road->GetComponent<Renderer>() : nullptr;
    return r && r->sharedMaterial() ? r->sharedMaterial()->name : "";
}

TEST_F(Loader, TheStartScreenLoadsAndDressesTheCountersLayout) {
    // Has to exist before the boot, so that GameErrors at the end also counts what was logged
    // during the load.
    LogCapture capture;
    BootAt(1);
    ASSERT_TRUE(mainUI->levelObj);
    EXPECT_EQ(mainUI->levelObj->name, "Level_1(Clone)");
    EXPECT_EQ(mainUI->levelObj->transform()->parent(), root->levelScene->transform());
    EXPECT_EQ(mainUI->currLocalLevelNum, 1);
    EXPECT_EQ(root->gameUI->levelType, LevelType::matchClother_normal);
    ASSERT_TRUE(mainUI->levelPlayer);
    ASSERT_TRUE(mainUI->levelAI);
    EXPECT_TRUE(mainUI->levelPlayer->enabled());
    EXPECT_TRUE(mainUI->levelAI->enabled());
    EXPECT_FALSE(mainUI->levelAI->isPlayer);
    EXPECT_EQ(mainUI->endLeiTai_1.get(), InLevel("GameTools/endTai_normal"));
    EXPECT_FALSE(mainUI->endLeiTai_2);
    EXPECT_EQ(mainUI->CurLeiTai(), mainUI->endLeiTai_1.get());
    EXPECT_GE(mainUI->curLevelSongId, 0);
    EXPECT_LE(mainUI->curLevelSongId, 4);
    // Heard from the player's runner; the music down; the non-car light and shadows.
    EXPECT_EQ(AudioListener::current(), mainUI->levelPlayer->GetComponent<AudioListener>());
    EXPECT_FLOAT_EQ(root->audioManager->gameBgmAudioSource->volume(), 0.1f);
    EXPECT_EQ(RenderPipeline::shadowDistance, 10.0f);
    EXPECT_FLOAT_EQ(root->mainLight->intensity(), 0.35f);
    EXPECT_FALSE(root->lights->transform()->Find("carLevelLight2")->gameObject()->activeSelf());
    // Level 1 looks like sky 4 and road 4.
    EXPECT_EQ(mainUI->curSkyBoxId, 4);
    ASSERT_TRUE(RenderSettings::skybox);
    EXPECT_EQ(RenderSettings::skybox->name, "skyBox_mainScene_4");
    // The roads' stretches (the level's and its tutorial scene's), the half road and the track's mesh.
    std::multiset<std::string> roads;
    // A multiset keeps repeated names: one track mesh, two stretches and one half road make 4, so
    // the size check below rules out any further road.
    for (const auto& road : mainUI->normalClothesRoads) {
        EXPECT_EQ(MaterialName(road.get()), "nc_4");
        roads.insert(road->name);
    }
    EXPECT_EQ(roads.count("Track_1_mesh"), 1u);
    EXPECT_EQ(roads.count("changjing_1"), 2u);
    EXPECT_EQ(roads.count("halfRoad_1"), 1u);
    EXPECT_EQ(roads.size(), 4u);
    EXPECT_TRUE(mainUI->door_1_material_blue);
    EXPECT_TRUE(mainUI->door_2_material_green);
    // The curtain opens on the start screen.
    EXPECT_TRUE(root->loadingUI_game->isPlayingAni);
    EXPECT_EQ(GameErrors(capture), 0);
}

// A load starts from what the last level left: the car light off, no ambient sources of its own, and the shared
// resources the runners use kept.
TEST_F(Loader, ALoadStartsCleanOfTheLastLevel) {
    BootAt(5);
    KO_Res_Other* shared = root->resOther.get();
    ASSERT_NE(shared, nullptr);
    // Compares addresses: the runners' resource is the loaded prefab's own component, and the last
    // line expects the same pointer after the second load.
    EXPECT_EQ(shared, MyTool::LoadRes<GameObject>("Prefabs/OtherRes", nullptr)->GetComponent<KO_Res_Other>());
    GameObject* carLight = root->lights->transform()->Find("carLight")->gameObject();
    carLight->SetActive(true);
    Ref<GameObject> stale(GameObject::Create("lastLevelsAmbience"));
    // Put in by hand, so that the empty list after the load shows that the old entries were
    // dropped.
    mainUI->otherLevelAudioSource.emplace_back(stale);
    // Destroyed at once and not at the end of the step, so the level found after loadRes can only
    // be the new one.
    DestroyImmediate(mainUI->levelObj.get());
    mainUI->loadRes(nullptr);
    ASSERT_TRUE(mainUI->levelObj);
    EXPECT_FALSE(carLight->activeSelf());
    EXPECT_TRUE(mainUI->otherLevelAudioSource.empty());
    EXPECT_EQ(root->resOther.get(), shared);
}

struct CounterCase {
    int32_t counter;
    int32_t layout;
};

class CounterLayout : public Loader, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterLayout, PastTheLastLevelTheLayoutsTwoTo120Repeat) {
    BootAt(GetParam().counter);
    EXPECT_EQ(mainUI->levelObj->name, "Level_" + std::to_string(GetParam().layout) + "(Clone)");
    // The number shown stays the counter's while the layout wraps: counter 121 shows 121 over
    // layout 2.
    EXPECT_EQ(mainUI->showLevelNum, std::max(1, GetParam().counter));
}

// The repeating run 2 to 120 holds 119 layouts, so 121 is 2 + 119, 239 is 120 + 119 and 240 is 2 +
// 2 * 119.
INSTANTIATE_TEST_SUITE_P(Table, CounterLayout,
                         ::testing::Values(CounterCase{120, 120}, CounterCase{121, 2}, CounterCase{239, 120},
                                           CounterCase{240, 2}));

TEST_F(Loader, ACarLevelTurnsTheLightsAndEnlargesItsGates) {
    BootAt(2);
    EXPECT_EQ(root->gameUI->levelType, LevelType::carLevel);
    EXPECT_FALSE(mainUI->levelAI);
    EXPECT_TRUE(root->lights->transform()->Find("carLevelLight2")->gameObject()->activeSelf());
    // Measured as the angle between the two rotations, which does not depend on the sign of the
    // quaternions.
    EXPECT_LT(Quaternion::Angle(root->mainLight->transform()->rotation(), Quaternion::Euler({132.6f, -18.7f, -6})), 0.01f);
    // Gates two levels below the player's line are 1.4 times their size; the wheel rack's hub keeps its size.
    GameObject* line = InLevel("GameTools/GameTools_1/playerLine");
    // Counted because the checks sit inside a search by name: with no gate found the loops would
    // pass without testing anything.
    int doors = 0;
    for (Transform* row : line->transform()->children())
        for (Transform* item : row->children()) {
            if (item->gameObject()->name.find("door_") != std::string::npos) {
                EXPECT_NEAR(item->localScale().x, 1.4f, 1e-5) << item->gameObject()->name;
                ++doors;
            }
            if (item->gameObject()->name == "lunPan") {
                EXPECT_EQ(item->GetChild(0)->localScale(), Vector3::one());
                EXPECT_NEAR(item->GetChild(1)->localScale().x, 1.4f, 1e-5);
            }
        }
    EXPECT_GT(doors, 0);
    EXPECT_EQ(mainUI->carLevel_roads.size(), 1u);
    EXPECT_EQ(MaterialName(mainUI->carLevel_roads[0].get()), "cl_1");
}

// Against the rival in random outfits each runner's road takes its own material of the level's road.
TEST_F(Loader, ARaceInRandomOutfitsTexturesThePlayersAndTheRivalsRoads) {
    BootAt(16);  // sky 8, road 3
    EXPECT_EQ(root->gameUI->levelType, LevelType::randomSelectClother_playerAi);
    EXPECT_EQ(mainUI->curSkyBoxId, 8);
    ASSERT_FALSE(mainUI->aiRandomClothes_roads_play.empty());
    ASSERT_FALSE(mainUI->aiRandomClothes_roads_ai.empty());
    for (const auto& road : mainUI->aiRandomClothes_roads_play) EXPECT_EQ(MaterialName(road.get()), "ar_p_3");
    for (const auto& road : mainUI->aiRandomClothes_roads_ai) EXPECT_EQ(MaterialName(road.get()), "ar_a_3");
}

TEST_F(Loader, PastLevel120TheLookIsDrawnAtRandom) {
    BootAt(121);  // layout 2, a car level
    EXPECT_GE(mainUI->curSkyBoxId, 1);
    EXPECT_LE(mainUI->curSkyBoxId, 11);
    std::string road = MaterialName(mainUI->carLevel_roads[0].get());
    ASSERT_EQ(road.rfind("cl_", 0), 0u);
    // The check above guards this: with the prefix "cl_" certain, dropping three characters turns
    // "cl_5" into 5.
    int id = std::stoi(road.substr(3));
    EXPECT_GE(id, 1);
    EXPECT_LE(id, 8);
}

// Every load draws the level's song from the five dance tracks, each of which the content holds.
TEST_F(Loader, EachLoadDrawsOneOfTheFiveDanceSongs) {
    BootAt(5);
    // The seed source is set before the shared generator is reset, so the draws below start from a
    // fixed seed. With even odds, forty draws pass over a given song about once in 7,500 runs (0.8
    // to the power of 40).
    SystemRandom::SetSeedSource(3);
    MyTool::ResetSharedRandom();
    std::set<int32_t> songs;
    for (int load = 0; load < 40; ++load) {
        DestroyImmediate(mainUI->levelObj.get());
        mainUI->loadRes(nullptr);
        ASSERT_TRUE(mainUI->levelObj);
        const int32_t song = mainUI->curLevelSongId;
        songs.insert(song);
        // Song ids start at 0 and resource names at 1, so song 0 is danceMusic_1 and song 4 is
        // danceMusic_5.
        EXPECT_TRUE(ProjectCommonFun::LoadOtherRes<AudioClip>("Prefabs/OtherRes/danceMusic_" + std::to_string(song + 1)))
            << "song " << song;
    }
    EXPECT_EQ(songs, (std::set<int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(Loader, LayoutsBeyondTheCounterKeepTheirOwnNumberAndLook) {
    // The counter is 5, yet the number, kind, platform and look expected below are those of layout
    // 121. With 121 as the counter, layout 2 would load instead.
    BootAt(5, 121);
    EXPECT_EQ(mainUI->currLocalLevelNum, 121);
    EXPECT_EQ(root->gameUI->levelType, LevelType::danRenJianDanMode);
    EXPECT_EQ(mainUI->endLeiTai_1.get(), InLevel("GameTools/endTai_smallTai_aloneRoad2"));
    EXPECT_EQ(mainUI->curSkyBoxId, 10);
    ASSERT_FALSE(mainUI->eggAndZuoQiLevel_roads.empty());
    EXPECT_EQ(MaterialName(mainUI->eggAndZuoQiLevel_roads[0].get()), "ez_7");
}

TEST_F(Loader, OnSceneChangeLevelsThePlatformInUseIsTheActiveOne) {
    BootAt(3);
    ASSERT_TRUE(mainUI->endLeiTai_1);
    ASSERT_TRUE(mainUI->endLeiTai_2);
    EXPECT_EQ(mainUI->endLeiTai_1.get(), InLevel("SpecialChangeScene/before/endTai_normal"));
    EXPECT_EQ(mainUI->CurLeiTai(), mainUI->endLeiTai_1.get());
    // Only the parent is switched off, so CurLeiTai has to go by whether a platform is active in
    // the hierarchy, not by its own flag. Between the two switches neither is, and the answer is
    // null.
    InLevel("SpecialChangeScene/before")->SetActive(false);
    EXPECT_EQ(mainUI->CurLeiTai(), nullptr);  // the second scene is not shown yet
    InLevel("SpecialChangeScene/after")->SetActive(true);
    EXPECT_EQ(mainUI->CurLeiTai(), mainUI->endLeiTai_2.get());
}

TEST_F(Loader, AnUnlistedNumberKeepsTheKindAndFindsNoPlatform) {
    Boot();
    root = ProjectStart::Instance.get();
    Steps(48);
    mainUI = root->mainUI.get();
    // Set by hand just before InitLevel, so that finding it again shows the kind was left alone.
    root->gameUI->levelType = LevelType::danRenZuoQiMode;
    // InitLevel takes the layout's number from the name of this child. "x" is no number and reads
    // as 0, which has no kind, no platform and the fallback sky 1.
    mainUI->levelObj->transform()->Find("localLevelNum")->GetChild(0)->gameObject()->name = "x";
    mainUI->InitLevel();
    EXPECT_EQ(mainUI->currLocalLevelNum, 0);
    EXPECT_EQ(root->gameUI->levelType, LevelType::danRenZuoQiMode);
    EXPECT_FALSE(mainUI->endLeiTai_1);
    EXPECT_EQ(mainUI->curSkyBoxId, 1);
}

TEST_F(Loader, AMissingLayoutLeavesTheStartScreenUpAndPlayLoadsAgain) {
    LogCapture capture;
    Boot();
    root = ProjectStart::Instance.get();
    // Written after Boot but before any step, as the start screen reads the counter while the
    // steps run.
    root->saveManager->CuurrLevel(10);
    MyGameManager::test_directLoadUseSceneLevel = 10;  // the test scene has no layout 10
    Steps(48);
    mainUI = root->mainUI.get();
    EXPECT_TRUE(capture.Contains("levelRes == null"));
    EXPECT_FALSE(mainUI->levelObj);
    // The curtain opens even when the load has failed, so the player is not left behind it.
    EXPECT_TRUE(root->loadingUI_game->isPlayingAni);
    // A hundred steps of 0.02 seconds, to show that the start screen does not move on by itself.
    Seconds(2);
    EXPECT_TRUE(mainUI->gameObject()->activeSelf());
    EXPECT_FALSE(root->gameUI->gameObject()->activeSelf());
    // Play tries again: with the layout there, the level loads, the screen shows what it shows over a level
    // (its counters and buttons, the level's scene), and the level starts.
    MyGameManager::test_directLoadUseSceneLevel = -1;
    // No step runs between this press and the checks, so loading, refreshing the screen and
    // starting the level all happen within the one handler call.
    PressPlay();
    ASSERT_TRUE(mainUI->levelObj);
    EXPECT_EQ(mainUI->levelObj->name, "Level_10(Clone)");
    EXPECT_EQ(mainUI->levelText->text(), "10");
    EXPECT_TRUE(mainUI->btn_HomeObj->activeSelf());
    EXPECT_TRUE(mainUI->btn_GetHelp->activeSelf());
    EXPECT_TRUE(root->levelScene->activeSelf());
    EXPECT_TRUE(root->gameUI->gameObject()->activeSelf());
}

}  // namespace
