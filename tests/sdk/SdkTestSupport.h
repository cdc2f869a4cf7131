#pragma once
// Shared set-up of the SDK tests: a fresh world and SDK, an in-memory store, a chosen platform, a fake
// wall clock, and the scene root the SDK starts from.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/json/Json.h"
#include "engine/platform/Platform.h"

namespace sdktest {

// A configuration resource: "other" with the app id, and the "test" section.
std::string ConfigText(const std::string& testSection, const std::string& appId = "app-1");

class SdkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Editor, Android (with a scripted native layer installed) or the desktop player.
    void UsePlatform(engine::RuntimePlatform platform);
    // The configuration resource's "test" section (a JSON object text).
    void UseConfig(const std::string& testSection, const std::string& appId = "app-1");
    // A content folder of its own holding only these files (path under the folder, text); put back after the test.
    void UseContent(const std::map<std::string, std::string>& files);
    // The scene root "VellUtilsPar" with its inactive child "VellUtils".
    engine::GameObject* MakeVellUtilsPar();
    // A scene root and LaunchAdCompent.
    void Launch();
    // The SDK's scene content (its canvas, the facade with every template, an event system), then launch.
    void LaunchWithContent();
    // Presses a button as a player does: it becomes the selected object, then its click runs.
    static void Press(engine::GameObject* button);
    // The live objects under the canvas with the name.
    static int CountUnderCanvas(const std::string& name);
    // Android with the native layer answering this configuration, launched.
    void LaunchAndroid(const std::string& config);
    // Frames of the given length; the fake wall clock moves with them.
    void Frames(int count, float dt = 0.1f);
    void AdvanceClock(double seconds) { now += static_cast<int64_t>(seconds * 1000.0); }
    // Frames (with real time passing, for HTTP) until the condition holds or the deadline passes.
    bool StepUntil(const std::function<bool()>& condition, double seconds = 5.0);

    std::shared_ptr<engine::ScriptedNativeLayer> native;
    std::optional<std::string> previousContentRoot;
    std::string contentDir;
    int64_t now = 1'700'000'000'000;
};

}  // namespace sdktest
