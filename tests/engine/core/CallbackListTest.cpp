/*
 * Pins down what a CallbackList does when its entries change the list while it is being walked.
 * Entries are added as functions, and Add returns the id that Remove takes. A removal takes effect
 * at once for calls still to come, while an addition waits until the outermost walk has ended. The
 * last test checks the same rule through the world's frame hooks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {

using List = CallbackList<std::function<void()>>;

void Walk(List& list) {
    list.Walk([](std::function<void()>& fn) { fn(); });
}

TEST(CallbackList, AnEntryAddedDuringAWalkJoinsAfterIt) {
    List list;
    std::vector<std::string> heard;
    list.Add([&] {
        heard.push_back("a");
        // Only the first call adds an entry; without the condition the second walk would add one
        // more.
        if (heard.size() == 1) list.Add([&] { heard.push_back("late"); });
    });
    list.Add([&] { heard.push_back("b"); });
    Walk(list);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    Walk(list);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "a", "b", "late"}));
}

TEST(CallbackList, AnEntryRemovedDuringAWalkIsNotCalledAgain) {
    List list;
    std::vector<std::string> heard;
    int later = 0;
    // The id is captured by reference because it is known only once the second Add has returned.
    // On the second walk the same id is removed again, which must leave "a" in place.
    list.Add([&] {
        heard.push_back("a");
        list.Remove(later);
    });
    later = list.Add([&] { heard.push_back("b"); });
    Walk(list);
    Walk(list);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "a"}));
    EXPECT_FALSE(list.empty());
}

TEST(CallbackList, AnEntryThatRemovesItselfLivesThroughItsCall) {
    List list;
    std::vector<std::string> heard;
    int self = 0;
    // The text is captured by value, so it belongs to the callable; if Remove destroyed that at
    // once, the push_back after it would read freed memory.
    const std::string word = "a long word that lives on the heap, not in the string";
    self = list.Add([&heard, &list, &self, word] {
        list.Remove(self);
        heard.push_back(word);  // the captured text is still there
    });
    Walk(list);
    Walk(list);
    EXPECT_EQ(heard, (std::vector<std::string>{word}));
    EXPECT_TRUE(list.empty());
}

TEST(CallbackList, NestedWalksSeeTheSameEntriesAndAddOnlyAfterTheOuterOne) {
    List list;
    std::vector<std::string> heard;
    bool nested = false;
    int removedInside = 0;
    list.Add([&] {
        heard.push_back("outer");
        // Ends the recursion: the inner walk calls this entry again, and that call must not start
        // a third walk.
        if (nested) return;
        nested = true;
        Walk(list);  // a hook whose work runs the hooks again (a scene load from a hook)
        // The inner walk is already over here but the outer one is not, so the new entry still has
        // to wait.
        list.Add([&] { heard.push_back("added"); });
    });
    removedInside = list.Add([&] {
        heard.push_back("second");
        list.Remove(removedInside);
    });
    Walk(list);
    // The nested walk calls both; the second removed itself there, so the outer walk skips it.
    EXPECT_EQ(heard, (std::vector<std::string>{"outer", "outer", "second"}));
    heard.clear();
    Walk(list);
    EXPECT_EQ(heard, (std::vector<std::string>{"outer", "added"}));
}

TEST(CallbackList, AnEntryAddedAndRemovedWithinOneWalkNeverRuns) {
    List list;
    int calls = 0;
    list.Add([&] {
        const int id = list.Add([&] { ++calls; });
        list.Remove(id);
    });
    Walk(list);
    // Each walk adds an entry and removes it again; the second would expose one left over from the
    // first.
    Walk(list);
    EXPECT_EQ(calls, 0);
}

// The world's frame hooks are such a list: a hook that adds one for the same phase starts it at the next frame.
TEST(CallbackList, FrameHooksAddedByAHookStartAtTheNextFrame) {
    World::Reset();
    std::vector<int> frames;
    int added = 0;
    const int first = World::AddHook(FramePhase::EndOfFrame, [&] {
        // The condition keeps the hook from adding another on the second step. Frame 1 adds the
        // entry, frame 2 runs it, and it is removed before frame 3, so only 2 is recorded.
        if (added == 0) added = World::AddHook(FramePhase::EndOfFrame, [&] { frames.push_back(Time::frameCount); });
    });
    World::Step(0.02f);
    World::Step(0.02f);
    World::RemoveHook(first);
    World::RemoveHook(added);
    World::Step(0.02f);
    EXPECT_EQ(frames, (std::vector<int>{2}));
    World::Reset();
}

}  // namespace
