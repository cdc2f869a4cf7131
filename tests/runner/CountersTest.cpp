// The egg, barrel and snowball counters, the rival's path nodes, and the locomotion sounds.
#include <cmath>

#include "engine/audio/Audio.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "runner/TriggerContext.h"
#include "tests/runner/RunnerWorld.h"

using namespace engine;
using runnertest::At;
using runnertest::RunnerTest;

namespace {

// One value put into danVal, what SetDanVal keeps of it, and the egg scale that must follow. The
// kept value lies in 3 to 100 and the scale grows in a straight line between them: 0.1 + (kept -
// 3) / 97 * 0.25.
struct EggCase {
    int32_t set;
    int32_t kept;
    float size;
};

class Egg : public RunnerTest, public ::testing::WithParamInterface<EggCase> {};

TEST_P(Egg, TheValueIsClampedAndShownAsTheEggSize) {
    const EggCase& c = GetParam();
    LoadLevel(13, LevelType::danRenJianDanMode);
    player->danVal = c.set;
    // With true the scale is there when the call returns: it is read without running a frame.
    player->SetDanVal(true);
    EXPECT_EQ(player->danVal, c.kept);
    EXPECT_NEAR(player->playerBeiEgg->transform()->localScale().x, c.size, 1e-5);
}

// 0 is raised to 3 and 150 is cut to 100. In between, 10 gives 0.1 + 7 / 97 * 0.25 = 0.118041.
INSTANTIATE_TEST_SUITE_P(Table, Egg,
                         ::testing::Values(EggCase{0, 3, 0.1f}, EggCase{3, 3, 0.1f}, EggCase{4, 4, 0.1f + 0.25f / 97},
                                           EggCase{10, 10, 0.118041f}, EggCase{99, 99, 96.0f / 97 * 0.25f + 0.1f},
                                           EggCase{150, 100, 0.35f}));

TEST_F(Egg, TheEarsGrowNotTheirHolderAndAGateTweensTheSize) {
    LoadLevel(121, LevelType::danRenJianDanMode);
    GameObject* ears = player->playerBeiEgg.get();
    EXPECT_EQ(ears->transform()->parent()->gameObject()->name, "Bip001 HeadNub");
    player->danVal = 100;
    // With false the size is tweened, so the ears are read half a second later. Their holder must
    // stay at scale one, or its scale would multiply theirs.
    player->SetDanVal(false);
    EXPECT_EQ(ears->transform()->localScale(), Vector3::one());
    Frames(30);
    EXPECT_NEAR(At(ears, "Ears_1")->transform()->localScale().x, 0.35f, 1e-4);
    EXPECT_NEAR(At(ears, "Ears_2")->transform()->localScale().y, 0.35f, 1e-4);
}

// The kept money lies in 100 to 2000 in both levels, but the scale range differs: 0.3 to 1 in
// level 18 and 0.45 to 2.3 in level 20, linear in the kept money.
struct MoneyCase {
    int32_t level;
    int32_t set;
    int32_t kept;
    float scale;
};

class Money : public RunnerTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(Money, TheValueIsClampedAndSizesTheRideAndTheGirlsHeight) {
    const MoneyCase& c = GetParam();
    LoadLevel(c.level, LevelType::danRenJianQianMode);
    player->jianQianMode_curMoney = c.set;
    c.level == 18 ? player->SetJianQianMode() : player->SetGunXunQiuMode();
    EXPECT_EQ(player->jianQianMode_curMoney, c.kept);
    GameObject* ride = player->zuoQiMode.get();
    EXPECT_NEAR(ride->transform()->localScale().x, c.scale, 1e-3);
    // The girl's model is raised by the ride's scale itself, so she goes up as the ride grows.
    EXPECT_NEAR(player->characterModePar->transform()->localPosition().y, c.scale, 1e-3);
    const Vector3 trigger = At(ride, "canTouchDirTrigger")->transform()->localScale();
    if (c.level == 18) {
        // The barrel's trigger keeps its height and depth, not its width.
        EXPECT_NEAR(trigger.x, 1, 1e-5);
        // The trigger is a child of the ride, so its local scale has to shrink as the ride grows.
        // At 500 coins the ride is 0.44737 and the local height must be about 0.9835 to keep the
        // product at 0.44.
        EXPECT_NEAR(trigger.y * c.scale, 0.44f, 1e-4);
    } else {
        EXPECT_NEAR(trigger.x * c.scale, 1, 1e-4);
        EXPECT_NEAR(trigger.z * c.scale, 1, 1e-4);
    }
}

// 500 is 400 of the 1900 steps above the minimum: 0.3 + 400 / 1900 * 0.7 = 0.44737 in level 18,
// and 0.45 + 400 / 1900 * 1.85 = 0.83947 in level 20.
INSTANTIATE_TEST_SUITE_P(Table, Money,
                         ::testing::Values(MoneyCase{18, 50, 100, 0.3f}, MoneyCase{18, 500, 500, 0.44737f},
                                           MoneyCase{18, 2500, 2000, 1}, MoneyCase{20, 500, 500, 0.83947f},
                                           MoneyCase{20, 99, 100, 0.45f}, MoneyCase{20, 9999, 2000, 2.3f}));

struct NodeCase {
    const char* xText;
    float startX;
    float targetX;
    float leanY;  // local yaw at the end of the 0.5 s lean
    // 0.7 s for each unit between startX and targetX, but at least 0.1 s: from 1.2 to 0.5 takes
    // 0.49 s, while from 0 to 0.1 would take 0.07 s and gets 0.1.
    float moveTime;
};

class PathNodes : public RunnerTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(PathNodes, TheRivalSlidesToTheLaneAndLeansByItsSign) {
    const NodeCase& c = GetParam();
    LoadLevel(4, LevelType::matchClother_normal, true);
    Transform* body = rival->player->transform();
    body->localPosition(Vector3(c.startX, 0, 0));
    // The node has no object behind it: the lane comes from the last part of the name alone.
    TriggerContext node{rival, nullptr, std::string("aiPathNode_5_") + c.xText};
    EXPECT_TRUE(rival->HandleAiPathNode(node, "aiPathNode"));
    Frames(30);  // the lean peaks at 0.5 s
    float yaw = body->localEulerAngles().y;
    // Euler angles come back as 0 to 360, so a lean of -30 reads as 330 and is brought back to a
    // signed angle first.
    if (yaw > 180) yaw -= 360;
    EXPECT_NEAR(yaw, c.leanY, 0.6f);
    Frames(static_cast<int>(std::ceil(c.moveTime * 60)) + 1);
    EXPECT_NEAR(body->localPosition().x, c.targetX, 1e-4);
    Frames(40);
    EXPECT_NEAR(body->localRotation().y, 0, 1e-5);
}

// The lean follows the sign of the target lane, not the direction of travel: going from 1.2 down
// to 0.5 still leans +30. Lane 0 gives no lean, and text that is no number, such as "abc", counts
// as lane 0.
INSTANTIATE_TEST_SUITE_P(Table, PathNodes,
                         ::testing::Values(NodeCase{"1.6", 0, 1.6f, 30, 1.12f}, NodeCase{"-0.5", 0, -0.5f, -30, 0.35f},
                                           NodeCase{"0.5", 1.2f, 0.5f, 30, 0.49f}, NodeCase{"0", 0, 0, 0, 0.1f},
                                           NodeCase{"0.1", 0, 0.1f, 30, 0.1f}, NodeCase{"abc", 1, 0, 0, 0.7f}));

TEST_F(PathNodes, ThePlayerAndOtherTagsAreLeftAlone) {
    LoadLevel(4, LevelType::matchClother_normal, true);
    TriggerContext node{player, nullptr, "aiPathNode_5_1"};
    // False means not handled. The runner is checked as well as the keyword: the same node is
    // refused for the player, and for the rival when the keyword is "door".
    EXPECT_FALSE(player->HandleAiPathNode(node, "aiPathNode"));
    EXPECT_FALSE(rival->HandleAiPathNode(node, "door"));
}

class Sounds : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        LoadLevel(4, LevelType::matchClother_normal);
        Frames(1);
        StartPlay();
    }
};

TEST_F(Sounds, TheTailsRigSilencesTheFootstepsWhateverTheShoes) {
    ASSERT_TRUE(player->jiaoBuAudioSource);
    // The source exists and is silent beforehand, so the silence checked after the run sound is
    // neither a missing source nor footsteps cut short.
    ASSERT_FALSE(player->jiaoBuAudioSource->isPlaying());
    player->OtherDownBodys->SetActive(true);
    MyTool::ShowObjTargetChildObj(player->OtherDownBodys.get(), "tail_1");
    player->PlayNormalRunJiaoBuSheng();
    EXPECT_FALSE(player->jiaoBuAudioSource->isPlaying());
    ASSERT_TRUE(player->meiRenYuAudioSource);
    EXPECT_TRUE(player->meiRenYuAudioSource->isPlaying());
    player->PlayIdleAni();
    EXPECT_FALSE(player->meiRenYuAudioSource->isPlaying());
}

TEST_F(Sounds, ThePlayersFootstepsStopWhenSheStands) {
    player->PlayRunAni();
    ASSERT_TRUE(player->jiaoBuAudioSource);
    ASSERT_TRUE(player->jiaoBuAudioSource->isPlaying());
    player->PlayIdleAni();
    EXPECT_FALSE(player->jiaoBuAudioSource->isPlaying());
}

// Tail steps play in a run frame only while the girl is in the tail state, also once the tails are off again.
TEST_F(Sounds, TailStepsPlayOnlyInTheTailState) {
    player->OtherDownBodys->SetActive(true);
    MyTool::ShowObjTargetChildObj(player->OtherDownBodys.get(), "tail_1");
    // Played once with the tail showing, so that the source is there to test. The rig is then
    // hidden, which leaves bodyState as the only difference between the two rounds.
    player->PlayNormalRunJiaoBuSheng();
    ASSERT_TRUE(player->meiRenYuAudioSource);
    player->OtherDownBodys->SetActive(false);
    for (auto [state, plays] : {std::pair{CharacterBodyState::Normal, false}, std::pair{CharacterBodyState::WeiBa, true}}) {
        // Without this stop, the sound started above would still be playing and the Normal round
        // would fail.
        player->meiRenYuAudioSource->Stop();
        player->bodyState = state;
        player->PlayRunAni();
        EXPECT_EQ(player->meiRenYuAudioSource->isPlaying(), plays) << static_cast<int>(state);
    }
}

// Standing stops the tail steps the player has; allowed ones she has none of are left alone.
TEST_F(Sounds, StandingWithoutTailStepsStopsNothing) {
    // The flag allows tail steps while the source is null, so PlayIdleAni has to look at the
    // source itself before stopping it.
    player->meiRenYuAudioSource = nullptr;
    player->canPlayMeiRenYuZouLu = true;
    EXPECT_NO_THROW(player->PlayIdleAni());
}

TEST_F(Sounds, AnAmbientObjectPlaysOneOrTwoSourcesButNotThree) {
    // Five seconds long, so that the first source is still playing when the second one joins it.
    AudioClip* clip = AudioClip::Create("wind", 5);
    std::vector<GameObject*> objs;
    for (int count : {1, 2, 3}) {
        GameObject* go = GameObject::Create("ambient_" + std::to_string(count));
        for (int i = 0; i < count; ++i) go->AddComponent<AudioSource>()->clip(clip);
        player->levelAudioSourceObjs.emplace_back(go);
        objs.push_back(go);
    }
    player->PlayLevelAudioSourceObjs();
    auto playing = [](GameObject* go) {
        int n = 0;
        for (AudioSource* s : go->GetComponents<AudioSource>()) n += s->isPlaying() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(playing(objs[0]), 1);
    EXPECT_EQ(playing(objs[1]), 1);
    EXPECT_EQ(playing(objs[2]), 0);
    // The second source of a pair starts about half a second after the first; 31 frames are just
    // past that.
    Frames(31);
    EXPECT_EQ(playing(objs[1]), 2);
    player->StopLevelAudioSourceObjs();
    EXPECT_EQ(playing(objs[0]) + playing(objs[1]), 0);
}

TEST_F(Sounds, TheBirdCallsRepeatUntilTheSoundGoesOff) {
    player->zuoQiMode = GameObject::Create("Bird");
    AudioRecord::Clear();
    player->NiaoJiao();
    EXPECT_EQ(AudioRecord::Count(AudioRecordEntry::Kind::Play, "niaoJiaoClip"), 1);
    // The call repeats after 8 s; the extra frame lets the timer run out.
    Frames(8 * 60 + 1);
    EXPECT_EQ(AudioRecord::Count(AudioRecordEntry::Kind::Play, "niaoJiaoClip"), 2);
    root->saveManager->IsOpenSound(false);
    // Twice the repeat time with the sound off, so a call still pending from before would show in
    // the count.
    Frames(16 * 60);
    EXPECT_EQ(AudioRecord::Count(AudioRecordEntry::Kind::Play, "niaoJiaoClip"), 2);
}

}  // namespace
