/*
 * Gives each SDK test a known starting state and then drives the engine by hand. SetUp resets the
 * shared engine and SDK state before choosing a platform and configuration, and a test may replace
 * either before it launches. After launch, time moves through Frames, which steps the world and
 * the fake clock together; StepUntil adds real waiting for HTTP. TearDown resets much of the same
 * shared state again, because it outlives the fixture object.
 */
#include "tests/sdk/SdkTestSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/assets/Resources.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Selectable.h"
#include "sdk/Register.h"
#include "sdk/VellContent.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace sdktest {

std::string ConfigText(const std::string& testSection, const std::string& appId) {
    // Both arguments are spliced in unescaped, so testSection must be valid JSON and appId must
    // hold no quotes. "{}" with "app-1" gives {"other":{"dorn_app_id":"app-1"},"test":{}}.
    return R"({"other":{"dorn_app_id":")" + appId + R"("},"test":)" + testSection + "}";
}

void SdkTest::SetUp() {
    // A function-local static is initialised once per process, so a run of many tests adds one
    // Http::Step hook, not one per test.
    static const bool hooked = [] {
        World::AddHook(FramePhase::Input, [] { Http::Step(); });
        NativeBridge::EnsureHooked();
        return true;
    }();
    (void)hooked;
    World::Reset();
    VellUtils::ResetStatics();
    RegisterSdkTypes();
    PlayerPrefs::UseMemory();
    Application::ResetToDefaults();
    NativeBridge::Reset();
    Screen::SetSize(1080, 2400);
    // Captures this, so each call reads the fixture's current now; the override must not be called
    // once the fixture is gone.
    VellUtils::clockOverride = [this] { return now; };
    UsePlatform(RuntimePlatform::WindowsEditor);
    UseConfig("{}");
}

void SdkTest::TearDown() {
    // Set only if UseContent ran. The old root goes back before the folder is deleted, so
    // Resources never points at a removed directory.
    if (previousContentRoot) {
        Resources::SetContentRoot(*previousContentRoot);
        std::filesystem::remove_all(contentDir);
    }
    World::Reset();
    VellUtils::ResetStatics();
    NativeBridge::Reset();
    Application::ResetToDefaults();
}

void SdkTest::UsePlatform(RuntimePlatform platform) {
    Application::platform(platform);
    if (platform == RuntimePlatform::Android) {
        native = std::make_shared<ScriptedNativeLayer>();
        NativeBridge::SetLayer(native);
    } else {
        native.reset();
        NativeBridge::SetLayer(nullptr);
    }
}

void SdkTest::UseConfig(const std::string& testSection, const std::string& appId) {
    VellSettings settings;
    settings.configText = ConfigText(testSection, appId);
    VellUtils::ApplySettings(settings);
}

void SdkTest::UseContent(const std::map<std::string, std::string>& files) {
    namespace fs = std::filesystem;
    // Saved on the first call only; a second call would otherwise record the temporary folder as
    // the root to restore.
    if (!previousContentRoot) previousContentRoot = Resources::contentRoot();
    contentDir = (fs::temp_directory_path() / ("runway_sdk_content_" + std::to_string(getpid()))).string();
    fs::remove_all(contentDir);
    fs::create_directories(contentDir);
    for (const auto& [path, text] : files) {
        const fs::path file = fs::path(contentDir) / path;
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the root changes.
        std::ofstream(file, std::ios::binary) << text;
    }
    Resources::SetContentRoot(contentDir);
}

GameObject* SdkTest::MakeVellUtilsPar() {
    GameObject* par = GameObject::Create("VellUtilsPar");
    GameObject* child = GameObject::Create("VellUtils");
    child->transform()->SetParent(par->transform(), false);
    child->SetActive(false);
    child->AddComponent<VellUtils>();
    return par;
}

void SdkTest::Launch() {
    MakeVellUtilsPar();
    VellUtils::LaunchAdCompent();
}

void SdkTest::LaunchWithContent() {
    vellcontent::BuildCanvas(true);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    vellcontent::BuildVellUtilsPar(vellcontent::BuildTemplates(), true);
    VellUtils::LaunchAdCompent();
}

void SdkTest::Press(GameObject* button) {
    // A failed ASSERT returns from Press alone; the calling test carries on.
    ASSERT_NE(button, nullptr);
    auto* b = button->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << button->name;
    b->Select();
    b->Press();
}

int SdkTest::CountUnderCanvas(const std::string& name) {
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas) return 0;
    int n = 0;
    for (Transform* child : canvas->transform()->children())
        if (child->gameObject()->name == name && !child->gameObject()->destroyRequested()) ++n;
    return n;
}

void SdkTest::LaunchAndroid(const std::string& config) {
    UsePlatform(RuntimePlatform::Android);
    // UsePlatform creates native, so it must come first, and the answer must be in place before
    // Launch.
    native->SetResult("getLocalConfig", config);
    Launch();
}

void SdkTest::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        World::Step(dt);
        AdvanceClock(dt);
    }
}

bool SdkTest::StepUntil(const std::function<bool()>& condition, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so one that already holds runs no frames. The
    // deadline is real time, while each pass moves the fake clock by 16 ms.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Frames(1, 0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace sdktest
