/*
 * Gives render tests a common fixture that resets the world and the global screen, target and GL
 * state on both sides of a test, plus a camera builder and a vector comparison.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Register.h"
#include "engine/render/Render.h"

// Every test starts from an empty world on the reference screen.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::RegisterRenderTypes();
        engine::Screen::SetSize(1080, 2400);
        engine::RenderTexture::active(nullptr);
        engine::GL::ResetState();
    }
    void TearDown() override {
        // The active target is global, so it is unbound before the world that may own it is
        // emptied.
        engine::RenderTexture::active(nullptr);
        engine::GL::ResetState();
        engine::World::Reset();
        engine::Screen::SetSize(1080, 2400);
    }
    static engine::Camera* MakeCamera(const std::string& name = "Main Camera", const std::string& tag = "MainCamera") {
        auto* go = engine::GameObject::Create(name);
        go->tag = tag;
        return go->AddComponent<engine::Camera>();
    }
};

// eps bounds each axis separately, not the distance.
inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
