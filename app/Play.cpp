#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "app/PlayOptions.h"
#include "content/Registration.h"
#include "engine/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/core/Core.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/assets/AssetBundle.h"
#include "engine/net/Http.h"
#include "foundation/Boot.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_MainUI.h"
#include "sdk/VellSdk.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// "desktop" is the desktop player of this machine; the other names are the platform module's own.
std::optional<RuntimePlatform> PlatformOf(const std::string& name) {
    if (name == "desktop") return Application::desktopPlayer();
    if (name == "web") return RuntimePlatform::WebGLPlayer;
    return ParseRuntimePlatform(name);
}

// The content folder: as asked, else next to the executable, else in the build tree.
std::string FindContent(const std::string& asked) {
    if (!asked.empty()) return asked;
    if (const char* env = std::getenv("RUNWAY_CONTENT"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec).parent_path();
    for (const fs::path& p : {exe / "content", exe.parent_path() / "content" / "data"})
        if (fs::is_directory(p, ec)) return p.string();
    return (exe / "content").string();
}

}  // namespace

int RunPlay(const PlayOptions& o) {
    Debug::SetQuiet(o.quiet);
    std::unique_ptr<std::ofstream> trace;
    if (!o.traceFile.empty()) {
        trace = std::make_unique<std::ofstream>(o.traceFile);
        if (!*trace) {
            std::fprintf(stderr, "runway: cannot write the trace file %s\n", o.traceFile.c_str());
            return 2;
        }
        std::ofstream* out = trace.get();
        bool quiet = o.quiet;
        Debug::SetSink([out, quiet](LogType type, const std::string& line) {
            const char* tag = type == LogType::Error ? "E " : (type == LogType::Warning ? "W " : "I ");
            *out << Time::frameCount << ' ' << tag << line << '\n';
            if (!quiet || type == LogType::Error) std::fprintf(stderr, "%s\n", line.c_str());
        });
    }
    auto platform = PlatformOf(o.platform);
    if (!platform) {
        std::fprintf(stderr, "runway: unknown platform %s (desktop, android, editor or web)\n", o.platform.c_str());
        return 2;
    }
    Application::platform(*platform);
    if (!o.language.empty()) {
        auto lang = ParseSystemLanguage(o.language);
        if (!lang) {
            std::fprintf(stderr, "runway: unknown language %s\n", o.language.c_str());
            return 2;
        }
        Application::systemLanguage(*lang);
    }
    if (!o.saveDir.empty()) Application::persistentDataPath(o.saveDir);
    Random::InitState(o.seed);
    SystemRandom::SetSeedSource(o.seed);
    content::RegisterAllTypes();

    std::string saveDir = Application::persistentDataPath();
    Application::EnsurePersistentDataPath();
    PlayerPrefs::Open((fs::path(saveDir) / "prefs.sqlite").string());
    std::string content = FindContent(o.contentDir);
    Resources::SetContentRoot(content);
    Debug::Log("runway: content " + content + ", saved state " + saveDir);

    // The SDK's settings first: the start-up of "Main" brings it up.
    VellSettings sdk;
    if (!o.analyticsUrl.empty()) sdk.mainUrl = o.analyticsUrl;
    VellSdk::Configure(sdk);
    FoundationBootSettings boot;
    boot.bundleServerUrl = o.bundlesUrl;
    if (!BootMain(boot)) {
        std::fprintf(stderr, "runway: the scene \"Main\" could not be loaded from %s\n", content.c_str());
        PlayerPrefs::Close();
        return 1;
    }
    // Frames run on the virtual clock; only while a download is in flight does the loop wait for the network.
    int frame = 0, startFrame = -1;
    while (frame < o.maxFrames) {
        World::Step(o.frameSeconds);
        ++frame;
        if (Http::PendingCount() > 0 || AssetBundle::PendingDownloads() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ProjectStart* root = ProjectStart::Instance.get();
        if (startFrame < 0 && root && root->mainUI && root->mainUI->gameObject()->activeInHierarchy()) {
            startFrame = frame;
            std::printf("start screen up at frame %d (%.2f s of game time)\n", frame, Time::time);
        }
        // A little longer after the start screen, so the SDK's login can answer.
        if (startFrame >= 0 && frame - startFrame >= 180 && Http::PendingCount() == 0) break;
    }
    if (startFrame < 0) std::printf("the start screen did not come up within %d frames\n", frame);
    std::printf("sdk ready: %s\n", VellUtils::checkCommonIsInit() ? "yes" : "no");
    // Levels are played once the level runner and the level flow exist; the start screen is as far as the game goes.
    std::printf("levels played: 0 of %d requested\n", o.levels);
    if (ProjectStart* root = ProjectStart::Instance.get(); root && root->saveManager) {
        KO_SavaManager* save = root->saveManager.get();
        std::printf("saved state: level %d, coins %d, keys %d\n", save->CuurrLevel(), save->CurrMoney(), save->CurrKey());
    }
    PlayerPrefs::Close();
    return 0;
}
