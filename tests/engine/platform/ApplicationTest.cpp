/*
 * Checks the process-wide application state: platform, language, version, data path, quit
 * requests, opened URLs and pause news. That state is static, so the fixture resets it, together
 * with the world, around each test. Accessors called with a value override a setting, and called
 * without one they read it back. Several tests walk a table of rows, with a scoped trace naming
 * the row that failed. The data path tests also replace environment variables and touch the
 * temporary folder on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/core/Core.h"
#include "engine/platform/Application.h"
#include "tests/engine/EnvVar.h"

using namespace engine;

namespace {

using enginetest::EnvVar;

// Resets before the test as well as after it, so a test depends neither on what ran earlier nor
// leaves its overrides behind.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Application::ResetToDefaults();
    }
    void TearDown() override {
        Application::ResetToDefaults();
        World::Reset();
    }
};

TEST_F(ApplicationTest, DefaultsAreTheDesktopPlayerInEnglish) {
    // Checked against both the helper and the literal value, so a change to the desktop default
    // shows up here even if the two accessors still agree.
    EXPECT_EQ(Application::platform(), Application::desktopPlayer());
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isEditor());
    EXPECT_FALSE(Application::isMobilePlatform());
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_EQ(Application::identifier(), "com.runway.game");
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_TRUE(Application::openedURLs().empty());
    EXPECT_FALSE(Application::isPaused());
}

TEST_F(ApplicationTest, OverridesHoldUntilReset) {
    Application::platform(RuntimePlatform::Android);
    Application::systemLanguage(SystemLanguage::ChineseTraditional);
    Application::version("2.3.4");
    Application::identifier("com.example.game");
    Application::targetFrameRate(60);
    Application::internetReachability(NetworkReachability::NotReachable);
    Application::persistentDataPath("/tmp/somewhere");
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(Application::version(), "2.3.4");
    EXPECT_EQ(Application::identifier(), "com.example.game");
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/somewhere");

    Application::ResetToDefaults();
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(Application::version(), "1.0.0");
    // Compared with the computed default instead of a literal, because that path depends on the
    // environment the test runs in.
    EXPECT_EQ(Application::persistentDataPath(), Application::DefaultPersistentDataPath());
}

TEST_F(ApplicationTest, PlatformIdentityFlags) {
    struct Row {
        RuntimePlatform platform;
        bool editor, mobile;
    };
    // The two flags are independent checks: phones are mobile, the editors are editors, and the
    // desktop and WebGL players are neither.
    const Row rows[] = {
        {RuntimePlatform::Android, false, true},      {RuntimePlatform::IPhonePlayer, false, true},
        {RuntimePlatform::WindowsEditor, true, false}, {RuntimePlatform::OSXEditor, true, false},
        {RuntimePlatform::LinuxEditor, true, false},  {RuntimePlatform::LinuxPlayer, false, false},
        {RuntimePlatform::WindowsPlayer, false, false}, {RuntimePlatform::WebGLPlayer, false, false},
    };
    for (const auto& r : rows) {
        // Names the platform in a failure message, since the assertions are the same for each row.
        SCOPED_TRACE(RuntimePlatformName(r.platform));
        Application::platform(r.platform);
        EXPECT_EQ(Application::isEditor(), r.editor);
        EXPECT_EQ(Application::isMobilePlatform(), r.mobile);
    }
}

TEST_F(ApplicationTest, PlatformNamesFromTheCommandLine) {
    struct Row {
        const char* text;
        std::optional<RuntimePlatform> platform;
    };
    // Short aliases and the enum's own names are both accepted: "editor" means the Windows editor,
    // while "player" and "desktop" mean the Linux player. A word that matches neither, such as
    // "phone", gives no value instead of a fallback.
    const Row rows[] = {
        {"android", RuntimePlatform::Android},       {"Android", RuntimePlatform::Android},
        {"editor", RuntimePlatform::WindowsEditor},  {"linuxeditor", RuntimePlatform::LinuxEditor},
        {"player", RuntimePlatform::LinuxPlayer},    {"desktop", RuntimePlatform::LinuxPlayer},
        {"webgl", RuntimePlatform::WebGLPlayer},     {"WebGLPlayer", RuntimePlatform::WebGLPlayer},
        {"OSXEditor", RuntimePlatform::OSXEditor},   {"phone", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ParseRuntimePlatform(r.text), r.platform);
    }
}

TEST_F(ApplicationTest, LanguagesFromNamesAndLocales) {
    struct Row {
        const char* text;
        std::optional<SystemLanguage> language;
    };
    // For Chinese, the script or the region decides: Hans or CN gives simplified, Hant, TW or HK
    // gives traditional, and a bare "zh" stays plain Chinese. Encoding and modifier suffixes are
    // passed over, as in "zh_HK.UTF-8@x". Language names work too, in lower case as well.
    // "Unknown" is a language that parses, which differs from "C" and "xx_YY", where there is no
    // result.
    const Row rows[] = {
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"zh_HK.UTF-8@x", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"en_US.UTF-8", SystemLanguage::English},
        {"fr", SystemLanguage::French},
        {"ChineseTraditional", SystemLanguage::ChineseTraditional},
        {"chinese", SystemLanguage::Chinese},
        {"Unknown", SystemLanguage::Unknown},
        {"C", std::nullopt},
        {"xx_YY", std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ParseSystemLanguage(r.text), r.language);
    }
    // This function returns a plain language, so a locale naming none becomes Unknown instead of
    // an empty optional.
    EXPECT_EQ(SystemLanguageFromLocale("POSIX"), SystemLanguage::Unknown);
}

TEST_F(ApplicationTest, DataPathFollowsXdgDataHomeElseHome) {
    struct Row {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Row rows[] = {
        {"/data/xdg", "/home/u", "/data/xdg/runway"},
        {nullptr, "/home/u", "/home/u/.local/share/runway"},
        {"", "/home/u", "/home/u/.local/share/runway"},
        {"relative/dir", "/home/u", "/home/u/.local/share/runway"},  // relative values are ignored
    };
    // There is no reset between rows, yet each one expects a different environment to take effect,
    // so the default path must be worked out at the time of the call and not cached.
    for (const auto& r : rows) {
        // A null entry stands for an unset variable and needs a printable label.
        SCOPED_TRACE(r.xdg ? r.xdg : "(unset)");
        // Both variables must be in place before the path is read, and they are named objects so
        // that they last until the end of the iteration.
        EnvVar xdg("XDG_DATA_HOME", r.xdg);
        EnvVar home("HOME", r.home);
        EXPECT_EQ(Application::persistentDataPath(), r.expected);
    }
}

TEST_F(ApplicationTest, EnsureDataPathCreatesTheFolder) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("runway-app-test-" + std::to_string(getpid()));
    // Clears anything left by an earlier run, so that the folder found below was made by the call
    // under test.
    std::filesystem::remove_all(root);
    EnvVar xdg("XDG_DATA_HOME", root.c_str());
    EXPECT_TRUE(Application::EnsurePersistentDataPath());
    EXPECT_TRUE(std::filesystem::is_directory(root / "runway"));

    // A plain file in the way is a logged failure, not a crash.
    std::filesystem::remove_all(root);
    // The root has to exist again before the blocking file is written, because opening a file
    // stream does not create folders.
    std::filesystem::create_directories(root);
    { std::ofstream(root / "blocker") << "x"; }
    // A regular file cannot have children, so creating "inner" beneath it must fail, whatever the
    // user's permissions.
    Application::persistentDataPath((root / "blocker" / "inner").string());
    LogCapture log;
    EXPECT_FALSE(Application::EnsurePersistentDataPath());
    // Exactly one error: the failure is neither silent nor reported twice.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    // Reached even when a check above fails, because those checks are non-fatal.
    std::filesystem::remove_all(root);
}

TEST_F(ApplicationTest, QuitAndOpenUrlAreRecordedNeverActedOn) {
    LogCapture log;
    Application::OpenURL("market://details?id=com.example");
    Application::OpenURL("https://example.com/a");
    // The addresses are kept in the order of the calls, and neither is opened.
    EXPECT_EQ(Application::openedURLs(),
              (std::vector<std::string>{"market://details?id=com.example", "https://example.com/a"}));
    EXPECT_TRUE(log.Contains("https://example.com/a"));

    // The exit code is stored for the application to read later; the call returns and the test
    // carries on.
    Application::Quit(3);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::quitExitCode(), 3);
    World::Step(0.02f);  // the world goes on: leaving is the app's decision
    EXPECT_TRUE(Application::quitRequested());
}

// Records each pause message it receives. The handler takes an int, so pausing arrives as 1 and
// resuming as 0.
struct PauseProbe : Behaviour {
    RW_COMPONENT(PauseProbe, Behaviour)
    std::vector<int> got;
    void OnApplicationPause(int paused) { got.push_back(paused); }
};

TEST_F(ApplicationTest, PauseChangesReachListenersAndActiveObjects) {
    // Binds the handler to its message name. This has to come before the first pause change, so
    // that the message can find it.
    MethodRegistry::Add<PauseProbe>("OnApplicationPause", &PauseProbe::OnApplicationPause);
    auto* active = GameObject::Create("active")->AddComponent<PauseProbe>();
    GameObject* hiddenGo = GameObject::Create("hidden");
    auto* hidden = hiddenGo->AddComponent<PauseProbe>();
    // Deactivated before any pause change, so its empty record below shows that inactive objects
    // are not told.
    hiddenGo->SetActive(false);
    std::vector<bool> heard;
    int id = Application::AddPauseListener([&](bool p) { heard.push_back(p); });

    Application::SetPaused(true);
    Application::SetPaused(true);  // no change, no news
    Application::SetPaused(false);
    // Three calls but two changes: the repeated true adds nothing, for the listener or for the
    // active object.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(active->got, (std::vector<int>{1, 0}));
    EXPECT_TRUE(hidden->got.empty());
    // The listener writes to a local vector that is gone by the time TearDown runs, so it has to
    // be removed here.
    Application::RemovePauseListener(id);
}

}  // namespace
