// The car pool of a car level and the start car.
#include <gmock/gmock.h>

#include "content/levels/LayoutBuilders.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "foundation/MyGameManager.h"
#include "tests/runner/CarWorld.h"

using namespace engine;
using namespace runnertest;
using ::testing::ElementsAre;

namespace {

// A gate here is a bare object with no parts added. Its name is what the tests below rely on,
// since the expected pools follow from the car ids in the gate names.
GameObject* GateIn(GameObject* row, const char* name) {
    GameObject* gate = GameObject::Create(name, false);
    gate->transform()->SetParent(row->transform(), false);
    return gate;
}

class CarPool : public CarTest {
protected:
    // Lists the pool slot by slot. A car handed out leaves an empty reference in its slot, shown
    // as "taken", so the other cars keep their positions.
    std::vector<std::string> PoolNames(LevelCharacter* r) {
        std::vector<std::string> out;
        for (const Ref<GameObject>& car : r->carPrefabs) out.push_back(car ? car->name : "taken");
        return out;
    }
};

TEST_F(CarPool, OneCopyPerCarOfThePlayersGatesInFirstOrderAfterTheStartCar) {
    // The gates are added in the callback so that they are already in the layout when the pool is
    // made from it.
    LoadLevel(22, LevelType::carLevel, false, [](GameObject* layout) {
        GameObject* line = content::levels::TrackLine(layout, "playerLine");
        for (const char* gate : {"door_right_car_3_1", "door_right_car_12_1", "door_right_car_5_1"})
            GateIn(content::levels::TrackRow(line, 1, 10), gate);
        // Gates hanging below another object of a row count as well: car 7 is found only under
        // this one.
        GameObject* wheel = GateIn(content::levels::TrackRow(line, 2, 20), "lunPan_1");
        for (const char* gate : {"door_right_car_3_1", "door_right_car_x_1", "door_right_car_7_1"}) GateIn(wheel, gate);
    });
    LevelCharacter* r = player;
    // The start car (car 1) was handed out at once. Duplicates go by car id: 12 and "x" (0) are ids of their own,
    // each a copy of car 1; the second 3 is none.
    EXPECT_THAT(PoolNames(r), ElementsAre("taken", "car_3_normalCar_1(Clone)", "car_1_xiaoJiaoChe_1(Clone)",
                                          "car_5_suv_1(Clone)", "car_1_xiaoJiaoChe_1(Clone)", "car_7_poChe_1(Clone)"));
    std::vector<int32_t> templates;
    for (auto& [id, tpl] : r->originCarModeDict) templates.push_back(id);
    // Templates are kept by the car really loaded, not by the id asked for: 12 and "x" both fall
    // back to car 1, so the six pool slots need only four templates.
    EXPECT_THAT(templates, ElementsAre(1, 3, 5, 7));
    ASSERT_TRUE(r->carMode);
    EXPECT_EQ(r->carMode->name, "car_1_xiaoJiaoChe_1(Clone)");
    // Both references must name the same object, not two copies of the same car.
    EXPECT_EQ(r->zuoQiMode.get(), r->carMode.get());
}

// The special road's player line gives its cars too, after the main road's.
TEST_F(CarPool, TheSpecialRoadsGatesJoinThePool) {
    LoadLevel(22, LevelType::carLevel, false, [](GameObject* layout) {
        GameObject* line = content::levels::TrackLine(layout, "playerLine");
        GateIn(content::levels::TrackRow(line, 1, 10), "door_right_car_3_1");
        GameObject* special = layout;
        // Walks down SpecialChangeScene/before/playerLine, going into each object the layout
        // already has and creating those it lacks, so the test holds for a layout with or without
        // a special road.
        for (const char* name : {"SpecialChangeScene", "before", "playerLine"}) {
            Transform* t = special->transform()->Find(name);
            special = t ? t->gameObject() : GateIn(special, name);
        }
        // Same row and distance as the main road's gate, so the order in the pool comes from the
        // road and not from the position.
        GateIn(content::levels::TrackRow(special, 1, 10), "door_right_car_5_1");
    });
    EXPECT_THAT(PoolNames(player), ElementsAre("taken", "car_3_normalCar_1(Clone)", "car_5_suv_1(Clone)"));
}

TEST_F(CarPool, InLevel2TheMotorbikeAndTwoCopiesOfCar1ForIds0And12) {
    LoadLevel(2, LevelType::carLevel, false, [](GameObject* layout) {
        GameObject* line = content::levels::TrackLine(layout, "playerLine");
        for (const char* gate : {"door_right_car_2_1", "door_right_car_0_1", "door_right_car_12_1"})
            GateIn(content::levels::TrackRow(line, 1, 10), gate);
    });
    // The gate for car 2 adds nothing, because the start car already stands for that id. Ids 0 and
    // 12 differ, so each gets its own slot although both are copies of car 1.
    EXPECT_THAT(PoolNames(player), ElementsAre("taken", "car_1_xiaoJiaoChe_1(Clone)", "car_1_xiaoJiaoChe_1(Clone)"));
    EXPECT_EQ(player->carMode->name, "car_2_motuo_1(Clone)");
}

// The build's test car is the start car of every car level that has one (the motorbike's layout 2 too), and the
// first car of the pool except on layout 2, whose pool starts with the motorbike whatever the setting.
struct TestCarCase {
    int32_t setting;  // MyGameManager::test_setCar; -1 off
    int32_t layout;
    const char* startCar;
    // The expected slots after loading: "taken" where the start car came out of the pool, a car's
    // name where the copy is still waiting.
    std::vector<std::string> pool;
    std::vector<int32_t> templates;  // the clean templates kept, by car id: the pool's cars
};

// Derives from CarPool to use its PoolNames, and takes one row of the table for each run.
class TestCar : public CarPool, public ::testing::WithParamInterface<TestCarCase> {};

TEST_P(TestCar, ChoosesTheStartCarAndThePoolsFirstCar) {
    const TestCarCase& c = GetParam();
    // Must be set before LoadLevel, which picks the start car and fills the pool.
    MyGameManager::test_setCar = c.setting;
    LoadLevel(c.layout, LevelType::carLevel);
    ASSERT_TRUE(player->carMode);
    EXPECT_EQ(player->carMode->name, c.startCar);
    EXPECT_EQ(player->zuoQiMode.get(), player->carMode.get());
    EXPECT_EQ(PoolNames(player), c.pool);
    std::vector<int32_t> templates;
    for (auto& [id, tpl] : player->originCarModeDict) templates.push_back(id);
    EXPECT_EQ(templates, c.templates);
}

// The second row is the odd one: on layout 2 with setting 3 the pool holds just the motorbike, so
// car 3 comes from outside it. The motorbike's slot stays full and 2 is the only template. On
// layout 22 the same setting makes car 3 the pool's first car, which is then taken.
INSTANTIATE_TEST_SUITE_P(
    Table, TestCar,
    ::testing::Values(TestCarCase{-1, 2, "car_2_motuo_1(Clone)", {"taken"}, {2}},
                      TestCarCase{3, 2, "car_3_normalCar_1(Clone)", {"car_2_motuo_1(Clone)"}, {2}},
                      TestCarCase{-1, 22, "car_1_xiaoJiaoChe_1(Clone)", {"taken"}, {1}},
                      TestCarCase{3, 22, "car_3_normalCar_1(Clone)", {"taken"}, {3}}));

TEST_F(CarPool, HandsOutFreeCopiesOnceAndLoadsWhatItLacks) {
    LoadLevel(22, LevelType::carLevel, false, [](GameObject* layout) {
        GameObject* line = content::levels::TrackLine(layout, "playerLine");
        GateIn(content::levels::TrackRow(line, 1, 10), "door_right_car_3_1");
    });
    LevelCharacter* r = player;
    // Slot 0 belonged to the start car, so the gate's car 3 is in slot 1.
    GameObject* pooled = r->carPrefabs[1].get();
    pooled->SetActive(true);  // in use somewhere: not free
    // The only pooled car 3 is active, so the call has to supply another copy instead of returning
    // null or the one in use.
    GameObject* fresh = r->GetCarPrefab("car_3_normalCar_1");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, pooled);
    pooled->SetActive(false);
    EXPECT_EQ(r->GetCarPrefab("car_3_normalCar_1"), pooled);
    // Handing the copy out empties its slot, so a second request cannot get the same object.
    EXPECT_FALSE(r->carPrefabs[1]);
    // No gate asked for car 8, so the pool has none; the car is loaded on demand and put under the
    // level.
    GameObject* loaded = r->GetCarPrefab("car_8_jiPu_1");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->transform()->parent(), level->transform());
}

TEST_F(CarPool, OrnamentsLoadOnceAndHitPointsResetOnlyInCarLevels) {
    LoadLevel(22, LevelType::carLevel);
    LevelCharacter* r = player;
    GameObject* shiPins = At(r->carMode.get(), "addObjs/mainCarBody/shiPins");
    // Removed at once, so that the next call finds the place empty and has to load the ornament.
    DestroyImmediate(At(shiPins, "shiPin_5"));
    GameObject* loaded = r->CheckAndLoadShiPin(5, false);
    ASSERT_NE(loaded, nullptr);
    // The loaded object has the plain name without "(Clone)", which is the name lookups such as
    // the one above use.
    EXPECT_EQ(loaded->name, "shiPin_5");
    EXPECT_FALSE(loaded->activeSelf());
    loaded->SetActive(true);
    // When the ornament is already there, the call returns it and leaves its state alone: the
    // false passed here does not hide it again.
    EXPECT_EQ(r->CheckAndLoadShiPin(5, false), loaded);
    EXPECT_TRUE(loaded->activeSelf());
    LogCapture log;
    // 22 is one past the last ornament, 21. The call logs the number and returns null.
    EXPECT_EQ(r->CheckAndLoadShiPin(22, true), nullptr);
    EXPECT_TRUE(log.Contains("ornament id out of range: 22"));
    // The path is built from a number in range only: a car named otherwise loads nothing.
    DestroyImmediate(At(shiPins, "shiPin_6"));
    r->carMode->name = "car_../x_1";
    EXPECT_EQ(r->CheckAndLoadShiPin(6, true), nullptr);
    EXPECT_TRUE(log.Contains("no ornament templates for the car car_../x_1"));

    // A value below the full 6, so that a reset, or its absence, can be seen.
    r->zaiJuHP = 2;
    gameUI->levelType = LevelType::matchClother_normal;
    r->ResetZaiJuHP();
    EXPECT_EQ(r->zaiJuHP, 2);
    gameUI->levelType = LevelType::carLevel;
    r->ResetZaiJuHP();
    EXPECT_EQ(r->zaiJuHP, 6);
}

TEST_F(CarPool, HighlightsShareOneCopyMadeOnce) {
    LoadLevel(22, LevelType::carLevel);
    LevelCharacter* r = player;
    GameObject* highlights = At(r->carMode.get(), "addObjs/mainCarBody/carBody/Highlights");
    r->CloneCarHightMatarials();
    // The first highlight's material serves as the reference; the loop compares the others with it
    // by pointer, so equal but separate copies would fail.
    Material* copy = highlights->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial();
    for (Transform* h : highlights->transform()->children())
        EXPECT_EQ(h->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial(), copy);
    // A second call must keep the copy already made. A new one would change the pointer compared
    // below.
    r->CloneCarHightMatarials();
    EXPECT_EQ(highlights->transform()->GetChild(1)->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial(), copy);
}

}  // namespace
