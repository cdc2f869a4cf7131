#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/audio/Audio.h"
#include "home/ChongWuZuoQi_HuiLu.h"
#include "home/KO_HomeUI.h"
#include "home/KO_ShaYu.h"
#include "home/XiaoWu_Lu.h"
#include "home/XiaoWu_Niao.h"
#include "home/XiaoWu_WuGui.h"
#include "tests/home/HomeWorld.h"

using namespace engine;

namespace {

class Ambient : public hometest::HomeWorld {
protected:
    void OwnEverything() {
        save->hasGet_wuGui(1);
        save->hasGet_xiaoNiao(1);
        save->hasGet_chongWuZuoQi_1_huiLu(1);
        save->hasGet_chongWuZuoQi_2_konLong(1);
        save->ShouJiPinJinDu(2);
    }
    static int Calls() {
        int n = 0;
        for (const char* clip : {"niaoJiaoClip", "zhiBangClip", "huiLuJiaoClip", "konLongJiaoClip", "luJiaoClip", "luRunClip"})
            n += AudioRecord::Count(AudioRecordEntry::Kind::Play, clip);
        return n;
    }
    static Vector3 At(GameObject* go) { return go->transform()->position(); }
    // Steps until the object stands at the point (at most `seconds`); true when it got there.
    bool RunUntilAt(GameObject* go, GameObject* point, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            if ((At(go) - At(point)).magnitude() < 1e-3f) return true;
            Steps(1);
        }
        return false;
    }
    // Steps until done() holds (at most `seconds`); true when it did.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            if (done()) return true;
            Steps(1);
        }
        return done();
    }
    static int Plays(const char* clip) { return AudioRecord::Count(AudioRecordEntry::Kind::Play, clip); }
    static std::string State(const Ref<Animator>& animator) { return animator->GetCurrentAnimatorStateInfo(0).name; }
    GameObject* Bird() { return home->xiaoNiao->transform()->Find("Bird")->gameObject(); }
    GameObject* Deer() { return House("checkPoints/shouJiPinChongWus/chongWu_2")->transform()->Find("lu")->gameObject(); }
    GameObject* Turtle() { return home->wuGui->transform()->Find("wuGui")->gameObject(); }
};

TEST_F(Ambient, WithTheSoundOffNothingCallsAndEverythingStillMoves) {
    save->IsOpenSound(false);
    OwnEverything();
    OpenHome();
    GameObject* movers[] = {Deer(), Turtle(), home->xiaoNiao->transform()->Find("Bird")->gameObject()};
    Vector3 from[3];
    float farthest[3] = {};
    for (int i = 0; i < 3; ++i) from[i] = At(movers[i]);
    for (int frame = 0; frame < 1500; ++frame) {
        Steps(1);
        for (int i = 0; i < 3; ++i) farthest[i] = std::max(farthest[i], (At(movers[i]) - from[i]).magnitude());
    }
    EXPECT_EQ(Calls(), 0);
    for (float distance : farthest) EXPECT_GT(distance, 1);
}

TEST_F(Ambient, WithTheSoundOnTheyCall) {
    OwnEverything();
    OpenHome();
    EXPECT_EQ(AudioRecord::Count(AudioRecordEntry::Kind::Play, "zhiBangClip"), 1);  // the bird's wings, once
    EXPECT_EQ(AudioRecord::Count(AudioRecordEntry::Kind::Play, "huiLuJiaoClip"), 1);  // mount 1 calls at once
    Seconds(4);
    EXPECT_EQ(AudioRecord::Count(AudioRecordEntry::Kind::Play, "luJiaoClip"), 1);  // the deer after 3 s
    EXPECT_EQ(Plays("niaoJiaoClip"), 1);  // the bird after 3 s too
    Seconds(17);
    // Again and again: the deer every 5 to 10 s, the bird every 6 to 8 s.
    EXPECT_GE(Plays("luJiaoClip"), 2);
    EXPECT_GE(Plays("niaoJiaoClip"), 3);
    EXPECT_GE(AudioRecord::Count(AudioRecordEntry::Kind::Play, "konLongJiaoClip"), 2);  // at 5 s, then 10 to 15 s on
    EXPECT_GE(AudioRecord::Count(AudioRecordEntry::Kind::Play, "huiLuJiaoClip"), 3);
}

// Mount 1 nods as it calls and is back to "idle" 1.5 s later; activated again it starts standing.
TEST_F(Ambient, MountOneNodsWhenItCalls) {
    save->hasGet_chongWuZuoQi_1_huiLu(1);
    OpenHome();
    auto* mount = home->huiLu->GetComponentInChildren<ChongWuZuoQi_HuiLu>();
    ASSERT_TRUE(mount);
    auto state = [&] { return mount->animator->GetCurrentAnimatorStateInfo(0).name; };
    EXPECT_EQ(state(), "idle");
    Seconds(5.2f);  // the loop's first call
    EXPECT_EQ(state(), "luDianTou");
    mount->gameObject()->SetActive(false);
    mount->gameObject()->SetActive(true);
    EXPECT_EQ(state(), "idle");
    Seconds(5.2f);
    EXPECT_EQ(state(), "luDianTou");
    Seconds(1.5f);
    EXPECT_EQ(state(), "idle");
}

TEST_F(Ambient, TheDeerGoesBackFromP4ToP1WithoutWalking) {
    LogCapture log;
    save->ShouJiPinJinDu(2);
    OpenHome();
    GameObject* p1 = House("luPoints/p1");
    GameObject* p4 = House("luPoints/p4");
    EXPECT_EQ(At(Deer()), At(p1));
    ASSERT_TRUE(RunUntilAt(Deer(), p4, 40));
    while ((At(Deer()) - At(p4)).magnitude() < 1e-3f) Steps(1);
    EXPECT_LT((At(Deer()) - At(p1)).magnitude(), 1e-3f);
    // Its animator has the states it plays.
    EXPECT_TRUE(Deer()->GetComponent<XiaoWu_Lu>()->animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    for (const auto& line : log.lines()) EXPECT_NE(line.type, LogType::Warning) << line.text;
}

// The deer runs, with its hoof sound, only while it walks: to p2 and, after its turn, to p4.
TEST_F(Ambient, TheDeerRunsOnlyWhileItWalks) {
    save->ShouJiPinJinDu(2);
    OpenHome();
    auto* deer = Deer()->GetComponent<XiaoWu_Lu>();
    ASSERT_TRUE(deer->runSource);
    EXPECT_FALSE(deer->runSource->isPlaying());
    for (const char* point : {"luPoints/p2", "luPoints/p4"}) {
        // At most 12 s of waiting before the first walk, 8 s and a 0.3 s turn before the second.
        ASSERT_TRUE(RunUntil([&] { return deer->runSource->isPlaying(); }, 13)) << "walking to " << point;
        EXPECT_EQ(State(deer->animator), "run") << "walking to " << point;
        ASSERT_TRUE(RunUntilAt(Deer(), House(point), 2));
        Steps(1);
        EXPECT_FALSE(deer->runSource->isPlaying()) << "standing at " << point;
        EXPECT_EQ(State(deer->animator), "idle") << "standing at " << point;
    }
}

// Switched off, the deer falls silent and stops where it is; switched on again, it starts its round afresh,
// standing at p1.
TEST_F(Ambient, TheDeerSwitchedOffStopsAndStartsAgainAtP1) {
    save->ShouJiPinJinDu(2);
    OpenHome();
    auto* deer = Deer()->GetComponent<XiaoWu_Lu>();
    Seconds(3.2f);
    ASSERT_TRUE(deer->niaoJiaoSource->isPlaying());  // its first call
    deer->enabled(false);
    EXPECT_FALSE(deer->niaoJiaoSource->isPlaying());
    deer->enabled(true);
    ASSERT_TRUE(RunUntil([&] { return deer->runSource->isPlaying(); }, 13));  // on its way to p2
    Steps(10);
    deer->enabled(false);
    const Vector3 stopped = At(Deer());
    Seconds(2);
    EXPECT_EQ(At(Deer()), stopped);
    deer->enabled(true);
    EXPECT_LT((At(Deer()) - At(House("luPoints/p1"))).magnitude(), 1e-3f);
    EXPECT_FALSE(deer->runSource->isPlaying());
    EXPECT_EQ(State(deer->animator), "idle");
}

TEST_F(Ambient, TheTurtleSwitchedOffDuringItsLastTurnStartsNoNewRound) {
    save->hasGet_wuGui(1);
    OpenHome();
    Steps(1);
    EXPECT_NEAR(Turtle()->transform()->localScale().x, 0.6f, 1e-6);
    GameObject* p5 = House("wuGuiPoints/p5");
    ASSERT_TRUE(RunUntilAt(Turtle(), p5, 40));
    Steps(10);  // turning toward p1
    auto* turtle = Turtle()->GetComponent<XiaoWu_WuGui>();
    Turtle()->SetActive(false);
    EXPECT_TRUE(turtle->allTweens.empty());
    Seconds(3);
    EXPECT_LT((At(Turtle()) - At(p5)).magnitude(), 1e-3f);
    Turtle()->SetActive(true);  // a new round starts from p1
    EXPECT_LT((At(Turtle()) - At(House("wuGuiPoints/p1"))).magnitude(), 1e-3f);
    EXPECT_EQ(turtle->pathPoints.size(), 5u);  // bound afresh, not appended to
}

// The turtle plays "move" only while it crawls, through its round and into the next.
TEST_F(Ambient, TheTurtleMovesOnlyWhileItCrawls) {
    save->hasGet_wuGui(1);
    OpenHome();
    auto* turtle = Turtle()->GetComponent<XiaoWu_WuGui>();
    // At most 9 s of waiting and a 0.6 s turn before each crawl.
    auto leaves = [&](const char* point) {
        return RunUntil([&] { return (At(Turtle()) - At(House(point))).magnitude() > 1e-3f; }, 10);
    };
    EXPECT_EQ(State(turtle->animator), "idle");
    ASSERT_TRUE(leaves("wuGuiPoints/p1"));
    EXPECT_EQ(State(turtle->animator), "move");
    // The 4 s crawl eases in near its end: it is over when the turtle stands.
    ASSERT_TRUE(RunUntil([&] { return State(turtle->animator) == "idle"; }, 4.1f));
    EXPECT_LT((At(Turtle()) - At(House("wuGuiPoints/p3"))).magnitude(), 1e-4f);
    ASSERT_TRUE(leaves("wuGuiPoints/p3"));
    EXPECT_EQ(State(turtle->animator), "move");
    ASSERT_TRUE(RunUntilAt(Turtle(), House("wuGuiPoints/p5"), 4.1f));
    ASSERT_TRUE(RunUntilAt(Turtle(), House("wuGuiPoints/p1"), 1));  // the turn back, then at p1 at once
    EXPECT_EQ(State(turtle->animator), "idle");
}

struct LingerCase {
    const char* slot;
    float min, max;
};

class SharkLinger : public ::testing::TestWithParam<LingerCase> {};

TEST_P(SharkLinger, DependsOnTheSlot) {
    float min = 0, max = 0;
    KO_ShaYu::LingerRange(GetParam().slot, min, max);
    EXPECT_EQ(min, GetParam().min);
    EXPECT_EQ(max, GetParam().max);
}

INSTANTIATE_TEST_SUITE_P(Table, SharkLinger,
                         ::testing::Values(LingerCase{"1", 1, 4}, LingerCase{"2", 6, 8}, LingerCase{"3", 1, 2}));

TEST_F(Ambient, SharksStartAtTheirSlotsFirstPointAndSwimToTheSecond) {
    save->HasUpdateShaYu(3);
    OpenHome();
    Steps(1);
    for (const char* slot : {"1", "2", "3"}) {
        GameObject* shark = House(std::string("shaYus/") + slot)->transform()->GetChild(0)->gameObject();
        EXPECT_EQ(shark->GetComponent<KO_ShaYu>()->point_2.get(), House(std::string("shaYus/shuYuPoint/") + slot + "/p2"));
        EXPECT_LT((At(shark) - At(House(std::string("shaYus/shuYuPoint/") + slot + "/p1"))).magnitude(), 1e-3f);
        EXPECT_EQ(shark->transform()->localScale(), Vector3(0.3f, 0.2f, 0.2f));
    }
    // The wait and the linger are random: watch for the arrival instead of looking at one moment, since a short
    // linger can have her gone again before a late arrival of another draw. At most 4 s of waiting, 0.6 s of
    // turning and 4 s of swimming.
    GameObject* shark = House("shaYus/1")->transform()->GetChild(0)->gameObject();
    EXPECT_TRUE(RunUntilAt(shark, House("shaYus/shuYuPoint/1/p2"), 9));
    // Back and forth for good: at most 4 s of lingering, 0.6 s of turning and 5 s of swimming back, then the
    // round again.
    EXPECT_TRUE(RunUntilAt(shark, House("shaYus/shuYuPoint/1/p1"), 10));
    EXPECT_TRUE(RunUntilAt(shark, House("shaYus/shuYuPoint/1/p2"), 9));
}

// The shark of slot 2 lingers 6 to 8 s at its far point, then turns 0.6 s before swimming back; back at its near
// point it turns to face the far one again while its next wait runs.
TEST_F(Ambient, TheSharkOfSlotTwoLingersLongAndTurnsBackAtItsNearPoint) {
    save->HasUpdateShaYu(2);
    OpenHome();
    Steps(1);
    GameObject* shark = House("shaYus/2")->transform()->GetChild(0)->gameObject();
    GameObject* p1 = House("shaYus/shuYuPoint/2/p1");
    GameObject* p2 = House("shaYus/shuYuPoint/2/p2");
    ASSERT_TRUE(RunUntilAt(shark, p2, 9));
    int frames = 0;
    while ((At(shark) - At(p2)).magnitude() < 1e-3f && frames < 600) {
        Steps(1);
        ++frames;
    }
    // A few frames more: the eased swim comes within reach of the point a little before it ends.
    EXPECT_GE(frames, 6.6f / 0.02f - 3) << "lingered";
    EXPECT_LE(frames, 8.6f / 0.02f + 5) << "lingered";
    ASSERT_TRUE(RunUntilAt(shark, p1, 6));
    Seconds(0.7f);
    Vector3 toP2 = (At(p2) - At(p1)).normalized();
    EXPECT_GT(Vector3::Dot(shark->transform()->forward(), toP2), 0.99f) << "facing its far point";
}

TEST_F(Ambient, TheBirdFliesBackToItsStartAfterItsThirdPath) {
    save->hasGet_xiaoNiao(1);
    OpenHome();
    GameObject* bird = Bird();
    auto* flight = bird->GetComponent<XiaoWu_Niao>();
    GameObject* start = flight->start_point.get();
    EXPECT_LT((At(bird) - At(start)).magnitude(), 1e-3f);  // it starts there
    // Three waits of at most 9 s and the paths' 5, 1 and 3 s.
    ASSERT_TRUE(RunUntilAt(bird, flight->pathPoints_3.back().get(), 37));
    const float away = (At(bird) - At(start)).magnitude();
    Seconds(0.24f);
    const float left = (At(bird) - At(start)).magnitude();
    EXPECT_GT(left, 0.05f * away);  // on its way, in 0.5 s
    EXPECT_LT(left, 0.95f * away);
    Seconds(0.3f);
    EXPECT_LT((At(bird) - At(start)).magnitude(), 1e-3f);
    // And flies its round again: at most 9 s of waiting and the first path's 5 s.
    EXPECT_TRUE(RunUntilAt(bird, flight->pathPoints_1.back().get(), 14.1f));
}

// Switched off, the bird falls silent and its flight and calls stop; switched on again, it beats its wings again.
TEST_F(Ambient, TheBirdSwitchedOffFallsSilent) {
    save->hasGet_xiaoNiao(1);
    OpenHome();
    auto* bird = Bird()->GetComponent<XiaoWu_Niao>();
    Seconds(0.2f);
    ASSERT_TRUE(bird->zhiBangSource->isPlaying());
    bird->enabled(false);
    EXPECT_FALSE(bird->zhiBangSource->isPlaying());
    Seconds(4);
    EXPECT_EQ(Plays("niaoJiaoClip"), 0);  // the call it had coming is cancelled
    bird->enabled(true);
    EXPECT_EQ(Plays("zhiBangClip"), 2);
    Seconds(3.2f);
    ASSERT_TRUE(bird->niaoJiaoSource->isPlaying());
    bird->enabled(false);
    EXPECT_FALSE(bird->niaoJiaoSource->isPlaying());
}

}  // namespace
