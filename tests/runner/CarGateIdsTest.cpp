// Gate names come from content: the ids they carry are checked before they pick a car or an ornament, and a
// wrong gate met with a weapon fitted is smashed before the shield is asked.
#include <gtest/gtest.h>

#include "content/runner/GateContent.h"
#include "engine/physics/Collider.h"
#include "foundation/KO_SavaManager.h"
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
        Take(name);
        EXPECT_FALSE(r->isCarChangeing) << name;
    }
    Take("door_right_carShiPin_40_0", 4);
    Seconds(2);
    EXPECT_EQ(r->carMode->name, car);
    // A real car still changes afterwards: nothing was left blocked.
    Take("door_right_car_5_0", 5);
    EXPECT_EQ(r->carMode->name, "car_5_suv_1(Clone)");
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

}  // namespace
