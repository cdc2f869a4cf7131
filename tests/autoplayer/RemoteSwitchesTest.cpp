/*
 * Plays autoplayer levels with one remote switch forced to a value and checks what that switch did
 * to the layout. Each row of the table names a layout, a key and value to put in the shared
 * config, and a predicate over the built level. The single parameterised test sets the config
 * through one callback, runs the predicate in another, then requires the level to end with no game
 * errors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/json/Json.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "sdk/VellUtils.h"
#include "tests/autoplayer/OneLayout.h"

using namespace engine;
using autoplayertest::At;
using autoplayertest::Starting;

namespace {

// A null object counts as not shown, so a negated check also passes when the object is missing.
// The rows therefore pair it with a positive check on the object's counterpart.
bool Shown(GameObject* go) { return go && go->activeSelf(); }

// A missing object, renderer or material gives an empty name, which equals no expected material,
// so a wrong path fails the row instead of crashing.
std::string MaterialOf(GameObject* go) {
    auto* r = go ? go->GetComponent<MeshRenderer>() : nullptr;
    Material* m = r ? r->sharedMaterial() : nullptr;
    return m ? m->name : "";
}

// A remote switch and what it makes of a layout's props once the level is built.
struct SwitchRoad {
    int32_t layout;
    const char* key;
    const char* value;
    const char* what;
    std::function<bool(GameObject* level)> decided;
};

// gtest finds this by argument-dependent lookup and uses it to print the parameter, here as
// "layout 5, isOpenAdPoint_Level_5=true".
void PrintTo(const SwitchRoad& road, std::ostream* os) { *os << "layout " << road.layout << ", " << road.key << "=" << road.value; }

class RemoteSwitches : public autoplayertest::OneLayout, public ::testing::WithParamInterface<SwitchRoad> {};

// Each road a remote switch opens in the layouts is decided when the level is built, and the autoplayer plays it
// to its result without an error.
TEST_P(RemoteSwitches, DecideTheLayoutsPropsAndTheLevelPlaysToItsResult) {
    const SwitchRoad& road = GetParam();
    LogCapture capture;
    bool decided = false, first = true;
    std::optional<LevelReport> done = Play(
        road.layout, [&] { VellUtils::configJsonData.Set(road.key, JsonValue(road.value)); },
        [&](GameObject* built) {
            // Only the first call is judged; later ones keep its verdict. If the callback never
            // runs, decided stays false and the row fails.
            if (first) decided = road.decided(built);
            first = false;
        });
    EXPECT_TRUE(decided) << road.what;
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(done) << "the level never ended";
    EXPECT_TRUE(done->ended);
    EXPECT_EQ(GameErrors(capture), 0);
}

const SwitchRoad kRoads[] = {
    {5, "isOpenAdPoint_Level_5", "true", "the shield offer stays, the coin goes",
     [](GameObject* level) {
         GameObject* point = Starting(level, "adPoint_Level_5");
         return Shown(At(point, "adPoint")) && !Shown(At(point, "noAdPoint"));
     }},
    {5, "isOpenAdPoint_Level_5", "false", "the coin takes the shield offer's place",
     [](GameObject* level) {
         GameObject* point = Starting(level, "adPoint_Level_5");
         return !Shown(At(point, "adPoint")) && Shown(At(point, "noAdPoint"));
     }},
    {10, "isUseNiBaRen", "false", "the mud man's slot shows its stone",
     [](GameObject* level) {
         GameObject* slot = Starting(level, "niBaRenSlot");
         return !Shown(At(slot, "niBaRen")) && Shown(At(slot, "zhangAiWus_shiTou_1_notCloseCollider"));
     }},
    {10, "isUseNiBaRen", "true", "the mud man waits in his slot",
     [](GameObject* level) {
         GameObject* slot = Starting(level, "niBaRenSlot");
         return Shown(At(slot, "niBaRen")) && !Shown(At(slot, "zhangAiWus_shiTou_1_notCloseCollider"));
     }},
    {3, "rightDoorColor", "blue", "a right door of the first model is blue",
     [](GameObject* level) {
         // This model's material is read from a nested child, the second model's from the found
         // object itself, which is still named door_2_pink when its material is blue.
         return MaterialOf(At(Starting(level, "door_right_"), "doorModePar/door_right")) == "door_1_material_blue";
     }},
    {8, "rightDoorColor", "blue", "a right door of the second model is blue",
     [](GameObject* level) { return MaterialOf(Starting(level, "door_2_pink")) == "door_2_material_blue"; }},
};
INSTANTIATE_TEST_SUITE_P(Layouts, RemoteSwitches, ::testing::ValuesIn(kRoads));

}  // namespace
