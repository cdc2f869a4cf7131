// Wheel swaps, wheel and body size steps, the tyre tracks and the mud on the wheels.
#include <gmock/gmock.h>

#include <algorithm>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/KO_Res_Other.h"
#include "tests/runner/CarWorld.h"

using namespace engine;
using namespace runnertest;
using ::testing::ElementsAre;

namespace {

// How much bigger, axis by axis, a piece is in the world than another.
Vector3 Growth(GameObject* piece, GameObject* than) {
    const Vector3 a = piece->transform()->lossyScale(), b = than->transform()->lossyScale();
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}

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
    // The anchor for a body and wheel class on the wheel's own strut (front or rear) and side.
    GameObject* AnchorOf(const std::string& wheel, const std::string& anchor) {
        const std::string strut = wheel.find("_qian_") != std::string::npos ? "cheLunGang_qian" : "cheLunGang_hou";
        const std::string side = wheel.find("_zuo") != std::string::npos ? "zuo" : "you";
        return CarAt(r, "addObjs/cheLunGangs/" + strut + "/points/" + side + "/" + anchor);
    }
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
    // The copies of a swap under the car: the big wheel ("(Clone)") while it rises, then the small ones
    // ("(Clone)(Clone)"), in the order they were made.
    std::vector<Transform*> SwapCopies(const char* suffix) {
        std::vector<Transform*> out;
        for (Transform* c : r->carMode->transform()->children())
            if (c->gameObject()->name == std::string("lunZi_qian_zuo") + suffix) out.push_back(c);
        return out;
    }
    // The cars shown under the ride holder (a copy of the car shows as a second one).
    int CarsShown() {
        std::vector<GameObject*> all;
        MyTool::GetObjAllChild(r->zaiJuModePar.get(), all);
        int n = 0;
        for (GameObject* go : all) n += go->activeInHierarchy() && go->name.rfind(r->carMode->name, 0) == 0;
        return n;
    }
    static bool Logged(const LogCapture& log, const std::string& line) {
        return log.CountExact(line) > 0;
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
            GameObject* anchor = AnchorOf(w->name, c.anchor);
            ASSERT_NE(anchor, nullptr) << c.anchor;
            EXPECT_NEAR((w->transform()->position() - anchor->transform()->position()).magnitude(), 0, 1e-3f)
                << w->name << " on a body of " << c.body;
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
            // Each track is as much bigger than the clean car's as its rear wheel is bigger than the clean car's,
            // whatever the size of the car it hangs on.
            GameObject* clean = r->originCarModeDict.at(c.car).get();
            const Vector3 trackGrowth = Growth(CarAt(r, std::string("addObjs/cheHens/cheHen_1/") + track),
                                               At(clean, std::string("addObjs/cheHens/cheHen_1/") + track));
            const Vector3 wheelGrowth = Growth(Wheel(wheel), At(clean, std::string("lunZis/lunZi_1/") + wheel));
            EXPECT_NEAR((trackGrowth - wheelGrowth).magnitude(), 0, 1e-3f) << track << " of car " << c.car;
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
    for (const Ref<GameObject>& w : r->allLunZis) EXPECT_EQ(w->transform()->parent()->gameObject()->name, "lunZi_3");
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

// Before a teleport: the tracks hide and forget where they have been, so that they do not draw a line from there
// to where the car lands.
TEST_F(CarWheels, ClearingTheTracksHidesThemAndForgetsTheirTrails) {
    r->auToRun = true;
    Frames(5);
    std::vector<TrailRenderer*> trails;
    for (const char* track : {"Tire_tracks_left", "Tire_tracks_right"})
        trails.push_back(CarAt(r, std::string("addObjs/cheHens/cheHen_1/") + track)->GetComponent<TrailRenderer>());
    for (TrailRenderer* t : trails) ASSERT_GT(t->positionCount(), 0);
    r->ClearCheHen();
    EXPECT_FALSE(CarAt(r, "addObjs/cheHens")->activeSelf());
    for (TrailRenderer* t : trails) EXPECT_EQ(t->positionCount(), 0) << t->gameObject()->name;
}

TEST_F(CarWheels, TheSpeedEffectsShowOnlyWhileTheCarItselfShows) {
    ASSERT_NE(r->camFengTx.get(), nullptr);
    r->ShowCarWeiLiu();
    EXPECT_TRUE(r->camFengTx->activeSelf());
    r->HideCarWeiLiu();
    EXPECT_FALSE(r->camFengTx->activeSelf());
    // A car put away (for a plane, say) shows no wind.
    r->carMode->SetActive(false);
    r->ShowCarWeiLiu();
    EXPECT_FALSE(r->camFengTx->activeSelf());
}

// The struts take the lengths named in their "info": the first number for wheels of scale 1, the second else.
TEST_F(CarWheels, AWheelStepGivesTheStrutsTheirLengthsForTheNewWheels) {
    for (auto [step, length] : {std::pair{1, 1.6f}, std::pair{-1, 1.0f}}) {
        EXPECT_TRUE(Step(false, step));
        Seconds(0.85f);
        for (const char* strut : {"cheLunGang_qian", "cheLunGang_hou"})
            EXPECT_NEAR(CarAt(r, std::string("addObjs/cheLunGangs/") + strut)->transform()->localScale().y, length, 1e-4f)
                << strut << " after step " << step;
    }
}

// A body step moves each wheel, wherever the car stands and however it is turned, onto the anchor of its strut for
// the new body size and the wheel's own size class; the wheels keep their size.
TEST_F(CarWheels, ABodyStepPutsEachWheelOnItsStrutsAnchorForTheNewBody) {
    struct Case {
        int step;
        float wheels, body;
        const char* anchor;
    };
    for (const Case& c : {Case{1, 1, 1.5f, "daCheShen_zhongLun"}, Case{-1, 1, 0.7f, "xiaoCheShen_zhongLun"},
                          Case{1, 2, 1.5f, "daCheShen_daLun"}}) {
        ToCar(1);
        for (const Ref<GameObject>& w : r->sumAllLunZis) w->transform()->localScale(Vector3::one() * c.wheels);
        r->playerSum->transform()->position(Vector3(40, 0, -30));
        r->playerSum->transform()->rotation(Quaternion::Euler(0, 30, 0));
        finished = 0;
        EXPECT_TRUE(Step(true, c.step)) << c.anchor;
        Seconds(0.85f);
        EXPECT_EQ(finished, 1) << c.anchor;
        EXPECT_NEAR(r->carMode->transform()->localScale().x, c.body, 1e-4f) << c.anchor;
        ASSERT_EQ(r->allLunZis.size(), 4u);
        for (const Ref<GameObject>& w : r->allLunZis) {
            GameObject* anchor = AnchorOf(w->name, c.anchor);
            ASSERT_NE(anchor, nullptr) << c.anchor;
            EXPECT_NEAR((w->transform()->position() - anchor->transform()->position()).magnitude(), 0, 1e-3f)
                << w->name << " to " << c.anchor;
            EXPECT_NEAR(w->transform()->lossyScale().x, c.wheels, 1e-3f) << w->name << " to " << c.anchor;
        }
    }
}

// Halfway through a resize the wheels are on their way (a wheel step grows them as they go), and neither the
// spare struts nor the car copy that finds the new places show.
TEST_F(CarWheels, MidwayThroughAResizeTheWheelsAreOnTheirWayAndNoHelperShows) {
    for (bool body : {true, false}) {
        ToCar(1);
        Transform* wheel = Wheel()->transform();
        const Vector3 from = wheel->position();
        EXPECT_TRUE(Step(body, 1));
        Seconds(0.2f);  // of 0.8 / (35 / 24) s
        EXPECT_GT((wheel->position() - from).magnitude(), 0.02f) << (body ? "body" : "wheels");
        if (!body) {
            EXPECT_GT(wheel->lossyScale().x, 1.2f);
            EXPECT_LT(wheel->lossyScale().x, 1.9f);
        }
        EXPECT_THAT(ShownChildren(CarAt(r, "addObjs/cheLunGangs")), ElementsAre("cheLunGang_qian", "cheLunGang_hou"))
            << (body ? "body" : "wheels");
        EXPECT_EQ(CarsShown(), 1) << (body ? "body" : "wheels");
        Seconds(0.7f);
    }
}

TEST_F(CarWheels, AWheelStepLogsTheActiveSetAndItsClassAndAnErrorWithoutOne) {
    LogCapture log;
    EXPECT_TRUE(Step(false, 1));
    EXPECT_TRUE(Logged(log, "currAcitvCheLuns: lunZi_1"));
    EXPECT_TRUE(Logged(log, "AdjustScale_CheLun targetWorldScalse1: 1"));
    Seconds(0.85f);
    EXPECT_TRUE(Logged(log, "Adjust_CheHen"));
    // No wheel set shown: nothing changes and only the guard is cleared.
    log.Clear();
    finished = 0;
    MyTool::ShowObjTargetChildObj(CarAt(r, "lunZis"), "");
    EXPECT_FALSE(Step(false, 1));
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(Logged(log, "currAcitvCheLuns == null"));
    EXPECT_FALSE(r->isCarChangeing);
    Seconds(1);
    EXPECT_EQ(finished, 0);
}

// The big wheel of a swap starts upright at the car's show point, even from a wheel caught mid-turn, and in its
// rise (0.4 s on a standing car) moves up 1 and back 2, turns to (0, 90, 0) and doubles.
TEST_F(CarWheels, ASwapsBigWheelRisesFromTheShowPointUprightAndDoubles) {
    r->playerSumMoveSpeed = 0;
    CarAt(r, "lunZis/lunZi_3/lunZi_qian_zuo")->transform()->localEulerAngles(Vector3(40, 0, 0));
    r->Change_CheLunAni(3, {});
    const std::vector<Transform*> big = SwapCopies("(Clone)");
    ASSERT_EQ(big.size(), 1u);
    Transform* b = big[0];
    EXPECT_TRUE(b->gameObject()->activeInHierarchy());
    EXPECT_NEAR((b->position() - CarAt(r, "addObjs/cheLunAniPoints/Point_startCentet")->transform()->position()).magnitude(), 0, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(b->rotation(), Quaternion::identity()), 0, 0.01f);
    const Vector3 at = b->localPosition(), size = b->localScale();
    Seconds(0.38f);  // the rise is all but over
    EXPECT_NEAR((b->localPosition() - (at + Vector3(0, 1, -2))).magnitude(), 0, 0.02f);
    EXPECT_NEAR(Quaternion::Angle(b->localRotation(), Quaternion::Euler(0, 90, 0)), 0, 1);
    EXPECT_NEAR((b->localScale() - size * 2.0f).magnitude(), 0, 0.02f);
}

// The small wheels fly in 0.8 s (a standing car) to the places of the first set, the left ones straight and the
// right ones turned round, shrinking to half the big wheel's size (the size of the wheel it copies); the first two
// light the two bursts there as they land.
TEST_F(CarWheels, ASwapsSmallWheelsLandOnTheFirstSetsPlacesWithItsBursts) {
    r->playerSumMoveSpeed = 0;
    const Vector3 size = CarAt(r, "lunZis/lunZi_3/lunZi_qian_zuo")->transform()->localScale();
    r->Change_CheLunAni(3, {});
    Seconds(0.42f);
    const std::vector<Transform*> smalls = SwapCopies("(Clone)(Clone)");
    ASSERT_EQ(smalls.size(), 4u);
    Seconds(0.76f);  // the flight is all but over
    const std::pair<const char*, float> places[] = {
        {"lunZi_qian_zuo", 0}, {"lunZi_qian_you", -180}, {"lunZi_hou_zuo", 0}, {"lunZi_hou_you", -180}};
    for (size_t i = 0; i < smalls.size(); ++i) {
        const auto [place, turn] = places[i];
        EXPECT_NEAR((smalls[i]->position() - Wheel(place)->transform()->position()).magnitude(), 0, 0.02f) << place;
        EXPECT_NEAR(Quaternion::Angle(smalls[i]->localRotation(), Quaternion::Euler(0, turn, 0)), 0, 1) << place;
        EXPECT_NEAR((smalls[i]->localScale() - size).magnitude(), 0, 0.02f) << place;
    }
    Seconds(0.06f);
    std::vector<GameObject*> bursts;
    for (const Ref<GameObject>& tx : r->tx_jianModeToolShangGuangs)
        if (tx && tx->activeInHierarchy()) bursts.push_back(tx.get());
    ASSERT_EQ(bursts.size(), 2u);
    for (size_t i = 0; i < bursts.size(); ++i) {
        EXPECT_EQ(bursts[i]->transform()->parent(), r->zaiJuModePar->transform());
        EXPECT_NEAR((bursts[i]->transform()->position() - Wheel(places[i].first)->transform()->position()).magnitude(), 0, 1e-3f)
            << places[i].first;
    }
}

// A clean swap's big wheel wears the clean car's rubber even from muddy wheels; a muddy one's wears the mud.
TEST_F(CarWheels, ASwapsBigWheelIsCleanOrMuddyAsTheSwapIs) {
    Material* mud = root->resOther->GetMaterial_NiBa();
    r->Change_CheLun_zhanNiAni(1, {});
    Seconds(1.3f);
    ASSERT_EQ(Wheel()->GetComponent<Renderer>()->sharedMaterial(), mud);
    r->Change_CheLunAni(1, {});
    std::vector<Transform*> big = SwapCopies("(Clone)");
    ASSERT_EQ(big.size(), 1u);
    Material* clean = At(r->originCarModeDict[1].get(), "lunZis/lunZi_1/lunZi_qian_zuo")->GetComponent<Renderer>()->sharedMaterial();
    Material* worn = big[0]->gameObject()->GetComponent<Renderer>()->sharedMaterial();
    EXPECT_NE(worn, mud);
    EXPECT_EQ(worn->GetColor("_BaseColor"), clean->GetColor("_BaseColor"));
    Seconds(1.3f);
    r->Change_CheLun_zhanNiAni(2, {});
    big = SwapCopies("(Clone)");
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(big[0]->gameObject()->GetComponent<Renderer>()->sharedMaterials().front().get(), mud);
}

// A car replaced while the big wheel rises takes the show with it: the swap still completes and frees the gates.
TEST_F(CarWheels, ACarReplacedDuringASwapStillCompletesIt) {
    r->Change_CheLunAni(3, [this] { ++finished; });
    Seconds(0.1f);
    r->CarLevel_ChangeZaiJu("car", 4, {});
    Seconds(0.4f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(r->isCarChangeing);
}

// A runner without a car (a clothes level's) warns and changes nothing at a wheel or body operation.
TEST_F(CarTest, WithoutACarTheWheelAndBodyOperationsWarnAndChangeNothing) {
    LoadLevel(5, LevelType::matchClother_normal);
    ASSERT_FALSE(player->carMode);
    int finished = 0;
    auto done = [&finished] { ++finished; };
    struct Case {
        const char* warning;
        bool gateSetsGuard;
        std::function<void(LevelCharacter&)> run;
    };
    const Case cases[] = {
        {"no wheel set 2 to change to", false, [&](LevelCharacter& p) { p.Change_CheLunAni(2, done); }},
        {"no wheel set 1 to change to", false, [&](LevelCharacter& p) { p.Change_CheLun_zhanNiAni(1, done); }},
        {"AdjustScale_CheLun: no current car", true, [&](LevelCharacter& p) { EXPECT_FALSE(p.AdjustScale_CheLun(1, false, 1, done)); }},
        {"AdjustScale_CarBody: no current car", true, [&](LevelCharacter& p) { EXPECT_FALSE(p.AdjustScale_CarBody(1, false, done)); }},
        {"LunZiZhanNiFun: no current car", false, [](LevelCharacter& p) { p.LunZiZhanNiFun(); }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        player->isCarChangeing = c.gateSetsGuard;
        c.run(*player);
        EXPECT_EQ(log.Count(LogType::Warning), 1) << c.warning;
        EXPECT_TRUE(log.Contains(c.warning)) << c.warning;
        EXPECT_FALSE(player->isCarChangeing) << c.warning;
        EXPECT_FALSE(player->cheLunIsZhanNi) << c.warning;
        Seconds(1.5f);
        EXPECT_EQ(finished, 0) << c.warning;
    }
}

}  // namespace
