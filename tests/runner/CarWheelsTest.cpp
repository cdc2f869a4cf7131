// Wheel swaps, wheel and body size steps, the tyre tracks and the mud on the wheels.
#include <gmock/gmock.h>

#include <algorithm>
#include <tuple>

#include "engine/render/Renderer.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/KO_Res_Other.h"
#include "tests/runner/CarWorld.h"

using namespace engine;
using namespace runnertest;
using ::testing::ElementsAre;

namespace {

class CarWheels : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        r = StartCarLevel();
    }
    // Changes to a car of normal size (no size is carried over).
    void ToCar(int id) {
        r->carMode->transform()->localScale(Vector3::one());
        for (const Ref<GameObject>& w : r->sumAllLunZis) w->transform()->localScale(Vector3::one());
        r->CarLevel_ChangeZaiJu("car", id, {});
        Seconds(0.02f);
    }
    GameObject* Wheel(const std::string& name = "lunZi_qian_zuo") { return CarAt(r, "lunZis/lunZi_1/" + name); }
    // A gate's step: the guard set, the completion counted and the guard cleared by it.
    bool Step(bool body, int step) {
        r->isCarChangeing = true;
        auto done = [this] {
            ++finished;
            r->isCarChangeing = false;
        };
        return body ? r->AdjustScale_CarBody(step, false, done)
                    : r->AdjustScale_CheLun(step, false, r->carMode->transform()->lossyScale().x, done);
    }
    int SmallWheelsFlying() {
        int n = 0;
        for (Transform* c : r->carMode->transform()->children()) n += c->gameObject()->name.find("lunZi_qian_zuo") == 0;
        return n;
    }
    LevelCharacter* r = nullptr;
    int finished = 0;
};

// The wheels turn ten degrees a frame while she drives and stand still when she stops.
TEST_F(CarWheels, TheWheelsTurnOnlyWhileSheDrives) {
    ASSERT_FALSE(r->allLunZis.empty());
    Transform* wheel = r->allLunZis.front()->transform();
    r->auToRun = true;
    Frames(2);
    Quaternion before = wheel->localRotation();
    Frames(1);
    EXPECT_NEAR(Quaternion::Angle(before, wheel->localRotation()), 10, 0.01f);
    r->auToRun = false;
    Frames(1);
    before = wheel->localRotation();
    Frames(3);
    EXPECT_NEAR(Quaternion::Angle(before, wheel->localRotation()), 0, 0.01f);
}

TEST_F(CarWheels, AWheelStepGrowsEachCarByItsOwnRule) {
    struct Case {
        int car;
        Vector3 scale;
    };
    for (const Case& c : {Case{2, Vector3(3, 1, 1)}, Case{4, Vector3::one() * 1.5f}, Case{5, Vector3::one() * 2}}) {
        ToCar(c.car);
        finished = 0;
        EXPECT_TRUE(Step(false, 1));
        Seconds(0.85f);  // 0.8 / (35 / 24) s and 0.2 s more to the tracks
        const Vector3 got = Wheel()->transform()->lossyScale();
        EXPECT_NEAR((got - c.scale).magnitude(), 0, 1e-3f) << c.car;
        EXPECT_EQ(Wheel()->transform()->parent()->gameObject()->name, "lunZi_1") << c.car;
        EXPECT_EQ(finished, 1) << c.car;
    }
}

TEST_F(CarWheels, AtTheTopOrBottomClassNothingChangesAndOnlyTheGuardIsCleared) {
    r->carMode->transform()->localScale(Vector3::one() * 1.5f);
    EXPECT_FALSE(Step(true, 1));
    EXPECT_FALSE(r->isCarChangeing);
    EXPECT_FALSE(Step(false, 0));
    EXPECT_FALSE(r->isCarChangeing);
    EXPECT_FALSE(Step(true, 0));
    EXPECT_FALSE(r->isCarChangeing);
    for (Transform* w : CarAt(r, "lunZis/lunZi_1")->transform()->children()) w->localScale(Vector3::one() * 0.5f / 1.5f);
    EXPECT_FALSE(Step(false, -1));
    EXPECT_FALSE(r->isCarChangeing);
    Seconds(1);
    EXPECT_EQ(finished, 0);
    EXPECT_FLOAT_EQ(r->carMode->transform()->localScale().x, 1.5f);
}

TEST_F(CarWheels, TheThreeWheelerNeverResizesButFinishesAtOnce) {
    ToCar(9);
    EXPECT_TRUE(Step(true, 1));
    EXPECT_TRUE(Step(false, 1));
    EXPECT_EQ(finished, 2);
    EXPECT_FLOAT_EQ(r->carMode->transform()->localScale().x, 1);
}

TEST_F(CarWheels, ABodyStepTakesTheWheelsAlongAndTheGirlWithIt) {
    r->playerSumMoveSpeed = 48;
    EXPECT_TRUE(Step(true, 1));
    EXPECT_EQ(r->characterModePar->transform()->parent(), r->carMode->transform());
    Seconds(0.38f);
    EXPECT_EQ(finished, 0);
    Seconds(0.04f);  // 0.4 s at speed 48
    EXPECT_FLOAT_EQ(r->carMode->transform()->localScale().x, 1.5f);
    EXPECT_EQ(r->characterModePar->transform()->parent(), r->ModePar->transform());
    EXPECT_NEAR(Wheel()->transform()->lossyScale().x, 1, 1e-3f);
    Seconds(0.12f);
    EXPECT_EQ(finished, 1);
    // Nothing of the resize is left behind: the probe car, anchors and strut copies are gone.
    Seconds(0.02f);
    for (Transform* c : r->zaiJuModePar->transform()->children()) EXPECT_EQ(c->gameObject(), r->carMode.get());
    // The tracks start at the rear wheels, never below height 1.
    GameObject* track = CarAt(r, "addObjs/cheHens/cheHen_1/Tire_tracks_left");
    EXPECT_GE(track->transform()->position().y, 1 - 1e-4f);
}

// Each wheel moves from where it stands, in the car's frame whatever the car's size, onto the anchor of its own
// strut (front or rear, left or right) for the car's size class and the new wheel class.
TEST_F(CarWheels, AWheelStepMovesEachWheelFromWhereItStandsOntoItsStrutsAnchor) {
    struct Case {
        float body;
        int step;
        const char* anchor;
    };
    for (const Case& c : {Case{1, 1, "zhongCheShen_daLun"}, Case{1.5f, -1, "daCheShen_zhongLun"}}) {
        ToCar(5);
        r->carMode->transform()->localScale(Vector3::one() * c.body);
        std::vector<Vector3> before;
        for (const Ref<GameObject>& w : r->allLunZis) before.push_back(w->transform()->position());
        ASSERT_EQ(before.size(), 4u);
        EXPECT_TRUE(Step(false, c.step));
        Frames(1);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_LT((r->allLunZis[i]->transform()->position() - before[i]).magnitude(), 0.1f) << c.body;
        Seconds(0.85f);
        for (const Ref<GameObject>& w : r->allLunZis) {
            const std::string& name = w->name;
            const std::string strut = name.find("_qian_") != std::string::npos ? "cheLunGang_qian" : "cheLunGang_hou";
            const std::string side = name.find("_zuo") != std::string::npos ? "zuo" : "you";
            GameObject* anchor = CarAt(r, "addObjs/cheLunGangs/" + strut + "/points/" + side + "/" + c.anchor);
            ASSERT_NE(anchor, nullptr) << c.anchor;
            EXPECT_NEAR((w->transform()->position() - anchor->transform()->position()).magnitude(), 0, 1e-3f)
                << name << " on a body of " << c.body;
        }
    }
}

// The tracks are fitted again after every resize, with or without a completion, on any car (also one the pool
// lacks, as a wrong gate's car): each starts where the clean car's track stands from its rear wheel, 0.2 inside it
// and 0.3 below it, never below height 1.
TEST_F(CarWheels, AfterEachResizeTheTracksStartAtTheirOwnRearWheel) {
    struct Case {
        int car;
        bool body;
        bool completion;
    };
    for (const Case& c : {Case{1, true, true}, Case{5, false, true}, Case{1, true, false}}) {
        ToCar(c.car);
        if (c.car == 5) {
            ASSERT_EQ(r->originCarModeDict.count(5), 0u) << "car 5 is no car of the pool";
        }
        if (c.completion)
            EXPECT_TRUE(Step(c.body, 1)) << c.car;
        else
            EXPECT_TRUE(r->AdjustScale_CarBody(1, false, {}));
        Seconds(1);
        for (auto [track, wheel, inward] : {std::tuple{"Tire_tracks_left", "lunZi_hou_zuo", 0.2f},
                                            std::tuple{"Tire_tracks_right", "lunZi_hou_you", -0.2f}}) {
            const Vector3 at = CarAt(r, std::string("addObjs/cheHens/cheHen_1/") + track)->transform()->position();
            const Vector3 rear = Wheel(wheel)->transform()->position();
            const Vector3 expected(rear.x + inward, std::max(rear.y - 0.3f, 1.0f), rear.z);
            EXPECT_NEAR((at - expected).magnitude(), 0, 1e-3f) << track << " of car " << c.car << (c.body ? " body" : " wheels");
        }
    }
}

TEST_F(CarWheels, ASwapFliesFourSmallWheelsOrTwoOnTheMotorbike) {
    Material* clean = At(r->originCarModeDict[1].get(), "lunZis/lunZi_3/lunZi_hou_you")->GetComponent<Renderer>()->sharedMaterial();
    r->Change_CheLunAni(3, [this] { ++finished; });
    EXPECT_TRUE(r->isCarChangeing);
    // A second swap meanwhile is ignored altogether.
    r->Change_CheLunAni(2, [this] { finished += 10; });
    const float rise = 0.4f / (35.0f / 24), flight = 0.8f / (35.0f / 24);
    Seconds(rise + 0.03f);
    EXPECT_EQ(SmallWheelsFlying(), 4);
    Seconds(flight);
    EXPECT_EQ(SmallWheelsFlying(), 0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(r->isCarChangeing);
    EXPECT_THAT(ShownChildren(CarAt(r, "lunZis")), ElementsAre("lunZi_3"));
    EXPECT_EQ(r->allLunZis.size(), 4u);
    Material* now = CarAt(r, "lunZis/lunZi_3/lunZi_hou_you")->GetComponent<Renderer>()->sharedMaterial();
    EXPECT_NE(now, clean);
    EXPECT_EQ(now->GetColor("_BaseColor"), clean->GetColor("_BaseColor"));

    ToCar(2);
    r->Change_CheLunAni(2, {});
    Seconds(rise + 0.03f);
    EXPECT_EQ(SmallWheelsFlying(), 2);
}

// A swap takes 0.4 / r to rise and 0.8 / r to fly, r the speed over 24, however fast the car goes; a standing
// car takes 0.4 s and 0.8 s.
TEST_F(CarWheels, ASwapTakesItsSpeedScaledTimesWithoutAFloor) {
    struct Case {
        float speed, total;
        int set;
    };
    for (const Case& c : {Case{240, 0.12f, 2}, Case{0, 1.2f, 3}}) {
        r->playerSumMoveSpeed = c.speed;
        finished = 0;
        r->Change_CheLunAni(c.set, [this] { ++finished; });
        Seconds(c.total - 0.05f);
        EXPECT_EQ(finished, 0) << c.speed;
        Seconds(0.1f);
        EXPECT_EQ(finished, 1) << c.speed;
    }
}

TEST_F(CarWheels, MuddyWheelsStayMuddyOnEveryNewCarUntilWashed) {
    Material* mud = root->resOther->GetMaterial_NiBa();
    r->Change_CheLun_zhanNiAni(1, {});
    Seconds(1.3f);
    EXPECT_TRUE(r->cheLunIsZhanNi);
    EXPECT_EQ(Wheel()->GetComponent<Renderer>()->sharedMaterial(), mud);
    EXPECT_THAT(ShownChildren(CarAt(r, "addObjs/cheHens")), ElementsAre("cheHen_2"));
    ToCar(3);
    EXPECT_EQ(Wheel()->GetComponent<Renderer>()->sharedMaterial(), mud);
    // Any other muddy id plays the show only.
    r->cheLunIsZhanNi = false;
    ToCar(4);
    r->Change_CheLun_zhanNiAni(2, {});
    Seconds(1.3f);
    EXPECT_FALSE(r->cheLunIsZhanNi);
    EXPECT_NE(Wheel()->GetComponent<Renderer>()->sharedMaterial(), mud);
}

TEST_F(CarWheels, ClearingTheTracksHidesThemUntilShownAgain) {
    r->ClearCheHen();
    EXPECT_FALSE(CarAt(r, "addObjs/cheHens")->activeSelf());
}

}  // namespace
