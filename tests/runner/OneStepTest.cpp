// The one-step triggers of the player's runner (the record player's zone, the spotlight tip, the first-move report,
// the camera's return) and the fast-look test run.
#include "content/runner/AttractionContent.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/TestUI.h"
#include "runner/LevelCharacter.h"
#include "runner/props/ChangPianJi.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_MaskTipUI.h"
#include "sdk/VellUtils.h"
#include "tests/runner/AttractionWorld.h"

using namespace engine;
using runnertest::At;
using setpiecetest::SetPieceTest;

namespace {

// Puts a music source of known volume on the audio manager, then sends single contacts to trigger
// markers and checks the one step that each sets off. The volume of 0.1 is the base the record
// player's tests measure against: entering its zone halves it and leaving restores it. Settings
// that a step reads, such as the SDK's config or the sound switch, are in place before Start.
class OneStep : public SetPieceTest {
protected:
    void SetUp() override {
        // The base comes first, since it makes the root whose audio manager is used below.
        SetPieceTest::SetUp();
        GameObject* musicHost = GameObject::Create("gameBgm");
        music = musicHost->AddComponent<AudioSource>();
        music->playOnAwake(false);
        music->volume(0.1f);
        root->audioManager->gameBgmAudioSource = music;
    }
    AudioSource* music = nullptr;
};

// ---- the record player's zone ----

TEST_F(OneStep, EnteringTheZoneStartsTheSongAndTurnsTheMusicDownLeavingItTurnsItBackUp) {
    Start(5, LevelType::matchClother_normal);
    GameObject* recordPlayer = content::setpieces::AddRecordPlayer(PlayerRow(), 2.5f, 12);
    auto* prop = recordPlayer->GetComponent<ChangPianJi>();
    // Gives the record player its first frames before the contact.
    RunTo(0.02f);
    // Restarts the clock that RunTo counts on, so the 1.01 and 2.02 below are measured from the
    // contact.
    Mark();
    Touch(player, At(recordPlayer, "onTrigger_in_chuangPianJi"));
    EXPECT_TRUE(prop->audioSource->isPlaying());
    EXPECT_TRUE(prop->skeletonAnimation_note->activeSelf());
    RunTo(1.01f);
    // Halved from 0.1 to 0.05 by a fade of about 1 s, hence the reading just after the first
    // second.
    EXPECT_FLOAT_EQ(music->volume(), 0.05f);
    Touch(player, At(recordPlayer, "onTrigger_out_chuangPianJi"));
    EXPECT_FALSE(prop->audioSource->isPlaying());
    // Leaving turns the component off as well as the song, so the record player is finished for
    // this run.
    EXPECT_FALSE(prop->enabled());
    // A further second for the way back, from 0.05 to 0.1.
    RunTo(2.02f);
    EXPECT_FLOAT_EQ(music->volume(), 0.1f);
}

TEST_F(OneStep, WithTheSoundOffTheZoneChangesNoVolumeAndStillClosesTheRecordPlayer) {
    // Set before Start so that the level already begins with the sound off.
    root->saveManager->IsOpenSound(false);
    Start(5, LevelType::matchClother_normal);
    GameObject* recordPlayer = content::setpieces::AddRecordPlayer(PlayerRow(), 2.5f, 12);
    RunTo(0.02f);
    Touch(player, At(recordPlayer, "onTrigger_in_chuangPianJi"));
    // Longer than the 1 s fade, so a fade started by mistake would have reached its end by now.
    RunTo(1.1f);
    EXPECT_FLOAT_EQ(music->volume(), 0.1f);
    Touch(player, At(recordPlayer, "onTrigger_out_chuangPianJi"));
    EXPECT_FALSE(recordPlayer->GetComponent<ChangPianJi>()->enabled());
    // The entrance is closed too, not just the component, so the zone cannot be entered again.
    EXPECT_FALSE(At(recordPlayer, "onTrigger_in_chuangPianJi")->activeSelf());
}

TEST_F(OneStep, TheRivalPassesTheZoneAndLeavesItOff) {
    Start(5, LevelType::matchClother_normal);
    GameObject* recordPlayer = content::setpieces::AddRecordPlayer(Row("aiLine", 3), 2.5f, 12);
    RunTo(0.02f);
    GameObject* in = At(recordPlayer, "onTrigger_in_chuangPianJi");
    // The entrance may be hidden here only if the component is off. It is then forced on below, so
    // that the rival's contact has something to meet.
    ASSERT_TRUE(in->activeInHierarchy() || !recordPlayer->GetComponent<ChangPianJi>()->enabled());
    in->SetActive(true);
    Touch(rival, in);
    // The rival's contact uses up the entrance although the music stays as it was.
    EXPECT_FALSE(in->GetComponent<Collider>()->enabled());
    EXPECT_FLOAT_EQ(music->volume(), 0.1f);
}

// ---- the spotlight tip ----

struct TipCase {
    // Raw JSON given to the SDK as its remote config.
    const char* config;
    bool shown;
};

class GirlTips : public OneStep, public ::testing::WithParamInterface<TipCase> {};

TEST_P(GirlTips, OnlyTheExactTextTrueShowsTheSpotlight) {
    // The config has to be there before the contact asks for showGirlTip.
    setpiecetest::SdkReady(GetParam().config);
    GameObject* tipHost = GameObject::Create("maskTipUI");
    // Hidden beforehand, so an active host afterwards means that the trigger showed it.
    tipHost->SetActive(false);
    root->maskTipUI = tipHost->AddComponent<KO_MaskTipUI>();
    Start(5, LevelType::matchClother_normal);
    Touch(player, content::setpieces::AddMarker(PlayerRow(), "girlTipTrigger"));
    EXPECT_EQ(tipHost->activeSelf(), GetParam().shown);
}

// The match is exact and case matters: "true" passes, "True" and "false" do not, and neither does
// a config without the key.
INSTANTIATE_TEST_SUITE_P(Table, GirlTips,
                         ::testing::Values(TipCase{R"({"showGirlTip":"true"})", true},
                                           TipCase{R"({"showGirlTip":"True"})", false},
                                           // A JSON boolean reads "True": off.
                                           TipCase{R"({"showGirlTip":true})", false},
                                           TipCase{R"({"showGirlTip":"false"})", false}, TipCase{R"({})", false}));

// ---- the first-move report and the camera ----

TEST_F(OneStep, TheFirstMoveIsReportedByName) {
    setpiecetest::SdkReady();
    // The test reads the report from the log, so the switch is set before anything is reported.
    VellUtils::directShowLog = true;
    Start(1, LevelType::matchClother_normal);
    // Opened after Start so that only lines written from the contact on can match.
    LogCapture log;
    Touch(player, content::setpieces::AddMarker(PlayerRow(), "checkPlayMoveTri"));
    EXPECT_TRUE(log.Contains("上报自定义事件:第一关_玩家移动"));
}

TEST_F(OneStep, ARivalLeavesThePlayersTriggersForHer) {
    Start(1, LevelType::matchClother_normal);
    for (const char* name : {"girlTipTrigger", "checkPlayMoveTri", "cameraResume"}) {
        GameObject* trigger = content::setpieces::AddMarker(Row("aiLine", 3), name);
        Touch(rival, trigger);
        // The collider stays on after the rival, so the player running later can still set the
        // trigger off.
        EXPECT_TRUE(trigger->GetComponent<Collider>()->enabled()) << name;
    }
}

TEST_F(OneStep, TheCameraComesBackToTheRunnerWhereItIs) {
    Start(5, LevelType::matchClother_normal);
    GameObject* holder = GameObject::Create("ProjectStart_holder");
    // Keeps the camera's world position while it hangs on the holder, as a start sequence would
    // leave it.
    camera->transform()->SetParent(holder->transform(), true);
    player->camFollowPos = false;
    // The reference for the last position check: coming back must cause no jump.
    const Vector3 at = camera->transform()->position();
    Touch(rival, content::setpieces::AddMarker(Row("aiLine", 2), "cameraResume"));
    EXPECT_EQ(camera->transform()->parent(), holder->transform()) << "the rival's contact leaves the camera";
    Touch(player, content::setpieces::AddMarker(PlayerRow(), "cameraResume"));
    // The camera is detached from the holder, with no parent left, and follows through
    // camFollowPos again.
    EXPECT_EQ(camera->transform()->parent(), nullptr);
    EXPECT_EQ(camera->transform()->position(), at);
    EXPECT_TRUE(player->camFollowPos);
}

// ---- the fast-look test run ----

class FastLook : public OneStep {
protected:
    void SetUp() override {
        OneStep::SetUp();
        // A static flag that Start reads its mode from, so it is set first and undone in TearDown.
        MyGameManager::isFastLookLevelMode = true;
        GameObject* panel = GameObject::Create("testUI");
        root->testUI = panel->AddComponent<TestUI>();
        GameObject* field = GameObject::Create("inputField_SetLevel");
        field->transform()->SetParent(panel->transform(), false);
        GameObject* label = GameObject::Create("Text");
        label->transform()->SetParent(field->transform(), false);
        auto* input = field->AddComponent<InputField>();
        // The field is built with its text component because the step writes the level number into
        // it.
        input->textComponent(label->AddComponent<Text>());
        root->testUI->inputField_SetLevel = input;
    }
    void TearDown() override {
        // Statics outlive the fixture; without this reset the tests that follow would run in
        // fast-look mode.
        MyGameManager::ResetToBuildDefaults();
        OneStep::TearDown();
    }
};

TEST_F(FastLook, TwoSecondsAfterTheStartTheNextLevelIsSet) {
    // The next level is counted from this number, not from the 5 given to Start: 120 + 1 = 121.
    mainUI->showLevelNum = 120;
    Start(5, LevelType::matchClother_normal);
    // Just short of the 2 s, to show that the step has not come early.
    RunTo(1.95f);
    EXPECT_NE(root->saveManager->CuurrLevel(), 121);
    // The step writes "121" into the panel's field and sets the level from it (the saved counter); the scene
    // then reloads at the end of that frame, so the counter is what is left to read.
    for (int i = 0; i < 10 && PlayerPrefs::GetInt("KO_CurrLevel", 1) != 121; ++i) Frames(1, dt);
    // The loop above advances one frame at a time, ten at the most, and stops on the frame that
    // saves 121. A counter that was not saved reads as 1 and fails here.
    EXPECT_EQ(PlayerPrefs::GetInt("KO_CurrLevel", 1), 121);
}

TEST_F(FastLook, PastLevel120TheRunStops) {
    mainUI->showLevelNum = 121;
    // Read before Start, so that a change during the run would show.
    const int32_t saved = root->saveManager->CuurrLevel();
    Start(5, LevelType::matchClother_normal);
    RunTo(3);
    // An empty field shows that the step did not even write a number: 121 is already beyond the
    // limit of 120.
    EXPECT_EQ(root->testUI->inputField_SetLevel->text(), "");
    EXPECT_EQ(root->saveManager->CuurrLevel(), saved);
}

}  // namespace
