/*
 * Drives VellTimer through whole engine frames and checks which frame each timer fires in, in what
 * order, and what stays pending. The fixture numbers the frames, and actions copy that number into
 * a shared list, so a test can compare exact firing passes instead of elapsed time. Later tests
 * change the timers from inside running actions, then reset the statics, reset the world, reload
 * the scene or pause the application between frames. Timers must be set before the frames that are
 * to count for them.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/Application.h"
#include "sdk/VellTimer.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace engine;

namespace {

class VellTimerTest : public sdktest::SdkTest {
protected:
    // Steps frames of dt and records at which pass (1-based, counted from the call) each firing came.
    std::vector<int> firings;
    int pass = 0;
    void Step(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            // Counted before the frame runs, so an action firing inside World::Step reads the
            // number of its own pass; the first is 1, not 0.
            ++pass;
            World::Step(dt);
        }
    }
};

// The second tag is cleared before the third is requested, so 1003 rather than 1002 shows that a
// freed tag is not handed out again.
TEST_F(VellTimerTest, TagsStartAt1001AndAreNeverReused) {
    const int a = VellTimer::SetTimeout(0, [] {});
    const int b = VellTimer::SetInterval(1, [] {}, -1);
    VellTimer::ClearTimer(b);
    const int c = VellTimer::SetTimeout(1, [] {});
    EXPECT_EQ(a, 1001);
    EXPECT_EQ(b, 1002);
    EXPECT_EQ(c, 1003);
}

struct PassCase {
    float interval;
    float dt;
    int times;
    int passes;
    std::vector<int> expected;
};
// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing row in
// words instead of raw bytes.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << "every " << c.interval << " s, frames of " << c.dt << " s, " << c.times << " times";
}


class VellTimerPasses : public VellTimerTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(VellTimerPasses, FiresAtMostOncePerPassAndKeepsTheSurplus) {
    const PassCase& c = GetParam();
    const int tag = VellTimer::SetInterval(c.interval, [this] { firings.push_back(pass); }, c.times);
    Step(c.passes, c.dt);
    EXPECT_EQ(firings, c.expected);
    // Only a row that used up a positive count must have lost its timer; repeating rows stay
    // pending, so they skip this check.
    if (c.times > 0 && static_cast<int>(c.expected.size()) == c.times) {
        EXPECT_EQ(VellTimer::GetTimer(tag), nullptr);
    }
}

// For the last row, 0.25 s is short of 0.3, pass 2 reaches 0.5 and fires leaving 0.2, and pass 3
// reaches 0.45 and fires again. Dropping the surplus would delay that second firing to pass 4.
INSTANTIATE_TEST_SUITE_P(
    Table, VellTimerPasses,
    ::testing::Values(PassCase{0.5f, 0.25f, 3, 8, {2, 4, 6}},             // three firings, then gone
                      PassCase{0.0f, 0.25f, 1, 3, {1}},                   // a timeout of 0 fires at the next pass
                      PassCase{0.01f, 0.016f, -1, 4, {1, 2, 3, 4}},       // never twice in one pass
                      PassCase{1.0f, 0.5f, -1, 6, {2, 4, 6}},             // -1 repeats forever
                      PassCase{1.0f, 0.5f, 0, 6, {2, 4, 6}},              // so does any count below 1
                      PassCase{0.3f, 0.25f, 2, 8, {2, 3}}));              // the surplus carries over

TEST_F(VellTimerTest, SurplusGrowsByTheFrameExcessEachPass) {
    const int tag = VellTimer::SetInterval(0.01f, [] {}, -1);
    Step(3, 0.016f);
    ASSERT_NE(VellTimer::GetTimer(tag), nullptr);
    // Each pass adds 0.016 and one firing takes off 0.01, so three passes leave 3 * 0.006 = 0.018.
    // The tolerance absorbs float rounding.
    EXPECT_NEAR(VellTimer::GetTimer(tag)->tm, 0.018f, 1e-5f);
}

TEST_F(VellTimerTest, ClearingATimerInsideAnActionDoesNotSkipTheNextTimer) {
    std::vector<std::string> order;
    // Declared ahead of the call because the action captures it by reference and needs the tag
    // that SetInterval returns later.
    int first = -1;
    // The first timer clears itself, the second clears the one before it; the third must still step.
    first = VellTimer::SetInterval(0.1f, [&] {
        order.push_back("first");
        VellTimer::ClearTimer(first);
    }, -1);
    // Too long to fire here; it exists to be removed from a place before the timer that is
    // running.
    int zero = VellTimer::SetInterval(100.f, [] {}, -1);
    VellTimer::SetInterval(0.1f, [&] {
        order.push_back("second");
        VellTimer::ClearTimer(zero);
    }, 1);
    VellTimer::SetInterval(0.1f, [&] { order.push_back("third"); }, 1);
    Step(1, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    // Two timers were cleared by tag and the other two used up their count of 1.
    EXPECT_EQ(VellTimer::PendingCount(), 0u);
}

TEST_F(VellTimerTest, TimersSetByAnActionAreSteppedInTheSamePass) {
    // The inner timeout of 0 is created during pass 1 and must record 1; waiting for the next
    // frame would record nothing, as only one is stepped.
    VellTimer::SetTimeout(0.1f, [this] { VellTimer::SetTimeout(0, [this] { firings.push_back(pass); }); });
    Step(1, 0.1f);
    EXPECT_EQ(firings, std::vector<int>{1});
}

TEST_F(VellTimerTest, AFailingActionIsLoggedAndTheOthersKeepRunning) {
    LogCapture log;
    int runs = 0;
    // Set first, so its exception comes before the counting timer's turn in each pass.
    VellTimer::SetInterval(0.1f, [] { throw std::runtime_error("timer boom"); }, -1);
    VellTimer::SetInterval(0.1f, [&] { ++runs; }, -1);
    Step(3, 0.1f);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(log.Contains("timer boom"));
}

TEST_F(VellTimerTest, CallerLateIgnoresAnActionThatIsStillPending) {
    int runs = 0;
    VellTimer::CallerLate(0.2f, "refresh", [&] { ++runs; });
    VellTimer::CallerLate(0.2f, "refresh", [&] { ++runs; });
    // The second call is dropped rather than queued or replacing the first. Once the action has
    // run, the same key is accepted again, which the last call checks.
    EXPECT_EQ(VellTimer::PendingCount(), 1u);
    Step(2, 0.1f);
    EXPECT_EQ(runs, 1);
    VellTimer::CallerLate(0.1f, "refresh", [&] { ++runs; });
    Step(1, 0.1f);
    EXPECT_EQ(runs, 2);
}

TEST_F(VellTimerTest, ClearTimersAndUnknownTags) {
    int runs = 0;
    VellTimer::SetInterval(0.1f, [&] { ++runs; }, -1);
    VellTimer::ClearTimer(4242);  // not pending: nothing happens
    Step(1, 0.1f);
    VellTimer::ClearTimers();
    Step(2, 0.1f);
    EXPECT_EQ(runs, 1);
}

TEST_F(VellTimerTest, ATimerSetAfterAnActionClearsEveryTimerStillStepsInThatPass) {
    VellTimer::SetInterval(0.1f, [] {}, -1);
    VellTimer::SetInterval(0.1f, [this] {
        // This also clears the timer whose action is running, so the pass must cope with its list
        // being emptied under it and still reach the timeout added next.
        VellTimer::ClearTimers();
        VellTimer::SetTimeout(0, [this] { firings.push_back(pass); });
    }, 1);
    Step(1, 0.1f);
    EXPECT_EQ(firings, std::vector<int>{1});
}

TEST_F(VellTimerTest, AResetRunForgetsTheKeysOfPendingLateActions) {
    VellTimer::CallerLate(5, "refresh", [] {});
    // If the key outlived the reset, the next call would count as a duplicate and runs would stay
    // 0.
    VellTimer::ResetStatics();
    int runs = 0;
    VellTimer::CallerLate(0.1f, "refresh", [&] { ++runs; });
    Step(1, 0.1f);
    EXPECT_EQ(runs, 1);
}

// Tells, at its own update, whether the timer has fired yet; made before the timer object, it updates first.
class FiredWatcher : public Behaviour {
    RW_COMPONENT(FiredWatcher, Behaviour)
    const bool* fired = nullptr;
    bool sawFired = false;
    void Update() override { sawFired = *fired; }
};

// The watcher's update precedes the timer object's, so it can see the flag set only if the firing
// happened before the updates began.
TEST_F(VellTimerTest, TheFirstPassComesAsTheTimerObjectStartsBeforeTheFramesUpdates) {
    bool fired = false;
    auto* watcher = GameObject::Create("Watcher")->AddComponent<FiredWatcher>();
    watcher->fired = &fired;
    VellTimer::SetTimeout(0, [&] { fired = true; });
    Step(1, 0.1f);
    EXPECT_TRUE(watcher->sawFired);
}

TEST_F(VellTimerTest, AfterTheWorldIsResetTheNextTimerMakesANewTimerObject) {
    VellTimer::SetTimeout(0, [] {});
    Step(1, 0.1f);
    World::Reset();
    int runs = 0;
    VellTimer::SetTimeout(0, [&] { ++runs; });
    Step(1, 0.1f);
    EXPECT_EQ(runs, 1);
    EXPECT_NE(GameObject::Find("TimerNode"), nullptr);
}

TEST_F(VellTimerTest, TimersSurviveASceneReload) {
    // The loader only reports success, so the reload itself is what the timer has to survive: one
    // firing before it and two after make 3.
    World::SetSceneLoader([](const std::string&) { return true; });
    int runs = 0;
    VellTimer::SetInterval(0.1f, [&] { ++runs; }, -1);
    Step(1, 0.1f);
    ASSERT_TRUE(World::LoadSceneNow("Main"));
    Step(2, 0.1f);
    EXPECT_EQ(runs, 3);
    EXPECT_NE(GameObject::Find("TimerNode"), nullptr);
}

TEST_F(VellTimerTest, PausedTimeIsNeverCaughtUp) {
    const int tag = VellTimer::SetInterval(1.0f, [&] { firings.push_back(pass); }, -1);
    Step(3, 0.25f);
    const float before = VellTimer::GetTimer(tag)->tm;
    Application::SetPaused(true);
    Step(120, 0.25f);  // thirty seconds in the background
    EXPECT_FLOAT_EQ(VellTimer::GetTimer(tag)->tm, before);
    Application::SetPaused(false);
    Step(1, 0.25f);
    // Three passes bring the timer to 0.75 s and the 120 paused ones add nothing, though they are
    // still counted. The next 0.25 s completes the second at pass 3 + 120 + 1 = 124, with a single
    // firing.
    EXPECT_EQ(firings, std::vector<int>{124});
}

}  // namespace
