/*
 * Checks how tweens joined into a sequence share one timeline: where each item lands, when a child
 * reads its start value, and how loops, eases, kills and early completion reach the children. Each
 * test builds a sequence by chaining calls, runs whole frames through the fixture and then
 * compares recorded times, values or call counts. A sequence takes new items only until its first
 * update, so building comes before any frame. The callbacks write to locals of the test by
 * reference, so those locals must outlive the frames that are run.
 */
#include <map>
#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace engine;
using tweentest::NewObject;
using tweentest::TweenTest;

namespace {

// A one-second-per-unit value tween that records when it completes.
Tween Timed(float duration, std::map<std::string, float>& done, const std::string& name) {
    // The name is captured by value because the callers pass temporaries, which are gone when the
    // tween completes. The map is captured by reference and must outlive the tween.
    return tw::Virtual(0.0f, 1.0f, duration, [](float) {}).OnComplete([&done, name] { done[name] = Time::time; });
}

}  // namespace

// Append, Join, Insert, intervals, callbacks and Prepend place their items on one timeline.
TEST_F(TweenTest, SequenceTimeline) {
    std::map<std::string, float> done;
    Tween seq = tw::Sequence();
    seq.Append(Timed(1.0f, done, "A"))            // [0, 1]
        .Join(Timed(0.5f, done, "B"))             // [0, 0.5]
        .AppendInterval(0.5f)                     // [1, 1.5]
        .Append(Timed(1.0f, done, "C"))           // [1.5, 2.5]
        .Insert(0.25f, Timed(0.5f, done, "D"))    // [0.25, 0.75]
        .AppendCallback([&] { done["end callback"] = Time::time; })         // 2.5
        .InsertCallback(1.25f, [&] { done["inserted callback"] = Time::time; })
        .Prepend(Timed(0.5f, done, "P"))          // everything moves by 0.5
        .OnComplete([&] { done["sequence"] = Time::time; });
    // The appended items reach 2.5 s and the prepended one adds 0.5 s. Joined and inserted items
    // lie inside that span, and callbacks take no time.
    EXPECT_FLOAT_EQ(seq.Duration(), 3.0f);
    // The step of 0.125 s is exact in binary and divides every item's end time, so the recorded
    // times can be compared for equality. The 30 frames cover 3.75 s, enough to show that nothing
    // runs later.
    Frames(30, 0.125f);
    const std::map<std::string, float> expected = {
        {"P", 0.5f},  {"B", 1.0f}, {"D", 1.25f}, {"A", 1.5f}, {"inserted callback", 1.75f},
        {"C", 3.0f}, {"end callback", 3.0f}, {"sequence", 3.0f}};
    EXPECT_EQ(done, expected);
    EXPECT_FALSE(seq.IsActive());
}

// Tweens in a sequence read their start values when the sequence reaches them.
TEST_F(TweenTest, SequenceChildrenStartWhenReached) {
    Transform* t = NewObject();
    tw::Sequence()
        .Append(tw::DOScale(t, 1.3f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .Append(tw::DOScale(t, 0.0f, 0.25f).SetEase(Ease::Linear));
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.3f);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.3f);
    // Half of the 0.25 s shrink takes 1.3 to 0.65. A start value read when the tween was made
    // would have been 1 and given 0.5 here.
    Frames(1, 0.125f);
    EXPECT_FLOAT_EQ(t->localScale().x, 0.65f) << "halfway from the grown scale";
    Frames(1, 0.125f);
    EXPECT_FLOAT_EQ(t->localScale().x, 0.0f);
}

// An endless restarting sequence of two delays: the blink pattern.
TEST_F(TweenTest, SequenceRestartLoopsReplayTheirChildren) {
    GameObject* go = GameObject::Create("blinker");
    Ref<GameObject> ref(go);
    int loops = 0;
    Tween seq = tw::Sequence()
                    .Append(tw::DelayedCall(0.5f, [ref] { ref->SetActive(false); }))
                    .Append(tw::DelayedCall(0.5f, [ref] { ref->SetActive(true); }))
                    .SetLoops(-1)
                    .OnStepComplete([&] { ++loops; });
    std::string states;
    for (int i = 0; i < 12; ++i) {
        Frames(1, 0.25f);
        states += go->activeSelf() ? '1' : '0';
    }
    // One loop lasts four frames: on at 0.25 s, off at 0.5 and 0.75, on again at 1.0. Three loops
    // repeat 1001.
    EXPECT_EQ(states, "100110011001");
    EXPECT_EQ(loops, 3);
    EXPECT_TRUE(seq.IsActive());
    seq.Kill();
    Frames(4, 0.25f);
    EXPECT_EQ(states.back(), '1');
    EXPECT_TRUE(go->activeSelf()) << "killed: the object keeps its state";

    // A restarting move goes back to its start at each loop.
    Transform* t = NewObject();
    tw::Sequence().Append(tw::DOMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear)).SetLoops(2);
    Frames(5, 0.25f);
    // At 1.25 s the second loop is a quarter done, so x is 2.5 again and not 12.5.
    EXPECT_FLOAT_EQ(t->position().x, 2.5f);
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(t->position().x, 10.0f);
}

TEST_F(TweenTest, SequenceYoyoEaseAndDefaults) {
    std::vector<float> values;
    float v = 0;
    tw::Sequence()
        .Append(tw::Virtual(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo)
        .OnUpdate([&] { values.push_back(v); });
    Frames(9, 0.25f);
    // Nine frames give eight values, since the two loops end at 2 s and a finished sequence no
    // longer updates. On the way back the child is played in reverse although it had reached its
    // end.
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}))
        << "a sequence's own ease is Linear";

    // An ease over the whole timeline.
    tw::Sequence().Append(tw::Virtual(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetEase(Ease::Linear)).SetEase(
        Ease::InQuad);
    Frames(2, 0.25f);
    // InQuad turns half of the time into 0.5 * 0.5 = 0.25 of the timeline, and the linear child
    // passes that on unchanged.
    EXPECT_FLOAT_EQ(v, 0.25f);
    // A tween alone defaults to OutQuad.
    tw::Virtual(0.0f, 1.0f, 1.0f, [&](float x) { v = x; });
    Frames(2, 0.25f);
    // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(v, 0.75f);
}

TEST_F(TweenTest, KillingASequenceKillsItsChildren) {
    int completes = 0;
    Tween child = tw::DelayedCall(1.0f, [&] { ++completes; });
    Tween inner = tw::Sequence().AppendInterval(0.5f).AppendCallback([&] { ++completes; });
    Tween seq = tw::Sequence().Append(child).Append(inner).OnComplete([&] { ++completes; });
    // At 0.5 s the first child is half done and the inner sequence has not been reached, so the
    // kill has to end both a running and a waiting child.
    Frames(2, 0.25f);
    EXPECT_TRUE(child.IsActive());
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(inner.IsActive());
    Frames(10, 0.25f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(tw::ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceCompleteRunsTheRemainingCallbacks) {
    std::vector<std::string> log;
    Tween seq = tw::Sequence()
                    .Append(tw::DelayedCall(1.0f, [&] { log.push_back("delay"); }))
                    .AppendCallback([&] { log.push_back("callback"); })
                    .OnComplete([&] { log.push_back("done"); });
    Frames(1, 0.25f);
    // Completing at 0.25 s of 1 s runs what is left in timeline order, and the sequence's own
    // OnComplete comes last.
    seq.Kill(true);
    EXPECT_EQ(log, (std::vector<std::string>{"delay", "callback", "done"}));
}

TEST_F(TweenTest, SequenceRefusesStartedAndNestedTweens) {
    LogCapture capture;
    Tween started = tw::DelayedCall(5.0f, [] {});
    Frames(1, 0.1f);
    // One frame has already started this tween, so the sequence refuses it and its duration stays
    // 0.
    Tween seq = tw::Sequence().Append(started);
    EXPECT_FLOAT_EQ(seq.Duration(), 0.0f);
    Tween inner = tw::DelayedCall(1.0f, [] {});
    tw::Sequence().Append(inner);
    // The inner tween already belongs to another sequence, so this second owner is refused.
    seq.Append(inner);
    EXPECT_FLOAT_EQ(seq.Duration(), 0.0f);
    seq.Append(seq);
    // The three refusals are a started tween, a tween owned elsewhere and the sequence itself. The
    // count is read before the running sequence below logs its own message.
    EXPECT_EQ(capture.Count(LogType::Warning), 3);
    Tween running = tw::Sequence().AppendInterval(1.0f);
    Frames(1, 0.1f);
    running.AppendInterval(1.0f);
    EXPECT_FLOAT_EQ(running.Duration(), 1.0f);
    EXPECT_TRUE(capture.Contains("a sequence cannot change once it started"));
}

// A child whose object is destroyed drops out; the rest of the sequence goes on.
TEST_F(TweenTest, SequenceChildWithDestroyedTarget) {
    Transform* t = NewObject();
    int after = 0, completes = 0;
    tw::Sequence()
        .Append(tw::DOMoveX(t, 5.0f, 1.0f))
        .AppendCallback([&] { ++after; })
        .OnComplete([&] { ++completes; });
    Frames(1, 0.25f);
    DestroyImmediate(t->gameObject());
    // Together with the first frame this makes 1.75 s, past the 1 s that the lost child occupied,
    // so the callback after it and the completion have both come due.
    Frames(6, 0.25f);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(completes, 1);
}
