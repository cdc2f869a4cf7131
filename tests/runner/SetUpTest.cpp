// The runner's activation: tuning per level kind, rides, the start look, and the teardown with its level.
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/TestUI.h"
#include "foundation/character/CharacterModelService.h"
#include "foundation/character/GuoGuanLevelPlayerModePar.h"
#include "runner/LevelCharacter.h"
#include "runner/TriggerContext.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_MatchUI.h"
#include "tests/runner/RunnerWorld.h"

using namespace engine;
using runnertest::At;
using runnertest::RunnerTest;

namespace {

// Lists the names of the direct children whose own switch is on, in child order. The state of the
// group itself or of its parents does not count, so a hidden group can still report a shown child.
// Two looks are equal only when the same pieces are on in the same order.
std::vector<std::string> Shown(GameObject* group) {
    std::vector<std::string> out;
    for (Transform* c : group->transform()->children())
        if (c->gameObject()->activeSelf()) out.push_back(c->gameObject()->name);
    return out;
}

// One row of the tuning table: the forward and sideways speeds of both runners, and the camera
// offset the player must end up with.
struct TuningCase {
    int32_t level;
    LevelType kind;
    float playerSpeed, rivalSpeed, playerSideways, rivalSideways;
    Vector3 playerOffset;
};

class Tuning : public RunnerTest, public ::testing::WithParamInterface<TuningCase> {};

TEST_P(Tuning, EachLevelKindTunesBothRunners) {
    const TuningCase& c = GetParam();
    // The third argument brings in the rival. The checks below read both runners, so it must be
    // true here.
    LoadLevel(c.level, c.kind, true);
    EXPECT_FLOAT_EQ(player->playerSumMoveSpeed, c.playerSpeed);
    EXPECT_FLOAT_EQ(rival->playerSumMoveSpeed, c.rivalSpeed);
    EXPECT_FLOAT_EQ(player->playModeMoveSpeed, c.playerSideways);
    EXPECT_FLOAT_EQ(player->playModeRotaSpeed, 150) << "150 where set, and where left as it was";
    EXPECT_FLOAT_EQ(rival->playModeMoveSpeed, c.rivalSideways);
    EXPECT_EQ(player->cameraOffset, c.playerOffset);
    EXPECT_FLOAT_EQ(player->playerModeLimitX_min, -1.6f);
    EXPECT_FLOAT_EQ(player->playerModeLimitX_max, 1.6f);
    // The speed and the camera offset each exist twice, as the working value and as the one
    // remembered from the start. Right after the activation the pairs must agree, so a level tuned
    // to 5 also remembers 5.
    EXPECT_FLOAT_EQ(player->playSumSlefStartSpeend, c.playerSpeed);
    EXPECT_EQ(player->camraOriginOffset, player->cameraOffset);
}

// The kind alone does not settle the tuning. Levels 7 and 14 are both danRenZuoQiMode, yet 7 runs
// at 7 with the camera 3.2 up and 14 runs at 10 with it 4 up. A rival faster than the player
// appears in the rows for levels 4, 6 and 8: 6.5 against 5 twice, and 4.4 against 4.
INSTANTIATE_TEST_SUITE_P(
    Table, Tuning,
    ::testing::Values(TuningCase{4, LevelType::matchClother_normal, 5, 6.5f, 3, 4.2f, Vector3(0, 3.2f, -6.3f)},
                      TuningCase{6, LevelType::danRenJianDanMode, 5, 6.5f, 3, 4.2f, Vector3(0, 3.2f, -6.3f)},
                      TuningCase{3, LevelType::carLevel, 35, 35, 8, 8, Vector3(0, 5.2f, -5.9f)},
                      TuningCase{5, LevelType::randomSelectClother_alone, 4, 4, 3, 3, Vector3(0, 3.2f, -6.3f)},
                      TuningCase{18, LevelType::danRenJianQianMode, 7, 7, 3, 3, Vector3(0, 3.2f, -6.3f)},
                      TuningCase{7, LevelType::danRenZuoQiMode, 7, 7, 3, 3, Vector3(0, 3.2f, -6.3f)},
                      TuningCase{14, LevelType::danRenZuoQiMode, 10, 10, 3, 3, Vector3(0, 4, -6.3f)},
                      TuningCase{8, LevelType::randomSelectClother_playerAi, 4, 4.4f, 3, 3, Vector3(0, 3.2f, -6.3f)}));

class SetUp : public RunnerTest {};

TEST_F(SetUp, ACarLevelReportsFullScoreAndPlacesTheCameraInTheCarView) {
    LoadLevel(3, LevelType::carLevel);
    EXPECT_EQ(root->matchUI->playerSumScore, 100);
    // The field of view is read from the camera itself, the tilt from the angle the player
    // remembers. Both have to hold the car view.
    Camera* cam = Camera::main();
    EXPECT_NEAR(cam->fieldOfView(), 70, 1e-4);
    EXPECT_NEAR(player->cameraOriginWorldAngle.x, 33, 1e-3);
    // Level 3 is not a start-car level: no car, and the girl still stands beside the car place.
    EXPECT_FALSE(player->carMode);
}

// The ride and the car are one object here: carMode and zuoQiMode must point to the same clone,
// hung under zaiJuModePar. The girl's holder is turned by 90 degrees to fit this ride.
TEST_F(SetUp, LevelTwoStartsOnTheMotorbike) {
    LoadLevel(2, LevelType::carLevel);
    ASSERT_TRUE(player->carMode);
    EXPECT_EQ(player->carMode->name, "car_2_motuo_1(Clone)");
    EXPECT_EQ(player->zuoQiMode, player->carMode);
    EXPECT_EQ(player->carMode->transform()->parent(), player->zaiJuModePar->transform());
    EXPECT_EQ(player->characterModePar->transform()->localEulerAngles(), Vector3(0, 90, 0));
    const int32_t c = player->currCarColor;
    // Four colour numbers are accepted and 1 and 4 are not among them. The test leaves open which
    // of the four is taken, so it holds for whichever one comes up.
    EXPECT_TRUE(c == 2 || c == 3 || c == 5 || c == 6);
    EXPECT_EQ(player->zaiJuHP, 6);
    // Its highlights share one copy of their material: the car's own, not its template's.
    GameObject* lights = At(player->carMode.get(), "addObjs/mainCarBody/carBody/Highlights");
    ASSERT_NE(lights, nullptr);
    // The lines below take children 0 and 1 without asking again, so the test has to stop here
    // when there are fewer than two.
    ASSERT_GE(lights->transform()->childCount(), 2);
    // The pointers are compared, not the colours. Two separate materials with the same colour
    // would fail, which is what tells one shared copy from one copy per highlight.
    Material* own = lights->transform()->GetChild(0)->gameObject()->GetComponent<Renderer>()->sharedMaterial();
    EXPECT_EQ(lights->transform()->GetChild(1)->gameObject()->GetComponent<Renderer>()->sharedMaterial(), own);
    // The template is loaded to prove that the clone no longer uses its material. Painting a
    // material still held by the template would also recolour whatever else uses it.
    auto* tpl = Resources::Load<GameObject>("Prefabs/zaiJus/car_2_motuo_1");
    ASSERT_NE(tpl, nullptr);
    EXPECT_NE(At(tpl, "addObjs/mainCarBody/carBody/Highlights")->transform()->GetChild(0)->gameObject()->GetComponent<Renderer>()->sharedMaterial(), own);
}

// Each line has its own place at row 7, and the car there belongs to the runner of that line. The
// colour number and the paint are checked apart: 3 goes with (197, 25, 48) for the player, 2 with
// (207, 152, 78) for the rival.
TEST_F(SetUp, LevelOneParksAStarterCarOnBothLinesColouredPerRunner) {
    LoadLevel(1, LevelType::matchClother_normal, true);
    GameObject* mine = At(level, "GameTools/GameTools_1/playerLine/7/carPar/car_1_xiaoJiaoChe_1(Clone)");
    GameObject* theirs = At(level, "GameTools/GameTools_1/aiLine/7/carPar/car_1_xiaoJiaoChe_1(Clone)");
    ASSERT_TRUE(mine);
    ASSERT_TRUE(theirs);
    EXPECT_EQ(player->currCarColor, 3);
    EXPECT_EQ(rival->currCarColor, 2);
    // Painted so before she gets in: red for her, orange for the rival.
    auto paint = [](GameObject* car) {
        // The material's colour is turned into a Color32 first, so the paint can be compared
        // exactly in whole steps from 0 to 255 with no tolerance for floats.
        return Color32(At(car, "addObjs/mainCarBody/carBodyBase")->GetComponent<Renderer>()->sharedMaterial()->GetColor("_BaseColor"));
    };
    EXPECT_EQ(paint(mine), Color32(197, 25, 48, 255));
    EXPECT_EQ(paint(theirs), Color32(207, 152, 78, 255));
    EXPECT_TRUE(At(mine, "addObjs/mainCarBody/carBody")->GetComponent<BoxCollider>());
    // In its plain level view: no door stickers.
    EXPECT_FALSE(At(mine, "addObjs/mainCarBody/carDoor/carDoor_tieZhis")->activeSelf());
}

// The developer panel's speed toggle starts off at the player's speed.
TEST_F(SetUp, TheDeveloperPanelTakesThePlayersSpeedWithItsToggleOff) {
    // The panel has to stand before LoadLevel, because the activation writes into it. It starts
    // with wrong values on purpose, a speed of 99 and a label saying the speed-up is on, so both
    // checks fail if the activation leaves it alone.
    root->testUI = runnertest::Screen<TestUI>("testUI");
    root->testUI->fastSpeedText = GameObject::Create("fastSpeedText")->AddComponent<Text>();
    root->testUI->fastSpeedText->text("加速:开");
    root->testUI->playerOriginSpeed = 99;
    LoadLevel(4, LevelType::matchClother_normal, true);
    // Level 4 tunes the player to 5 and the rival to 6.5. With both loaded, a 5 here shows that
    // the panel took the player's speed and not that of the runner activated last.
    EXPECT_FLOAT_EQ(root->testUI->playerOriginSpeed, 5);
    EXPECT_EQ(root->testUI->fastSpeedText->text(), "加速:关");
}

TEST_F(SetUp, TheModelIsBuiltAndBound) {
    LoadLevel(4, LevelType::matchClother_normal);
    ASSERT_TRUE(player->charaMode);
    EXPECT_EQ(player->charaMode->name, "playerMode(Clone)");
    EXPECT_TRUE(player->animator);
    // These parts are looked up in the freshly built model, and other code reaches them through
    // the player's fields. A renamed or moved node in the model would show up here as an empty
    // field.
    for (GameObject* bound : {player->upBody2.get(), player->head.get(), player->leftHand.get(), player->rightThigh.get(),
                              player->Shoe.get(), player->yanYingAndKouHongs.get(), player->longSkits.get(),
                              player->OtherDownBodys.get(), player->cloak.get(), player->tx_yanLei_parNode.get()})
        EXPECT_TRUE(bound);
    EXPECT_FALSE(player->allSkins.empty());
    // The position counts, not only the presence: the face has to be the last entry of the skin
    // list.
    EXPECT_EQ(player->allSkins.back()->name, "face");
    EXPECT_EQ(player->headNodeDeChuangMoLocalPos, Vector3(-0.4f, -9.3f, -0.7f));
}

// There are two listeners, one on the player and one on the audio manager, and they take turns.
// Loading the level turns the manager's off, and switching off the player's component, without
// touching her object, turns it on again.
TEST_F(SetUp, TheListenerRidesWithThePlayerAndGoesBackWhenSheIsSwitchedOff) {
    LoadLevel(4, LevelType::matchClother_normal);
    auto* own = player->GetComponent<AudioListener>();
    auto* soundPlayer = root->audioManager->GetComponent<AudioListener>();
    EXPECT_TRUE(own->enabled());
    EXPECT_FALSE(soundPlayer->enabled());
    player->enabled(false);
    EXPECT_TRUE(soundPlayer->enabled());
}

// An activation does two kinds of work. Building the model, fetching the ride and tuning happen
// once; dressing and remembering the start speed happen again each time. The test changes the
// speed and the clothes, switches the player off and on, and checks which changes survive.
TEST_F(SetUp, ASecondActivationReDressesButKeepsTuningModelAndRide) {
    LoadLevel(7, LevelType::danRenZuoQiMode);
    // The plain pointers are kept to compare identity later. A rebuilt model or mount would look
    // the same but be another object.
    GameObject* model = player->charaMode.get();
    GameObject* mount = player->zuoQiMode.get();
    ASSERT_TRUE(mount);
    const std::vector<std::string> look = Shown(player->upClothing.get());
    player->playerSumMoveSpeed = 12;
    MyTool::ShowObjTargetChildObj(player->upClothing.get(), "upClothing_3");
    // Without this check the last comparison could pass for nothing: if upClothing_3 were already
    // the start look, there would be no change for the second activation to undo.
    ASSERT_NE(Shown(player->upClothing.get()), look);
    player->enabled(false);
    player->enabled(true);
    EXPECT_EQ(player->charaMode.get(), model);
    EXPECT_EQ(player->zuoQiMode.get(), mount);
    // Level 7 tunes the speed to 7, so a repeated tuning would bring 7 back. The 12 must stay, and
    // the remembered start speed must follow it from 7 to 12.
    EXPECT_FLOAT_EQ(player->playerSumMoveSpeed, 12);
    EXPECT_FLOAT_EQ(player->playSumSlefStartSpeend, 12);
    EXPECT_EQ(Shown(player->upClothing.get()), look);
}

// The start look by local level number: the runner wears what its state dresses on a fresh model of her role.
struct StartLookCase {
    int32_t level;
    LevelType kind;
    bool rival;
    std::vector<const char*> states;  // dressed in this order on the fresh model
};

class StartLooks : public RunnerTest, public ::testing::WithParamInterface<StartLookCase> {
protected:
    // Each node of the reference below "Render" and "nodes" (the slots and the bone scales) against the node
    // of that path in the runner's model.
    static void ExpectSameLook(GameObject* reference, GameObject* model, const std::string& path, const std::string& what) {
        // The walk follows the reference, so nodes that only the runner's model has are not looked
        // at. Things hung onto her by the level therefore do not disturb the comparison.
        for (Transform* c : reference->transform()->children()) {
            // The path grows from the model's root: "Render" and the child "Hair" give
            // "Render/Hair". An empty path gives the bare child name, without a leading slash.
            const std::string at = path.empty() ? c->gameObject()->name : path + "/" + c->gameObject()->name;
            GameObject* mine = At(model, at);
            // A failed assertion leaves only this call. The calls above go on with their next
            // nodes, so one missing node does not hide differences elsewhere.
            ASSERT_NE(mine, nullptr) << what << ": " << at;
            EXPECT_EQ(mine->activeSelf(), c->gameObject()->activeSelf()) << what << ": " << at;
            EXPECT_EQ(mine->transform()->localScale(), c->localScale()) << what << ": " << at;
            ExpectSameLook(c->gameObject(), model, at, what);
        }
    }
};

TEST_P(StartLooks, TheRunnerWearsHerLevelsStartState) {
    const StartLookCase& c = GetParam();
    LoadLevel(c.level, c.kind, c.rival);
    LevelCharacter* runner = c.rival ? rival : player;
    GameObject* holder = GameObject::Create("reference");
    // The reference comes from the same loader and for the same role as the runner, because a
    // rival's model is loaded as LevelAiMode and the player's as LevelPlayerMode. The model itself
    // is the first entry of the returned list.
    GameObject* reference = ProjectCommonFun::LoadCharaModeAndInit(
        holder, c.rival ? LoadCharacterType::LevelAiMode : LoadCharacterType::LevelPlayerMode)[0];
    std::string what = "level " + std::to_string(c.level);
    for (const char* state : c.states) {
        // The order matters, as a later state is put on over what the earlier ones left. The label
        // grows along with it, so the rival of level 40 reports "level 40 0 default_2" in a
        // failure.
        ProjectCommonFun::SetCharacterModeView(reference, state, false);
        what += std::string(" ") + state;
    }
    for (const char* part : {"Render", "nodes"})
        ExpectSameLook(At(reference, part), runner->charaMode.get(), part, what);
}

// The number in a state's name cannot be worked out from the level. Levels 6, 13 and 81 have a
// start state with their own number, but 14 starts in level_target_12 and 20 in level_target_17.
// Levels 4 and 501 have the plain "0".
INSTANTIATE_TEST_SUITE_P(
    Table, StartLooks,
    ::testing::Values(StartLookCase{3, LevelType::matchClother_normal, false, {"0_onlyDownBody"}},
                      StartLookCase{111, LevelType::matchClother_normal, true, {"0_onlyDownBody"}},
                      StartLookCase{6, LevelType::matchClother_normal, false, {"level_start_6"}},
                      StartLookCase{13, LevelType::matchClother_normal, false, {"level_start_13"}},
                      StartLookCase{81, LevelType::matchClother_normal, false, {"level_start_81"}},
                      StartLookCase{14, LevelType::matchClother_normal, false, {"level_target_12"}},
                      StartLookCase{15, LevelType::matchClother_normal, false, {"defaultXiaoTui"}},
                      StartLookCase{20, LevelType::matchClother_normal, false, {"level_target_17"}},
                      StartLookCase{4, LevelType::matchClother_normal, false, {"0"}},
                      StartLookCase{501, LevelType::matchClother_normal, true, {"0"}},
                      // In a level of kind 6 the rival wears "default_2" over "0"; the player does not.
                      StartLookCase{40, LevelType::randomSelectClother_playerAi, true, {"0", "default_2"}},
                      StartLookCase{40, LevelType::randomSelectClother_playerAi, false, {"0"}}));

TEST_F(SetUp, InLevel121TheFaceAndHeadSlotsGiveWayToTheFirstHeadCover) {
    LoadLevel(121, LevelType::danRenJianDanMode);
    GameObject* model = player->charaMode.get();
    for (const char* slot : {"Render/Eye shadow", "Render/Face", "Render/glasses", "Render/Hair", "Render/hat", "Render/mask"})
        EXPECT_FALSE(At(model, slot)->activeSelf()) << slot;
    EXPECT_TRUE(At(model, "Render/Head cover")->activeSelf());
    // The comparison is with a list of exactly one name, so a second head cover left on would fail
    // as well as a missing first one.
    EXPECT_EQ(Shown(At(model, "Render/Head cover")), std::vector<std::string>{"Head cover_1"});
}

struct MountCase {
    int32_t level;
    const char* mount;
    const char* bone;  // the girl's holder's new parent; null: she stays under ModePar
    Vector3 seat;      // where she sits: in ModePar's space, or in the bone's when seatOnBone
    bool seatOnBone;
    float scale;
    // Only the Snowman row fills in this pose. The rows that leave it out expect the ride holder
    // at zero, not moved and not turned.
    Vector3 holderPos = Vector3::zero();  // the ride holder's local pose
    Vector3 holderAngles = Vector3::zero();
};

class Mounts : public RunnerTest, public ::testing::WithParamInterface<MountCase> {};

TEST_P(Mounts, TheMountIsRiddenFromItsBone) {
    const MountCase& c = GetParam();
    LoadLevel(c.level, LevelType::danRenZuoQiMode);
    ASSERT_TRUE(player->zuoQiMode);
    EXPECT_EQ(player->zuoQiMode->name, std::string(c.mount) + "(Clone)");
    Transform* parent = player->characterModePar->transform()->parent();
    EXPECT_EQ(parent->gameObject()->name, c.bone);
    Transform* girl = player->characterModePar->transform();
    // The girl hangs on a bone with a pose of its own, so her local position would say little
    // about where she sits. Her world position is brought into ModePar's space instead. For the
    // row with seatOnBone the local position on the bone is compared directly.
    const Vector3 seat = c.seatOnBone ? girl->localPosition() : player->ModePar->transform()->InverseTransformPoint(girl->position());
    EXPECT_LT((seat - c.seat).magnitude(), 1e-4f);
    // The world scale is used because the bones above her may be scaled. She must come out at 1,
    // or at 1.1 on the mount of level 107, whatever the skeleton does.
    EXPECT_NEAR(girl->lossyScale().x, c.scale, 1e-4);
    Transform* rideHolder = player->zaiJuModePar->transform();
    EXPECT_LT((rideHolder->localPosition() - c.holderPos).magnitude(), 1e-5f);
    // Rotations are compared by the angle between them, not by their Euler numbers. One rotation
    // can be written with different triples, above all at a pitch of -90 degrees as in the Snowman
    // row.
    EXPECT_LT(Quaternion::Angle(rideHolder->localRotation(), Quaternion::Euler(c.holderAngles)), 0.01f);
    // The riding animation re-poses her rig for her proportions: the long skirt takes its ordinary pose.
    Transform* skirt = player->charaMode->transform()->Find(CharaModeAttachmentPath(CharaModeAttachment::longSkirt));
    ASSERT_NE(skirt, nullptr);
    EXPECT_LT((skirt->localPosition() - Vector3(1.028651f, 0.01627095f, -0.02409685f)).magnitude(), 1e-4f);
}

// The seat belongs to the mount and not to the bone's name: levels 69, 78, 103 and 113 all use
// "Bip01 Spine1" and expect four different seats.
INSTANTIATE_TEST_SUITE_P(
    Table, Mounts,
    ::testing::Values(MountCase{7, "Turtle", "Bone_Turtle_001", Vector3(0, 0.31f, 0.1674f), false, 1},
                      // The bird's seat is taken on its bone.
                      MountCase{14, "Bird", "Bip01", Vector3(-0.727f, 0.002f, 0.113f), true, 1},
                      MountCase{21, "Snowman", "ModePar", Vector3(0, 0.46f, 0.16f), false, 1, Vector3(0, 0.479f, 0),
                                Vector3(-90, 180, 0)},
                      MountCase{69, "chongWuZuoQi_2_konLong", "Bip01 Spine1", Vector3(0, 0.04063833f, 0.2532349f), false, 1},
                      MountCase{78, "chongWuZuoQi_1_huiLu", "Bip01 Spine1", Vector3(0, 0.93f, 0.43f), false, 1},
                      MountCase{103, "chongWuZuoQi_3_lang", "Bip01 Spine1", Vector3(0, -0.5f, -0.55f), false, 1},
                      MountCase{107, "chongWuZuoQi_5_ma", "Bone006", Vector3(0, -0.233f, -0.257f), false, 1.1f},
                      MountCase{113, "chongWuZuoQi_4_niu", "Bip01 Spine1", Vector3(0, -0.25f, -0.6f), false, 1},
                      MountCase{117, "chongWuZuoQi_6_luoTuo", "joint2", Vector3(0, -0.25f, -0.7f), false, 1}));

// Level 6 gets egg 2 and level 122 gets egg 4, both hung on the girl's nodes at a scale of 0.118.
// The egg keeps its collider component, but switched off while she carries it.
TEST_F(SetUp, EggLevelsWithoutAnEggRowCarryTheDefaultEgg) {
    for (int32_t n : {6, 122}) {
        LoadLevel(n, LevelType::danRenJianDanMode);
        ASSERT_TRUE(player->playerBeiEgg) << n;
        EXPECT_EQ(player->playerBeiEgg->name, n == 6 ? "model_right_egg_2_20(Clone)" : "model_right_egg_4_20(Clone)");
        EXPECT_EQ(player->playerBeiEgg->transform()->parent(), player->nodes->transform());
        EXPECT_NEAR(player->playerBeiEgg->transform()->localScale().x, 0.118f, 1e-4);
        EXPECT_FALSE(player->playerBeiEgg->GetComponent<Collider>()->enabled());
        // The level is removed at once, because no frame is run between the two passes in which a
        // delayed removal could happen.
        DestroyImmediate(level);
    }
}

// The run is brought to a point where much is still pending: the pointer is held, the bubbles are
// on, the camera is changing its view and the rival is handling a path node. Then the level goes,
// and the frames afterwards would trip over any call or tween that still reaches for it.
TEST_F(SetUp, ALevelDestroyedInTheMiddleOfARunLeavesNothingBehind) {
    LoadLevel(14, LevelType::danRenZuoQiMode, true);
    Frames(1);
    StartPlay();
    input->PointerDown(Vector2(500, 500)).Wait();
    Frames(20);
    player->ShowMaoPaoTx();
    player->ChangeCamareView(CameraViewMode::CarLevel, 1);
    TriggerContext node{rival, nullptr, "aiPathNode_3_1.2"};
    rival->HandleAiPathNode(node, "aiPathNode");
    player->StopLevelAudioSourceObjs();
    // The Ref reads as false once its object is destroyed, which a plain pointer cannot tell. It
    // has to be made before the level goes; after that, player and rival must not be used.
    Ref<LevelCharacter> gone(player);
    DestroyLevel();
    // The bird's first call (1 s after the start, in no list) and every kept tween come due after the level went.
    Frames(180);
    EXPECT_FALSE(gone);
}

// ---- every activation ----

struct ActivationCase {
    int32_t level;
    LevelType kind;
    const char* idle;  // the state she stands in after the activation
};

class Activations : public RunnerTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(Activations, AnActivationStandsTheGirlInHerIdle) {
    const ActivationCase& c = GetParam();
    LoadLevel(c.level, c.kind);
    // She is put into "Run" first, so that the idle found at the end must come from the second
    // activation and not be left over from the first.
    player->animator->Play("Run", 0);
    player->enabled(false);
    player->enabled(true);
    // The state is read without running a frame in between, so the activation has to switch the
    // animator at once.
    EXPECT_TRUE(player->animator->GetCurrentAnimatorStateInfo(0).IsName(c.idle));
}

INSTANTIATE_TEST_SUITE_P(Table, Activations,
                         ::testing::Values(ActivationCase{4, LevelType::matchClother_normal, "Idle"},
                                           ActivationCase{5, LevelType::randomSelectClother_alone, "idle_tiTai"},
                                           // Beside the car, before she jumps in.
                                           ActivationCase{3, LevelType::carLevel, "Idle"}));

// The damage is set by hand, one point left and the smoke showing. Switching the player off and on
// must bring the points from 1 back to full and hide the smoke, on the same car.
TEST_F(SetUp, AnActivationInACarLevelRepairsTheCar) {
    LoadLevel(2, LevelType::carLevel);
    GameObject* smoke = At(player->carMode.get(), "addObjs/mainCarBody/txs/yan");
    ASSERT_NE(smoke, nullptr);
    player->zaiJuHP = 1;
    smoke->SetActive(true);
    player->enabled(false);
    player->enabled(true);
    EXPECT_EQ(player->zaiJuHP, player->zaiJuFullHP);
    EXPECT_FALSE(smoke->activeSelf());
}

// The look kept from the last won level, with or without the long skirt and the tails.
struct KeptLookCase {
    int32_t level;
    LevelType kind;
    bool keptRigs;    // the kept look wears both rigs
    bool rigsShown;   // the player's rigs after the activation
};

class KeptLooks : public RunnerTest, public ::testing::WithParamInterface<KeptLookCase> {};

// A won look is built outside the level, marked with hair_14 and handed over to be kept. The
// player must start in it, while the rival, loaded in the same level, must show neither the hair
// nor the two rigs.
TEST_P(KeptLooks, ThePlayerAloneStartsInTheKeptLook) {
    const KeptLookCase& c = GetParam();
    // The keeper has to exist first, as the look is handed to it through its Instance below.
    GameObject::Create("GuoGuanLevelPlayerModePar")->AddComponent<GuoGuanLevelPlayerModePar>();
    GameObject* holder = GameObject::Create("won");
    const std::vector<GameObject*> won = ProjectCommonFun::LoadCharaModeAndInit(holder, LoadCharacterType::LevelPlayerMode);
    MyTool::ShowObjTargetChildObj(At(won[0], "Render/Hair"), "hair_14");
    // Entries 2 and 3 of the loader's list are the two rigs, and entry 0 is the model. They are
    // switched together, so one flag per row is enough.
    won[2]->SetActive(c.keptRigs);
    won[3]->SetActive(c.keptRigs);
    GuoGuanLevelPlayerModePar::Instance->BirthGuoGuanLevelPlayerMode(won[0]);
    // The model that was handed over is destroyed before the level loads. What the player wears
    // must then come from what the keeper holds, not from this object.
    DestroyImmediate(holder);
    LoadLevel(c.level, c.kind, true);
    EXPECT_TRUE(At(player->charaMode.get(), "Render/Hair/hair_14")->activeSelf());
    EXPECT_FALSE(At(rival->charaMode.get(), "Render/Hair/hair_14")->activeSelf());
    EXPECT_EQ(player->isStartDressLongSkit, c.keptRigs);
    EXPECT_EQ(player->isStartDressOtherDownbodys, c.keptRigs);
    EXPECT_EQ(player->longSkits->activeSelf(), c.rigsShown);
    EXPECT_EQ(player->OtherDownBodys->activeSelf(), c.rigsShown);
    EXPECT_FALSE(rival->longSkits->activeSelf());
    EXPECT_FALSE(rival->OtherDownBodys->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, KeptLooks,
                         ::testing::Values(KeptLookCase{4, LevelType::matchClother_normal, true, true},
                                           // Beside the car she shows what she started in.
                                           KeptLookCase{22, LevelType::carLevel, true, true},
                                           KeptLookCase{22, LevelType::carLevel, false, false}));

// ---- once per level ----

TEST_F(SetUp, ThePlayerTakesTheCamerasWindEffectAndHidesIt) {
    GameObject* par = At(camera, "fengTxPar");
    // A camera without one gets the content's; one that has one (shown, from an earlier level) keeps it.
    for (bool hadOne : {false, true}) {
        GameObject* earlier = nullptr;
        if (hadOne) {
            earlier = GameObject::Create("tx_feng");
            earlier->transform()->SetParent(par->transform(), false);
        }
        LoadLevel(4, LevelType::matchClother_normal, true);
        ASSERT_EQ(par->transform()->childCount(), 1) << hadOne;
        GameObject* wind = par->transform()->GetChild(0)->gameObject();
        if (hadOne) {
            EXPECT_EQ(wind, earlier);
        }
        EXPECT_EQ(player->camFengTx.get(), wind) << hadOne;
        EXPECT_FALSE(wind->activeSelf()) << hadOne;
        EXPECT_FALSE(rival->camFengTx) << hadOne;
        DestroyImmediate(level);
        // Destroying the level does not take this object along, since its parent belongs to the
        // camera. Left in place it would give the second pass two children and fail the count.
        DestroyImmediate(wind);
    }
}

// The hint is checked twice. After two frames of play it is still there, so starting the run does
// not hide it; only the press that follows does.
TEST_F(SetUp, TheFirstHoldHidesTheHudsHint) {
    GameObject* hint = GameObject::Create("tipOreapeater");
    gameUI->tipOreapeater = hint;
    LoadLevel(4, LevelType::matchClother_normal);
    StartPlay();
    Frames(2);
    EXPECT_TRUE(hint->activeSelf());
    input->PointerDown(Vector2(500, 500)).Wait();
    Frames(2);
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(SetUp, LevelOneWithoutTheCarsPlaceParksNoCarAndSaysSo) {
    // The capture has to begin before the level loads, because the message is written during the
    // activation.
    LogCapture log;
    // The change is made to the template, before the runner is activated, so the place is already
    // gone when she looks for it. The last check makes sure that no new place was made up instead.
    LoadLevel(1, LevelType::matchClother_normal, false, [](GameObject* tpl) {
        DestroyImmediate(At(tpl, "GameTools/GameTools_1/playerLine/7/carPar"));
    });
    EXPECT_TRUE(log.Contains("level 1 has no place or template for the starter car"));
    EXPECT_EQ(At(level, "GameTools/GameTools_1/playerLine/7/carPar"), nullptr);
}

// Where the camera stands once the runners are activated, before any frame: behind the runner activated last, in
// the view of the level kind, whatever an earlier level left.
struct StartCameraCase {
    int32_t level;
    LevelType kind;
    bool withRival;  // activated after the player
    Vector3 offset, angles;
    float fov;
    Vector3 leftAngles;
    float leftFov;
};

class StartCamera : public RunnerTest, public ::testing::WithParamInterface<StartCameraCase> {};

TEST_P(StartCamera, TheCameraStandsBehindTheRunnerInTheViewOfTheLevelKind) {
    const StartCameraCase& c = GetParam();
    Camera* cam = camera->GetComponent<Camera>();
    // The camera is first given the other view's values. The first row starts at 33 degrees and 70
    // and must end at 15 and 60, the second goes the other way, so a camera left alone fails both.
    camera->transform()->eulerAngles(c.leftAngles);
    cam->fieldOfView(c.leftFov);
    LoadLevel(c.level, c.kind, c.withRival);
    LevelCharacter* last = c.withRival ? rival : player;
    // The offset is added along the world's axes to the position of the last runner's playerSum.
    // With a rival loaded that is the rival, although the angle checked at the end is the
    // player's.
    const Vector3 at = last->playerSum->transform()->position() + c.offset;
    EXPECT_LT((camera->transform()->position() - at).magnitude(), 1e-4f);
    EXPECT_LT((camera->transform()->eulerAngles() - c.angles).magnitude(), 1e-3f);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), c.fov);
    EXPECT_LT((player->cameraOriginWorldAngle - c.angles).magnitude(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartCamera,
    ::testing::Values(StartCameraCase{4, LevelType::matchClother_normal, false, Vector3(0, 3.2f, -6.3f), Vector3(15, 0, 0),
                                      60, Vector3(33, 0, 0), 70},
                      StartCameraCase{3, LevelType::carLevel, true, Vector3(0, 5.2f, -5.9f), Vector3(33, 0, 0), 70,
                                      Vector3(15, 0, 0), 60}));

// ---- rides ----

struct EggSeatCase {
    int32_t level;
    const char* egg;
    Vector3 seat;  // in the girl's holder's space
    float modelScale;
    Vector3 modelAngles;
};

class EggSeats : public RunnerTest, public ::testing::WithParamInterface<EggSeatCase> {};

TEST_P(EggSeats, TheEggSitsOnHerBackAndTheBonesCarryIt) {
    const EggSeatCase& c = GetParam();
    LoadLevel(c.level, LevelType::danRenJianDanMode);
    GameObject* egg = player->playerBeiEgg.get();
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->name, std::string(c.egg) + "(Clone)");
    EXPECT_EQ(egg->transform()->parent(), player->nodes->transform());
    // The egg's parent is the nodes object, but the table gives the seat in the space of the
    // girl's holder. Going through the world position makes the numbers independent of how the
    // skeleton is built.
    const Vector3 seat = player->characterModePar->transform()->InverseTransformPoint(egg->transform()->position());
    EXPECT_LT((seat - c.seat).magnitude(), 1e-4f) << c.level;
    Transform* model = At(egg, "model")->transform();
    // Size and turn are checked on the child "model", not on the egg's root. In level 102 this
    // child is ten times as large and turned by 180 degrees, while the seat is the same as in
    // level 6.
    EXPECT_EQ(model->localScale(), Vector3::one() * c.modelScale);
    EXPECT_LT(Quaternion::Angle(model->localRotation(), Quaternion::Euler(c.modelAngles)), 0.01f);
    // The wolf-head egg moves on the track; on her back it keeps still.
    if (Component* mover = egg->GetComponent("GameTool_Left_Right_Move")) {
        EXPECT_FALSE(mover->enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EggSeats,
    ::testing::Values(EggSeatCase{6, "model_right_egg_2_20", Vector3(0, 1.252f, -0.327f), 1, Vector3::zero()},
                      EggSeatCase{106, "chiBang", Vector3(0, 1.4f, -0.12f), 1, Vector3::zero()},
                      EggSeatCase{102, "model_right_egg_3_20", Vector3(0, 1.252f, -0.327f), 10, Vector3(0, 180, 0)}));

// Unlike the eggs, the ears hang on a head bone, so their place is checked in that bone's space.
// The egg size of 0.118 is found on each ear and not on their common parent.
TEST_F(SetUp, InLevel121TheEarsSitOnTheHeadAndStartAtTheEggSize) {
    LoadLevel(121, LevelType::danRenJianDanMode);
    Transform* ears = player->playerBeiEgg->transform();
    EXPECT_EQ(ears->parent()->gameObject()->name, "Bip001 HeadNub");
    EXPECT_LT((ears->localPosition() - Vector3(0.0859f, 0, 0)).magnitude(), 1e-5f);
    EXPECT_LT(Quaternion::Angle(ears->localRotation(), Quaternion::Euler(-92.61f, 90, 0)), 0.01f);
    for (const char* ear : {"Ears_1", "Ears_2"})
        EXPECT_NEAR(At(ears->gameObject(), ear)->transform()->localScale().x, 0.118f, 1e-4) << ear;
}

struct MoneyStartCase {
    int32_t level;
    const char* ride;
    float size;  // of the ride, and the girl's height on it
};

class MoneyStarts : public RunnerTest, public ::testing::WithParamInterface<MoneyStartCase> {};

TEST_P(MoneyStarts, TheRideStartsAt500AndTheGirlStandsOnIt) {
    const MoneyStartCase& c = GetParam();
    LoadLevel(c.level, LevelType::danRenJianQianMode);
    EXPECT_EQ(player->jianQianMode_curMoney, 500);
    ASSERT_TRUE(player->zuoQiMode);
    EXPECT_EQ(player->zuoQiMode->name, std::string(c.ride) + "(Clone)");
    EXPECT_NEAR(player->zuoQiMode->transform()->localScale().x, c.size, 1e-4);
    // One number serves twice: the ride's scale is also the girl's height on it. In level 18 the
    // ride is 0.44737 in size and she stands 0.44737 up; in level 20 both are 0.83947.
    EXPECT_NEAR(player->characterModePar->transform()->localPosition().y, c.size, 1e-4);
    // She stands in her "Idle", her rig posed for it.
    Transform* skirt = player->charaMode->transform()->Find(CharaModeAttachmentPath(CharaModeAttachment::longSkirt));
    ASSERT_NE(skirt, nullptr);
    EXPECT_LT((skirt->localPosition() - Vector3(1.028651f, 0.01627095f, -0.02409685f)).magnitude(), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, MoneyStarts,
                         ::testing::Values(MoneyStartCase{18, "qianTong_1", 0.44737f},
                                           MoneyStartCase{20, "Snowball", 0.83947f}));

}  // namespace
