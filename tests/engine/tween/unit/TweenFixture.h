#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Core.h"
#include "engine/tween/Tweens.h"

namespace tweentest {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::tw::Clear();
    }
    void TearDown() override {
        engine::tw::Clear();
        engine::World::Reset();
    }
    static void Frames(int n, float dt) { engine::World::RunFrames(n, dt); }
};

// Runs a function from a behaviour's Update or FixedUpdate, to make tweens in the middle of a frame.
struct Driver : engine::Behaviour {
    RW_COMPONENT(Driver, engine::Behaviour)
    std::function<void()> onUpdate, onFixedUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void FixedUpdate() override {
        if (onFixedUpdate) onFixedUpdate();
    }
};

inline engine::Transform* NewObject(const char* name = "obj") { return engine::GameObject::Create(name)->transform(); }

}  // namespace tweentest
