// The clocks, the first-update rule, loops, integer rounding, kill and complete, options.
#include <cmath>
#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace engine;
using tweentest::Driver;
using tweentest::NewObject;
using tweentest::TweenTest;

namespace {

// One delay, the frame step to run it with, and the frame in which its action is due.
struct DelayRow {
    float delay, dt;
    int frames;  // frames after the making frame at which the action runs (0: that frame's tween update)
};

}  // namespace

// A delay made in the middle of a frame runs at the first tween update at which that much scaled time has passed
// since it was made, and never inside the call.
TEST_F(TweenTest, DelayedCallRunsOnceWhenItsTimeHasPassed) {
    // The frame count is the delay divided by the step, rounded up: 0.05 / 0.02 = 2.5 gives 3.
    // Where it divides evenly, as 0.1 / 0.02 = 5, summed rounding errors must not push the action
    // one frame later. Zero and negative delays are due in the same frame.
    const DelayRow rows[] = {{0.0f, 0.02f, 0}, {-1.0f, 0.02f, 0}, {0.1f, 0.02f, 5},
                             {0.05f, 0.02f, 3}, {1.0f, 0.02f, 50}, {1.0f / 3.0f, 1.0f / 60.0f, 20}};
    // Each row starts from an empty world, so the driver and callbacks of the row before, which
    // refer to its locals, are gone.
    for (const auto& row : rows) {
        World::Reset();
        tw::Clear();
        int ran = 0, madeAt = -1, ranAt = -1;
        float madeTime = 0, ranTime = 0;
        auto* driver = GameObject::Create("driver")->AddComponent<Driver>();
        driver->onUpdate = [&] {
            // Update runs every frame, and this guard lets only the first run make a delay.
            if (madeAt >= 0) return;
            madeAt = Time::frameCount;
            madeTime = Time::time;
            tw::DelayedCall(row.delay, [&] {
                ++ran;
                ranAt = Time::frameCount;
                ranTime = Time::time;
            });
            EXPECT_EQ(ran, 0) << "never inside the call";
        };
        // Five frames more than needed, so a delay that fired twice would be counted.
        Frames(row.frames + 5, row.dt);
        EXPECT_EQ(ran, 1) << "delay " << row.delay;
        EXPECT_EQ(ranAt - madeAt, row.frames) << "delay " << row.delay << " dt " << row.dt;
        // The elapsed time may fall short of the delay by rounding only, hence the 1e-5.
        EXPECT_GE(ranTime - madeTime, row.delay - 1e-5f);
    }
}

TEST_F(TweenTest, TweenMadeBetweenFramesAdvancesAtTheNextFrame) {
    int ran = 0;
    tw::DelayedCall(0.1f, [&] { ++ran; });
    // Four frames make 0.08 s and the fifth makes 0.1 s. The whole first frame counts, because the
    // delay was made before that frame began.
    Frames(4, 0.02f);
    EXPECT_EQ(ran, 0);
    Frames(1, 0.02f);
    EXPECT_EQ(ran, 1);
}

// Start values are read at the first update, not when the tween is made.
TEST_F(TweenTest, StartValuesAreReadAtTheFirstUpdate) {
    Transform* t = NewObject();
    Tween tween = tw::DOMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear);
    // The object moves after the tween is made. A quarter of the way from 5 to 10 is 6.25, while a
    // start value read too early would have been 0 and given 2.5.
    t->position({5, 0, 0});
    EXPECT_FALSE(tween.IsStarted());
    Frames(1, 0.25f);
    EXPECT_TRUE(tween.IsStarted());
    EXPECT_NEAR(t->position().x, 6.25f, 1e-5f);

    // Made inside Update: the first tween update of that frame starts it at its start value.
    Transform* u = NewObject();
    float seenAtStart = -1;
    auto* driver = GameObject::Create("driver")->AddComponent<Driver>();
    // The flag lives inside the lambda, which must be mutable to change it. It limits the driver
    // to a single tween.
    driver->onUpdate = [&, done = false]() mutable {
        if (done) return;
        done = true;
        tw::DOLocalMoveY(u, 4.0f, 1.0f).SetEase(Ease::Linear).OnStart([&] { seenAtStart = u->localPosition().y; });
        // This write comes after the tween is made but before the frame's tween update, so 2 is
        // the start value that OnStart sees.
        u->localPosition({0, 2, 0});
    };
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(seenAtStart, 2.0f);
    EXPECT_FLOAT_EQ(u->localPosition().y, 2.0f) << "no time has passed for it yet";
    Frames(1, 0.25f);
    // A quarter of the way from 2 to 4.
    EXPECT_FLOAT_EQ(u->localPosition().y, 2.5f);
}

// A delay made from a tween callback waits for the next update and measures from there: chains keep their sum.
TEST_F(TweenTest, ChainedDelaysKeepTheirTotalTime) {
    std::vector<int> frames;
    // Each step makes the next delay from inside a delay's own callback. It has to be a
    // std::function, as a lambda cannot name itself.
    std::function<void(int)> step = [&](int i) {
        frames.push_back(Time::frameCount);
        // The index is captured by value because this call returns long before the delay fires.
        // The function is captured by reference and outlives the frames.
        if (i < 3) tw::DelayedCall(0.1f, [&, i] { step(i + 1); });
    };
    tw::DelayedCall(0.1f, [&] { step(1); });
    Frames(30, 0.02f);
    // Each delay of 0.1 s takes five frames of 0.02 s, and none is lost between links. The 30
    // frames run well past the third one to show that the chain stops.
    EXPECT_EQ(frames, (std::vector<int>{5, 10, 15}));
}

TEST_F(TweenTest, CallbacksRunInOrderAndTheLastUpdateCarriesTheEndValue) {
    std::vector<std::string> events;
    float value = 0;
    // OutQuad gives 0.75 at half time, so the value is 1.5 of 2. The update events carry it
    // because the setter runs before OnUpdate.
    tw::Virtual(0.0f, 2.0f, 0.5f, [&](float v) { value = v; })
        .OnStart([&] { events.push_back("start"); })
        .OnUpdate([&] { events.push_back("update " + std::to_string(value)); })
        .OnStepComplete([&] { events.push_back("step"); })
        .OnComplete([&] { events.push_back("complete " + std::to_string(value)); });
    // Making the tween and attaching callbacks runs none of them, OnStart included.
    EXPECT_TRUE(events.empty());
    Frames(3, 0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "update 1.500000", "update 2.000000", "step",
                                                "complete 2.000000"}))
        << "default ease OutQuad: 0.75 of the way at half time";
}

namespace {

// One loop setting with the value expected at each update. The list is as long as the number of
// updates, which is less than the number of frames when the tween ends early.
struct LoopRow {
    LoopType type;
    int loops;
    Ease ease;
    int frames;
    std::vector<float> values;  // at each update, dt 0.25, duration 1
    int steps, completes;
};

}  // namespace

TEST_F(TweenTest, LoopKindsAndStepCallbacks) {
    // A restarting loop shows 0 at the frame where a new loop begins, and 1 only at the very end.
    // A yoyo shows 1 at its turn, and an incremental loop goes on from there, so 1.25 follows 1.
    // The endless row runs 10 frames, passing two loop ends and completing none.
    const LoopRow rows[] = {
        {LoopType::Restart, 2, Ease::Linear, 9, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, 2, 1},
        {LoopType::Yoyo, 2, Ease::Linear, 9, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}, 2, 1},
        // The way back is eased at mirrored time, so it retraces the way out.
        {LoopType::Yoyo, 2, Ease::OutQuad, 9, {0.4375f, 0.75f, 0.9375f, 1.0f, 0.9375f, 0.75f, 0.4375f, 0.0f}, 2, 1},
        {LoopType::Incremental, 2, Ease::Linear, 9, {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f}, 2, 1},
        {LoopType::Restart, 1, Ease::Linear, 6, {0.25f, 0.5f, 0.75f, 1.0f}, 1, 1},
        {LoopType::Yoyo, 3, Ease::Linear, 13,
         {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, 3, 1},
        {LoopType::Restart, -1, Ease::Linear, 10, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f}, 2,
         0},
    };
    for (const auto& row : rows) {
        tw::Clear();
        std::vector<float> values;
        int steps = 0, completes = 0;
        float value = 0;
        Tween t = tw::Virtual(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                      .SetEase(row.ease)
                      .SetLoops(row.loops, row.type)
                      .OnUpdate([&] { values.push_back(value); })
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        Frames(row.frames, 0.25f);
        // A wrong length stops the test here, because the loop below indexes the expected values
        // by the actual count.
        ASSERT_EQ(values.size(), row.values.size()) << "loop type " << static_cast<int>(row.type);
        for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], row.values[i], 1e-6f) << i;
        EXPECT_EQ(steps, row.steps);
        EXPECT_EQ(completes, row.completes);
        // Only the endless row, with a negative loop count, is still active afterwards.
        EXPECT_EQ(t.IsActive(), row.loops < 0);
    }
}

TEST_F(TweenTest, LoopsCrossedInOneLongUpdateEachReportTheirStep) {
    int steps = 0, completes = 0;
    tw::Virtual(0.0f, 1.0f, 0.1f, [](float) {}).SetLoops(5).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completes;
    });
    // One update of 10 s covers all five loops of 0.1 s. Each loop end must be reported, although
    // no frame fell on it.
    tw::ManualUpdate(UpdateType::Normal, 10.0f, 10.0f);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(completes, 1);
}

// Many loops after a delay, at a frame step that never lands on a loop's end: every update, whatever the
// setter's size (small enough to be kept beside the tween's times, or not), sets the value the loop type
// gives at that time.
TEST_F(TweenTest, LongLoopsKeepTheirValuesWithSmallAndLargeSetters) {
    struct Row {
        LoopType type;
        Ease ease;
    };
    const Row rows[] = {{LoopType::Yoyo, Ease::OutQuad}, {LoopType::Restart, Ease::Linear},
                        {LoopType::Incremental, Ease::Linear}, {LoopType::Yoyo, Ease::InOutSine}};
    // The step divides neither the loop nor the delay, so the fraction carried over at each loop
    // end differs. The 400 updates pass more than 20 loops.
    const float d = 0.3f, delay = 0.1f, dt = 0.0173f;
    for (const Row& row : rows) {
        tw::Clear();
        // The three setters write to separate variables. They start at -1, outside the range of
        // the values.
        float small = -1, pair = -1, large = -1;
        float* other = &pair;
        // Copied into the third setter, this string makes it larger than the other two and gives
        // it a destructor that has work to do.
        std::string name = "a name long enough to live on the heap, not in the string";
        tw::Virtual(0.0f, 2.0f, d, [&small](float v) { small = v; }).SetEase(row.ease).SetLoops(-1, row.type).SetDelay(delay);
        // Captures a pointer and a reference and writes through the pointer, so this setter is
        // larger than the one above and its result lands in pair.
        tw::Virtual(0.0f, 2.0f, d, [other, &large](float v) { *other = v, (void)large; })
            .SetEase(row.ease).SetLoops(-1, row.type).SetDelay(delay);
        // The test on the copied string makes the result depend on the copy being intact: an empty
        // name would give 0.
        tw::Virtual(0.0f, 2.0f, d, [&large, name](float v) { large = name.empty() ? 0.0f : v; })
            .SetEase(row.ease).SetLoops(-1, row.type).SetDelay(delay);
        // The expected clock is kept in double, so its own summing error stays far below the
        // tolerance.
        double time = 0.0;
        for (int frame = 0; frame < 400; ++frame) {
            tw::ManualUpdate(UpdateType::Normal, dt, dt);
            time += dt;
            if (time < delay) continue;
            const double inDelay = time - delay;
            // Works out the expected value from time alone. At 0.4 s after the delay the loop is 1
            // and the position 0.1, and a yoyo reads its ease at 0.3 - 0.1 = 0.2.
            const int loop = static_cast<int>(std::floor(inDelay / d));
            const float pos = static_cast<float>(inDelay - loop * d);
            const bool back = row.type == LoopType::Yoyo && (loop & 1);
            const float e = EvaluateEase(row.ease, back ? d - pos : pos, d);
            // The range is 2 wide. An incremental loop adds one whole range for each finished
            // loop, so a quarter into loop 3 gives 2 * 3.25 = 6.5.
            const float want = 2.0f * (row.type == LoopType::Incremental ? static_cast<float>(loop) + e : e);
            // The comparison with the double clock needs a tolerance, as the tween's times may be
            // rounded differently over hundreds of steps.
            ASSERT_NEAR(small, want, 2e-4f) << "loop type " << static_cast<int>(row.type) << ", frame " << frame;
            // Tweens with the same settings and steps must agree bit for bit, whatever the size of
            // their setter.
            ASSERT_EQ(pair, small) << frame;
            ASSERT_EQ(large, small) << frame;
        }
    }
}

// Fewer loops set on a running tween end it at the end of the loop it is in, or at once when that loop is
// already past the new count.
TEST_F(TweenTest, LoopsChangedWhileRunningEndItThere) {
    float value = -1;
    int completes = 0;
    Tween t = tw::Virtual(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnComplete([&] { ++completes; });
    Frames(6, 0.25f);  // 1.5 s: half-way back in the second loop
    EXPECT_NEAR(value, 0.5f, 1e-6f);
    // The second loop is half done, so the new limit of two lets it finish at 2 s and not at once.
    t.SetLoops(2, LoopType::Yoyo);
    Frames(1, 0.25f);
    EXPECT_EQ(completes, 0);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    Frames(1, 0.25f);
    EXPECT_EQ(completes, 1);
    // An even number of yoyo loops ends where it began, at 0.
    EXPECT_EQ(value, 0.0f);

    Tween u = tw::Virtual(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Restart)
                  .OnComplete([&] { ++completes; });
    Frames(10, 0.25f);  // 2.5 s: in the third loop
    EXPECT_NEAR(value, 0.5f, 1e-6f);
    // Two loops were over at 2 s and the clock stands at 2.5 s, so the next update ends the tween.
    // It sets 1, the end value of a restarting loop, and not the value at that moment.
    u.SetLoops(2);
    Frames(1, 0.25f);
    // The counter is shared with the first tween, so 2 means one completion each.
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(u.IsActive());
}

// Growing the pools from a callback in the middle of an update leaves the update's own list alone.
TEST_F(TweenTest, ReserveFromACallbackDuringAnUpdate) {
    std::vector<float> values(64, 0.0f);
    for (size_t i = 0; i < values.size(); ++i) {
        Tween t = tw::Virtual(0.0f, 1.0f, 1.0f, [&values, i](float v) { values[i] = v; }).SetEase(Ease::Linear);
        // The fourth of 64 tweens asks for far more room on each of its updates, with 60 tweens
        // still waiting for their turn in the same pass.
        if (i == 3) t.OnUpdate([] { tw::Reserve(10'000); });
    }
    Frames(2, 0.25f);
    // A tween skipped or updated twice after the pools grew would not stand at 0.5.
    for (float v : values) EXPECT_FLOAT_EQ(v, 0.5f);
}

// The eased value rounded to the nearest integer, halves to the even one.
TEST_F(TweenTest, IntTweensRoundHalvesToEven) {
    // The value before rounding is from + (to - from) * at. For 0 to 4 at 0.375 that is 1.5, which
    // gives 2, and at 0.625 it is 2.5, which also gives 2. The whole value is rounded and not the
    // offset: 1 to 2 at 0.5 is 1.5 and gives 2, where a rounded offset of 0.5 would leave 1.
    struct Row {
        int from, to;
        float at;
        int expected;
    } rows[] = {
        {0, 4, 0.125f, 0},  {0, 4, 0.375f, 2},  {0, 4, 0.625f, 2},  {0, 4, 0.875f, 4}, {0, -4, 0.125f, 0},
        {0, -4, 0.375f, -2}, {0, -4, 0.625f, -2}, {1, 2, 0.5f, 2},  {2, 3, 0.5f, 2},   {0, 3, 0.25f, 1},
        {0, 3, 0.75f, 2},   {10, 0, 0.25f, 8},  {0, 3, 1.0f, 3},    {0, 0, 0.5f, 0},
    };
    for (const auto& row : rows) {
        tw::Clear();
        // A value outside all the rows, so a setter that did not run cannot pass.
        int value = -99;
        tw::Virtual(row.from, row.to, 1.0f, [&](int v) { value = v; }).SetEase(Ease::Linear);
        tw::ManualUpdate(UpdateType::Normal, row.at, row.at);
        EXPECT_EQ(value, row.expected) << row.from << " to " << row.to << " at " << row.at;
    }
    tw::Clear();
    // A counter from 0 to 3 over 1 s: repeated values allowed, 3 last, then the finish.
    std::vector<int> seen;
    int holder = 0;
    bool finished = false;
    // To reads its start value through the first function and writes each result through the
    // second.
    tw::To([&] { return holder; }, [&](int v) { holder = v; }, 3, 1.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { seen.push_back(holder); })
        .OnComplete([&] { finished = true; });
    Frames(10, 0.125f);
    // Steps of 0.375 give 0.375, 0.75, 1.125, 1.5, 1.875, 2.25, 2.625 and 3 before rounding. Two
    // of the ten frames come after the end and add nothing.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 2, 2, 2, 3, 3}));
    EXPECT_TRUE(finished);
}

namespace {

// One way to end a tween, with what must be left of it. A final value of -1 means that the setter
// did not run at all.
struct KillRow {
    const char* name;
    std::function<void(Tween&)> act;  // at half time (or before the first update when early)
    bool early;
    float finalValue;
    int completes, updatesAfter;
};

}  // namespace

TEST_F(TweenTest, KillAndCompleteSemantics) {
    // A plain kill leaves the value where it was, 5 at half time. With completion the tween jumps
    // to 10 and runs one more OnUpdate and one OnComplete, also when it is paused or has not
    // started. A second kill finds nothing to complete.
    const KillRow rows[] = {
        {"kill", [](Tween& t) { t.Kill(); }, false, 5.0f, 0, 0},
        {"kill with complete", [](Tween& t) { t.Kill(true); }, false, 10.0f, 1, 1},
        {"kill twice", [](Tween& t) { t.Kill(); t.Kill(true); }, false, 5.0f, 0, 0},
        {"kill before the first update", [](Tween& t) { t.Kill(); }, true, -1.0f, 0, 0},
        {"complete before the first update", [](Tween& t) { t.Kill(true); }, true, 10.0f, 1, 1},
        {"pause then kill with complete", [](Tween& t) { t.Pause().Kill(true); }, false, 10.0f, 1, 1},
    };
    for (const auto& row : rows) {
        tw::Clear();
        float value = -1;
        int completes = 0, updates = 0, starts = 0;
        Tween t = tw::Virtual(0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .OnStart([&] { ++starts; })
                      .OnUpdate([&] { ++updates; })
                      .OnComplete([&] { ++completes; });
        if (!row.early) Frames(2, 0.25f);
        // Taken just before the act, so the update that a completing kill runs inside the call is
        // counted as coming after it.
        int updatesBefore = updates;
        row.act(t);
        EXPECT_FALSE(t.IsActive()) << row.name;
        // Four more frames would carry a surviving tween to its end, so they show that the kill
        // holds.
        Frames(4, 0.25f);
        EXPECT_FLOAT_EQ(value, row.finalValue) << row.name;
        EXPECT_EQ(completes, row.completes) << row.name;
        EXPECT_EQ(updates - updatesBefore, row.updatesAfter) << row.name;
        // A tween killed before its first update must not report a start. One completed early is
        // left out of this check.
        if (row.early && row.completes == 0) {
            EXPECT_EQ(starts, 0) << row.name;
        }
    }
}

namespace {

// The callback from which the kill is made.
enum class Hook { Start, Update, StepComplete, Complete, Waypoint };
// The first two go through the tween's handle. The other two find it by its target or along with
// all other tweens, and do not complete it.
enum class How { Kill, KillComplete, KillTarget, KillAll };

struct OwnKillRow {
    Hook hook;
    How how;
    int completes;  // OnComplete runs after the kill
};

}  // namespace

// A kill from the tween's own callbacks on the update that finishes it holds: without completion no OnComplete
// follows; with completion it completes exactly once.
TEST_F(TweenTest, AKillFromTheTweensOwnCallbacksOnItsLastUpdateHolds) {
    std::vector<OwnKillRow> rows;
    // Every callback is paired with every kind of kill, 20 rows in all. One completion is expected
    // where the kill asks for it, or where OnComplete is already running when the kill comes.
    for (Hook hook : {Hook::Start, Hook::Update, Hook::StepComplete, Hook::Complete, Hook::Waypoint})
        for (How how : {How::Kill, How::KillComplete, How::KillTarget, How::KillAll})
            rows.push_back({hook, how, how == How::KillComplete || hook == Hook::Complete ? 1 : 0});
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "hook " << int(row.hook) << ", kill " << int(row.how));
        World::Reset();
        tw::Clear();
        Transform* target = NewObject();
        int completes = 0, fired = 0;
        // Declared empty first, because the callbacks below capture it by reference and use it
        // while the tween runs.
        Tween t;
        auto kill = [&](Hook at) {
            // The kill is made on the first arrival at the chosen callback. Later arrivals are
            // still counted in fired, so the check for 1 below also proves that the callback does
            // not run again.
            if (at != row.hook || fired++) return;
            switch (row.how) {
                case How::Kill: t.Kill(); break;
                case How::KillComplete: t.Kill(true); break;
                case How::KillTarget: tw::Kill(target); break;
                case How::KillAll: tw::KillAll(); break;
            }
        };
        // Two loops, both finished in one update: the last loop's callbacks run on the finishing update.
        t = tw::DOPath(target, {{0, 0, 1}, {0, 0, 2}}, 0.1f, PathType::Linear)
                .SetLoops(2)
                .OnStart([&] { kill(Hook::Start); })
                .OnUpdate([&] { kill(Hook::Update); })
                .OnStepComplete([&] {
                    // The path lasts two loops, and this picks the step callback of the second.
                    if (t.CompletedLoops() == 2) kill(Hook::StepComplete);
                })
                .OnWaypointChange([&](int i) {
                    // The second loop is not yet counted as completed when its last waypoint is
                    // reported, hence 1. Index 2 is the end, as the start point takes index 0.
                    if (t.CompletedLoops() == 1 && i == 2) kill(Hook::Waypoint);
                })
                .OnComplete([&] {
                    ++completes;
                    kill(Hook::Complete);
                });
        // The first frame of 0.5 s already covers both loops of 0.1 s. The other two would show
        // callbacks that came late.
        Frames(3, 0.5f);
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(completes, row.completes);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(tw::ActiveCount(), 0);
    }
}

TEST_F(TweenTest, KillingAnEndedTweenDoesNothingAndHandlesStayTheirOwn) {
    int firstDone = 0, secondDone = 0;
    Tween first = tw::DelayedCall(0.1f, [&] { ++firstDone; });
    Frames(10, 0.02f);
    EXPECT_EQ(firstDone, 1);
    EXPECT_FALSE(first.IsActive());
    // The tween has ended, so asking for completion must not run its OnComplete a second time.
    first.Kill(true);
    EXPECT_EQ(firstDone, 1);
    // The next tween may reuse the slot; the old handle must not reach it.
    Tween second = tw::DelayedCall(0.1f, [&] { ++secondDone; });
    // Neither call may stop the second tween, which is checked to be active and playing right
    // after.
    first.Kill();
    first.Pause();
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(second.IsPlaying());
    Frames(10, 0.02f);
    EXPECT_EQ(secondDone, 1);
    // The empty handle is safe too.
    Tween none;
    none.Kill(true);
    // A setter on an empty handle gives back an empty handle, so a chain of calls on it goes
    // through without effect.
    EXPECT_FALSE(none.SetEase(Ease::Linear).IsActive());
}

TEST_F(TweenTest, KillsDuringAnUpdateAreSafe) {
    Tween a, b, made;
    int bUpdates = 0, aCompletes = 0, madeUpdates = 0;
    // This tween is made first and so updated first. Its callback kills b before b has had its
    // turn, then itself, and then makes a tween while the update is still going.
    a = tw::Virtual(0.0f, 1.0f, 1.0f, [](float) {})
            .OnUpdate([&] {
                b.Kill();
                a.Kill();
                made = tw::Virtual(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([&] { ++madeUpdates; });
            })
            .OnComplete([&] { ++aCompletes; });
    b = tw::Virtual(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([&] { ++bUpdates; });
    Frames(1, 0.1f);
    EXPECT_EQ(bUpdates, 0) << "killed earlier in the same update";
    EXPECT_EQ(madeUpdates, 0) << "made during the update: first update is the next one";
    Frames(1, 0.1f);
    // The new tween joins at the second frame, even though it was made from the callback of a
    // tween that had just been killed.
    EXPECT_EQ(madeUpdates, 1);
    EXPECT_EQ(aCompletes, 0);

    // Clearing everything from inside a callback acts as killing everything.
    int others = 0;
    // A zero delay fires on the next update, ahead of the tween made after it. The clearing must
    // keep that one from running, and it also ends the tween left over from above.
    tw::DelayedCall(0.0f, [] { tw::Clear(); });
    tw::Virtual(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([&] { ++others; });
    Frames(3, 0.1f);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(tw::ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllAndKillByTarget) {
    Transform* a = NewObject("a");
    Transform* b = NewObject("b");
    int completes = 0;
    tw::DOMoveX(a, 1, 1).OnComplete([&] { ++completes; });
    tw::DOScale(a, 2, 1).OnComplete([&] { ++completes; });
    Tween onB = tw::DOMoveX(b, 1, 1);
    EXPECT_TRUE(tw::IsTweening(a));
    // Kill returns how many tweens it ended, here the move and the scale on a. With completion
    // they reach their end values before the call returns.
    EXPECT_EQ(tw::Kill(a, true), 2);
    EXPECT_EQ(completes, 2);
    EXPECT_FLOAT_EQ(a->localScale().y, 2.0f);
    EXPECT_FALSE(tw::IsTweening(a));
    EXPECT_TRUE(onB.IsActive());
    tw::DelayedCall(1, [&] { ++completes; });
    // Two are left: the move on b and the delay, which has no target. Neither is completed.
    EXPECT_EQ(tw::KillAll(), 2);
    // The 3 s would be enough for the delay of 1 s to fire if it had survived.
    Frames(60, 0.05f);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(tw::ActiveCount(), 0);
}

TEST_F(TweenTest, PauseAndPlay) {
    float value = 0;
    Tween t = tw::Virtual(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    Frames(1, 0.25f);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // A full second passes while the tween is paused, and none of it may be made up after Play:
    // the next frame moves from 0.25 to 0.5.
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t.Play();
    EXPECT_TRUE(t.IsPlaying());
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    t.TogglePause();
    EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenTest, Options) {
    Transform* t = NewObject();
    // Snapping: whole units.
    tw::DOMoveX(t, 10.0f, 1.0f, true).SetEase(Ease::Linear);
    Frames(1, 0.375f);
    EXPECT_FLOAT_EQ(t->position().x, 4.0f);  // 3.75
    tw::Clear();
    // Relative: the end value is an offset from the start.
    t->position({5, 1, 0});
    tw::DOMoveY(t, 2.0f, 1.0f).SetRelative();
    // Both moves are offsets from (5, 1, 0) and end at x = 6 and y = 3. The object has no parent,
    // so local and world positions are the same.
    tw::DOLocalMoveX(t, 1.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    Frames(25, 0.05f);
    EXPECT_NEAR(t->position().x, 6.0f, 1e-5f);
    EXPECT_NEAR(t->position().y, 3.0f, 1e-5f);
    tw::Clear();
    // Speed-based: 10 units at 4 units per second take 2.5 s.
    t->position({0, 0, 0});
    bool done = false;
    // With SetSpeedBased the third argument is a speed and no longer a duration.
    Tween s = tw::DOMoveZ(t, 10.0f, 4.0f).SetSpeedBased().SetEase(Ease::Linear).OnComplete([&] { done = true; });
    Frames(1, 0.5f);
    // Read after the first frame, since the distance depends on the start value that is taken
    // then.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_FLOAT_EQ(t->position().z, 2.0f);
    // These bring the clock to 2.0 s. The frame after them reaches 2.5 s and completes the move.
    Frames(3, 0.5f);
    EXPECT_FALSE(done);
    Frames(1, 0.5f);
    EXPECT_TRUE(done);
    tw::Clear();
    // Ignoring the time scale: only that tween moves while the game is frozen.
    Time::timeScale = 0.0f;
    float scaled = 0, unscaled = 0;
    tw::Virtual(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    // SetUpdate(true) takes this tween off the scaled clock, so two frames of 0.25 s bring it to
    // 0.5 while its neighbour stays at 0.
    tw::Virtual(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    // The time scale is static state, so it is put back before the test ends.
    Time::timeScale = 1.0f;
}

TEST_F(TweenTest, DelayBeforeTheFirstLoop) {
    float value = -1;
    int starts = 0;
    tw::Virtual(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .SetLoops(2)
        .OnStart([&] { ++starts; });
    Frames(1, 0.25f);
    EXPECT_EQ(starts, 0);
    // During the delay the setter does not run either, so the value is still the one set by the
    // test.
    EXPECT_FLOAT_EQ(value, -1.0f);
    Frames(2, 0.25f);
    EXPECT_EQ(starts, 1);
    // At 0.75 s the delay has used 0.5 s, and the rest counts towards the first loop.
    EXPECT_FLOAT_EQ(value, 0.25f);
    Frames(4, 0.25f);
    // At 1.75 s the loops have had 1.25 s, so the second is a quarter done. A delay before each
    // loop would still be holding it back.
    EXPECT_FLOAT_EQ(value, 0.25f) << "the delay comes once, before the first loop";
}

// The fixed-step clock advances only inside fixed steps, by the fixed step.
TEST_F(TweenTest, FixedClockTweensAdvanceOnlyOnFixedSteps) {
    // Frame numbers are recorded for both clocks, so the two tweens of 0.1 s can be compared over
    // the same run.
    std::vector<int> fixedFrames, normalFrames;
    float value = 0;
    tw::Virtual(0.0f, 1.0f, 0.1f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetUpdate(UpdateType::Fixed)
        .OnUpdate([&] {
            EXPECT_TRUE(Time::inFixedTimeStep);
            fixedFrames.push_back(Time::frameCount);
        });
    tw::Virtual(0.0f, 1.0f, 0.1f, [](float) {}).OnUpdate([&] { normalFrames.push_back(Time::frameCount); });
    Frames(12, 0.01f);  // a fixed step every other frame
    // Frames of 0.01 s fill a fixed step of 0.02 s every second time, so 0.1 s takes five steps,
    // on even frames. The normal tween needs ten frames for the same time.
    EXPECT_EQ(fixedFrames, (std::vector<int>{2, 4, 6, 8, 10}));
    EXPECT_EQ(normalFrames.size(), 10u);
    EXPECT_FLOAT_EQ(value, 1.0f);

    // Made in FixedUpdate: its first fixed update is that step, with no time passed; then once per step.
    std::vector<float> elapsed;
    auto* driver = GameObject::Create("driver")->AddComponent<Driver>();
    Tween fixedTween;
    driver->onFixedUpdate = [&] {
        // Makes one tween and no more. The first test holds while it runs, and the second after it
        // has ended and left its readings.
        if (fixedTween.IsActive() || !elapsed.empty()) return;
        fixedTween = tw::DelayedCall(0.06f, [] {}).SetUpdate(UpdateType::Fixed).OnUpdate([&] {
            // Reads its own handle, which was assigned in FixedUpdate before the tween's first
            // update came.
            elapsed.push_back(fixedTween.Elapsed());
        });
    };
    Frames(5, 0.02f);
    // The readings are 0, 0.02, 0.04 and 0.06, the first with no time passed. The test stops here
    // on a wrong count, as the lines below index the list.
    ASSERT_EQ(elapsed.size(), 4u);
    EXPECT_NEAR(elapsed[0], 0.0f, 1e-6f);
    EXPECT_NEAR(elapsed[3], 0.06f, 1e-6f);
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenSilently) {
    Transform* t = NewObject();
    int updates = 0, completes = 0;
    Tween tween = tw::DOMove(t, {10, 0, 0}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    Frames(2, 0.1f);
    EXPECT_EQ(updates, 2);
    DestroyImmediate(t->gameObject());
    Frames(20, 0.1f);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(tween.IsActive());

    // Deferred destruction, and a value tween tied to an object with SetTarget.
    Transform* u = NewObject();
    float v = 0;
    // This tween writes to a local and has no object of its own, so SetTarget is what ends it
    // along with the object.
    Tween linked = tw::Virtual(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetTarget(u->gameObject()).OnComplete([&] {
        ++completes;
    });
    Tween moved = tw::DOLocalMoveY(u, 3.0f, 1.0f).OnComplete([&] { ++completes; });
    Frames(1, 0.1f);
    // Destruction is deferred here, unlike the immediate kind above, and must end both tweens with
    // no completion all the same.
    Destroy(u->gameObject());
    Frames(20, 0.1f);
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FALSE(moved.IsActive());
    EXPECT_EQ(completes, 0);
    // The handle is dead by now, so even a kill that asks for completion must not run the
    // callback.
    linked.Kill(true);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    LogCapture log;
    int completes = 0;
    // The tween lasts two updates and the callback throws on both. The exception must not leave
    // the update loop or keep OnComplete from running.
    tw::Virtual(0.0f, 1.0f, 0.2f, [](float) {})
        .OnUpdate([] { throw std::runtime_error("boom in a tween"); })
        .OnComplete([&] { ++completes; });
    Frames(5, 0.1f);
    EXPECT_TRUE(log.Contains("boom in a tween"));
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, NullTargetsGiveEmptyHandles) {
    EXPECT_FALSE(tw::DOMove(nullptr, {1, 1, 1}, 1).IsActive());
    EXPECT_FALSE(tw::DOPath(nullptr, {{1, 1, 1}}, 1).IsActive());
    // Both halves of the pair are empty handles, so callers can still set options on them.
    auto pair = tw::DOMoveAndRotate(nullptr, {}, {}, 1);
    EXPECT_FALSE(pair.move.IsActive());
    EXPECT_FALSE(pair.turn.IsActive());
}

TEST_F(TweenTest, WorldResetDropsPendingDelays) {
    bool fired = false;
    tw::DelayedCall(0.05f, [&] { fired = true; });
    // One step of 0.01 s leaves the delay of 0.05 s pending, so the reset hits a tween that is
    // under way.
    World::Step(0.01f);
    World::Reset();
    EXPECT_EQ(tw::ActiveCount(), 0);
    // The 0.2 s run here would be enough to fire the delay if the reset had left it in place.
    World::RunFrames(10, 0.02f);
    EXPECT_FALSE(fired);
}
