// Where the girl, her holders, her ride and the props stand when each step of a finish, a set piece or a ride
// ends: run on the virtual clock to the frame the step's tween ends (or past it, where nothing moves them
// afterwards) and compare positions, rotations and scales.
#include <cmath>
#include <functional>
#include <string>

#include "content/runner/AttractionContent.h"
#include "content/runner/TrackContent.h"
#include "content/runner/TrackParts.h"
#include "content/screens/MiniGameContent.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_ResultUI.h"
#include "sdk/VellUtils.h"
#include "tests/runner/AttractionWorld.h"
#include "tests/runner/CarWorld.h"
#include "tests/runner/TrackWorld.h"

using namespace engine;
using runnertest::At;
using runnertest::CarTest;
using runnertest::TrackTest;

namespace {

// Used for the failure messages, where std::to_string gives six decimals, enough to see a miss of
// a thousandth.
std::string Str(Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Measures the straight distance between the two vectors, so the tolerance covers the three axes
// together. Scales and camera offsets are compared with it too.
void ExpectAt(Vector3 actual, Vector3 expected, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_LT((actual - expected).magnitude(), tolerance) << what << ": " << Str(actual) << ", not " << Str(expected);
}

// Rotations compare as rotations: 360 and 0 are the same pose.
void ExpectTurned(Quaternion actual, Vector3 expectedAngles, const std::string& what, float degrees = 0.1f) {
    // The angle between two rotations has no sign and does not depend on how they are written. The
    // angles in the message can therefore look unlike the expected ones even for nearly equal
    // poses.
    EXPECT_LT(Quaternion::Angle(actual, Quaternion::Euler(expectedAngles)), degrees)
        << what << ": " << Str(actual.eulerAngles()) << ", not " << Str(expectedAngles);
}

// Frames of dt until done() holds after a frame (at most `limit` seconds); the seconds run.
float StepUntil(const std::function<bool()>& done, float limit, float dt = 1.0f / 60) {
    // Steps first and asks afterwards, so a condition that already holds still costs one frame.
    // The result is a whole number of frames and can pass the limit by less than one of them.
    float t = 0;
    while (t < limit) {
        World::Step(dt);
        t += dt;
        if (done()) return t;
    }
    // Reports a failure but does not stop the test, so a caller that needs the awaited object has
    // to check it for itself.
    ADD_FAILURE() << "the step did not end within " << limit << " s";
    return t;
}

// Looks at layer 0 and answers false for a missing model or animator, which lets it serve as a
// waiting condition while the model is being set up or swapped.
bool InState(GameObject* charaMode, const char* state) {
    auto* a = charaMode ? charaMode->GetComponent<Animator>() : nullptr;
    return a && a->GetCurrentAnimatorStateInfo(0).IsName(state);
}

// ---- the finishes ----

class FinishPoses : public TrackTest {
protected:
    // A finish platform 20 ahead of the start with its points, and its trigger.
    GameObject* Platform(const std::string& trigger) {
        // Builds the points before the trigger, because the finish looks for them on the platform.
        // They are children of it, so with the level at the origin "playerPoint" at (-0.5, 1, 2)
        // stands at (-0.5, 1, 22) in the world. The platform is kept in the member for later
        // lookups.
        platform = GameObject::Create("endLeiTai");
        platform->transform()->SetParent(level->transform(), false);
        platform->transform()->localPosition(Vector3(0, 0, 20));
        for (auto [name, at] : {std::pair{"playerPoint", Vector3(-0.5f, 1, 2)},
                                std::pair{"aiPoint", Vector3(0.8f, 1, 2)},
                                std::pair{"winStatePoint", Vector3(0, 1, 4)},
                                std::pair{"camLastStatePoint", Vector3(0, 3, -4)}}) {
            GameObject* point = GameObject::Create(name);
            point->transform()->SetParent(platform->transform(), false);
            point->transform()->localPosition(at);
        }
        return content::track::AddFinishTrigger(platform, trigger);
    }
    // World position of a point. It needs Platform() to have been called, since it searches the
    // platform that call made.
    Vector3 PointAt(const char* name) const { return At(platform, name)->transform()->position(); }
    // The girl's body arrives turned and off her line, so that the finish's own pose shows.
    static void Askew(LevelCharacter* r) {
        r->player->transform()->localPosition(Vector3(0.8f, 0.3f, 0));
        r->player->transform()->localEulerAngles(Vector3(0, 35, 0));
    }
    Transform* Body(LevelCharacter* r) const { return r->player->transform(); }
    Transform* Cam() const { return Camera::main()->transform(); }

    // Null until Platform() fills it.
    GameObject* platform = nullptr;
};

TEST_F(FinishPoses, PodiumThePlayerLandsOnHerPointAndTurnsToTheCameraWhichDrops) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    StartPlay();
    // Put off her line before the touch. If she arrived straight, the checks on her body would
    // pass even if the finish did nothing to it.
    Askew(player);
    GameObject* trigger = Platform("endJump_leiTai_trigger");
    Touch(player, trigger);
    // The contact has been made, so the trigger is switched off to keep her flight through it from
    // making a second one.
    trigger->GetComponent<Collider>()->enabled(false);
    // The camera follows her up to the landing; the drop starts from where it was then.
    Vector3 camAtLanding = Cam()->position();
    // The follow flag going off marks the landing. The camera is noted on each frame on which the
    // flag is still set, so the value left at the end is from the last frame before the drop.
    StepUntil([&] {
        if (player->camFollowPos) camAtLanding = Cam()->position();
        return !player->camFollowPos;
    }, 2.5f);
    // Two objects are checked at the landing: the runner as a whole stands on the point, and her
    // body is shifted 0.7 to the left within it.
    ExpectAt(player->playerSum->transform()->position(), PointAt("playerPoint"), "the runner on the podium");
    ExpectAt(Body(player)->localPosition(), Vector3(-0.7f, 0, 0), "her body left of the middle");
    ExpectTurned(Body(player)->localRotation(), Vector3::zero(), "her body straight");
    // Time for the half turn and the camera's drop to end. At the landing she still has her back
    // to the camera, at 0 degrees.
    Seconds(0.55f);
    ExpectTurned(Body(player)->localRotation(), Vector3(0, 180, 0), "she faces the camera");
    // Measured from the noted place and not from a fixed height, since where the camera is at the
    // landing depends on how it followed her.
    ExpectAt(Cam()->position(), camAtLanding - Vector3(0, 1.8f, 0), "the camera 1.8 lower");
    ExpectTurned(Cam()->rotation(), Vector3::zero(), "the camera level and straight");
}

TEST_F(FinishPoses, PodiumTheRivalLandsRightOfTheMiddleAndTurnsToTheCamera) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    StartPlay();
    Askew(rival);
    GameObject* trigger = Platform("endJump_leiTai_trigger");
    // The rival touches first and the player right after, so both finishes are under way when the
    // waiting starts.
    Touch(rival, trigger);
    Touch(player, trigger);
    trigger->GetComponent<Collider>()->enabled(false);
    // The camera does not follow the rival, so her landing is recognised by the pose her animator
    // enters.
    StepUntil([&] { return InState(rival->charaMode.get(), "LeiTaiPosDingZhu_1"); }, 3);
    // The mirror image of the player's -0.7, so that the two stand on either side of the middle.
    ExpectAt(Body(rival)->localPosition(), Vector3(0.7f, 0, 0), "her body right of the middle");
    ExpectTurned(Body(rival)->localRotation(), Vector3::zero(), "her body straight");
    Seconds(0.55f);
    ExpectTurned(Body(rival)->localRotation(), Vector3(0, 180, 0), "she faces the camera");
}

// The lift: the jump onto the point, the turn to the camera, and what she carries raised over the point.
struct LiftCase {
    const char* name;
    int32_t level;
    LevelType kind;
    float raisedBy;  // over its place once it is in front of her
};

class LiftPoses : public FinishPoses, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(LiftPoses, SheLandsTurnsAndHoldsItUpOverThePoint) {
    const LiftCase& c = GetParam();
    LoadLevel(c.level, c.kind);
    StartPlay();
    // Egg levels keep the thing in playerBeiEgg and the others in zuoQiMode. The same switch picks
    // the expected path further down.
    const bool egg = c.kind == LevelType::danRenJianDanMode;
    GameObject* carried = egg ? player->playerBeiEgg.get() : player->zuoQiMode.get();
    ASSERT_NE(carried, nullptr);
    Askew(player);
    // The model holder starts 0.6 high, as it would on top of something. The egg finish leaves
    // that height alone and the ride finish takes it back to zero, so both outcomes can be told
    // apart.
    player->characterModePar->transform()->localPosition(Vector3(0, 0.6f, 0));
    Touch(player, Platform("endJump_leiTai_trigger_2"));
    const Vector3 target = PointAt("playerPoint");
    // There is no flag for this landing, so the test waits for the runner to be within a
    // ten-thousandth of the point.
    StepUntil([&] { return (player->playerSum->transform()->position() - target).magnitude() < 1e-4f; }, 1.5f);
    ExpectTurned(Body(player)->localRotation(), Vector3::zero(), "her body straight as she lands");
    // Noted on the landing frame, before the turn begins, because the next move is measured from
    // here.
    const Vector3 landed = carried->transform()->position();
    Seconds(0.55f);
    EXPECT_TRUE(InState(player->charaMode.get(), "juDan")) << "she lifts it once she has turned";
    ExpectAt(player->playerSum->transform()->position(), target, "the runner on the point");
    ExpectAt(Body(player)->localPosition(), Vector3::zero(), "her body in the middle");
    ExpectTurned(Body(player)->localRotation(), Vector3(0, 180, 0), "she faces the camera");
    // In front of her, the egg has gone 1.5 along z and kept its height. The ride has come 1.5
    // back along z and risen by 1.5, with the model holder lowered to its place.
    if (egg) {
        // Straight along z, although it hangs on her body as she turns.
        ExpectAt(carried->transform()->position(), landed + Vector3(0, 0, 1.5f), "the egg 1.5 further on");
        ExpectAt(player->characterModePar->transform()->localPosition(), Vector3(0, 0.6f, 0),
                 "her model holder where it was");
    } else {
        ExpectAt(player->characterModePar->transform()->localPosition(), Vector3::zero(), "her model holder");
        ExpectAt(carried->transform()->position(), landed + Vector3(0, 1.5f, -1.5f), "the ride raised towards her");
    }
    // A second starting point for the second move. The barrel rises by 1.5 in the first move and
    // by 0.8 in this one, 2.3 above where it was at the landing.
    const Vector3 before = carried->transform()->position();
    // 1 s after the turn the camera and what she lifts move for 1 s.
    Seconds(2.05f);
    // The raised thing also slides onto the point's x, while its z stays as it was.
    ExpectAt(carried->transform()->position(), Vector3(target.x, before.y + c.raisedBy, before.z), "held up");
    // It must no longer hang on the girl, or it would follow whatever she does next.
    EXPECT_EQ(carried->transform()->parent(), level->transform()) << "held up, it is the level's";
    ExpectAt(Cam()->position(), PointAt("camLastStatePoint"), "the camera at its last place");
    ExpectTurned(Cam()->localRotation(), Vector3::zero(), "the camera straight");
}

// The egg rises by 1.5 and the two rides by 0.8. The row's name becomes the end of the test's
// name, so it has to stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, LiftPoses,
                         ::testing::Values(LiftCase{"Egg", 13, LevelType::danRenJianDanMode, 1.5f},
                                           LiftCase{"Barrel", 18, LevelType::danRenJianQianMode, 0.8f},
                                           LiftCase{"Snowball", 20, LevelType::danRenJianQianMode, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a won lift leaves where the lifted thing was: the hatched pet, or the snowman.
struct HatchCase {
    const char* name;
    int32_t level;
    LevelType kind;
    // Name looked up from the level's root. The "(Clone)" at the end is what instantiating a
    // prefab adds, so the object is a copy made during the finish.
    const char* appears;
    float dy;  // below (-) or above (+) the lifted thing
};

class HatchPoses : public FinishPoses, public ::testing::WithParamInterface<HatchCase> {};

TEST_P(HatchPoses, ItStandsWhereTheLiftedThingWasFacingTheCamera) {
    const HatchCase& c = GetParam();
    LoadLevel(c.level, c.kind);
    StartPlay();
    // Both results are set before the touch, so that one test body can serve the egg rows and the
    // snowball row alike.
    player->danVal = 80;
    player->jianQianMode_curMoney = 1500;
    Touch(player, Platform("endJump_leiTai_trigger_2"));
    GameObject* lifted = nullptr;
    GameObject* born = nullptr;
    // The lifted thing is read again on each frame, so the pointer kept is the one held when the
    // new object appears. The loop ends on the first frame that has the new object, before it has
    // had time to turn.
    StepUntil([&] {
        lifted = player->playerBeiEgg.get();
        born = At(level, c.appears);
        return born != nullptr;
    }, 6);
    // The waiting loop only notes a failure, so this stops the test before the null pointer is
    // used.
    ASSERT_NE(born, nullptr);
    EXPECT_FALSE(lifted->activeSelf()) << "what she lifted gives way to it";
    // The lifted thing is hidden but still there, so its place can be the reference. The bird, for
    // instance, stands 0.5 below it and the snowman 0.2 above.
    ExpectAt(born->transform()->position(), lifted->transform()->position() + Vector3(0, c.dy, 0), c.appears);
    ExpectTurned(born->transform()->localRotation(), Vector3(0, 180, 0), c.appears);
    // Then a full turn every 3 s, evenly, where it stands.
    const Vector3 at = born->transform()->position();
    // 45 frames of a sixtieth are 0.75 s, a quarter of the 3 s turn. The angle goes from 180 down
    // to 90.
    Frames(45);
    ExpectTurned(born->transform()->localRotation(), Vector3(0, 90, 0), std::string(c.appears) + " a quarter turn on");
    ExpectAt(born->transform()->position(), at, c.appears);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HatchPoses,
    ::testing::Values(HatchCase{"Turtle", 6, LevelType::danRenJianDanMode, "Turtle(Clone)", 0},
                      HatchCase{"Bird", 13, LevelType::danRenJianDanMode, "Bird(Clone)", -0.5f},
                      HatchCase{"Deer", 77, LevelType::danRenJianDanMode, "chongWuZuoQi_1_huiLu(Clone)", -0.5f},
                      HatchCase{"Snowman", 20, LevelType::danRenJianQianMode, "Snowman(Clone)", 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinishPoses, TheWonBarrelSpinsWhereItIsHeldUp) {
    LoadLevel(18, LevelType::danRenJianQianMode);
    StartPlay();
    GameObject* barrel = player->zuoQiMode.get();
    ASSERT_NE(barrel, nullptr);
    Touch(player, Platform("endJump_leiTai_trigger_2"));
    // Long enough for the jump, the turn and the raising to be over, so that what still moves is
    // the spin.
    Seconds(3.6f);
    const Vector3 at = barrel->transform()->position();
    const Quaternion turned = barrel->transform()->localRotation();
    Frames(45);
    // Compared with the rotation noted 45 frames earlier, since the spin is already running by
    // then. The angle has no sign, so this proves the speed and not the direction.
    EXPECT_NEAR(Quaternion::Angle(barrel->transform()->localRotation(), turned), 90, 0.5f)
        << "a quarter turn in 0.75 s";
    ExpectAt(barrel->transform()->position(), at, "spinning where it is held");
}

// The mount finish by layout, on a platform at (0, 0, 20) whose "playerPoint" is at local (-0.5, 1, 2) and
// "camLastStatePoint" at (0, 3, -4): where the girl and the camera end up.
struct MountCase {
    int32_t level;
    Vector3 girl;    // world
    Vector3 camera;  // world
};

class MountFinishPoses : public FinishPoses, public ::testing::WithParamInterface<MountCase> {};

TEST_P(MountFinishPoses, SheRidesToHerPlaceTurnsRoundAndSpins) {
    const MountCase& c = GetParam();
    LoadLevel(c.level, LevelType::danRenZuoQiMode);
    StartPlay();
    // The camera is tilted and turned first, so that ending straight is something the finish has
    // to do.
    Cam()->eulerAngles(Vector3(20, 10, 0));
    Touch(player, Platform("endJump_leiTai_trigger_3"));
    Seconds(1.55f);
    ExpectAt(Body(player)->position(), c.girl, "the girl at her place");
    ExpectAt(Cam()->position(), c.camera, "the camera at its place");
    ExpectTurned(Cam()->rotation(), Vector3::zero(), "the camera straight");
    // The turn to face the camera ends as the result opens.
    StepUntil([&] { return resultUI->gameObject()->activeSelf(); }, 1);
    ExpectTurned(Body(player)->rotation(), Vector3(0, 180, 0), "she faces the camera");
    // Then a full turn every 3 s, evenly.
    Frames(45);
    // A quarter turn takes her from 180 up to 270, the opposite way round from the hatched pet.
    ExpectTurned(Body(player)->rotation(), Vector3(0, 270, 0), "a quarter turn on");
    ExpectAt(Body(player)->position(), c.girl, "spinning where she is");
}

INSTANTIATE_TEST_SUITE_P(Table, MountFinishPoses,
                         ::testing::Values(MountCase{7, Vector3(-0.5f, 1, 22), Vector3(0, 3, 16)},
                                           MountCase{14, Vector3(-0.5f, 0.7f, 22), Vector3(0, 3, 16)},
                                           MountCase{21, Vector3(-0.5f, 1, 22), Vector3(-1.8f, 3.9f, 81.85f)},
                                           MountCase{69, Vector3(-0.5f, 0.65f, 22), Vector3(0, 4.55f, 9.2f)},
                                           MountCase{117, Vector3(-0.5f, 0.65f, 22), Vector3(0, 4.55f, 9.2f)},
                                           MountCase{103, Vector3(0, 4.56f, 19.86f), Vector3(0, 6.69f, 9)},
                                           MountCase{107, Vector3(0, 4.56f, 19.86f), Vector3(0, 7, 6)}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// ---- the road's keyword triggers ----

class RoadPoses : public TrackTest {
protected:
    // The base set-up has to come first, since the level is loaded into the world it prepares.
    // Each road test then begins with a level that is already being played.
    void SetUp() override {
        TrackTest::SetUp();
        LoadLevel(9, LevelType::matchClother_normal);
        StartPlay();
    }
    Transform* Body() const { return player->player->transform(); }
    Transform* Sum() const { return player->playerSum->transform(); }
    Transform* Cam() const { return Camera::main()->transform(); }
    // Sets just the body askew within the runner. The runner's own place stays untouched, so where
    // a trigger takes her can be checked separately.
    void Askew() const {
        Body()->localPosition(Vector3(0.8f, 0.3f, 0));
        Body()->localEulerAngles(Vector3(0, 35, 0));
    }
};

// A camera preset: the camera's angles at the contact, and the offset and world angles after its 2 s tweens
// (they run while she runs). The camera comes in at (20, 30, 5) with the offset (0, 5, -5).
struct PresetCase {
    int32_t preset;
    Vector3 atOnce;
    // When set, the row's own offset and angles are ignored, which is why preset 0 leaves them
    // empty.
    bool toStart;  // back to the set-up's offset and angles
    Vector3 offset, angles;
};

class CameraPresetPoses : public RoadPoses, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(CameraPresetPoses, TheCameraTurnsAtOnceAndEndsAtThePresetsOffsetAndAngles) {
    const PresetCase& c = GetParam();
    // Saved before the camera is moved, as preset 0 has to bring these values back.
    const Vector3 startOffset = player->camraOriginOffset;
    const Vector3 startAngles = player->cameraOriginWorldAngle;
    player->cameraOffset = Vector3(0, 5, -5);
    // Tilted, turned and rolled, so that each axis a preset resets can be seen changing.
    Cam()->eulerAngles(Vector3(20, 30, 5));
    Touch(player, content::track::AddCameraPreset(Row("playerLine", 1), c.preset));
    // Checked before play time is given to the tweens, so a turn that came gradually would fail
    // here.
    ExpectTurned(Cam()->rotation(), c.atOnce, "the camera at the contact");
    // The finger goes down to make her run, because the tweens advance while she is running.
    // Without it the 2.1 s would pass and the camera would not arrive.
    input->PointerDown(Vector2(500, 500)).Wait();
    Seconds(2.1f);
    ExpectAt(player->cameraOffset, c.toStart ? startOffset : c.offset, "the offset");
    ExpectTurned(Cam()->rotation(), c.toStart ? startAngles : c.angles, "the camera's angles");
}

// Presets 0 and 1 leave the camera's angles alone at the contact. Presets 3, 4 and 5 keep the tilt
// of 20 and clear the other two angles, and preset 2 also sets the tilt to 15.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraPresetPoses,
    ::testing::Values(PresetCase{0, Vector3(20, 30, 5), true, {}, {}},
                      PresetCase{1, Vector3(20, 30, 5), false, Vector3(0, 6.9f, -5.2f), Vector3(35, 0, 0)},
                      PresetCase{2, Vector3(15, 0, 0), false, Vector3(0, 3.6f, -8.5f), Vector3(7.5f, 0, 0)},
                      PresetCase{3, Vector3(20, 0, 0), false, Vector3(0, 2.6f, -8.5f), Vector3::zero()},
                      PresetCase{4, Vector3(20, 0, 0), false, Vector3(0, 10, -6), Vector3(40, 0, 0)},
                      PresetCase{5, Vector3(20, 0, 0), false, Vector3(0, 2.8f, -9.1f), Vector3::zero()}),
    [](const auto& info) { return "Preset" + std::to_string(info.param.preset); });

// The straight after a turn lines the runner up with the trigger's holder along its axis.
TEST_F(RoadPoses, TheStraightPullsTheRunnerOntoTheHoldersLineAlongItsAxis) {
    // Both axes run in one test on the same runner, so each pass starts by setting her place
    // again.
    for (const char* axis : {"z", "x"}) {
        Sum()->position(Vector3(-0.6f, 0, 3));
        GameObject* straight = content::track::AddTurn(Row("playerLine", 2), "guiLing1", axis);
        Transform* holder = straight->transform()->parent();
        // The holder is moved off the runner's line on both axes, which makes a pull along the
        // wrong one visible.
        holder->localPosition(Vector3(0.9f, 0, 1.5f));
        const Vector3 line = holder->position();
        Touch(player, straight);
        // The first pass's trigger stays on the road, so it is switched off before the second pass
        // puts the runner back near it.
        straight->GetComponent<Collider>()->enabled(false);
        Seconds(1.05f);
        const Vector3 at = Sum()->position();
        // The text is wrapped in a string because comparing two character pointers would compare
        // addresses. With "z" she keeps her x of -0.6 and takes the holder's z; with "x" she keeps
        // her z of 3 and takes the holder's x.
        if (std::string(axis) == "z") {
            ExpectAt(at, Vector3(-0.6f, 0, line.z), "on the holder's z");
        } else {
            ExpectAt(at, Vector3(line.x, 0, 3), "on the holder's x");
        }
    }
}

struct WaterJumpCase {
    const char* name;
    bool intoWater;
    bool tail2;
    // Length of the jump, used as the time to wait, with 0.05 s on top.
    float seconds;
    float lowered;  // below the end point
};

class WaterJumpPoses : public RoadPoses, public ::testing::WithParamInterface<WaterJumpCase> {};

TEST_P(WaterJumpPoses, TheRunnerLandsOnTheEndPointWithHerBodyStraight) {
    const WaterJumpCase& c = GetParam();
    // The tail has to be on before the touch, as it changes where the dive ends.
    if (c.tail2) MyTool::ShowObjTargetChildObj(player->OtherDownBodys.get(), "tail_2");
    Askew();
    GameObject* jump = content::track::AddWaterJump(Row("playerLine", 2), c.intoWater, Vector3(0.5f, -2, 6));
    // Read before the jump and in world coordinates, so the check does not depend on anything that
    // happens during the flight.
    const Vector3 end = At(jump->transform()->parent()->gameObject(), "endPoint")->transform()->position();
    Touch(player, jump);
    Seconds(c.seconds + 0.05f);
    ExpectAt(Sum()->position(), end - Vector3(0, c.lowered, 0), "the runner on the end point");
    ExpectAt(Body()->localPosition(), Vector3::zero(), "her body in the middle");
    ExpectTurned(Body()->localRotation(), Vector3::zero(), "her body straight");
}

// The two dives take the same time and differ just in the tail, which lowers the landing by 0.1.
// The jump out is shorter, at 1.165 s against 1.666 s.
INSTANTIATE_TEST_SUITE_P(Table, WaterJumpPoses,
                         ::testing::Values(WaterJumpCase{"Dive", true, false, 1.666f, 0},
                                           WaterJumpCase{"DiveWithTheSecondTail", true, true, 1.666f, 0.1f},
                                           WaterJumpCase{"JumpOut", false, false, 1.165f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoadPoses, ALandingPathStraightensTheRunnerHerBodyAndHerModel) {
    Askew();
    // The runner, her body and her model holder are each turned by a different angle: 25, 35 and
    // 40 degrees. A landing that straightened one of them and forgot another would leave a
    // recognisable angle.
    Sum()->eulerAngles(Vector3(0, 25, 0));
    Transform* holder = player->characterModePar->transform();
    holder->localPosition(Vector3(0, 0.5f, 0.3f));
    holder->localEulerAngles(Vector3(0, 40, 0));
    // The path is given 1.5 s for its two points; the test looks 0.05 s after that.
    Touch(player, content::track::AddLandingPath(Row("playerLine", 2), 1.5f, {Vector3(0, 2, 4), Vector3(0, 0, 8)}));
    Seconds(1.55f);
    ExpectTurned(Sum()->localRotation(), Vector3::zero(), "the runner straight");
    ExpectAt(Body()->localPosition(), Vector3::zero(), "her body in the middle");
    ExpectTurned(Body()->localRotation(), Vector3::zero(), "her body straight");
    ExpectAt(holder->localPosition(), Vector3::zero(), "her model in its place");
    ExpectTurned(holder->localRotation(), Vector3::zero(), "her model straight");
}

// ---- the track's set pieces ----

class TrackPiecePoses : public TrackTest {
protected:
    runnertest::AdsOff ads;
    Transform* Body() const { return player->player->transform(); }
    Transform* Cam() const { return Camera::main()->transform(); }
};

TEST_F(TrackPiecePoses, TheRescueRunsTheGirlOntoTheTargetsLineAndLandsHerStraightOnTheSpecialRoad) {
    LoadLevel(3, LevelType::matchClother_normal);
    StartPlay();
    GameObject* rescue = content::track::AddRoadChange(level, Row("playerLine", 4));
    GameObject* target = At(rescue, "Points/targetPoint");
    // Moved 0.7 aside so that she has to change her line. With the target straight ahead the x
    // check could pass without any movement.
    target->transform()->localPosition(target->transform()->localPosition() + Vector3(0.7f, 0, 0));
    Body()->localEulerAngles(Vector3(0, 35, 0));
    Touch(player, rescue);
    Seconds(0.45f);
    // Just x is compared, since this step brings her onto the line and the flight comes later.
    EXPECT_NEAR(Body()->position().x, target->transform()->position().x, 1e-3) << "on the target's line";
    ExpectTurned(Body()->localRotation(), Vector3::zero(), "her body straight");
    // Whatever moves her body before the flight, the jump onto the special road brings it back.
    Body()->localPosition(Vector3(0.4f, 0.2f, 0));
    // This flag is taken as the sign that the flight is over, so the pose is read on the landing
    // frame.
    StepUntil([&] { return player->canPlayCaiHongTangGuoTx; }, 5);
    ExpectAt(Body()->localPosition(), Vector3::zero(), "landed: her body in the middle");
    ExpectTurned(Body()->localRotation(), Vector3::zero(), "landed: her body straight");
}

TEST_F(TrackPiecePoses, ABystanderEndsHerStepAsideFacingAsHerPointDoes) {
    LoadLevel(23, LevelType::carLevel);
    GameObject* bystander = content::track::AddBystander(Row("playerLine", 2), 1, 0, Vector3(3, 0, 1));
    Transform* point = At(bystander, "points/point_1")->transform();
    // The point gets a turn of its own before the contact. Otherwise the bystander might face the
    // right way without being turned at all.
    point->localEulerAngles(Vector3(0, 60, 0));
    // Taken in world terms because the point and the bystander have different parents.
    const Quaternion facing = point->rotation();
    Touch(player, bystander);
    Seconds(1.35f);
    EXPECT_LT(Quaternion::Angle(bystander->transform()->rotation(), facing), 0.1f);
}

TEST_F(TrackPiecePoses, TheMakeUpTableTakesTheCameraToItsPointAndGivesItBackWhileItsTableSinks) {
    LoadLevel(5, LevelType::matchClother_normal);
    StartPlay();
    // Lets the camera take its place behind the runner first. The noted pose is the one it has to
    // return to.
    Frames(2);
    const Vector3 camAt = Cam()->position();
    const Quaternion camTurn = Cam()->rotation();
    GameObject* table = minigamecontent::BuildMakeupTable(Row("playerLine", 3));
    Transform* point = At(table, "point/cameraPos")->transform();
    Touch(player, At(table, "HuazhuangtaiToolTrigget"));
    Seconds(1.05f);
    ExpectAt(Cam()->position(), point->position(), "the camera at the table");
    EXPECT_LT(Quaternion::Angle(Cam()->rotation(), point->rotation()), 0.1f) << "the camera looks as its point";
    Transform* mode = At(table, "mode")->transform();
    // The table's height is noted before the finish is called, since the sinking is measured from
    // it.
    const float y = mode->localPosition().y;
    // Ends the make-up directly, without playing through it. The camera's way back and the sinking
    // table then run side by side, so one wait covers both.
    player->OnFinishHuaZhuang();
    Seconds(1.05f);
    ExpectAt(Cam()->position(), camAt, "the camera back");
    EXPECT_LT(Quaternion::Angle(Cam()->rotation(), camTurn), 0.1f) << "the camera turned back";
    EXPECT_NEAR(mode->localPosition().y, y - 2.7f, 1e-3) << "the table sunk";
}

// ---- the video rides and the stunts ----

class RidePoses : public setpiecetest::SetPieceTest {
protected:
    // The switch is static and outlives the test, so it is changed after the base set-up and put
    // back in TearDown.
    void SetUp() override {
        SetPieceTest::SetUp();
        VellUtils::openAd = false;
    }
    // Restores the switch even when a check has failed, since GoogleTest runs TearDown in that
    // case too. Tests that run later would otherwise start with it off.
    void TearDown() override {
        VellUtils::openAd = true;
        SetPieceTest::TearDown();
    }
    // Adds the undersea scene at 80 and the special road at 90 before a ride begins, so that the
    // ride finds the places it leads to.
    void StartWithScenery(LevelType kind) {
        Start(5, kind);
        content::setpieces::AddUnderseaScene(level, 80);
        content::setpieces::AddSpecialRoad(level, 90);
    }
    // Runs until done() holds after a frame; the clock follows.
    void RunUntil(const std::function<bool()>& done, float limit) { clock += StepUntil(done, limit, dt); }
    Transform* Holder() const { return player->characterModePar->transform(); }
    Transform* RideHolder() const { return player->zaiJuModePar->transform(); }
};

TEST_F(RidePoses, SwimmingTheGirlMeetsTheSeahorseMountsItAndSitsStraightOnIt) {
    StartWithScenery(LevelType::matchClother_normal);
    GameObject* trigger = content::setpieces::AddOffer(PlayerRow(), "touHaiMaTrigger_1", 0.8f);
    GameObject* group = trigger->transform()->parent()->gameObject();
    GameObject* haiMa = At(group, "haiMa");
    // The seahorse comes in at the wrong size and turned by 70 degrees, so that its neat seat in
    // the holder has to come from the mounting.
    haiMa->transform()->localScale(Vector3::one() * 1.4f);
    haiMa->transform()->localEulerAngles(Vector3(0, 70, 0));
    Transform* touch = At(group, "touchPoint")->transform();
    // Raised by 0.4, so that matching the height takes a real move by the girl.
    touch->localPosition(touch->localPosition() + Vector3(0, 0.4f, 0));
    Body(player)->localEulerAngles(Vector3(0, 35, 0));
    Touch(player, trigger);
    RunTo(0.75f);
    EXPECT_NEAR(Body(player)->position().y, touch->position().y, 1e-3) << "at the seahorse's height";
    ExpectTurned(Body(player)->localRotation(), Vector3::zero(), "her body straight");
    // Changing parents is the moment of mounting. The local place, rotation and size are read on
    // that frame, when they are relative to the ride holder.
    RunUntil([&] { return haiMa->transform()->parent() == RideHolder(); }, 4);
    ExpectAt(haiMa->transform()->localPosition(), Vector3::zero(), "the seahorse in the ride holder");
    ExpectTurned(haiMa->transform()->localRotation(), Vector3::zero(), "the seahorse straight");
    ExpectAt(haiMa->transform()->localScale(), Vector3::one(), "the seahorse at its size");
    // Control coming back marks the end of the trip, and her body has to be straight by then.
    RunUntil([&] { return player->canControl; }, 2);
    ExpectAt(Body(player)->localPosition(), Vector3::zero(), "on the bridge: her body in the middle");
    ExpectTurned(Body(player)->localRotation(), Vector3::zero(), "on the bridge: her body straight");
}

TEST_F(RidePoses, InTheBoatTheSeahorseSeatLeansTheGirlAndStraightensTheRideHolder) {
    StartWithScenery(LevelType::carLevel);
    // A plain object stands in for the boat. It is hung in the ride holder and entered as
    // chuangMode before the touch, so the offer meets a girl who is already in a boat.
    GameObject* boat = GameObject::Create("xiaoChuang_1");
    boat->transform()->SetParent(RideHolder(), false);
    player->chuangMode = boat;
    RideHolder()->localEulerAngles(Vector3(0, 30, 0));
    Body(player)->localEulerAngles(Vector3(0, 35, 0));
    Touch(player, content::setpieces::AddOffer(PlayerRow(), "touHaiMaTrigger_1"));
    // No time passes between the touch and this check, so the body has to be set straight and not
    // eased there. The lean that follows is on the model holder, another object.
    ExpectTurned(Body(player)->localRotation(), Vector3::zero(), "her body straight at once");
    RunTo(0.55f);
    ExpectTurned(Holder()->localRotation(), Vector3(-11, 0, 0), "leaning back on the seahorse");
    ExpectTurned(RideHolder()->localRotation(), Vector3::zero(), "the ride holder straight");
}

TEST_F(RidePoses, TheDeerIsTakenIntoTheRideHolderAndTheLeapLandsTheGirlStraight) {
    StartWithScenery(LevelType::matchClother_normal);
    GameObject* offer = content::setpieces::AddOffer(PlayerRow(), "vedio_qiLu_1");
    GameObject* deer = At(offer, "lu");
    // Size and turn are wrong on purpose, as with the seahorse, and have to be put right when the
    // deer is taken over.
    deer->transform()->localScale(Vector3::one() * 1.3f);
    deer->transform()->localEulerAngles(Vector3(0, -50, 0));
    Touch(player, offer);
    RunUntil([&] { return deer->transform()->parent() == RideHolder(); }, 5);
    ExpectAt(deer->transform()->localPosition(), Vector3::zero(), "the deer in the ride holder");
    ExpectTurned(deer->transform()->localRotation(), Vector3::zero(), "the deer straight");
    ExpectAt(deer->transform()->localScale(), Vector3::one(), "the deer at its size");
    // The leap's end is recognised by this flag. Her body is turned during the leap, so straight
    // here means that the turn was undone.
    RunUntil([&] { return player->canPlayUpdateAni; }, 2.5f);
    ExpectAt(Body(player)->localPosition(), Vector3::zero(), "landed: her body in the middle");
    ExpectTurned(Body(player)->localRotation(), Vector3::zero(), "landed: her body straight, no longer turned");
}

TEST_F(RidePoses, TheDrumLoopPutsTheGirlBackStraightAndAtHerSize) {
    // The mount is built by hand with an animator that knows "idle" and "run", on a child named
    // "body".
    GameObject* mount = GameObject::Create("chongWuZuoQi_1_huiLu");
    GameObject* body = GameObject::Create("body");
    body->transform()->SetParent(mount->transform(), false);
    setpiecetest::AnimatorWith(body, {"idle", "run"});
    Start(5, LevelType::matchClother_normal);
    // Hung in the ride holder only after the start, because the runner and her holders come with
    // the level.
    mount->transform()->SetParent(RideHolder(), false);
    player->zuoQiMode = mount;
    Body(player)->localEulerAngles(Vector3(0, 35, 0));
    Body(player)->localScale(Vector3::one() * 0.8f);
    Touch(player, Trigger("gunYuanTong_1_trigger"));
    // Two waits are needed. She hangs on the runner to begin with, so waiting straight away for
    // her to be back would end on the first frame, before the loop has begun.
    RunUntil([&] { return Body(player)->parent() != player->playerSum->transform(); }, 1);
    RunUntil([&] { return Body(player)->parent() == player->playerSum->transform(); }, 3);
    ExpectAt(Body(player)->localPosition(), Vector3::zero(), "her body in the middle");
    ExpectTurned(Body(player)->localRotation(), Vector3::zero(), "her body straight");
    // She went in at 0.8, so full size shows that the loop sets the scale and does not just give
    // back the old one.
    ExpectAt(Body(player)->localScale(), Vector3::one(), "her body at its size");
}

// ---- the cars and the other rides ----

// The girl's seat in each car: her model holder's local pose, and whether she shows.
struct SeatCase {
    int32_t car;
    Vector3 position, angles, scale;
    bool visible;
};
// The numbers are local to the holder's parent. Cars 7 and 8 share one seat and differ in whether
// she is seen, and car 9 is the one that also changes her size. She shows in cars 2, 7 and 9 and
// is hidden in the others.
const SeatCase kSeats[] = {
    {1, Vector3(0.187f, -0.365f, -0.396f), Vector3(-7.573f, 0, 0), Vector3::one(), false},
    {2, Vector3(0, 0, -0.3f), Vector3::zero(), Vector3::one(), true},
    {3, Vector3(0.32f, -0.13f, -0.093f), Vector3::zero(), Vector3::one(), false},
    {4, Vector3(0, 0.3f, -0.37f), Vector3::zero(), Vector3::one(), false},
    {5, Vector3(0.326f, -0.08f, -0.138f), Vector3::zero(), Vector3::one(), false},
    {6, Vector3(0.25f, -0.066f, -0.373f), Vector3::zero(), Vector3::one(), false},
    {7, Vector3(0.237f, 0, -0.033f), Vector3::zero(), Vector3::one(), true},
    {8, Vector3(0.237f, 0, -0.033f), Vector3::zero(), Vector3::one(), false},
    {9, Vector3(-0.008f, -0.228f, 0.2229f), Vector3::zero(), Vector3(1.2f, 1.1f, 1), true},
    {10, Vector3(0.052f, -0.271f, -0.153f), Vector3(-8.452f, 1, 1), Vector3::one(), false},
    {11, Vector3(0, 0.2f, -0.15f), Vector3::zero(), Vector3::one(), false},
};

// An unknown id is reported and answered with the first row, so the caller still gets a valid
// reference. The seat checks that follow may then fail as well.
const SeatCase& SeatOf(int32_t car) {
    for (const SeatCase& s : kSeats)
        if (s.car == car) return s;
    ADD_FAILURE() << "no seat for car " << car;
    return kSeats[0];
}

// The car id in a car's name ("car_<id>_...").
int32_t CarIdOf(const GameObject* car) {
    // Reads the digits between the fourth character and the next underscore: in "car_10_x" that
    // underscore is at 6, so two characters are taken and the result is 10. Without a second
    // underscore the rest of the name is used. A name without a number there makes std::stoi
    // throw.
    const std::string& n = car->name;
    return std::stoi(n.substr(4, n.find('_', 4) - 4));
}

class CarPoses : public CarTest {
protected:
    // Changes the car and waits 0.3 s, so that callers can look at the new seat straight away.
    void ToCar(LevelCharacter* r, int32_t id) {
        r->CarLevel_ChangeZaiJu("car", id, {});
        Seconds(0.3f);
    }
    // The parent is checked along with the numbers, because a local pose means the right place
    // only below the right parent.
    void ExpectSeated(LevelCharacter* r, int32_t car, const std::string& when) {
        const SeatCase& seat = SeatOf(car);
        Transform* holder = r->characterModePar->transform();
        EXPECT_EQ(holder->parent(), r->ModePar->transform()) << when;
        ExpectAt(holder->localPosition(), seat.position, when + ": seat");
        ExpectTurned(holder->localRotation(), seat.angles, when + ": seat");
        ExpectAt(holder->localScale(), seat.scale, when + ": seat");
        EXPECT_EQ(r->characterModePar->activeSelf(), seat.visible) << when;
    }
    // Uses frames of 0.02 s in place of the sixtieth used elsewhere, so a limit of 1 allows about
    // fifty frames.
    void RunUntil(const std::function<bool()>& done, float limit) { StepUntil(done, limit, 0.02f); }
    Transform* Holder(LevelCharacter* r) const { return r->characterModePar->transform(); }
    Transform* Body(LevelCharacter* r) const { return r->player->transform(); }
    Transform* Cam() const { return Camera::main()->transform(); }
    // A car finish platform at z, as the level's first platform.
    GameObject* Platform(float z) {
        GameObject* p = GameObject::Create("endTai_car");
        p->transform()->SetParent(level->transform(), false);
        p->transform()->localPosition(Vector3(0, 0, z));
        content::trackpieces::AddCarPlatformParts(p);
        // Entered on the main screen once its parts are in place, so whoever fetches the platform
        // from there finds it complete.
        mainUI->endLeiTai_1 = p;
        return p;
    }
};

class SeatPoses : public CarPoses, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(SeatPoses, BesideTheCarThenOnTheRoofOrTheSeatThenInHerSeat) {
    const SeatCase& c = GetParam();
    LoadLevel(22, LevelType::carLevel);
    // The car has to be in place before the opening scene, which sets the girl beside it.
    ToCar(player, c.car);
    player->StartCarLevelScene();
    ExpectAt(Holder(player)->localPosition(), Vector3(-0.94f, 0.018f, -0.55f), "beside the car");
    // Car 2 is the exception: -270 is the same as 90, so she stands side-on to it, where the
    // others have her at 180.
    ExpectTurned(Holder(player)->localRotation(), Vector3(0, c.car == 2 ? -270 : 180, 0), "beside the car");
    ExpectAt(player->zaiJuModePar->transform()->localPosition(), Vector3(0.8f, 0, -1), "the car beside her");
    // Both points are read while the car is standing and before play starts, and serve as fixed
    // targets for the jump.
    const Vector3 roof = CarAt(player, "addObjs/OtherPoints/point_cheDingCenter")->transform()->position();
    const Vector3 seatPoint = CarAt(player, "addObjs/OtherPoints/point_playerSit")->transform()->position();
    StartPlay();
    if (c.car == 2 || c.car == 9) {
        // The motorbike's jump lands on the roof, lowered; the seating, on the landing frame, then puts her on
        // the seat point. The frame before, she is all but landed (a few thousandths off).
        Vector3 inTheAir;
        // Keeps her place from the last frame on which she was not yet on the seat point. The
        // landing and the seating fall on the same frame, so the landing itself cannot be looked
        // at directly.
        RunUntil([&] {
            if (Holder(player)->parent()->gameObject()->name == "point_playerSit") return true;
            inTheAir = Holder(player)->position();
            return false;
        }, 1);
        // The height in the air and the seat's local pose are checked for the motorbike alone. For
        // car 9 the place on the seat is enough.
        if (c.car == 2) {
            ExpectAt(inTheAir, roof - Vector3(0, 1.1f, 0), "landing on the roof", 0.01f);
            ExpectAt(Holder(player)->localPosition(), Vector3::zero(), "on the seat point");
            ExpectTurned(Holder(player)->localRotation(), Vector3::zero(), "on the seat point");
        }
        ExpectAt(Holder(player)->position(), seatPoint, "landed on the seat");
    } else {
        // In the closed cars her model holder is switched off as she lands, which gives the moment
        // to look. She is then 0.2 below the roof point and at 0.4 of her size.
        RunUntil([&] { return !player->characterModePar->activeSelf(); }, 1);
        ExpectAt(Holder(player)->position(), roof - Vector3(0, 0.2f, 0), "landed on the roof");
        ExpectAt(Holder(player)->localScale(), Vector3::one() * 0.4f, "shrunk into the car");
    }
    // When control returns she has to be in the table's seat, at the table's size, whatever the
    // jump did to her.
    RunUntil([&] { return player->canControl; }, 1.5f);
    ExpectSeated(player, c.car, "seated at the start");
    // Goes through another car and back, so that the seat is set anew by a gate. Car 3 takes car 5
    // as its detour, since a change from 3 to 3 would prove nothing.
    ToCar(player, c.car == 3 ? 5 : 3);
    ToCar(player, c.car);
    ExpectSeated(player, c.car, "seated after a car gate");
}

INSTANTIATE_TEST_SUITE_P(Table, SeatPoses, ::testing::ValuesIn(kSeats),
                         [](const auto& info) { return "Car" + std::to_string(info.param.car); });

// A plane, a UFO or a boat: the two holders' places and the ride's own, from a girl who came in askew.
struct RideCase {
    const char* kind;
    Vector3 holder;
    float holderScale;
    Vector3 rideHolder;
    float forward;  // the runner moved ahead
    const char* pose;  // what she plays aboard: standing in a flying ride, rowing in a boat
};

class RideHolderPoses : public CarPoses, public ::testing::WithParamInterface<RideCase> {};

TEST_P(RideHolderPoses, TheRideTakesHerToItsSeatAndBackInTheCarSheSitsInHers) {
    const RideCase& c = GetParam();
    LevelCharacter* r = StartCarLevel();
    // Remembered before the ride replaces the car, because the way back is checked against this
    // car's seat.
    const int32_t car = CarIdOf(r->carMode.get());
    // Each of the objects the ride should set right gets its own error first: the model holder,
    // the model and the ride holder.
    Holder(r)->localPosition(Vector3(0.3f, 0.3f, 0.3f));
    Holder(r)->localEulerAngles(Vector3(0, 20, 0));
    Holder(r)->localScale(Vector3::one() * 0.7f);
    r->charaMode->transform()->localPosition(Vector3(0, 0.2f, 0.1f));
    r->charaMode->transform()->localEulerAngles(Vector3(0, 15, 0));
    r->zaiJuModePar->transform()->localEulerAngles(Vector3(0, 10, 0));
    // Noted before the change, as the boats also move the runner 5 ahead and the flying rides do
    // not.
    const float z = r->playerSum->transform()->position().z;
    r->CarLevel_ChangeZaiJu(c.kind, 1);
    Seconds(0.02f);
    ExpectAt(Holder(r)->localPosition(), c.holder, "her seat on the ride");
    ExpectTurned(Holder(r)->localRotation(), Vector3::zero(), "her seat on the ride");
    ExpectAt(Holder(r)->localScale(), Vector3::one() * c.holderScale, "her size on the ride");
    ExpectAt(r->zaiJuModePar->transform()->localPosition(), c.rideHolder, "the ride holder");
    ExpectTurned(r->zaiJuModePar->transform()->localRotation(), Vector3::zero(), "the ride holder");
    Transform* ride = r->zuoQiMode->transform();
    ExpectAt(ride->localPosition(), Vector3::zero(), "the ride in its holder");
    ExpectTurned(ride->localRotation(), Vector3::zero(), "the ride in its holder");
    ExpectAt(ride->localScale(), Vector3::one(), "the ride in its holder");
    ExpectAt(r->charaMode->transform()->localPosition(), Vector3::zero(), "her model");
    ExpectTurned(r->charaMode->transform()->localRotation(), Vector3::zero(), "her model");
    EXPECT_NEAR(r->playerSum->transform()->position().z, z + c.forward, 1e-3);
    EXPECT_TRUE(InState(r->charaMode.get(), c.pose)) << c.pose;
    // Knocked out of place a second time, so that the check at the end tests what getting back
    // into the car does and not what the ride did earlier.
    r->charaMode->transform()->localPosition(Vector3(0, 0.2f, 0.1f));
    // Takes her back to the car she had, without naming it. The remembered id shows whether it is
    // the right one.
    r->ResumeCar();
    Seconds(0.3f);
    ExpectSeated(r, car, "back in the car");
    ExpectAt(r->charaMode->transform()->localPosition(), Vector3::zero(), "back in the car: her model");
}

// The two flying rides leave her standing and move the ride holder up, while the two boats share
// one holder height and differ in how far back she sits. The UFO is the one that halves her size.
INSTANTIATE_TEST_SUITE_P(
    Table, RideHolderPoses,
    ::testing::Values(RideCase{"feiXingQi", Vector3(0, 1.5f, 0), 1, Vector3(0, 2.625f, 0), 0, "Idle"},
                      RideCase{"ufo", Vector3(0, 2, 0), 0.5f, Vector3(0, 2, 0), 0, "Idle"},
                      RideCase{"xiaoChuang", Vector3(0, -0.083f, -1.176f), 1, Vector3(0, -0.129f, 0), 5, "zuoHaiGun"},
                      RideCase{"kuaiTing", Vector3(0, -0.083f, -0.262f), 1, Vector3(0, -0.129f, 0), 5, "zuoHaiGun"}),
    [](const auto& info) { return std::string(info.param.kind); });

// The end of the road: the last stretch, the door, the get-out point, the walkway, and the ride left behind.
TEST_F(CarPoses, AtTheRoadsEndTheCarDrivesOnTheGirlGetsOutWalksAndTheCarStays) {
    LevelCharacter* r = StartCarLevel();
    ToCar(r, 9);
    GameObject* platform = Platform(40);
    GameObject* paths = GameObject::Create("paths");
    paths->transform()->SetParent(platform->transform(), false);
    // The walk of the car: the points lie 6 apart and drift 0.2 to the side each time, so the
    // third is at (0.6, 0, 18) from the platform. The sideways drift shows whether the car follows
    // the points.
    for (int i = 1; i <= 3; ++i) {
        GameObject* point = GameObject::Create(std::to_string(i));
        point->transform()->SetParent(paths->transform(), false);
        point->transform()->localPosition(Vector3(0.2f * static_cast<float>(i), 0, 6.0f * static_cast<float>(i)));
    }
    GameObject* triggers = GameObject::Create("triggers");
    triggers->transform()->SetParent(platform->transform(), false);
    GameObject* end = content::track::AddFinishTrigger(triggers, "carEndTrigger");
    r->HandleTriggerContact(end->GetComponent<Collider>());
    // The wheels ceasing to turn marks the car's stop.
    RunUntil([&] { return !r->canLunZiZhuan; }, 3.5f);
    // Children are counted from zero, so index 2 is the third and last point.
    ExpectAt(Body(r)->position(), paths->transform()->GetChild(2)->position(), "the car at the road's end");
    Transform* door = CarAt(r, "addObjs/mainCarBody/carDoor")->transform();
    // The get-out pose starts once the door is open, so the door's angle is read on that frame.
    RunUntil([&] { return InState(r->charaMode.get(), "xiaChe_twoLuns"); }, 1.5f);
    ExpectTurned(door->localRotation(), Vector3(0, -100, 0), "the door open");
    Transform* out = r->xiaCheDian->transform();
    // Her running pose marks the end of getting out. Her place, her facing and the camera are
    // looked at then, before the walkway takes her on.
    RunUntil([&] { return InState(r->charaMode.get(), "Run"); }, 1);
    ExpectAt(Holder(r)->position(), out->position(), "the girl at the get-out point");
    EXPECT_LT(Quaternion::Angle(Holder(r)->rotation(), out->rotation()), 0.1f) << "facing as the get-out point";
    Transform* camPoint = At(platform, "cameraLastPoint")->transform();
    ExpectAt(Cam()->position(), camPoint->position(), "the camera at the platform's point");
    EXPECT_LT(Quaternion::Angle(Cam()->rotation(), camPoint->rotation()), 0.1f) << "the camera looks as its point";
    Seconds(1.62f);
    ExpectAt(Holder(r)->localScale(), Vector3::one(), "at her size again");
    Transform* rideHolder = r->zaiJuModePar->transform();
    // Noted while the car still belongs to the runner. Handing it over to the level must not shift
    // it, although its parent changes.
    const Vector3 rideAt = rideHolder->position();
    const Quaternion rideTurn = rideHolder->rotation();
    RunUntil([&] { return rideHolder->parent() == level->transform(); }, 2);
    ExpectAt(rideHolder->position(), rideAt, "the car left where it stands");
    EXPECT_LT(Quaternion::Angle(rideHolder->rotation(), rideTurn), 0.1f);
}

TEST_F(CarPoses, ThePlaneDropsTheGirlFacingHerPointAndRisesTen) {
    LevelCharacter* r = StartCarLevel();
    GameObject* platform = Platform(40);
    // Set 1.5 to the side, so that looking at it needs a real turn. Straight ahead the expected
    // angle could be zero.
    At(platform, "feiXingQiPoints/point_1")->transform()->localPosition(Vector3(1.5f, 1, 20));
    Transform* p1 = At(platform, "feiXingQiPoints/point_1")->transform();
    Transform* p2 = At(platform, "feiXingQiPoints/point_2")->transform();
    p2->localEulerAngles(Vector3(0, 40, 0));
    r->CarLevel_ChangeZaiJu("feiXingQi", 1);
    Seconds(0.02f);
    Transform* plane = r->zuoQiMode->transform();
    // The direction is worked out from here, so it has to be read before the drop begins.
    const Vector3 from = Body(r)->position();
    r->OnCarEndTrigger_FeiXingQi_1(platform);
    RunUntil([&] { return (Body(r)->position() - p1->position()).magnitude() < 1e-4f; }, 1);
    const Vector3 toPoint = p1->position() - from;
    // The yaw towards the point is atan2(x, z), with x first because zero degrees looks along z.
    // An offset with equal x and z would give 45 degrees.
    ExpectTurned(Body(r)->rotation(), Vector3(0, std::atan2(toPoint.x, toPoint.z) * Mathf::Rad2Deg, 0),
                 "she looks at the first point");
    RunUntil([&] { return (Body(r)->position() - p2->position()).magnitude() < 1e-4f; }, 0.5f);
    // The height is read when she arrives at the second point, so the rise of 10 is counted from
    // the moment she has left the plane.
    const float y = plane->position().y;
    Seconds(0.24f);
    // Looked at in the middle of the second wait, since the turn at the point ends well before the
    // plane's climb does.
    EXPECT_LT(Quaternion::Angle(Body(r)->rotation(), p2->rotation()), 0.1f) << "she faces as the second point";
    Seconds(1.3f);
    EXPECT_NEAR(plane->position().y, y + 10, 1e-3) << "the plane 10 higher";
}

TEST_F(CarPoses, TheUfoSetsTheGirlDownFacingHerPointAndRisesTen) {
    LevelCharacter* r = StartCarLevel();
    GameObject* platform = Platform(40);
    Transform* p2 = At(platform, "ufoPoints/point_2")->transform();
    // Turned by 40 degrees, so that facing as the point does cannot come from the pose she arrives
    // in.
    p2->localEulerAngles(Vector3(0, 40, 0));
    r->CarLevel_ChangeZaiJu("ufo", 1);
    Seconds(0.02f);
    GameObject* ufo = r->zuoQiMode.get();
    GameObject* beam = At(ufo, "others/fall");
    // Her model is shifted and turned within its holder; the finish has to set it straight before
    // she is lowered.
    r->charaMode->transform()->localPosition(Vector3(0, 0.2f, 0.1f));
    r->charaMode->transform()->localEulerAngles(Vector3(0, 15, 0));
    r->OnCarEndTrigger_ufo_1(platform);
    // The beam going on means that the UFO is over the first point, and its going off means that
    // she is down. The test uses the beam as its clock, as no other flag is read here.
    RunUntil([&] { return beam->activeSelf(); }, 1.5f);
    ExpectAt(Body(r)->position(), At(platform, "ufoPoints/point_1")->transform()->position(), "over the first point");
    ExpectAt(r->charaMode->transform()->localPosition(), Vector3::zero(), "her model in its place");
    ExpectTurned(r->charaMode->transform()->localRotation(), Vector3::zero(), "her model straight");
    EXPECT_LT(Quaternion::Angle(Holder(r)->rotation(), p2->rotation()), 0.1f) << "she faces as the second point";
    RunUntil([&] { return !beam->activeSelf(); }, 1);
    // Taken when the beam goes off, so the climb is measured from the height at which she was set
    // down.
    const float y = ufo->transform()->position().y;
    Seconds(2.04f);
    EXPECT_NEAR(ufo->transform()->position().y, y + 10, 1e-3) << "the UFO 10 higher";
}

TEST_F(CarPoses, TheCarWashFoldsItsStationAwayLooksAtTheDirtAndPutsTheCameraBack) {
    LevelCharacter* r = StartCarLevel();
    // Saved before the contact; the camera has to come back to this pose once the washing is over.
    const Vector3 camAt = Cam()->position();
    const Quaternion camTurn = Cam()->rotation();
    GameObject* station = Piece("QiCheCaCuTrigger");
    r->OnQiCheCaCuContact(Contact(r, At(station, "QiCheCaCuTrigger")));
    // The steps follow one another: the door folds, then the whole house, then the camera goes to
    // the dirt. The three waits, 2.24 s together, each look at the end of one step.
    Seconds(0.72f);
    // Just the y scale goes to zero for the door, while the house afterwards shrinks on each axis.
    EXPECT_NEAR(At(station, "House/House_clean/door")->transform()->localScale().y, 0, 1e-4) << "the door folded";
    Seconds(0.7f);
    ExpectAt(At(station, "House")->transform()->localScale(), Vector3::zero(), "the station folded");
    Seconds(0.82f);
    Transform* point = CarAt(r, "addObjs/mainCarBody/wuZhis/wuZhi_1/CameraPoint")->transform();
    ExpectAt(Cam()->position(), point->position(), "the camera at the dirt's point");
    EXPECT_LT(Quaternion::Angle(Cam()->rotation(), point->rotation()), 0.1f) << "the camera looks as its point";
    // Finishes the washing directly, without any wiping, to get to the camera's way back.
    r->CaQiCheFinish();
    Seconds(0.84f);
    ExpectAt(Cam()->position(), camAt, "the camera back");
    EXPECT_LT(Quaternion::Angle(Cam()->rotation(), camTurn), 0.1f) << "the camera turned back";
}

// The first level's car stretch: into the parked car and out of it, for the player and the rival.
TEST_F(CarPoses, TheFirstLevelsCarStretchSeatsBothGirlsAndSetsThemDownOnTheirPoints) {
    LoadLevel(1, LevelType::matchClother_normal, true);
    StartPlay();
    Seconds(0.1f);
    auto [playerIn, playerOut] =
        Level1CarTriggers("playerLine", "Trigger_JumpInCar_Level_1", "Trigger_OutCar_Level_1", 0.3f);
    auto [rivalIn, rivalOut] =
        Level1CarTriggers("aiLine", "Trigger_AiJumpInCar_Level_1", "Trigger_AiOutCar_Level_1", 0.3f);
    for (LevelCharacter* r : {player, rival}) {
        // Both bodies start off their line and turned, the player's and the rival's alike, so each
        // one's straightening is tested.
        Body(r)->localPosition(Vector3(0.8f, 0, 0));
        Body(r)->localEulerAngles(Vector3(0, 35, 0));
    }
    // The car is the first child of "carPar", next to the get-in trigger. Its roof is read before
    // the contacts, because the car later moves over to the runner's ride holder.
    auto roof = [&](GameObject* getIn) {
        GameObject* car = getIn->transform()->parent()->Find("carPar")->GetChild(0)->gameObject();
        return At(car, "addObjs/OtherPoints/point_cheDingCenter")->transform()->position();
    };
    const Vector3 playerRoof = roof(playerIn), rivalRoof = roof(rivalIn);
    player->OnJumpInCarLevel1Contact(Contact(player, playerIn));
    rival->OnJumpInCarLevel1Contact(Contact(rival, rivalIn));
    // Waits for the player alone. Both contacts are made on the same frame, so the rival has to
    // have landed by the same moment too.
    RunUntil([&] { return !player->characterModePar->activeSelf(); }, 1);
    for (auto [r, top] : {std::pair{player, playerRoof}, std::pair{rival, rivalRoof}}) {
        const std::string who = r->isPlayer ? "player: " : "rival: ";
        ExpectAt(Holder(r)->position(), top - Vector3(0, 0.2f, 0), who + "landed on the car's roof");
        ExpectAt(Holder(r)->localScale(), Vector3::one() * 0.4f, who + "shrunk into the car");
    }
    // Here the parked cars have become the runners' own, which is when the seats and the holders
    // can be compared.
    RunUntil([&] { return player->carMode && rival->carMode; }, 1);
    for (LevelCharacter* r : {player, rival}) {
        const std::string who = r->isPlayer ? "player: " : "rival: ";
        ExpectAt(Body(r)->localPosition(), Vector3::zero(), who + "her body in the middle");
        ExpectTurned(Body(r)->localRotation(), Vector3::zero(), who + "her body straight");
        Transform* car = r->carMode->transform();
        EXPECT_EQ(car->parent(), r->zaiJuModePar->transform()) << who;
        ExpectAt(car->localPosition(), Vector3::zero(), who + "the car in the ride holder");
        ExpectTurned(car->localRotation(), Vector3::zero(), who + "the car in the ride holder");
        ExpectSeated(r, CarIdOf(r->carMode.get()), who + "in the car");
    }
    // The rival gets control before the player, so she is checked first, while she still stands on
    // the move point.
    RunUntil([&] { return rival->canControl; }, 0.5f);
    ExpectAt(rival->playerSum->transform()->position(), At(rivalIn, "carMovePoint")->transform()->position(),
             "rival: on the car's move point");
    RunUntil([&] { return player->canControl; }, 0.5f);
    ExpectAt(player->playerSum->transform()->position(), At(playerIn, "carMovePoint")->transform()->position(),
             "player: on the car's move point");
    ExpectAt(player->cameraOffset, Vector3(0, 5.2f, -5.9f), "the car view's offset");
    ExpectTurned(Cam()->rotation(), Vector3(33, 0, 0), "the car view's angles");

    player->OnOutCarLevel1Contact(Contact(player, playerOut));
    rival->OnOutCarLevel1Contact(Contact(rival, rivalOut));
    RunUntil([&] { return !player->carMode && !rival->carMode; }, 1);
    // The rival is shifted sideways for getting out: -1.6 times 0.7 is -1.12. The last loop shows
    // that this shift is gone again once she has reached the target point.
    EXPECT_NEAR(Body(rival)->localPosition().x, -1.6f * 0.7f, 1e-3) << "the rival's body to the left";
    for (LevelCharacter* r : {player, rival}) {
        const std::string who = r->isPlayer ? "player: " : "rival: ";
        ExpectAt(Holder(r)->localPosition(), Vector3::zero(), who + "her model holder back in place");
        ExpectTurned(Holder(r)->localRotation(), Vector3::zero(), who + "her model holder straight");
        ExpectAt(Holder(r)->localScale(), Vector3::one(), who + "her model holder at its size");
    }
    // The two are released differently: the player is ready when she runs by herself, the rival
    // when she can be controlled.
    RunUntil([&] { return player->auToRun && rival->canControl; }, 1);
    for (auto [r, out] : {std::pair{player, playerOut}, std::pair{rival, rivalOut}}) {
        const std::string who = r->isPlayer ? "player: " : "rival: ";
        ExpectAt(r->playerSum->transform()->position(), At(out, "targetPoint")->transform()->position(),
                 who + "on the target point");
        ExpectAt(Body(r)->localPosition(), Vector3::zero(), who + "her body in the middle");
    }
    // The car view's (0, 5.2, -5.9) at 33 degrees has to give way to the normal view, lower and
    // further back, at 15 degrees.
    ExpectAt(player->cameraOffset, Vector3(0, 3.2f, -6.3f), "the normal view's offset");
    ExpectTurned(Cam()->rotation(), Vector3(15, 0, 0), "the normal view's angles");
}

}  // namespace
