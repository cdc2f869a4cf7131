// Gate names come from content: the ids they carry are checked before they pick a car or an ornament, and a
// wrong gate met with a weapon fitted is smashed before the shield is asked.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "content/runner/GateContent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "tests/runner/CarWorld.h"

using namespace engine;
using namespace runnertest;

namespace {

class CarGateIds : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        r = StartCarLevel();
    }
    // Takes a gate of that name in a row of the player's line.
    void Take(const std::string& name, int32_t row = 3) {
        GameObject* gate = content::runner::AddGate(At(level, "GameTools/GameTools_1/playerLine/" + std::to_string(row)), name);
        r->HandleTriggerContact(gate->GetComponent<Collider>());
    }
    LevelCharacter* r = nullptr;
};

TEST_F(CarGateIds, IdsOutOfRangeChangeNothingAndBlockNothing) {
    const std::string car = r->carMode->name;
    for (const char* name : {"door_right_car_99_0", "door_right_car_0_0", "door_right_car_-3_0", "door_right_car_x_0"}) {
        LogCapture log;
        Take(name);
        EXPECT_FALSE(r->isCarChangeing) << name;
        EXPECT_TRUE(log.Contains(std::string("car gate with no such car: ") + name)) << name;
    }
    LogCapture log;
    Take("door_right_carShiPin_40_0", 4);
    EXPECT_TRUE(log.Contains("no ornament 40 to fit"));
    Seconds(2);
    EXPECT_EQ(r->carMode->name, car);
    // A real car still changes afterwards: nothing was left blocked.
    Take("door_right_car_5_0", 5);
    EXPECT_EQ(r->carMode->name, "car_5_suv_1(Clone)");
}

// The three-wheeler never resizes: its size gates finish at once and leave the next vehicle gates free.
TEST_F(CarGateIds, OnTheThreeWheelerASizeGateLeavesTheNextGatesFree) {
    Take("door_right_car_9_0");
    Seconds(2);
    ASSERT_EQ(r->carMode->name.rfind("car_9_", 0), 0u) << r->carMode->name;
    Take("door_right_cheBodyScale_1_0", 4);
    Take("door_right_cheLunScale_1_0", 5);
    Take("door_right_car_5_0", 6);
    EXPECT_EQ(r->carMode->name, "car_5_suv_1(Clone)");
}

// A plane, a boat, a speedboat or the motorbike shows the long skirt and tails the girl started in again; the UFO
// and the closed cars hide them.
TEST_F(CarGateIds, TheRideGatesShowTheStartingRigsExceptTheUfoAndTheClosedCars) {
    r->isStartDressLongSkit = r->isStartDressOtherDownbodys = true;
    int32_t row = 3;
    for (auto [gate, shown] : {std::pair{"door_right_car_2_0", true}, std::pair{"door_right_car_3_0", false},
                               std::pair{"door_right_changeToFeiXingQi_1_0", true}, std::pair{"door_right_changeToUFO_1_0", false},
                               std::pair{"door_right_changeToXiaoChuan_1_0", true},
                               std::pair{"door_right_changeToKuaiTing_1_0", true}}) {
        r->longSkits->SetActive(!shown);
        r->OtherDownBodys->SetActive(!shown);
        Take(gate, row++);
        EXPECT_EQ(r->longSkits->activeSelf(), shown) << gate;
        EXPECT_EQ(r->OtherDownBodys->activeSelf(), shown) << gate;
    }
}

// A paint gate colours the car (and keeps the colour for the cars to come), or the plane or boat she is on.
TEST_F(CarGateIds, APaintGateColoursTheCarOrTheRideSheIsOn) {
    auto colourOf = [this](const char* path) {
        GameObject* part = At(r->zuoQiMode.get(), path);
        return Color32(part->GetComponent<MeshRenderer>()->sharedMaterial()->GetColor("_BaseColor"));
    };
    // The level starts the car in a colour drawn from four, 5 among them: start it in 2 so the paint shows.
    r->currCarColor = 2;
    ProjectCommonFun::SetCarColor(r->carMode.get(), 2);
    ASSERT_NE(colourOf("addObjs/mainCarBody/carBodyBase"), Color32(63, 173, 70, 255));
    Take("door_right_penQi_5_0");
    EXPECT_EQ(r->currCarColor, 5);
    EXPECT_EQ(colourOf("addObjs/mainCarBody/carBodyBase"), Color32(63, 173, 70, 255));
    r->CarLevel_ChangeZaiJu("xiaoChuang", 1);
    Take("door_right_penQi_6_0", 4);
    EXPECT_EQ(r->currCarColor, 5);
    EXPECT_EQ(colourOf("colorBase/colorBase_1"), Color32(68, 39, 166, 255));
}

// A wheel gate swaps the wheel set; a mud gate muddies the wheels.
TEST_F(CarGateIds, TheWheelGatesSwapOrMudTheWheels) {
    Take("door_right_cheLunChange_3_0");
    Seconds(1.3f);
    EXPECT_EQ(ShownChildren(At(r->carMode.get(), "lunZis")), std::vector<std::string>{"lunZi_3"});
    EXPECT_FALSE(r->cheLunIsZhanNi);
    Take("door_right_cheLunZhanNi_1_0", 4);
    Seconds(1.3f);
    EXPECT_TRUE(r->cheLunIsZhanNi);
}

TEST_F(CarGateIds, AWeaponSmashesAWrongGateEvenUnderTheShield) {
    GameObject* weapon = r->CheckAndLoadShiPin(12, true);
    ASSERT_NE(weapon, nullptr);
    weapon->SetActive(true);
    ASSERT_TRUE(r->canCarJinZhan());
    r->hasHuDun = true;
    const int32_t coins = root->saveManager->CurrMoney();
    const int32_t color = r->currCarColor;
    Take("door_error_penQi_6_0");
    EXPECT_EQ(r->currCarColor, color);
    EXPECT_EQ(root->saveManager->CurrMoney(), coins);
    // The shield did not take the hit: it does not flash.
    EXPECT_FALSE(r->isShinengHuDun);
}

// Without a current car (after level 1's get-out, after a car that failed to load, or on a level without one) no
// contact throws and none leaves the change guard on: a car gate fits the new car, the wheel, wheel-size and
// mud steps do nothing, and a car gate afterwards still changes the car.
class NoCurrentCar : public CarTest {};

TEST_F(NoCurrentCar, NoContactThrowsAndNoneLeavesTheGuardOn) {
    struct Case {
        const char* contact;
        bool gate;
    };
    const Case contacts[] = {{"door_right_car_3_0", true},          {"door_right_cheLunScale_1_0", true},
                             {"door_right_cheLunScale_-1_0", true}, {"door_right_cheBodyScale_1_0", true},
                             {"door_right_cheLunZhanNi_1_0", true}, {"door_right_cheLunChange_2_0", true},
                             {"door_right_carShiPin_3_0", true},    {"door_right_penQi_5_0", true},
                             {"door_right_tieZhi_2_0", true},       {"niBaTool_1_error", false},
                             {"niBaGuanDao_Trigger", false}};
    for (const bool carLevel : {true, false}) {
        for (const Case& c : contacts) {
            LevelCharacter* r = nullptr;
            if (carLevel) {
                // The get-out leaves the car on the track and the runner without one.
                r = StartCarLevel();
                r->carMode->transform()->SetParent(level->transform(), true);
                r->carMode = nullptr;
                r->zuoQiMode = nullptr;
            } else {
                LoadLevel(3, LevelType::matchClother_normal);
                StartPlay();
                Seconds(0.2f);
                r = player;
            }
            GameObject* row = At(level, "GameTools/GameTools_1/playerLine/3");
            GameObject* obj = nullptr;
            if (c.gate) {
                obj = content::runner::AddGate(row, c.contact);
            } else {
                obj = GameObject::Create(c.contact);
                obj->transform()->SetParent(row->transform(), false);
                obj->AddComponent<BoxCollider>()->isTrigger = true;
            }
            const std::string what = std::string(c.contact) + (carLevel ? " in a car level" : " in a clothes level");
            LogCapture log;
            EXPECT_NO_THROW(r->HandleTriggerContact(obj->GetComponent<Collider>())) << what;
            // The mud meant for the car finds none, and says so.
            if (carLevel && !c.gate) {
                EXPECT_TRUE(log.Contains("DirtCar: no current car")) << what;
            }
            Seconds(2);
            EXPECT_FALSE(r->isCarChangeing) << what;
            if (std::string(c.contact) == "door_right_car_3_0") {
                // No size or wheels carried over: the car keeps the wheel set it comes with.
                GameObject* car = r->carMode.get();
                EXPECT_EQ(car ? car->name : "", "car_3_normalCar_1(Clone)") << what;
                EXPECT_FLOAT_EQ(car ? car->transform()->localScale().x : 0, 1) << what;
                GameObject* wheel = At(car, "lunZis/lunZi_1/lunZi_qian_zuo");
                EXPECT_NEAR(wheel ? wheel->transform()->lossyScale().x : 0, 1, 1e-4f) << what;
                EXPECT_EQ(ShownChildren(At(car, "lunZis")), std::vector<std::string>{"lunZi_1"}) << what;
            } else {
                EXPECT_FALSE(r->carMode) << what;
                EXPECT_FALSE(r->carIsZhanNi || r->cheLunIsZhanNi) << what;
            }
            GameObject* next = content::runner::AddGate(At(level, "GameTools/GameTools_1/playerLine/4"), "door_right_car_5_0");
            r->HandleTriggerContact(next->GetComponent<Collider>());
            EXPECT_EQ(r->carMode ? r->carMode->name : "", "car_5_suv_1(Clone)") << what;
            DestroyLevel();
            Seconds(0.02f);
        }
    }
}

}  // namespace
