// The moving track props on the virtual clock: hammers and the gear, the show-while-moving switch, the spinning
// ornament, and the mud tool and explosion sizes.
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/tween/Tweens.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "runner/props/GameTools.h"
#include "runner/props/SmallProps.h"
#include "screens/KO_HuaZhuangUI.h"
#include "tests/runner/RunnerWorld.h"
#include "tests/runner/AttractionWorld.h"

using namespace engine;
using setpiecetest::Node;

namespace {

// Sets up each moving prop with its fields filled in, runs a fixed number of frames on the virtual
// clock and compares the angle, position, scale or active state with values worked out from speed
// and time. Tool builds the hammers and gears, whose kind is a text, and Z reads the angle of the
// part that turns. Most props are activated only after their fields are set, because they act on
// them when they start. The count of active tweens shows that hiding or destroying a prop leaves
// no turn running.
class MoverProps : public runnertest::RunnerTest {
protected:
    // A hammer or gear of a kind, its part "target" under it; inactive until Show.
    GameTools* Tool(const std::string& kind) {
        GameObject* go = Node(nullptr, "tool");
        // Inactive first, so that the kind and the target are in place when the tool starts.
        go->SetActive(false);
        auto* tool = go->AddComponent<GameTools>();
        tool->toolType = kind;
        tool->targetObj = Node(go, "target");
        return tool;
    }
    static float Z(GameTools* t) { return t->targetObj->transform()->localEulerAngles().z; }
};

struct SpinCase {
    const char* kind;
    int frames;  // of 0.02 s
    // Degrees from 0 to 360, counted from a target that starts at 0.
    float expectZ;
};

class Spins : public MoverProps, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spins, TheSpinningHammerTurnsBackwardsOncePer1_5sAndTheGearForwardsTwiceAsFast) {
    const SpinCase& c = GetParam();
    GameTools* tool = Tool(c.kind);
    tool->gameObject()->SetActive(true);
    Frames(c.frames, 0.02f);
    // Adding 540 puts a perfect match at 180, far from the wrap: a reading of 359.999 against an
    // expected 0 gives 179.999 and still passes.
    EXPECT_NEAR(std::fmod(Z(tool) - c.expectZ + 540, 360.0f), 180, 1e-2);
}

// The hammer turns 240 degrees a second: 25 frames are 0.5 s, so -120, read as 240; 50 frames give
// -240, read as 120. The gear turns 480: 15 frames are 0.3 s, so 144. Both kinds read 240 after 25
// frames, so the other rows are the ones that tell the directions apart.
INSTANTIATE_TEST_SUITE_P(Table, Spins,
                         ::testing::Values(SpinCase{"chuiZi_1", 25, 240}, SpinCase{"chuiZi_1", 50, 120},
                                           SpinCase{"chiLun_1", 15, 144}, SpinCase{"chiLun_1", 25, 240},
                                           SpinCase{"other", 25, 0}));

TEST_F(MoverProps, AGearShownAgainTurnsOnceAtANewRandomPlace) {
    GameTools* gear = Tool("chiLun_1");
    std::vector<float> places;
    for (int shown = 0; shown < 3; ++shown) {
        gear->gameObject()->SetActive(true);
        Frames(5, 0.02f);
        // The random place is that of the gear object itself; the turn is on its target.
        places.push_back(gear->transform()->localPosition().x);
        gear->gameObject()->SetActive(false);
    }
    gear->gameObject()->SetActive(true);
    Frames(1, 0.02f);
    for (float x : places) {
        EXPECT_GE(x, -1.1f);
        EXPECT_LT(x, 1.1f);
    }
    // Fails only if all three places are equal, so a single chance repeat is tolerated.
    EXPECT_TRUE(places[0] != places[1] || places[1] != places[2]);
    // One turn, not four: the rate is still 480 degrees a second.
    const float before = Z(gear);
    // Five frames are 0.1 s, which at 480 degrees a second is 48 degrees. Adding 360 below covers
    // a turn past zero: from 340 to 28 is -312, which becomes 48.
    Frames(5, 0.02f);
    EXPECT_NEAR(std::fmod(Z(gear) - before + 360, 360.0f), 48, 1e-2);
    // Hiding the gear ended each earlier turn; otherwise they would still be counted here.
    EXPECT_EQ(tw::ActiveCount(), 1);
}

TEST_F(MoverProps, DestroyingAHammerEndsItsTurn) {
    GameTools* hammer = Tool("chuiZi_1");
    hammer->gameObject()->SetActive(true);
    Frames(2, 0.02f);
    DestroyImmediate(hammer->gameObject());
    EXPECT_EQ(tw::ActiveCount(), 0);
    // Runs on after the destruction, so a turn left behind would have to act on the destroyed
    // target.
    Frames(2, 0.02f);
}

// One frame of 0.02 s of the swinging hammer: 2.8 degrees a frame.
struct SwingCase {
    float startZ;
    // The direction before the frame; expectDown is the direction after it.
    bool down;
    float expectZ;
    bool expectDown;
    bool sounds;
};

class Swings : public MoverProps, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(Swings, OneFrameOfTheSwing) {
    const SwingCase& c = GetParam();
    GameTools* hammer = Tool("chuiZi_2");
    auto* sound = hammer->gameObject()->AddComponent<AudioSource>();
    // The clip lasts 0.5 s, so one that started within the 0.02 s frame is still playing when
    // checked. With playOnAwake off, only the swing can have started it.
    sound->clip(AudioClip::Create("swing", 0.5f));
    sound->playOnAwake(false);
    hammer->chuiZi_2_audioSource = sound;
    hammer->targetObj->transform()->localEulerAngles(Vector3(0, 0, c.startZ));
    hammer->isXiangXiaChun = c.down;
    hammer->gameObject()->SetActive(true);
    Frames(1, 0.02f);
    EXPECT_NEAR(Z(hammer), c.expectZ, 1e-3);
    EXPECT_EQ(hammer->isXiangXiaChun, c.expectDown);
    EXPECT_EQ(sound->isPlaying(), c.sounds);
}

// The full step is kept when the hammer turns round, with no clamping to a limit: 232 - 2.8 =
// 229.2 at the bottom and 348 + 2.8 = 350.8 at the top. The direction changes within that same
// frame.
INSTANTIATE_TEST_SUITE_P(Table, Swings,
                         ::testing::Values(SwingCase{300, true, 297.2f, true, false},
                                           SwingCase{300, false, 302.8f, false, false},
                                           // The bottom: it turns and sounds once.
                                           SwingCase{232, true, 229.2f, false, true},
                                           SwingCase{231, true, 228.2f, false, true},
                                           // The top: it turns down without a sound.
                                           SwingCase{348, false, 350.8f, true, false}));

TEST_F(MoverProps, TheSwingIsSilentWhileTheMakeUpScreenIsOpenOrTheSoundIsOff) {
    GameObject* makeUp = Node(nullptr, "huaZhuangUI");
    root->huaZhuangUI = makeUp->AddComponent<KO_HuaZhuangUI>();
    for (bool makeUpOpen : {true, false}) {
        makeUp->SetActive(makeUpOpen);
        // Sound is on while the screen is open and off while it is closed, so each pass has
        // exactly one reason for silence.
        root->saveManager->IsOpenSound(makeUpOpen);
        GameTools* hammer = Tool("chuiZi_2");
        auto* sound = hammer->gameObject()->AddComponent<AudioSource>();
        sound->clip(AudioClip::Create("swing", 0.5f));
        sound->playOnAwake(false);
        hammer->chuiZi_2_audioSource = sound;
        // In the table above a downward swing from 231 ends with a sound, so the silence here
        // comes from the screen or the setting.
        hammer->targetObj->transform()->localEulerAngles(Vector3(0, 0, 231));
        hammer->gameObject()->SetActive(true);
        Frames(1, 0.02f);
        EXPECT_FALSE(hammer->isXiangXiaChun);
        EXPECT_FALSE(sound->isPlaying()) << (makeUpOpen ? "make-up open" : "sound off");
    }
}

// The watched object moved (or not) since the last frame: the shown object follows.
struct MoveCase {
    Vector3 step;
    bool shownBefore;
    bool expectShown;
};

class ShowsWhileMoving : public MoverProps, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ShowsWhileMoving, OneFrame) {
    const MoveCase& c = GetParam();
    GameObject* go = Node(nullptr, "switch");
    GameObject* moving = Node(nullptr, "moving");
    GameObject* shown = Node(nullptr, "shown");
    shown->SetActive(c.shownBefore);
    auto* prop = go->AddComponent<AcitveObjWhenMove>();
    prop->moveObj = moving;
    prop->activeObj = shown;
    // The first frame gives the switch a position to compare with. It may also change the shown
    // object, which is why that is set again before the frame under test.
    Frames(1);
    moving->transform()->position(moving->transform()->position() + c.step);
    shown->SetActive(c.shownBefore);
    Frames(1);
    EXPECT_EQ(shown->activeSelf(), c.expectShown);
}

// The threshold is a distance of 1e-5: a step of 5e-6 squares to 2.5e-11 and counts as still,
// while 2e-5 squares to 4e-10 and counts as moved.
INSTANTIATE_TEST_SUITE_P(Table, ShowsWhileMoving,
                         ::testing::Values(MoveCase{Vector3(0, 0, 0.1f), false, true},
                                           MoveCase{Vector3(0, 0, 0.1f), true, true},
                                           MoveCase{Vector3::zero(), true, false},
                                           MoveCase{Vector3::zero(), false, false},
                                           // Below the threshold (squared 1e-10) it counts as still.
                                           MoveCase{Vector3(0, 0, 5e-6f), true, false},
                                           MoveCase{Vector3(0, 0, 2e-5f), false, true}));

// The place to compare with is the one the watched object has when the switch starts, not the origin.
TEST_F(MoverProps, AWatchedObjectStandingStillFromTheStartHidesTheShownOne) {
    GameObject* moving = Node(nullptr, "moving");
    // Compared with the origin, this would look like a move of 10 in the first frame and keep the
    // shown object on.
    moving->transform()->position(Vector3(0, 0, 10));
    GameObject* shown = Node(nullptr, "shown");
    GameObject* go = Node(nullptr, "switch");
    go->SetActive(false);
    auto* prop = go->AddComponent<AcitveObjWhenMove>();
    prop->moveObj = moving;
    prop->activeObj = shown;
    go->SetActive(true);
    Frames(1);
    EXPECT_FALSE(shown->activeSelf());
}

TEST_F(MoverProps, OrnamentTenSpinsOnceIn0_8sWhileShownAndOthersStandStill) {
    GameObject* ten = Node(nullptr, "shiPin_10");
    // Tilted on all three axes, so the checks can show that the spin starts from zero: y is 180
    // after half a turn, not 200, and x and z are gone.
    ten->transform()->localEulerAngles(Vector3(10, 20, 30));
    ten->AddComponent<ShiPinTool>();
    GameObject* other = Node(nullptr, "shiPin_3");
    other->SetActive(false);
    other->transform()->localEulerAngles(Vector3(0, 20, 0));
    // The id is given before activation, so the ornament already has it when it starts.
    other->AddComponent<ShiPinTool>()->shiPinId = 3;
    other->SetActive(true);
    // 20 frames are 0.4 s, half of the 0.8 s turn.
    Frames(20, 0.02f);
    const Vector3 half = ten->transform()->localEulerAngles();
    EXPECT_NEAR(half.y, 180, 1e-2);
    EXPECT_NEAR(Vector2(half.x, half.z).magnitude(), 0, 1e-4);
    EXPECT_EQ(other->transform()->localEulerAngles(), Vector3(0, 20, 0));
    ten->SetActive(false);
    // Hiding ends the spin, and the count of 0 also shows that the other ornament has no tween of
    // its own.
    EXPECT_EQ(tw::ActiveCount(), 0);
}

TEST_F(MoverProps, TheMudToolGrowsInCarLevelsAndTheExplosionIsSmaller) {
    GameObject* car = Node(nullptr, "niBaTool_1_error");
    car->SetActive(false);
    // Both mud tools have the same name, so this flag alone makes the difference between 2.5 and
    // the unchanged size.
    car->AddComponent<niBaTool_1>()->isCarLevelUse = true;
    GameObject* clothes = Node(nullptr, "niBaTool_1_error");
    clothes->AddComponent<niBaTool_1>();
    GameObject* boom = Node(nullptr, "boom_1__error");
    boom->AddComponent<ClothesLevel_Boom>();
    car->SetActive(true);
    Frames(1);
    EXPECT_EQ(car->transform()->localScale(), Vector3::one() * 2.5f);
    EXPECT_EQ(clothes->transform()->localScale(), Vector3::one());
    EXPECT_EQ(boom->transform()->localScale(), Vector3::one() * 0.7f);
}

}  // namespace
