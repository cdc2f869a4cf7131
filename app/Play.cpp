#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/PlayOptions.h"
#include "content/Registration.h"
#include "engine/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/core/Core.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/Boot.h"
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
    World::RunFrames(std::min(o.maxFrames, 120), o.frameSeconds);
    PlayerPrefs::Close();
    return 0;
}
