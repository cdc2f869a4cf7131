#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "app/AutoPlayer.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_MainUI.h"
#include "sdk/VellUtils.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;
using foundationtest::GameWorld;

namespace {

GameObject* At(GameObject* go, const std::string& path) {
    Transform* t = go ? go->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// The first object of that name under go, depth first.
GameObject* Named(GameObject* go, const std::string& name) {
    if (go->name == name) return go;
    for (Transform* c : go->transform()->children())
        if (GameObject* found = Named(c->gameObject(), name)) return found;
    return nullptr;
}

bool Shown(GameObject* go) { return go && go->activeSelf(); }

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

void PrintTo(const SwitchRoad& road, std::ostream* os) { *os << "layout " << road.layout << ", " << road.key << "=" << road.value; }

class RemoteSwitches : public GameWorld, public ::testing::WithParamInterface<SwitchRoad> {};

// Each road a remote switch opens in the layouts is decided when the level is built, and the autoplayer plays it
// to its result without an error.
TEST_P(RemoteSwitches, DecideTheLayoutsPropsAndTheLevelPlaysToItsResult) {
    const SwitchRoad& road = GetParam();
    LogCapture capture;
    Boot();
    ProjectStart* root = ProjectStart::Instance.get();
    root->saveManager->HasWatchLevel_1_Guide(1);
    root->saveManager->CuurrLevel(road.layout);
    // The switches are read when the start screen comes up, from the configuration the SDK has just come up with.
    int frames = 0;
    for (; !VellUtils::commonIsInit && frames < 48; ++frames) Steps(1);
    VellUtils::configJsonData.Set(road.key, JsonValue(road.value));
    Steps(48 - frames);
    GameObject* level = root->mainUI->levelObj.get();
    ASSERT_TRUE(level);
    ASSERT_EQ(root->mainUI->currLocalLevelNum, road.layout);
    EXPECT_TRUE(road.decided(level)) << road.what;

    AutoPlayer player(3, 0.0f);
    Input::SetSource(player.input());
    std::optional<LevelReport> done;
    while (!done && Time::time < 400) {
        World::Step(0.02f);
        done = player.Tick();
    }
    Input::SetSource(nullptr);
    ASSERT_TRUE(done) << "the level never ended";
    EXPECT_TRUE(done->ended);
    EXPECT_EQ(GameErrors(capture), 0);
}

const SwitchRoad kRoads[] = {
    {5, "isOpenAdPoint_Level_5", "true", "the shield offer stays, the coin goes",
     [](GameObject* level) {
         GameObject* point = Named(level, "adPoint_Level_5");
         return Shown(At(point, "adPoint")) && !Shown(At(point, "noAdPoint"));
     }},
    {5, "isOpenAdPoint_Level_5", "false", "the coin takes the shield offer's place",
     [](GameObject* level) {
         GameObject* point = Named(level, "adPoint_Level_5");
         return !Shown(At(point, "adPoint")) && Shown(At(point, "noAdPoint"));
     }},
    {10, "isUseNiBaRen", "false", "the mud man's slot shows its stone",
     [](GameObject* level) {
         GameObject* slot = Named(level, "niBaRenSlot");
         return !Shown(At(slot, "niBaRen")) && Shown(At(slot, "zhangAiWus_shiTou_1_notCloseCollider"));
     }},
    {10, "isUseNiBaRen", "true", "the mud man waits in his slot",
     [](GameObject* level) {
         GameObject* slot = Named(level, "niBaRenSlot");
         return Shown(At(slot, "niBaRen")) && !Shown(At(slot, "zhangAiWus_shiTou_1_notCloseCollider"));
     }},
    {3, "rightDoorColor", "blue", "a right door of the first model is blue",
     [](GameObject* level) {
         GameObject* door = nullptr;
         std::function<void(GameObject*)> find = [&](GameObject* go) {
             if (!door && go->name.rfind("door_right_", 0) == 0 && At(go, "doorModePar/door_right")) door = go;
             for (Transform* c : go->transform()->children()) find(c->gameObject());
         };
         find(level);
         return MaterialOf(At(door, "doorModePar/door_right")) == "door_1_material_blue";
     }},
    {8, "rightDoorColor", "blue", "a right door of the second model is blue",
     [](GameObject* level) { return MaterialOf(Named(level, "door_2_pink")) == "door_2_material_blue"; }},
};
INSTANTIATE_TEST_SUITE_P(Layouts, RemoteSwitches, ::testing::ValuesIn(kRoads));

}  // namespace
