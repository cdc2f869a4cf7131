/*
 * Checks when coroutines of a Behaviour resume, what ends them and how errors inside them are
 * contained. Runner appends a word to steps at each point it reaches, and the tests drive time by
 * hand through World::Step and World::RunFrames, then compare steps with the expected progress.
 * Frame numbers and the count of live routines are global state, so the fixture resets the World
 * around each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Core.h"

using namespace engine;

namespace {

struct Runner : Behaviour {
    RW_COMPONENT(Runner, Behaviour)
    std::vector<std::string> steps;
    bool flag = false;
    Routine Child() {
        steps.push_back("child-start");
        co_await NextFrame();
        steps.push_back("child-end");
    }
    Routine Main() {
        steps.push_back("start@" + std::to_string(Time::frameCount));
        co_await NextFrame();
        steps.push_back("frame@" + std::to_string(Time::frameCount));
        co_await WaitForSeconds(0.1f);
        steps.push_back("seconds@" + std::to_string(Time::frameCount));
        co_await WaitUntil([this] { return flag; });
        steps.push_back("until");
        // Awaiting another Routine holds this one until the child has ended; "child-end" and
        // "after-child" then land in the same step.
        co_await Child();
        steps.push_back("after-child");
        co_await WaitForFixedUpdate();
        steps.push_back(Time::inFixedTimeStep ? "fixed" : "not-fixed");
    }
    // Conditions that own state (captured by value) must survive the wait and be destroyed once.
    Routine Owning() {
        auto shared = std::make_shared<std::string>("ready");
        RW_WAIT_UNTIL([shared, this] { return flag && !shared->empty(); });
        steps.push_back(*shared);
        // The string is "ready", so this condition is already false and the wait has nothing to
        // hold it.
        RW_WAIT_WHILE([shared] { return shared->empty(); });
        steps.push_back("done");
    }
    Routine Thrower() {
        // Waiting first moves the throw out of StartCoroutine and into a later World::Step.
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
};

struct RoutineTest : ::testing::Test {
    // The frame count has to start from 0 here, since the tests expect "start@0".
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

}  // namespace

TEST_F(RoutineTest, WaitsResumeAtTheirPoints) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Main());
    ASSERT_EQ(r->steps, std::vector<std::string>{"start@0"});  // first segment runs inside the call
    World::Step(0.05f);
    EXPECT_EQ(r->steps.back(), "frame@1");
    World::Step(0.05f);  // 0.05 of the 0.1 s wait after the frame step
    EXPECT_EQ(r->steps.size(), 2u);
    World::Step(0.05f);
    // The wait began in frame 1; frames 2 and 3 add 0.05 s each and complete the 0.1 s.
    EXPECT_EQ(r->steps.back(), "seconds@3");
    World::RunFrames(3, 0.01f);
    EXPECT_EQ(r->steps.size(), 3u);
    r->flag = true;
    World::Step(0.01f);
    EXPECT_EQ(r->steps.back(), "child-start");
    World::Step(0.01f);
    EXPECT_EQ(r->steps[r->steps.size() - 2], "child-end");
    EXPECT_EQ(r->steps.back(), "after-child");
    World::RunFrames(3, 0.01f);
    EXPECT_EQ(r->steps.back(), "fixed");
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, StopsWithItsBehaviour) {
    struct Case { const char* what; std::function<void(Runner*)> act; } cases[] = {
        {"disable", [](Runner* r) { r->enabled(false); }},
        {"deactivate", [](Runner* r) { r->gameObject()->SetActive(false); }},
        {"destroy", [](Runner* r) { DestroyImmediate(r->gameObject()); }},
        {"stop", [](Runner* r) { r->StopAllCoroutines(); }},
    };
    for (auto& c : cases) {
        // SetUp runs once for the whole test, so each case needs its own reset.
        World::Reset();
        auto* r = GameObject::Create("r")->AddComponent<Runner>();
        r->StartCoroutine(r->Main());
        c.act(r);
        World::RunFrames(3, 0.01f);
        // Only the global count is checked, because r no longer exists after the "destroy" case.
        EXPECT_EQ(Routines::Count(), 0u) << c.what;
    }
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    LogCapture capture;
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    RoutineHandle bad = r->StartCoroutine(r->Thrower());
    RoutineHandle good = r->StartCoroutine(r->Main());
    World::Step(0.01f);
    EXPECT_TRUE(capture.Contains("routine failed"));
    EXPECT_FALSE(bad.IsRunning());
    // One step takes Main past NextFrame into its 0.1 s wait, so it is still alive.
    EXPECT_TRUE(good.IsRunning());
}

TEST_F(RoutineTest, ConditionsOwningStateAreSafe) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->StartCoroutine(r->Owning());
    World::RunFrames(2, 0.01f);
    EXPECT_TRUE(r->steps.empty());
    r->flag = true;
    World::RunFrames(3, 0.01f);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"ready", "done"}));
}

TEST_F(RoutineTest, NotStartedOnInactiveBehaviour) {
    LogCapture capture;
    GameObject* go = GameObject::Create("r");
    auto* r = go->AddComponent<Runner>();
    go->SetActive(false);
    EXPECT_FALSE(r->StartCoroutine(r->Main()));
    // Calling Main() only creates the routine. Its body up to the first wait runs in
    // StartCoroutine, which refuses here, so not even "start@0" is recorded.
    EXPECT_TRUE(r->steps.empty());
}
