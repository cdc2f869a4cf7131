// Ride changes: cars with their size carried over, planes, UFOs and boats, the return to the kept car, and the
// fitting of a new car.
#include <gmock/gmock.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/MyTool.h"
#include "runner/CarCatalogue.h"
#include "tests/runner/CarWorld.h"

using namespace engine;
using namespace runnertest;
using ::testing::ElementsAre;

namespace {

class CarChange : public CarTest {
protected:
    LevelCharacter* Start(int32_t localLevel = 22) {
        r = StartCarLevel(localLevel);
        return r;
    }
    // Changes to a car the way a gate does, and counts the completions.
    void Gate(int32_t id) {
        r->isCarChangeing = true;
        r->CarLevel_ChangeZaiJu("car", id, [this] {
            r->isCarChangeing = false;
            ++finished;
        });
    }
    GameObject* FirstWheel() { return At(r->carMode.get(), "lunZis")->transform()->GetChild(0)->GetChild(0)->gameObject(); }

    LevelCharacter* r = nullptr;
    int finished = 0;
};

TEST_F(CarChange, ANewCarOfAnyIdReplacesTheOldOneAndItsFittingFollows) {
    Start();
    Ref<GameObject> old(r->carMode);
    r->currTieZhi = 2;
    r->isShowingShiPins[3] = true;
    Gate(1);  // its own id: still a new copy
    EXPECT_NE(r->carMode.get(), old.get());
    EXPECT_THAT(ShownChildren(At(r->carMode.get(), "addObjs/mainCarBody/carDoor/carDoor_tieZhis")),
                ElementsAre("carDoor_tieZhi_2"));
    Gate(2);
    Seconds(0.02f);
    EXPECT_FALSE(old);
    GameObject* bike = r->carMode.get();
    EXPECT_EQ(bike->name, "car_2_motuo_1(Clone)");
    EXPECT_EQ(bike->transform()->parent(), r->zaiJuModePar->transform());
    EXPECT_EQ(r->zuoQiMode.get(), bike);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(r->isCarChangeing);
    EXPECT_THAT(ShownChildren(At(bike, "addObjs/mainCarBody/tieZhis")), ElementsAre("tieZhi_2"));
    EXPECT_TRUE(At(bike, "addObjs/mainCarBody/shiPins/shiPin_3")->activeSelf());
    EXPECT_EQ(bike->layer, 12);
    EXPECT_EQ(At(bike, "xiaCheDian")->transform()->localPosition(), Vector3(1.194f, 0, 0.38f));
    // The girl rides visible on the motorbike, car 7 and car 9 only.
    for (int id : {2, 7, 9, 1, 5}) {
        Gate(id);
        EXPECT_EQ(r->characterModePar->activeSelf(), id == 2 || id == 7 || id == 9) << id;
    }
    // An id out of range is car 1.
    Gate(14);
    EXPECT_EQ(r->carMode->name, "car_1_xiaoJiaoChe_1(Clone)");
}

TEST_F(CarChange, ABigCarMakesTheNewCarBigBeforeTheWheelsAreCarriedOver) {
    Start();
    r->carMode->transform()->localScale(Vector3::one() * 1.5f);
    for (Transform* w : At(r->carMode.get(), "lunZis/lunZi_1")->transform()->children()) w->localScale(Vector3::one());
    Gate(5);
    EXPECT_EQ(r->carMode->name, "car_5_suv_1(Clone)");
    EXPECT_FLOAT_EQ(r->carMode->transform()->localScale().x, 1.0f);
    Seconds(0.14f);
    EXPECT_FLOAT_EQ(r->carMode->transform()->localScale().x, 1.5f);
    // The old wheels were as big as the old car (world 1.5): after the 0.1 s resize and 0.1 s pause the new
    // car's wheels, which kept their size, grow one step (0.1 s and 0.2 s to the tracks), then the completion.
    Seconds(0.1f);
    EXPECT_EQ(finished, 0);
    Seconds(0.3f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(r->isCarChangeing);
    EXPECT_NEAR(FirstWheel()->transform()->lossyScale().x, 2.0f, 1e-4f);
}

TEST_F(CarChange, BigWheelsCarryOverAsOneStepAndANormalCarStaysNormal) {
    Start();
    // Rounding in the parents does not make a normal car bigger.
    r->carMode->transform()->localScale(Vector3::one() * 1.0004f);
    for (Transform* w : At(r->carMode.get(), "lunZis/lunZi_1")->transform()->children()) w->localScale(Vector3::one() * 1.5f);
    Gate(3);
    Seconds(0.06f);
    EXPECT_FLOAT_EQ(r->carMode->transform()->localScale().x, 1.0f);
    EXPECT_EQ(finished, 0);
    Seconds(0.3f);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(FirstWheel()->transform()->lossyScale().x, 2.0f, 1e-4f);
}

TEST_F(CarChange, APlaneAndBackReturnsTheSameCarAtItsOwnSpeed) {
    Start();
    GameObject* car = r->carMode.get();
    // It comes back as it left, not in its default look: its third wheel set still on.
    MyTool::ShowObjTargetChildObj(At(car, "lunZis"), "lunZi_3");
    r->playerSumMoveSpeed = 40;
    r->CarLevel_ChangeZaiJu("feiXingQi", 1);
    ASSERT_TRUE(r->flyToolMode);
    EXPECT_EQ(r->zuoQiMode.get(), r->flyToolMode.get());
    EXPECT_EQ(r->zuoQiMode->name, "feiXingQi_1(Clone)");
    EXPECT_FALSE(car->activeSelf());
    EXPECT_EQ(r->zaiJuModePar->transform()->localPosition(), Vector3(0, 2.625f, 0));
    EXPECT_EQ(r->characterModePar->transform()->localPosition(), Vector3(0, 1.5f, 0));
    // From the plane onto a boat and the boat to another: the speed to come back to stays the car's.
    r->CarLevel_ChangeZaiJu("xiaoChuang", 1);
    EXPECT_EQ(r->playerSumMoveSpeed, 10);
    r->CarLevel_ChangeZaiJu("kuaiTing", 1);
    EXPECT_EQ(r->zuoQiMode->name, "kuaiTing_1(Clone)");
    EXPECT_EQ(r->characterModePar->transform()->localPosition(), Vector3(0, -0.083f, -0.262f));
    const float z = r->playerSum->transform()->position().z;
    r->ResumeCar();
    Seconds(0.02f);
    EXPECT_EQ(r->carMode.get(), car);
    EXPECT_EQ(r->zuoQiMode.get(), car);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_THAT(ShownChildren(At(car, "lunZis")), ElementsAre("lunZi_3"));
    EXPECT_EQ(r->playerSumMoveSpeed, 40);
    EXPECT_NEAR(r->playerSum->transform()->position().z, z + 5, 1e-4f);
    EXPECT_FALSE(r->chuangMode);
    EXPECT_TRUE(r->canControl);
}

// Back in the car after a boat, the long skirt and the tails she started in show again on the motorbike only.
TEST_F(CarChange, BackInTheCarTheStartingSkirtAndTailsShowOnTheMotorbikeOnly) {
    Start();
    r->isStartDressLongSkit = r->isStartDressOtherDownbodys = true;
    for (auto [id, shown] : {std::pair{2, true}, std::pair{3, false}}) {
        Gate(id);
        Seconds(0.2f);
        r->longSkits->SetActive(false);
        r->OtherDownBodys->SetActive(!shown);
        r->CarLevel_ChangeZaiJu("xiaoChuang", 1);
        r->ResumeCar();
        Seconds(0.02f);
        EXPECT_EQ(r->carMode->name, std::string(id == 2 ? "car_2_motuo_1" : "car_3_normalCar_1") + "(Clone)");
        EXPECT_EQ(r->longSkits->activeSelf(), shown) << id;
        EXPECT_EQ(r->OtherDownBodys->activeSelf(), shown) << id;
    }
}

TEST_F(CarChange, TheReturnWithoutAnyRideBeforeRestoresTheStartSpeed) {
    Start();
    r->playerSumMoveSpeed = 12;
    r->ResumeCar();
    EXPECT_EQ(r->playerSumMoveSpeed, 35);
}

TEST_F(CarChange, RidesThatDoNotExistChangeNothingButStillFinish) {
    Start();
    GameObject* car = r->carMode.get();
    for (auto [kind, id] : {std::pair{"ufo", 2}, std::pair{"kuaiTing", 0}, std::pair{"bike", 1}}) {
        r->CarLevel_ChangeZaiJu(kind, id, [this] { ++finished; });
        EXPECT_EQ(r->zuoQiMode.get(), car) << kind;
        EXPECT_TRUE(car->activeSelf()) << kind;
    }
    EXPECT_EQ(finished, 3);
}

TEST_F(CarChange, TheShieldMovesOntoEachNewRide) {
    Start();
    GameObject* shield = GameObject::Create("carHuDun");
    r->huDunObj = shield;
    r->CarLevel_ChangeZaiJu("ufo", 1);
    EXPECT_EQ(shield->transform()->parent()->gameObject(), At(r->zuoQiMode.get(), "addObjs/huDunPoints"));
    EXPECT_TRUE(shield->activeSelf());
    EXPECT_EQ(r->characterModePar->transform()->localScale(), Vector3::one() * 0.5f);
    Gate(4);
    Seconds(0.1f);
    EXPECT_EQ(shield->transform()->parent()->gameObject(), At(r->carMode.get(), "addObjs/huDunPoints"));
}

TEST_F(CarChange, RidesArePaintedAndShowTheirDamageSmoke) {
    Start();
    r->zaiJuHP = 2;
    r->CarLevel_ChangeZaiJu("xiaoChuang", 1);
    GameObject* smoke = At(r->zuoQiMode.get(), "addObjs/mainCarBody/txs/yan");
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_EQ(smoke->GetComponent<ParticleSystem>()->emission().rateOverTime, 15);
    auto colour = [&] {
        return Color32(At(r->zuoQiMode.get(), "colorBase")->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>()
                           ->sharedMaterial()->GetColor("_BaseColor"));
    };
    EXPECT_EQ(colour(), Color32(238, 192, 0, 255));
    r->SetOtherZaiJuColor(nullptr, 4);
    EXPECT_EQ(colour(), Color32(0, 0, 0, 0));
    r->zaiJuHP = 5;
    Gate(3);
    EXPECT_FALSE(At(r->carMode.get(), "addObjs/mainCarBody/txs/yan")->activeSelf());
}

TEST_F(CarChange, TheDirtPileShowsInCarWashLevelsUntilTheCarIsWashed) {
    Start(50);
    EXPECT_TRUE(At(r->carMode.get(), "addObjs/mainCarBody/wuZhis")->activeSelf());
    EXPECT_FALSE(At(r->carMode.get(), "addObjs/mainCarBody/wuZhis/maBu")->activeSelf());
    r->HasCaChuWuZhi = true;
    Gate(6);
    EXPECT_FALSE(At(r->carMode.get(), "addObjs/mainCarBody/wuZhis")->activeSelf());
}

}  // namespace
