/*
 * Checks what CharacterPlayeAni does besides starting an animation: it places the long skirt and
 * cloak rigs, sets the model's height and shows legs under a worn skirt. The results depend on the
 * scale of the thigh and upper body bones and on the state name, so tests set the bones through
 * Proportions first and play afterwards. Mark puts a rig into a pose that no table row expects,
 * which makes an untouched rig recognisable. The last tests cover the shoe sounds, which depend on
 * the shoe shown on the model.
 */
#include <gmock/gmock.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "foundation/MyTool.h"
#include "tests/foundation/character/CharacterTestSupport.h"

using namespace engine;
using namespace chartest;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

struct Pose {
    Vector3 position, angles, scale;
};

// Positions and scales are compared per axis, but rotations by the angle between two quaternions.
// Different Euler triples can mean the same rotation, such as -88.326 and 271.674 on one axis, so
// comparing the angles themselves could fail on equal poses.
void ExpectPose(GameObject* go, const Pose& pose, const std::string& what) {
    Transform* t = go->transform();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(t->localPosition()[i], pose.position[i], 1e-5f) << what << " position " << i;
        EXPECT_NEAR(t->localScale()[i], pose.scale[i], 1e-5f) << what << " scale " << i;
    }
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(pose.angles)), 0.01f) << what;
}

Vector3 All(float s) { return {s, s, s}; }

// SetUp builds a fresh model for a test and looks up the parts once. The base SetUp has to run
// first, and the pointers are plain, so a test that destroys a part must not use its pointer
// again.
class Animation : public CharacterTest {
protected:
    GameObject* model = nullptr;
    GameObject* skirt = nullptr;
    GameObject* cloak = nullptr;
    Animator* animator = nullptr;
    void SetUp() override {
        CharacterTest::SetUp();
        model = BuildModel();
        skirt = At(model, "nodes/downBody/longSkirt(Clone)");
        cloak = At(model, "nodes/downBody/upBody1/upBody2/cloak(Clone)");
        animator = model->GetComponent<Animator>();
    }
    // Only the left thigh and upBody1 are scaled, so these two bones are enough to select a pose.
    void Proportions(float thigh, float upper) {
        At(model, "nodes/downBody/leftThigh")->transform()->localScale(All(thigh));
        At(model, "nodes/downBody/upBody1")->transform()->localScale(All(upper));
    }
    void Mark(GameObject* go) {
        go->transform()->localPosition({9, 9, 9});
        go->transform()->localEulerAngles({0, 45, 0});
        go->transform()->localScale(All(3));
    }
    // Has to repeat the numbers that Mark writes. If the two differ, the checks for an untouched
    // rig fail although nothing moved.
    const Pose kMarked{{9, 9, 9}, {0, 45, 0}, All(3)};
};

const Vector3 kCloakAngles(-83.292f, 60.512f, 29.869f);

// One row of inputs and expected results: bone scales and state go in, and the local poses of both
// rigs and the model's local height come out. When cloakMoves is false, the cloak pose is not read
// and the marked pose is expected instead.
struct PoseCase {
    float thigh, upper;
    const char* state;
    Pose skirt;
    bool cloakMoves;
    Pose cloak;
    float y;
};

// GoogleTest finds this overload through the type's namespace and uses it to describe a failing
// row in words instead of raw bytes.
void PrintTo(const PoseCase& c, std::ostream* os) { *os << "thigh " << c.thigh << ", upper " << c.upper << ", " << c.state; }

// The fixture already brings in the test base class, so only the parameter interface is added;
// TestWithParam would add that base a second time.
class PoseTable : public Animation, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(PoseTable, RigsAndHeightFollowTheLegsTheUpperBodyAndTheAnimation) {
    const PoseCase& c = GetParam();
    Proportions(c.thigh, c.upper);
    Mark(cloak);
    // Height 7 appears in no row, so the final check proves that y was written. The uneven x and z
    // values prove that they were kept.
    model->transform()->localPosition({0.3f, 7, -0.2f});
    CharacterModelService::CharacterPlayeAni(model, c.state, 0, false);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, c.state);
    ExpectPose(skirt, c.skirt, "long skirt");
    ExpectPose(cloak, c.cloakMoves ? c.cloak : kMarked, "cloak");
    EXPECT_EQ(model->transform()->localPosition(), Vector3(0.3f, c.y, -0.2f));
}

// The rows show which inputs matter. With thigh 1, LeiTaiPosDingZhu_1 has its own skirt pose only
// when the upper body is 2; with upper body 1 it shares the pose that Run uses. The cloak follows
// the two scales and not the state: at thigh 0.5 and upper body 1 it gets the same pose in Dance_1
// and LeiTaiPosDingZhu_1. Height follows the thigh, 0 for 1 and 0.55 for 1.5, while 0.5 gives
// -0.45, or -0.5 in LeiTaiPosDingZhu_1.
INSTANTIATE_TEST_SUITE_P(
    Poses, PoseTable,
    ::testing::Values(
        PoseCase{1, 1, "Dance_2", {{1.03f, 0.107f, -0.023f}, {6.1f, 271.6f, 176.9f}, All(1)}, true,
                 {{1.2413f, -0.1360141f, -0.005243944f}, kCloakAngles, All(1)}, 0},
        PoseCase{1, 2, "LeiTaiPosDingZhu_1", {{1.029f, 0.031f, -0.162f}, {3, 278.7f, 176.9f}, All(1)}, true,
                 {{0.502f, -0.118f, -0.001f}, kCloakAngles, {0.6f, 0.5f, 0.5f}}, 0},
        PoseCase{1, 1, "LeiTaiPosDingZhu_1", {{1.028651f, 0.01627095f, -0.02409685f}, {2.7f, 270.8f, 175.5f}, All(1)},
                 true, {{1.2413f, -0.1360141f, -0.005243944f}, kCloakAngles, All(1)}, 0},
        PoseCase{1, 2, "Run", {{1.028651f, 0.01627095f, -0.02409685f}, {2.7f, 270.8f, 175.5f}, All(1)}, true,
                 {{0.502f, -0.118f, -0.001f}, kCloakAngles, {0.6f, 0.5f, 0.5f}}, 0},
        PoseCase{0.5f, 1, "Dance_1", {{0.642f, 0.03f, -0.05f}, {2.8f, 274.2f, 176.7f}, All(0.7f)}, true,
                 {{0.63f, -0.121f, -0.003f}, kCloakAngles, All(0.6f)}, -0.45f},
        PoseCase{0.5f, 2, "LeiTaiPosDingZhu_1", {{0.469f, 0.034f, -0.079f}, {3, 278.7f, 176.9f}, All(0.6f)}, true,
                 {{0.334f, -0.105f, -0.007f}, kCloakAngles, {0.6f, 0.4f, 0.4f}}, -0.5f},
        PoseCase{0.5f, 1, "LeiTaiPosDingZhu_1", {{0.4906355f, 0.03286593f, -0.01480404f}, {2.7f, 270.6f, 175.5f}, All(0.6f)},
                 true, {{0.63f, -0.121f, -0.003f}, kCloakAngles, All(0.6f)}, -0.5f},
        PoseCase{0.5f, 2, "Idle", {{0.4906355f, 0.03286593f, -0.01480404f}, {2.7f, 270.6f, 175.5f}, All(0.6f)}, true,
                 {{0.334f, -0.105f, -0.007f}, kCloakAngles, {0.6f, 0.4f, 0.4f}}, -0.45f},
        PoseCase{1.5f, 1, "Dance_6", {{1.467f, 0.448f, -0.015f}, {17.1f, -88.326f, 191.599f}, All(1.4f)}, true,
                 {{1.2413f, -0.1360141f, -0.005243944f}, kCloakAngles, All(1)}, 0.55f},
        PoseCase{1.5f, 2, "LeiTaiPosDingZhu_1", {{1.163f, -0.024f, 0}, {0, -90, 180}, All(1.1f)}, true,
                 {{0.643f, -0.129f, -0.001f}, kCloakAngles, All(0.6f)}, 0.55f},
        PoseCase{1.5f, 1, "Run", {{1.163f, -0.024f, 0}, {0, -90, 180}, All(1.1f)}, true,
                 {{1.2413f, -0.1360141f, -0.005243944f}, kCloakAngles, All(1)}, 0.55f},
        // A shrunk-away upper body leaves the cloak where it is.
        PoseCase{1, 0.01f, "Run", {{1.028651f, 0.01627095f, -0.02409685f}, {2.7f, 270.8f, 175.5f}, All(1)}, false, {},
                 0}));

TEST_F(Animation, UnknownLegLengthOnlyPlays) {
    // 0.8 matches none of the thigh scales in the table, 0.5, 1 and 1.5. It must not be rounded to
    // a neighbour: rigs and height stay as set, and only the state changes.
    Proportions(0.8f, 1);
    Mark(skirt);
    Mark(cloak);
    model->transform()->localPosition({0, 0.3f, 0});
    CharacterModelService::CharacterPlayeAni(model, "Dance_3", 0, false);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Dance_3");
    ExpectPose(skirt, kMarked, "long skirt");
    ExpectPose(cloak, kMarked, "cloak");
    EXPECT_FLOAT_EQ(model->transform()->localPosition().y, 0.3f);
}

TEST_F(Animation, DefaultClothesModelOnlyPlays) {
    // With false as the last argument, thigh 0.5 and Dance_1 would move the skirt and set the
    // height to -0.45. The unchanged values therefore come from the true passed below.
    Proportions(0.5f, 1);
    Mark(skirt);
    model->transform()->localPosition({0, 0.3f, 0});
    CharacterModelService::CharacterPlayeAni(model, "Dance_1", 0, true);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Dance_1");
    ExpectPose(skirt, kMarked, "long skirt");
    EXPECT_FLOAT_EQ(model->transform()->localPosition().y, 0.3f);
    // A null model must simply be accepted; there is nothing to compare, and a crash would end the
    // test run.
    CharacterModelService::CharacterPlayeAni(nullptr, "Idle", 0, false);
}

TEST_F(Animation, WithoutACloakTheSkirtIsStillPosed) {
    // Removed at once, so the call below already finds no cloak. The expected skirt pose equals
    // the table row for thigh 0.5, upper body 2 and Idle, which means the missing cloak changes
    // nothing for the skirt.
    DestroyImmediate(cloak);
    Proportions(0.5f, 2);
    CharacterModelService::CharacterPlayeAni(model, "Idle", 0, false);
    ExpectPose(skirt, {{0.4906355f, 0.03286593f, -0.01480404f}, {2.7f, 270.6f, 175.5f}, All(0.6f)}, "long skirt");
}

TEST_F(Animation, BareLegsShowUnderAWornLongSkirt) {
    GameObject* legs = At(model, "Render/downClothing/downClothing_11");
    // Only the bone root: no skirt worn, the legs are left alone.
    skirt->SetActive(true);
    CharacterModelService::CharacterPlayeAni(model, "Run", 0, false);
    EXPECT_FALSE(legs->activeSelf());

    // This look puts a garment under the skirt rig. An active rig alone does not count as a worn
    // skirt, as the first half shows.
    CharacterModelService::SetCharacterModeView(model, "level_target_4", false);
    CharacterModelService::CharacterPlayeAni(model, "Run", 0, false);
    EXPECT_TRUE(legs->activeSelf());
    EXPECT_THAT(ShownChildren(legs), ElementsAre("bodySkin_11_1", "bodySkin_11_6", "bodySkin_11_7"));

    Proportions(1.5f, 1);
    CharacterModelService::CharacterPlayeAni(model, "Run", 0, false);
    // The longer thigh adds bodySkin_11_5 to the three pieces shown before, so the choice is made
    // anew on a later play call.
    EXPECT_THAT(ShownChildren(legs), UnorderedElementsAre("bodySkin_11_1", "bodySkin_11_5", "bodySkin_11_6", "bodySkin_11_7"));
}

TEST_F(Animation, HighHeelsClickFlatShoesAndBareFeetDoNot) {
    struct Case {
        const char* shoe;
        bool clicks;
    };
    for (const Case& c : {Case{"shoe_2", true}, Case{"shoe_0", true}, Case{"shoe_13", false}, Case{"shoe_10", false},
                          Case{"shoe_31", false}, Case{"shoe_39", false}, Case{"shoe_40", false}, Case{"", false}}) {
        MyTool::ShowObjTargetChildObj(At(model, "Render/Shoe"), c.shoe);
        EXPECT_EQ(CharacterModelService::CanPlayGaoGenXieSound(model), c.clicks) << c.shoe;
    }
    // A hidden shoe group (the tails) counts as no shoe.
    MyTool::ShowObjTargetChildObj(At(model, "Render/Shoe"), "shoe_2");
    // shoe_2 itself stays switched on and made the loop above answer true, so the state of its
    // parent group has to be looked at too.
    At(model, "Render/Shoe")->SetActive(false);
    EXPECT_FALSE(CharacterModelService::CanPlayGaoGenXieSound(model));
}

TEST_F(Animation, FlatShoesStopOnlyTheirOwnRunnersFootsteps) {
    MakeLevel();
    TestRunner* player = MakeRunner(true);
    TestRunner* rival = MakeRunner(false);
    GameObject* playerModel = BuildModel(player);
    GameObject* rivalModel = BuildModel(rival);
    auto* clip = AudioClip::Create("jiaobu", 1.0f);
    for (TestRunner* r : {player, rival}) {
        AudioSource* s = r->gameObject()->AddComponent<AudioSource>();
        s->clip(clip);
        // A looping source does not end by itself, so one that is no longer playing was stopped by
        // the call.
        s->loop(true);
        s->Play();
        r->steps = Ref<AudioSource>(s);
    }
    MyTool::ShowObjTargetChildObj(At(playerModel, "Render/Shoe"), "shoe_2");
    MyTool::ShowObjTargetChildObj(At(rivalModel, "Render/Shoe"), "shoe_13");
    // The call receives only a model, so the runner whose steps may stop has to be found from it.
    // With shoe_2 the sound goes on, with shoe_13 it stops.
    CharacterModelService::CheckIsStopGaoGenJiaoBuSheng(playerModel);
    EXPECT_TRUE(player->steps->isPlaying());
    CharacterModelService::CheckIsStopGaoGenJiaoBuSheng(rivalModel);
    EXPECT_FALSE(rival->steps->isPlaying());
    // Checked again after the rival's call, since a stop that reached every runner would show up
    // only here.
    EXPECT_TRUE(player->steps->isPlaying());
}

}  // namespace
