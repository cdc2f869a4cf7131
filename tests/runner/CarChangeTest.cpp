// Ride changes: cars with their size carried over, planes, UFOs and boats, the return to the kept car, and the
// fitting of a new car.
#include <gmock/gmock.h>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/KO_Res_Other.h"
#include "content/runner/TrackContent.h"
#include "runner/CarCatalogue.h"
#include "tests/runner/AttractionWorld.h"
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
    EXPECT_NEAR((At(bike, "xiaCheDian")->transform()->localEulerAngles() - Vector3(0, 85, 0)).magnitude(), 0, 1e-3f);
    for (const char* part : {"addObjs/mainCarBody/carBody", "addObjs/mainCarBody/carBodyBase"})
        EXPECT_EQ(At(bike, part)->GetComponents<BoxCollider>().size(), 1u) << part;
    // The girl rides visible on the motorbike, car 7 and car 9 only, in each car's own seated pose.
    struct Seat {
        int id;
        const char* pose;
    };
    for (const Seat& seat : {Seat{6, "sitInCar_fourLuns_2"}, Seat{2, "sitInCar_twoLuns"}, Seat{7, "sitInCar_fourLuns_1"},
                             Seat{4, "sitInCar_twoLuns"}, Seat{9, "sitInCar_twoLuns"}, Seat{1, "sitInCar_fourLuns_1"},
                             Seat{5, "sitInCar_fourLuns_1"}}) {
        Gate(seat.id);
        EXPECT_EQ(r->characterModePar->activeSelf(), seat.id == 2 || seat.id == 7 || seat.id == 9) << seat.id;
        EXPECT_EQ(r->animator->GetCurrentAnimatorStateInfo(0).name, seat.pose) << seat.id;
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
    LogCapture log;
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
    // The wheel step logs the old wheels' size, and the end of the change calls on the loudspeaker.
    auto logged = [&log](const std::string& text) { return log.CountExact(text) > 0; };
    EXPECT_TRUE(logged("ChangeCheLun .............."));
    EXPECT_TRUE(logged("ChangeCheLun .............. lastCarMode_carCheLun_localScale_x1.5"));
    EXPECT_TRUE(logged("PlayShiPin_11_YinXiang"));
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
    // It comes back as it left, not in its default look: its third wheel set still on; only a body a gate made
    // bigger comes back at the normal size.
    MyTool::ShowObjTargetChildObj(At(car, "lunZis"), "lunZi_3");
    car->transform()->localScale(Vector3::one() * 1.5f);
    r->playerSumMoveSpeed = 40;
    r->CarLevel_ChangeZaiJu("feiXingQi", 1);
    ASSERT_TRUE(r->flyToolMode);
    EXPECT_EQ(r->zuoQiMode.get(), r->flyToolMode.get());
    EXPECT_EQ(r->zuoQiMode->name, "feiXingQi_1(Clone)");
    EXPECT_FALSE(car->activeSelf());
    EXPECT_EQ(r->zaiJuModePar->transform()->localPosition(), Vector3(0, 2.625f, 0));
    EXPECT_EQ(r->characterModePar->transform()->localPosition(), Vector3(0, 1.5f, 0));
    // From the plane onto a boat, up into the UFO and down onto another boat: each ride before is gone, and the
    // speed to come back to stays the car's.
    Ref<GameObject> plane(r->zuoQiMode);
    {
        // The plane's engine is stopped before the boat's starts.
        LogCapture log;
        r->CarLevel_ChangeZaiJu("xiaoChuang", 1);
        EXPECT_TRUE(log.Contains("停止播放其他类型载具的发动机声音"));
    }
    EXPECT_EQ(r->playerSumMoveSpeed, 10);
    Ref<GameObject> boat(r->zuoQiMode);
    r->CarLevel_ChangeZaiJu("ufo", 1);
    r->CarLevel_ChangeZaiJu("kuaiTing", 1);
    Seconds(0.02f);
    EXPECT_FALSE(plane);
    EXPECT_FALSE(boat);
    EXPECT_EQ(r->zuoQiMode->name, "kuaiTing_1(Clone)");
    EXPECT_EQ(r->characterModePar->transform()->localPosition(), Vector3(0, -0.083f, -0.262f));
    const float z = r->playerSum->transform()->position().z;
    // Hit on the way: the car shows the damage when it is back.
    r->zaiJuHP = 3;
    r->ResumeCar();
    Seconds(0.02f);
    EXPECT_EQ(r->carMode.get(), car);
    EXPECT_EQ(r->zuoQiMode.get(), car);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_EQ(car->transform()->localScale(), Vector3::one());
    EXPECT_EQ(r->zaiJuModePar->transform()->localPosition(), Vector3::zero());
    EXPECT_THAT(ShownChildren(At(car, "lunZis")), ElementsAre("lunZi_3"));
    GameObject* smoke = At(car, "addObjs/mainCarBody/txs/yan");
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_EQ(smoke->GetComponent<ParticleSystem>()->emission().rateOverTime, 5);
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

// From the seahorse she rode off the boat, a landing rolls her down with her seat reset and brings the kept car
// back where she lands: a puff of smoke at her, its tyre tracks shown, the camera up again.
TEST_F(CarChange, ALandingFromTheSeahorseBringsTheCarBack) {
    Start();
    GameObject* car = r->carMode.get();
    r->CarLevel_ChangeZaiJu("xiaoChuang", 1);
    Seconds(0.02f);
    GameObject* seahorse = GameObject::Create("haiMa");
    seahorse->transform()->SetParent(r->zaiJuModePar->transform(), false);
    r->characterModePar->transform()->localPosition(Vector3(0, -0.6f, -1.5f));
    GameObject* tracks = CarAt(r, "addObjs/cheHens");
    ASSERT_NE(tracks, nullptr);
    tracks->SetActive(false);
    const Vector3 offset = r->cameraOffset;
    GameObject* land = content::track::AddLandingPath(At(level, "GameTools/GameTools_1/playerLine/2"), 1.5f,
                                                      {Vector3(0, 2, 4), Vector3(0, 0, 8)});
    r->HandleTriggerContact(land->GetComponent<Collider>());
    EXPECT_EQ(r->characterModePar->transform()->localPosition(), Vector3::zero());
    EXPECT_TRUE(setpiecetest::Plays(r->charaMode.get(), "jumpDown_ready"));
    const Vector3 end = At(land, "paths/point_2")->transform()->position();
    Seconds(1.52f);
    EXPECT_EQ(r->zuoQiMode.get(), car);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_TRUE(tracks->activeSelf());
    // The newest puff of the level (the ride changes left theirs).
    GameObject* puff = nullptr;
    for (Transform* t : level->transform()->children())
        if (t->gameObject()->name == "tx_smoke(Clone)") puff = t->gameObject();
    ASSERT_NE(puff, nullptr);
    EXPECT_TRUE(puff->activeSelf());
    // The car comes back 5 ahead of where the path ends, and the puff where she is then.
    EXPECT_NEAR((puff->transform()->position() - (end + Vector3(0, 0, 5))).magnitude(), 0, 1e-3);
    EXPECT_EQ(r->cameraOffset, offset + Vector3(0, 1.5f, -1));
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
        LogCapture log;
        r->CarLevel_ChangeZaiJu(kind, id, [this] { ++finished; });
        EXPECT_TRUE(log.Contains(std::string("no ride ") + kind + " " + std::to_string(id) + ": the ride stays")) << kind;
        EXPECT_EQ(r->zuoQiMode.get(), car) << kind;
        EXPECT_TRUE(car->activeSelf()) << kind;
    }
    EXPECT_EQ(finished, 3);
}

// The shield waits hidden on the runner while the ride changes and sits on the new ride's shield point, shown,
// when the change is done.
TEST_F(CarChange, TheShieldMovesOntoEachNewRide) {
    Start();
    GameObject* shield = GameObject::Create("carHuDun");
    shield->transform()->position(Vector3(1, 2, 3));
    r->huDunObj = shield;
    auto onTheRide = [&] {
        Transform* t = shield->transform();
        return t->parent() && t->parent()->gameObject() == At(r->zuoQiMode.get(), "addObjs/huDunPoints") &&
               shield->activeSelf() && t->localPosition() == Vector3::zero() && t->localScale() == Vector3::one();
    };
    r->CarLevel_ChangeZaiJu("ufo", 1);
    EXPECT_TRUE(onTheRide());
    EXPECT_EQ(r->characterModePar->transform()->localScale(), Vector3::one() * 0.5f);
    // A big car is changed in steps.
    r->carMode->transform()->localScale(Vector3::one() * 1.5f);
    Gate(4);
    EXPECT_FALSE(shield->activeSelf());
    EXPECT_EQ(shield->transform()->parent(), r->player->transform());
    Seconds(0.6f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(onTheRide());
    r->CarLevel_ChangeZaiJu("xiaoChuang", 1);
    EXPECT_TRUE(onTheRide());
    r->ResumeCar();
    EXPECT_EQ(r->zuoQiMode->name, "car_4_tuoLaJi_1(Clone)");
    EXPECT_TRUE(onTheRide());
}

// Each ride is painted, goes onto the rides' layer with the girl shown on it, shows the damage smoke of the hit
// points left and runs the completion once; a boat comes in a puff where she is.
TEST_F(CarChange, RidesArePaintedAndShowTheirDamageSmoke) {
    Start();
    r->player->transform()->localPosition(Vector3(1.2f, 0, 0));  // steered off the middle
    auto colour = [&] {
        return Color32(At(r->zuoQiMode.get(), "colorBase")->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>()
                           ->sharedMaterial()->GetColor("_BaseColor"));
    };
    struct Ride {
        const char* kind;
        Color32 colour;
        int hp;
        float smoke;  // 0: none
    };
    const Color32 red(215, 72, 80, 255);
    for (const Ride& ride : {Ride{"feiXingQi", red, 1, 50}, Ride{"ufo", red, 3, 5},
                             Ride{"xiaoChuang", Color32(238, 192, 0, 255), 2, 15}, Ride{"kuaiTing", red, 5, 0}}) {
        r->ResumeCar();  // from the car each time, where the girl is hidden
        Seconds(0.02f);
        r->zaiJuHP = ride.hp;
        finished = 0;
        r->ShowCarWeiLiu();
        ASSERT_TRUE(r->camFengTx && r->camFengTx->activeSelf());
        r->CarLevel_ChangeZaiJu(ride.kind, 1, [this] { ++finished; });
        EXPECT_EQ(finished, 1) << ride.kind;
        EXPECT_FALSE(r->camFengTx->activeSelf()) << ride.kind;
        EXPECT_EQ(r->zuoQiMode->name, std::string(ride.kind) + "_1(Clone)");
        EXPECT_EQ(colour(), ride.colour) << ride.kind;
        EXPECT_EQ(r->zuoQiMode->layer, 12) << ride.kind;
        EXPECT_EQ(At(r->zuoQiMode.get(), "colorBase")->layer, 12) << ride.kind;
        EXPECT_TRUE(r->characterModePar->activeSelf()) << ride.kind;
        GameObject* smoke = At(r->zuoQiMode.get(), "addObjs/mainCarBody/txs/yan");
        EXPECT_EQ(smoke->activeSelf(), ride.smoke > 0) << ride.kind;
        if (ride.smoke > 0) {
            EXPECT_EQ(smoke->GetComponent<ParticleSystem>()->emission().rateOverTime, ride.smoke) << ride.kind;
        }
        if (std::string(ride.kind) == "xiaoChuang" || std::string(ride.kind) == "kuaiTing") {
            GameObject* puff = nullptr;
            for (Transform* c : level->transform()->children())
                if (c->gameObject()->name == "tx_smoke(Clone)") puff = c->gameObject();
            ASSERT_NE(puff, nullptr) << ride.kind;
            EXPECT_NEAR((puff->transform()->position() - r->player->transform()->position()).magnitude(), 0, 1e-4f);
        }
    }
    r->SetOtherZaiJuColor(nullptr, 4);
    EXPECT_EQ(colour(), Color32(0, 0, 0, 0));
    // A car that left smoking and had its hit points back on the way comes back without the smoke.
    r->zaiJuHP = 2;
    r->ResumeCar();
    GameObject* carSmoke = At(r->carMode.get(), "addObjs/mainCarBody/txs/yan");
    EXPECT_TRUE(carSmoke->activeSelf());
    r->CarLevel_ChangeZaiJu("kuaiTing", 1);
    r->zaiJuHP = 6;
    r->ResumeCar();
    EXPECT_FALSE(carSmoke->activeSelf());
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

// The start car is fitted on the cars' layer, its weapons (the flame thrower, the man-eating flower and the saw's
// blade) on theirs, fitted or not.
TEST_F(CarChange, TheStartCarIsOnTheCarLayerAndItsWeaponsOnTheirs) {
    Start();
    GameObject* car = r->carMode.get();
    EXPECT_EQ(car->layer, 7);
    EXPECT_EQ(At(car, "lunZis/lunZi_1/lunZi_qian_zuo")->layer, 7);
    EXPECT_EQ(At(car, "addObjs/mainCarBody/shiPins/shiPin_16")->layer, 7);
    for (const char* weapon : {"shiPin_12", "shiPin_12/shiPinPar", "shiPin_18", "shiPin_16/shiPinPar/shiPin_16/attackWeaponCollider"})
        EXPECT_EQ(At(car, std::string("addObjs/mainCarBody/shiPins/") + weapon)->layer, 13) << weapon;
}

// The pests caught ride on every later car, each only once caught.
TEST_F(CarChange, ThePestsCaughtRideOnEveryNewCar) {
    Start();
    struct Caught {
        bool cockroach, mouse;
    };
    int id = 3;
    for (const Caught& c : {Caught{true, false}, Caught{false, true}}) {
        r->hasZhan_zhangLang = c.cockroach;
        r->hasZhan_laoShu = c.mouse;
        Gate(id++);
        GameObject* pests = At(r->carMode.get(), "addObjs/mainCarBody/zhangLangLaoShus");
        EXPECT_TRUE(pests->activeSelf());
        EXPECT_EQ(At(pests, "zhangLang")->activeSelf(), c.cockroach);
        EXPECT_EQ(At(pests, "laoShu")->activeSelf(), c.mouse);
    }
}

// A new car wears the runner's colour with the car light on; without a colour it is white and the light off.
TEST_F(CarChange, ANewCarWearsTheRunnersColourWithTheCarLightOn) {
    Start();
    GameObject* carLight = GameObject::Create("carLight");
    carLight->transform()->SetParent(GameObject::Create("Lights")->transform(), false);
    struct Paint {
        int colour;
        Color32 rgb;
        bool lit;
    };
    int id = 3;
    for (const Paint& p : {Paint{5, Color32(63, 173, 70, 255), true}, Paint{-1, Color32(255, 255, 255, 255), false}}) {
        r->currCarColor = p.colour;
        carLight->SetActive(!p.lit);
        Gate(id++);
        Material* body = At(r->carMode.get(), "addObjs/mainCarBody/carBodyBase")->GetComponent<MeshRenderer>()->sharedMaterial();
        EXPECT_EQ(Color32(body->GetColor("_BaseColor")), p.rgb) << p.colour;
        EXPECT_EQ(carLight->activeSelf(), p.lit) << p.colour;
    }
}

// A new car comes in a puff of smoke twice its size where the car is, and in a second one 0.1 s later; each is
// gone 0.5 s after it came.
TEST_F(CarChange, ANewCarComesInTwoPuffsOfSmoke) {
    Start();
    r->player->transform()->localPosition(Vector3(1.2f, 0, 0));  // steered off the middle
    auto puffs = [this] {
        std::vector<Transform*> out;
        for (Transform* c : r->playerSum->transform()->children())
            if (c->gameObject()->name == "tx_smoke(Clone)") out.push_back(c);
        return out;
    };
    Gate(3);
    ASSERT_EQ(puffs().size(), 1u);
    EXPECT_NEAR((puffs()[0]->position() - r->carMode->transform()->position()).magnitude(), 0, 1e-4f);
    EXPECT_EQ(puffs()[0]->localScale(), Vector3::one() * 2);
    Seconds(0.12f);
    EXPECT_EQ(puffs().size(), 2u);
    Seconds(0.42f);
    EXPECT_EQ(puffs().size(), 1u);
    Seconds(0.12f);
    EXPECT_TRUE(puffs().empty());
}

// A muddy body is made muddy again on every new car, a clean one stays clean.
TEST_F(CarChange, AMuddyBodyStaysMuddyOnEveryNewCar) {
    Start();
    Material* mud = root->resOther->GetMaterial_NiBa();
    auto body = [this] { return At(r->carMode.get(), "addObjs/mainCarBody/carBodyBase")->GetComponent<MeshRenderer>()->sharedMaterial(); };
    r->DirtCar();
    Gate(3);
    EXPECT_EQ(body(), mud);
    r->carIsZhanNi = false;  // washed at the tap
    Gate(4);
    EXPECT_NE(body(), mud);
    EXPECT_FALSE(r->carIsZhanNi);
}

// The kept car's wheels stand still while she flies or sails on.
TEST_F(CarChange, TheKeptCarsWheelsStandStillOnAPlaneOrABoat) {
    Start();
    r->auToRun = true;
    for (const char* kind : {"feiXingQi", "kuaiTing"}) {
        Transform* wheel = At(r->carMode.get(), "lunZis/lunZi_1/lunZi_qian_zuo")->transform();
        r->CarLevel_ChangeZaiJu(kind, 1);
        const Quaternion before = wheel->localRotation();
        Frames(3);
        EXPECT_NEAR(Quaternion::Angle(before, wheel->localRotation()), 0, 0.01f) << kind;
        r->ResumeCar();
    }
}

// After the get-out there is no car to come back to: she stays on the boat, its engine stopped and her holder
// back in its place, and drives on.
TEST_F(CarChange, TheReturnWithoutACarLeavesHerOnTheBoat) {
    Start();
    r->carMode->transform()->SetParent(level->transform(), true);
    r->carMode = nullptr;
    r->zuoQiMode = nullptr;
    r->CarLevel_ChangeZaiJu("kuaiTing", 1);
    ASSERT_TRUE(r->OtherZaiJuFaDongJiAudioSource && r->OtherZaiJuFaDongJiAudioSource->isPlaying());
    LogCapture log;
    r->ResumeCar();
    EXPECT_TRUE(log.Contains("ResumeCar: no car to come back to"));
    EXPECT_EQ(r->zuoQiMode->name, "kuaiTing_1(Clone)");
    EXPECT_FALSE(r->OtherZaiJuFaDongJiAudioSource->isPlaying());
    EXPECT_EQ(r->characterModePar->transform()->localPosition(), Vector3::zero());
    EXPECT_TRUE(r->canControl);
}

// The change's last step shows the girl in the open cars only, whatever showed or hid her meanwhile.
TEST_F(CarChange, TheChangesLastStepShowsTheGirlInTheOpenCarsOnly) {
    Start();
    for (int id : {2, 3}) {
        Gate(id);
        r->characterModePar->SetActive(id != 2);
        r->ChangeCarFinish();
        EXPECT_EQ(r->characterModePar->activeSelf(), id == 2) << id;
    }
}

}  // namespace
