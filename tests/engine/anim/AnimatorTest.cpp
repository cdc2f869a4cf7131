#include <gtest/gtest.h>

#include "engine/anim/Anim.h"
#include "engine/core/Core.h"
#include "tests/engine/anim/FieldTape.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so sums of frames compare exactly

// A girl-like controller: base layer with locomotion, an overlay layer for the thighs, and a deer-like
// layer driven by a boolean.
AnimatorController* MakeController() {
    auto* c = AnimatorController::Create("testController");
    c->AddLayer("Base Layer").defaultState = "Idle";
    c->AddState(0, "Run", 0.5f, true);
    c->AddState(0, "Idle", 2.0f, true);
    c->AddState(0, "carJumping", 1.0f, false);
    c->AddState(0, "Dance_1", 4.0f, false).speed = 2.0f;
    c->AddState(1, "empty", 0.0f, false).clip.clear();  // no motion
    c->AddState(1, "daTuiXiaoTui_scale_1", 1.0f, false);
    c->AddState(2, "Lie", 1.0f, true);
    c->AddState(2, "tang", 1.0f, true);
    c->AddState(2, "Stand up", 1.0f, false);
    auto& lieDown = c->AddTransition(2, "Lie", "tang");
    lieDown.conditions.push_back({"toTang2", AnimatorConditionMode::If, 0});
    c->AddTransition(2, "", "Stand up").conditions.push_back({"standUp", AnimatorConditionMode::If, 0});
    auto& back = c->AddTransition(2, "Stand up", "Lie");
    back.hasExitTime = true;
    back.exitTime = 1;
    c->AddParameter("toTang2", AnimatorControllerParameterType::Bool);
    c->AddParameter("standUp", AnimatorControllerParameterType::Trigger);
    c->AddParameter("speedF", AnimatorControllerParameterType::Float).defaultFloat = 0.5f;
    c->AddParameter("count", AnimatorControllerParameterType::Int).defaultInt = 3;
    return c;
}

class AnimatorFixture : public ::testing::Test {
protected:
    AnimatorController* controller = nullptr;
    Animator* animator = nullptr;
    void SetUp() override {
        World::Reset();
        RegisterAnimTypes();
        controller = MakeController();
        animator = GameObject::Create("girl")->AddComponent<Animator>();
        animator->runtimeAnimatorController(controller);
    }
    void TearDown() override { World::Reset(); }
    std::string Current(int layer) const { return animator->GetCurrentAnimatorStateInfo(layer).name; }
    float Normalized(int layer) const { return animator->GetCurrentAnimatorStateInfo(layer).normalizedTime; }
};

}  // namespace

TEST_F(AnimatorFixture, LayersStartInTheirDefaultStates) {
    EXPECT_EQ(Current(0), "Idle");   // named default
    EXPECT_EQ(Current(1), "empty");  // first state
    EXPECT_EQ(Current(2), "Lie");
    EXPECT_EQ(Current(3), "");  // no such layer
    EXPECT_EQ(animator->layerCount(), 3);
}

TEST_F(AnimatorFixture, PlayByNamePerLayerWithNormalizedTime) {
    struct Case {
        const char* state;
        int layer;
        float normalizedTime;
        int expectLayer;
        float expectNormalized;
    } cases[] = {
        {"Run", 0, 0.25f, 0, 0.25f},
        {"daTuiXiaoTui_scale_1", 1, 0.5f, 1, 0.5f},
        {"carJumping", -1, 0.0f, 0, 0.0f},    // -1 finds the layer holding the state
        {"Stand up", -1, 0.75f, 2, 0.75f},
        {"Run", 0, 2.25f, 0, 0.25f},          // a looping state wraps a late start
        {"carJumping", 0, 3.0f, 0, 1.0f},     // a non-looping one holds at its end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        animator->Play(c.state, c.layer, c.normalizedTime);
        EXPECT_EQ(Current(c.expectLayer), c.state);
        EXPECT_FLOAT_EQ(Normalized(c.expectLayer), c.expectNormalized);
    }
    // Playing one layer leaves the others alone.
    animator->Play("Run", 0, 0);
    EXPECT_EQ(Current(1), "daTuiXiaoTui_scale_1");
}

TEST_F(AnimatorFixture, PlayWithoutTimeContinuesTheSameStateAndRestartsAnother) {
    animator->Play("Run", 0);
    World::Step(kFrame);
    EXPECT_FLOAT_EQ(Normalized(0), 0.25f);
    animator->Play("Run", 0);  // already playing: goes on
    EXPECT_FLOAT_EQ(Normalized(0), 0.25f);
    animator->Play("Run", 0, 0);  // explicit time restarts
    EXPECT_FLOAT_EQ(Normalized(0), 0.0f);
    World::Step(kFrame);
    animator->Play("Idle", 0);
    EXPECT_EQ(Current(0), "Idle");
    EXPECT_FLOAT_EQ(Normalized(0), 0.0f);
}

TEST_F(AnimatorFixture, UnknownStateOrLayerIsLoggedOncePerAnimatorAndChangesNothing) {
    LogCapture log;
    animator->Play("Run", 0, 0.5f);
    for (int i = 0; i < 3; ++i) {
        animator->Play("Fly", 0);
        animator->CrossFade("Fly", 0.1f, 0);
    }
    animator->Play("Run", 7);
    animator->Play("Run", 7);
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_TRUE(log.Contains("\"Fly\""));
    EXPECT_TRUE(log.Contains("layer 7"));
    EXPECT_EQ(Current(0), "Run");
    EXPECT_FLOAT_EQ(Normalized(0), 0.5f);

    // A state of another layer is unknown on this one.
    animator->Play("Lie", 0);
    EXPECT_EQ(log.Count(LogType::Warning), 3);

    // Another animator says it again, once.
    auto* other = GameObject::Create("deer")->AddComponent<Animator>();
    other->runtimeAnimatorController(controller);
    other->Play("Fly", 0);
    other->Play("Fly", 0);
    EXPECT_EQ(log.Count(LogType::Warning), 4);
    EXPECT_TRUE(log.Contains("'deer'"));

    // Without a controller nothing plays and nothing breaks.
    auto* bare = GameObject::Create("bare")->AddComponent<Animator>();
    bare->Play("Idle", 0);
    EXPECT_EQ(bare->GetCurrentAnimatorStateInfo(0).name, "");
    EXPECT_EQ(log.Count(LogType::Warning), 5);
}

TEST_F(AnimatorFixture, CrossFadeEndsInTheTargetState) {
    animator->Play("Run", 0, 0);  // 0.5 s long: a 0.5 fade lasts 0.25 s
    animator->CrossFade("Idle", 0.5f, 0);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(Current(0), "Run");
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "Idle");
    World::Step(kFrame);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(Current(0), "Run");
    World::Step(kFrame);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(0), "Idle");
    // The target played during the fade: 0.25 s of its 2 s.
    EXPECT_FLOAT_EQ(Normalized(0), 0.125f);
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "");

    // Fading into what already plays changes nothing; a zero fade switches at once.
    animator->CrossFade("Idle", 0.1f, 0);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(Normalized(0), 0.125f);
    animator->CrossFadeInFixedTime("Run", 0, 0);
    EXPECT_EQ(Current(0), "Run");

    // Play during a fade cancels it.
    animator->CrossFade("Idle", 1.0f, 0);
    animator->Play("carJumping", 0);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(0), "carJumping");
}

TEST_F(AnimatorFixture, ParametersAndTheTransitionsTheyDrive) {
    EXPECT_FALSE(animator->GetBool("toTang2"));
    EXPECT_FLOAT_EQ(animator->GetFloat("speedF"), 0.5f);
    EXPECT_EQ(animator->GetInteger("count"), 3);
    animator->SetFloat("speedF", 2.0f);
    animator->SetInteger("count", 7);
    EXPECT_FLOAT_EQ(animator->GetFloat("speedF"), 2.0f);
    EXPECT_EQ(animator->GetInteger("count"), 7);

    // A boolean takes the deer from lying to "tang" at the next animator update.
    animator->SetBool("toTang2", true);
    EXPECT_TRUE(animator->GetBool("toTang2"));
    EXPECT_EQ(Current(2), "Lie");
    World::Step(kFrame);
    EXPECT_EQ(Current(2), "tang");

    // A trigger fires an any-state transition once and is spent; the exit time brings it back.
    animator->SetTrigger("standUp");
    World::Step(kFrame);
    EXPECT_EQ(Current(2), "Stand up");
    World::RunFrames(8, kFrame);
    EXPECT_EQ(Current(2), "Lie");
    animator->SetBool("toTang2", false);
    World::RunFrames(2, kFrame);
    EXPECT_EQ(Current(2), "Lie");

    // Unknown names and wrong types are logged once and read as defaults.
    LogCapture log;
    animator->SetBool("missing", true);
    animator->SetBool("missing", true);
    EXPECT_FALSE(animator->GetBool("missing"));
    EXPECT_EQ(animator->GetInteger("toTang2"), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_FALSE(animator->GetBool("toTang2"));
}

TEST_F(AnimatorFixture, ClipLengthAndNormalizedTimeAdvanceWithSpeed) {
    struct Case {
        const char* state;
        float animatorSpeed;
        float timeScale;
        int frames;
        float expectLength;
        float expectNormalized;
    } cases[] = {
        {"Idle", 1.0f, 1.0f, 4, 2.0f, 0.25f},     // 0.5 s of 2 s
        {"Idle", 2.0f, 1.0f, 4, 2.0f, 0.5f},      // animator twice as fast
        {"Idle", 1.0f, 0.5f, 4, 2.0f, 0.125f},    // scaled time
        {"Dance_1", 1.0f, 1.0f, 4, 2.0f, 0.25f},  // a 4 s clip at state speed 2 lasts 2 s
        {"Idle", 0.0f, 1.0f, 4, 2.0f, 0.0f},      // speed 0 freezes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " x" + std::to_string(c.animatorSpeed));
        animator->speed(c.animatorSpeed);
        Time::timeScale = c.timeScale;
        animator->Play(c.state, 0, 0);
        World::RunFrames(c.frames, kFrame);
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, c.expectLength);
        EXPECT_FLOAT_EQ(Normalized(0), c.expectNormalized);
    }
    Time::timeScale = 1;
    auto clips = animator->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clipName, "Idle");
    EXPECT_FLOAT_EQ(clips[0].clipLength, 2.0f);
    // A state without motion has no clip.
    EXPECT_TRUE(animator->GetCurrentAnimatorClipInfo(1).empty());
}

TEST_F(AnimatorFixture, NonLoopingHoldsAtItsEndWhileLoopingWraps) {
    struct Case {
        const char* state;
        int frames;
        float expectNormalized;
    } cases[] = {
        {"carJumping", 4, 0.5f},  // 1 s, once
        {"carJumping", 8, 1.0f},
        {"carJumping", 20, 1.0f},  // holds
        {"Run", 2, 0.5f},         // 0.5 s, looping
        {"Run", 4, 0.0f},         // wrapped after one pass
        {"Run", 7, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.frames));
        animator->Play(c.state, 0, 0);
        World::RunFrames(c.frames, kFrame);
        EXPECT_EQ(Current(0), c.state);
        EXPECT_FLOAT_EQ(Normalized(0), c.expectNormalized);
    }
}

TEST_F(AnimatorFixture, OnlyAnActiveEnabledAnimatorAdvances) {
    animator->Play("Idle", 0, 0);
    animator->enabled(false);
    World::RunFrames(4, kFrame);
    EXPECT_FLOAT_EQ(Normalized(0), 0.0f);
    animator->enabled(true);
    animator->gameObject()->SetActive(false);
    animator->Play("Run", 0, 0);  // still recorded while inactive
    World::RunFrames(4, kFrame);
    EXPECT_EQ(Current(0), "Run");
    EXPECT_FLOAT_EQ(Normalized(0), 0.0f);
    animator->gameObject()->SetActive(true);
    World::Step(kFrame);
    EXPECT_FLOAT_EQ(Normalized(0), 0.25f);
}

TEST_F(AnimatorFixture, ControllerSetAtRunTimeRestartsLayersAndParameters) {
    animator->Play("Run", 0, 0.5f);
    animator->SetBool("toTang2", true);
    auto* other = AnimatorController::Create("other");
    other->AddState(0, "Swim", 1.0f, true);
    other->AddParameter("toTang2", AnimatorControllerParameterType::Bool);
    animator->runtimeAnimatorController(other);
    EXPECT_EQ(animator->runtimeAnimatorController(), other);
    EXPECT_EQ(Current(0), "Swim");
    EXPECT_EQ(animator->layerCount(), 1);
    EXPECT_FALSE(animator->GetBool("toTang2"));

    // Content that grows after assignment is picked up.
    other->AddState(1, "Wave", 1.0f);
    EXPECT_EQ(Current(1), "Wave");

    // A destroyed controller leaves an animator that plays nothing.
    DestroyImmediate(other);
    EXPECT_EQ(animator->runtimeAnimatorController(), nullptr);
    EXPECT_EQ(Current(0), "");
    World::Step(kFrame);
}

TEST_F(AnimatorFixture, CopiesKeepSettingsAndStartFresh) {
    animator->speed(1.5f);
    animator->Play("Run", 0, 0.5f);
    GameObject* copy = Instantiate(animator->gameObject());
    auto* a = copy->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->runtimeAnimatorController(), controller);
    EXPECT_FLOAT_EQ(a->speed(), 1.5f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Idle");
    World::Step(kFrame);
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

}

TEST_F(AnimatorFixture, ControllerFieldsDescribeItAsData) {
    // Write the controller through its declared fields and read them into a fresh one made by type name,
    // the way content loading does.
    auto made = AssetTypeRegistry::Create("AnimatorController");
    ASSERT_NE(made, nullptr);
    auto* loaded = static_cast<AnimatorController*>(made.get());
    FieldTape tape;
    tape.Record(*controller);
    tape.Replay(*loaded);
    World::Adopt(std::move(made));

    auto* b = GameObject::Create("loaded")->AddComponent<Animator>();
    b->runtimeAnimatorController(loaded);
    EXPECT_EQ(b->GetCurrentAnimatorStateInfo(0).name, "Idle");
    b->Play("Dance_1", 0, 0);
    EXPECT_FLOAT_EQ(b->GetCurrentAnimatorStateInfo(0).length, 2.0f);
    EXPECT_FLOAT_EQ(b->GetFloat("speedF"), 0.5f);
    b->SetBool("toTang2", true);
    World::Step(kFrame);
    EXPECT_EQ(b->GetCurrentAnimatorStateInfo(2).name, "tang");
}
