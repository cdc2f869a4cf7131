// The car pieces in the generated layouts: every car trigger the runner handles is placed somewhere, in the
// structure its step reads.
#include <gmock/gmock.h>

#include <map>

#include "content/levels/LevelGenerator.h"
#include "tests/runner/RunnerWorld.h"

using namespace engine;
using runnertest::At;

namespace {

// Every object of a tree by name (the first met), with the layout it came from.
void Index(GameObject* go, std::map<std::string, GameObject*>& out) {
    // emplace leaves an existing entry alone, so when a name occurs twice the earlier layout wins,
    // and within one layout the parent is entered before its children.
    out.emplace(go->name, go);
    for (Transform* c : go->transform()->children()) Index(c->gameObject(), out);
}

// Climbs the given number of parents. 0 gives the object itself, and a climb past the root, or one
// that starts from null, ends as null instead of failing.
GameObject* Up(GameObject* go, int levels) {
    for (int i = 0; i < levels && go; ++i) go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr;
    return go;
}

// Builds the generated layouts once and shares them through static members among the tests of the
// suite. The tests only look things up; one that moved or destroyed an object would change what
// the later tests see.
class CarLayouts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const auto& f : content::levels::LayoutFiles()) {
            GameObject* layout = content::levels::BuildLayout(f.file, f.local);
            layouts.push_back(layout);
            // The index holds plain pointers into the layouts, so its entries are valid only until
            // the layouts are destroyed.
            Index(layout, placed);
        }
    }
    static void TearDownTestSuite() {
        for (GameObject* l : layouts) DestroyImmediate(l);
        // The static containers outlive the objects. With entries left in, a repeated run of the
        // suite would keep the dead pointers, since emplace never replaces one.
        layouts.clear();
        placed.clear();
    }
    // Uses find, not operator[], so that asking for a missing name gives null and adds no empty
    // entry to the shared index.
    static GameObject* Placed(const std::string& name) {
        auto it = placed.find(name);
        return it == placed.end() ? nullptr : it->second;
    }
    static inline std::vector<GameObject*> layouts;
    static inline std::map<std::string, GameObject*> placed;
};

TEST_F(CarLayouts, EveryCarTriggerIsPlacedAsItsStepReadsIt) {
    struct Case {
        const char* trigger;
        // How many parents lie between the trigger and the object named in hazard: the second
        // hammer's trigger sits 3 levels below carLevelChuiZi_2, the first one's only 2 below its
        // own.
        int levelsUp;
        const char* hazard;
    };
    for (const Case& c : {Case{"zhangAiWus_carLevelChuiZi_1_notCloseCollider", 2, "carLevelChuiZi_1"},
                          Case{"zhangAiWus_carLevelChuiZi_2_notCloseCollider", 3, "carLevelChuiZi_2"},
                          Case{"zhangAiWus_carLevelChiLun_1_notCloseCollider", 1, "carLevelChiLun_1_audioSourceObj"},
                          Case{"shiTou_notCloseCollider", 0, "shiTou_notCloseCollider"}, Case{"laoShuTrigger", 1, "laoShu"},
                          Case{"zhangLangTrigger", 1, "zhangLang"}, Case{"QiCheCaCuTrigger", 1, "QiCheCaCu"},
                          Case{"clearCar_shuiLongTou_Tri", 0, "clearCar_shuiLongTou_Tri"},
                          Case{"CarLevel_RusumeLastZaiJuTrigger", 0, "CarLevel_RusumeLastZaiJuTrigger"},
                          Case{"carLevel_xiangQianXiaoTiao_Left", 0, "carLevel_xiangQianXiaoTiao_Left"},
                          Case{"carLevel_jumpToCaiHong_1", 0, "carLevel_jumpToCaiHong_1"}}) {
        GameObject* trigger = Placed(c.trigger);
        ASSERT_NE(trigger, nullptr) << c.trigger;
        // With 0 levels this is the trigger itself, so those rows check only that the trigger is
        // placed.
        GameObject* hazard = Up(trigger, c.levelsUp);
        ASSERT_NE(hazard, nullptr) << c.trigger;
        EXPECT_EQ(hazard->name, c.hazard) << c.trigger;
    }
    EXPECT_NE(At(Placed("carLevelChuiZi_2"), "chuiZi (1)/chuiZi/centerPoint"), nullptr);
    EXPECT_NE(At(Placed("laoShu"), "modePar/laoShuTx/after"), nullptr);
    EXPECT_NE(At(Placed("QiCheCaCu"), "House/House_clean/door"), nullptr);
    // Cannot be null here: the loop above has already asserted that this trigger is placed.
    GameObject* jump = Placed("carLevel_jumpToCaiHong_1");
    EXPECT_NE(At(jump->transform()->root()->gameObject(), "scenes/specialRoad"), nullptr);
}

TEST_F(CarLayouts, TheCarStretchGetsInBeforeItsParkedCarAndOutFurtherOn) {
    for (const char* in : {"Trigger_JumpInCar_Level_1", "Trigger_AiJumpInCar_Level_1"}) {
        GameObject* trigger = Placed(in);
        ASSERT_NE(trigger, nullptr) << in;
        // The car holder is looked up from the trigger's parent, so the two must stand in the same
        // piece of the layout.
        GameObject* carPar = At(Up(trigger, 1), "carPar");
        ASSERT_NE(carPar, nullptr) << in;
        // Both local positions are measured from that shared parent, so their z values compare
        // directly; the smaller z is the one met first.
        EXPECT_LT(trigger->transform()->localPosition().z, carPar->transform()->localPosition().z) << in;
        EXPECT_NE(At(trigger, "carMovePoint"), nullptr) << in;
    }
    for (const char* out : {"Trigger_OutCar_Level_1", "Trigger_AiOutCar_Level_1"}) {
        GameObject* trigger = Placed(out);
        ASSERT_NE(trigger, nullptr) << out;
        EXPECT_NE(At(trigger, "carFiestMovePoint"), nullptr) << out;
        EXPECT_NE(At(trigger, "targetPoint"), nullptr) << out;
    }
}

TEST_F(CarLayouts, RideGatesSpanTheRoadAndCarPlatformsHoldTheEndingsParts) {
    for (const char* gate : {"door_right_changeToFeiXingQi_1_0", "door_right_changeToUFO_1_0", "door_right_changeToXiaoChuan_1_0"}) {
        GameObject* g = Placed(gate);
        ASSERT_NE(g, nullptr) << gate;
        // The name alone is not enough: each gate must also carry the door tag.
        EXPECT_EQ(g->tag, "door") << gate;
    }
    GameObject* platform = Placed("endTai_car");
    ASSERT_NE(platform, nullptr);
    for (const char* part : {"paths", "triggers/carEndTrigger", "cameraLastPoint", "playerPaths_fourLun/point_3",
                             "playerPaths_motuo/point_3", "feiXingQiPoints/point_2", "ufoPoints/point_2"})
        EXPECT_NE(At(platform, part), nullptr) << part;
}

}  // namespace
