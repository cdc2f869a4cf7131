/*
 * Gives game tests a fresh start and the means to run the game. SetUp clears the world, resets the
 * statics, switches the store to memory and sets the content folder; TearDown clears world and
 * statics again. In between, a test boots "Main", advances it in fixed steps and looks up its
 * objects by path. The temporary folder's name holds the process id, so test programs running side
 * by side keep their files apart.
 */
#include "tests/foundation/GameWorld.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "content/Builder.h"
#include "content/Writer.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Render.h"
#include "engine/tween/Tween.h"
#include "foundation/AssestBundleManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ScreenHooks.h"
#include "game/Registration.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellGameAnalytics.h"
#include "sdk/VellTimer.h"
#include "sdk/VellUtils.h"

using namespace engine;
namespace fs = std::filesystem;

namespace foundationtest {

namespace {

fs::path ProcessRoot() { return fs::temp_directory_path() / ("runway-foundation-" + std::to_string(getpid())); }

// Removes this process's temporary folders when the tests end.
class TempCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        // With an error code, a folder that cannot be deleted does not end the test program with
        // an exception.
        std::error_code ec;
        fs::remove_all(ProcessRoot(), ec);
    }
};
// GoogleTest owns and deletes the environment; the variable exists only so that registration
// happens before main.
const auto* cleanup = ::testing::AddGlobalTestEnvironment(new TempCleanup);

}  // namespace

std::string TempPath(const std::string& name) { return (ProcessRoot() / name).string(); }

const std::string& ContentDir() {
    // The game's whole content as the build writes it: a booted "Main" loads its level, and the level its runners.
    static const std::string dir = [] {
        // Part of a static's initialiser, so the types are registered once per process, at the
        // first request for the folder.
        game::RegisterAllTypes();
        // A variable that is set but empty counts as not set.
        if (const char* env = std::getenv("RUNWAY_CONTENT"); env && *env) return std::string(env);
        return std::string(RUNWAY_BINARY_DIR) + "/content/data";
    }();
    return dir;
}

void ResetGameStatics() {
    MyGameManager::ResetToBuildDefaults();
    AssestBundleManager::ResetStatics();
    AssetBundle::UnloadAllAssetBundles(true);
    VellUtils::ResetStatics();
    VellAdManager::ResetStatics();
    VellGameAnalytics::ResetStatics();
    VellTimer::ResetStatics();
    PlatUtils::channel = VellChannel::None;
    Application::ResetToDefaults();
    Input::Reset();
    AudioListener::volume = 1;
    AudioListener::pause = false;
    // Tests that press at fixed pixels, such as (30, 2370), depend on this size.
    Screen::SetSize(1080, 2400);
    RenderPipeline::shadowDistance = 50;
    MyTool::curDoPathColorIndex = 1;
    ScreenHooks::showCommonTip = {};
    tw::Clear();
}

void GameWorld::SetUp() {
    Debug::SetQuiet(true);
    const std::string& dir = ContentDir();
    World::Reset();
    ResetGameStatics();
    PlayerPrefs::UseMemory();
    Resources::SetContentRoot(dir);
}

void GameWorld::TearDown() {
    World::Reset();
    ResetGameStatics();
    Debug::SetQuiet(false);
}

void GameWorld::Boot(const BootSettings& settings) { ASSERT_TRUE(BootMain(settings)); }

void GameWorld::Steps(int count) { World::RunFrames(count, 0.02f); }

// "a/b/c" is split at the first slash: a root named "a", then "b/c" below it. Several roots may
// share a name, so one without the rest of the path does not end the search; null means none
// matched.
GameObject* GameWorld::Find(const std::string& path) {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : World::roots()) {
        if (r->name != first) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

// Looks for the tag at the very start of the line only, so an error that mentions it further on
// still counts. Other log types are left out.
int GameWorld::GameErrors(const LogCapture& capture) {
    int n = 0;
    for (const auto& l : capture.lines())
        if (l.type == LogType::Error && l.text.rfind("[VellCommon]", 0) != 0) ++n;
    return n;
}

}  // namespace foundationtest
