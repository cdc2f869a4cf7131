#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AndroidLayer.h"
#include "app/AutoPlayer.h"
#include "app/BuildSwitches.h"
#include "app/GameClock.h"
#include "app/PlayOptions.h"
#include "app/ReportingStore.h"
#include "app/RunOutput.h"
#include "app/RunRecord.h"
#include "app/StopSignals.h"
#include "app/TestScenePlayer.h"
#include "engine/Engine.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Core.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeBridge.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/ProjectStart.h"
#include "game/Boot.h"
#include "game/Registration.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_GuideUI.h"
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

#ifndef RUNWAY_CONTENT_FROM_BIN
#define RUNWAY_CONTENT_FROM_BIN "../share/runway"
#endif

// Whether a folder holds the scene's file, as the content the build writes does.
bool HoldsScene(const fs::path& dir, const std::string& scene) {
    std::error_code ec;
    return fs::is_regular_file(dir / (scene + ".scene.json"), ec);
}

// The content folder: as asked, else $RUNWAY_CONTENT, else the installed one beside the executable's folder, else
// next to the executable, else in the build tree. Empty, with `why` set, when none holds the scene.
std::string FindContent(const std::string& asked, const std::string& scene, std::string& why) {
    const auto named = [&](const std::string& dir, const std::string& by) -> std::string {
        std::error_code ec;
        if (!fs::is_directory(dir, ec))
            why = by + ": no folder " + dir;
        else if (!HoldsScene(dir, scene))
            why = by + ": the folder " + dir + " holds no " + scene + ".scene.json (not runway's content)";
        else
            return dir;
        return {};
    };
    if (!asked.empty()) return named(asked, "--content");
    if (const char* env = std::getenv("RUNWAY_CONTENT"); env && *env) return named(env, "RUNWAY_CONTENT");
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec).parent_path();
    std::string looked;
    for (const fs::path& p : {exe / RUNWAY_CONTENT_FROM_BIN, exe / "content", exe.parent_path() / "content" / "data"}) {
        const fs::path dir = p.lexically_normal();
        if (HoldsScene(dir, scene)) return dir.string();
        looked += (looked.empty() ? "" : ", ") + dir.string();
    }
    why = "no content found (looked in " + looked + "); name its folder with --content DIR or RUNWAY_CONTENT=DIR";
    return {};
}

enum class SaveOutcome { Kept, InMemory, Refused, InUse };

// Opens the saved state in its folder. An explicitly given folder must be usable; the default one falls back to
// memory with a warning. Either way one process at a time holds a folder.
SaveOutcome OpenSavedState(const std::string& dir, bool explicitlyGiven, RunOutput& out, RunRecord& record) {
    // Whatever the store, every write it makes reaches the trace and the record, and every change it cannot make
    // is counted: the level lines and the summary read the same writes from a file as from memory.
    const auto useReporting = [&out, &record](std::unique_ptr<PrefsStore> inner) {
        PlayerPrefs::UseStore(std::make_unique<ReportingStore>(
            std::move(inner),
            [&out, &record](std::string_view key, const PrefsValue& value) {
                out.Saved(key, value);
                record.Saved(key, value);
            },
            [&record] { record.WriteFailed(); }, [&record](std::string_view key) { record.ReadFailed(key); }));
    };
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string error;
    bool locked = false;
    std::unique_ptr<SqlitePrefsStore> store;
    if (ec) {
        error = "cannot create the folder: " + ec.message();
    } else if (!fs::is_directory(dir, ec)) {
        error = "it is not a folder";
    } else {
        store = SqlitePrefsStore::Open((fs::path(dir) / "prefs.sqlite").string(), &error, &locked);
    }
    if (store) {
        if (store->journalMode() != "wal")
            Debug::LogWarning("runway: " + store->path() + " runs in journal mode " + store->journalMode() +
                              " instead of wal");
        useReporting(std::move(store));
        return SaveOutcome::Kept;
    }
    if (locked) {
        out.Fail("the save folder " + dir + " is in use by another runway process");
        return SaveOutcome::InUse;
    }
    if (explicitlyGiven) {
        out.Fail("cannot use the save folder " + dir + ": " + error);
        return SaveOutcome::Refused;
    }
    Debug::LogWarning("runway: cannot keep the saved state in " + dir + " (" + error +
                      "); playing without saving");
    useReporting(std::make_unique<MemoryPrefsStore>());
    return SaveOutcome::InMemory;
}

// Whether the start-up can still bring the start screen up: the start-up object is there and its loading bar
// is still filling, or the bundles it waits for are still on their way. Every download ends at the latest at
// the transport time-out.
bool StartUpCanGoOn(std::string& why) {
    ProjectStart* root = ProjectStart::Instance.get();
    if (!root) {
        why = "the scene \"Main\" has no start-up object";
        return false;
    }
    if (AssetBundle::PendingDownloads() > 0) return true;
    LoadingUI_game* loading = root->loadingUI_game.get();
    if (!loading) {
        why = "the scene \"Main\" has no loading screen";
        return false;
    }
    if (loading->gameObject()->activeInHierarchy() && loading->curProgress < loading->actionProgre) return true;
    why = "the start-up could not bind the start screen (see the errors above)";
    return false;
}

// The game is taken down before the saved state closes: requests still in flight end with their routines, and
// whatever the game saves as it goes still reaches the store.
int EndRun(int status) {
    World::Reset();
    PlayerPrefs::Close();
    return status;
}

// How the start-up ended, if it has: with the start screen up, or with the start screen gone straight into the
// level it loaded (a remote switch presses Play by itself on the first level), its tutorial or its HUD up.
const char* StartScreenSeen() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* main = root ? root->mainUI.get() : nullptr;
    if (!main) return nullptr;
    if (main->gameObject()->activeInHierarchy()) return "start screen up";
    const auto up = [](const auto& screen) { return screen && screen->gameObject()->activeInHierarchy(); };
    if (main->levelObj && (up(root->guideUI) || up(root->gameUI))) return "start screen went straight into level 1";
    return nullptr;
}

}  // namespace

int RunPlay(const PlayOptions& o) {
    RunOutput out(o.quiet ? RunOutput::Verbosity::Quiet
                          : (o.verbose ? RunOutput::Verbosity::Verbose : RunOutput::Verbosity::Normal));
    RunRecord record(out);
    // Every option is checked before anything is written, the trace file included.
    auto platform = PlatformOf(o.platform);
    if (!platform) {
        out.Fail("--platform: unknown platform " + o.platform + " (" + std::string(kPlatformNames) + ")");
        return kExitUsage;
    }
    std::optional<SystemLanguage> language;
    if (!o.language.empty()) {
        language = ParseSystemLanguage(o.language);
        if (!language) {
            out.Fail("--language: unknown language " + o.language + " (a name such as ChineseSimplified or a locale tag such as zh_CN)");
            return kExitUsage;
        }
    }
    if (o.scene != kMainScene && o.scene != kTestScene) {
        out.Fail("--scene: unknown scene " + o.scene + " (" + kMainScene + " or " + kTestScene + ")");
        return kExitUsage;
    }
    // The content before anything is created: a run that cannot play leaves no save folder behind.
    std::string noContent;
    const std::string content = FindContent(o.contentDir, o.scene, noContent);
    if (content.empty()) {
        out.Fail(noContent);
        return kExitUsage;
    }
    // The trace is only checked here: it is emptied once the save folder is known to be usable, and the store's
    // lines until then are held for it.
    if (!o.traceFile.empty() && !out.CheckTrace(o.traceFile)) {
        out.Fail("cannot write the trace file " + o.traceFile);
        return kExitUsage;
    }

    Application::platform(*platform);
    // A phone's SDK talks to its native layer: runway stands in for it as it stands in for the desktop's videos.
    if (*platform == RuntimePlatform::Android) NativeBridge::SetLayer(std::make_shared<autoplay::AndroidLayer>());
    if (language) Application::systemLanguage(*language);
    if (!o.saveDir.empty()) Application::persistentDataPath(o.saveDir);
    // A tester's build settings, in place before the game's first read of them.
    for (const std::string& kv : o.build) autoplay::BuildSwitch(kv, true);
    Random::InitState(o.seed);
    SystemRandom::SetSeedSource(o.seed);
    // The SDK's ad intervals count game seconds, as the frames do, not the seconds this machine takes.
    autoplay::SdkClockOnGameTime();
    game::RegisterAllTypes();

    // The store's own lines belong in the game's log from the start.
    PlayerPrefs::SetLogSink([](const std::string& line) { Debug::LogError(line); });
    const std::string saveDir = Application::persistentDataPath();
    const SaveOutcome save = OpenSavedState(saveDir, !o.saveDir.empty(), out, record);
    if (save == SaveOutcome::Refused) return kExitUsage;
    if (save == SaveOutcome::InUse) return kExitInUse;
    // From here on a signal stops the run between frames, and the store is closed as at a normal end.
    autoplay::CatchStopSignals();
    if (!out.OpenTrace()) {
        out.Fail("cannot write the trace file " + o.traceFile);
        return EndRun(kExitUsage);
    }
    Resources::SetContentRoot(content);
    Debug::Log("runway: content " + content + ", saved state " + saveDir);

    // The SDK's settings first: the start-up of "Main" brings it up.
    VellSettings sdk;
    // Given with or without its trailing "/": the SDK adds it, as it does for the configuration's address.
    if (!o.analyticsUrl.empty()) sdk.mainUrl = o.analyticsUrl;
    // The remote switches act only with the SDK's ads on.
    sdk.configValues = o.config;
    if (!o.config.empty()) VellUtils::openAd = true;
    VellSdk::Configure(sdk);
    if (o.scene == kTestScene) return EndRun(PlayTestScene(o, out, content));
    BootSettings boot;
    boot.bundleServerUrl = o.bundlesUrl;
    record.Listen();
    if (!BootMain(boot)) {
        out.Fail("the scene \"Main\" could not be loaded from " + content);
        PlayerPrefs::Close();
        return kExitFailed;
    }
    // Frames run on the virtual clock; only while a download is in flight does the loop wait for the network.
    // A start-up that can no longer go on is given up after a short grace, so a late step is not missed.
    constexpr int kStallFrames = 30;
    constexpr int kSdkFrames = 180, kSdkWaitFrames = 3000;
    constexpr auto kSdkWait = std::chrono::seconds(3);
    std::chrono::steady_clock::time_point startedAt;
    int frame = 0, startFrame = -1, stalled = 0;
    std::string why, startLine;
    while (frame < o.maxFrames && autoplay::StopSignal() == 0) {
        World::Step(o.frameSeconds);
        ++frame;
        if (Http::PendingCount() > 0 || AssetBundle::PendingDownloads() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (startFrame < 0) {
            if (const char* seen = StartScreenSeen()) {
                startFrame = frame;
                startedAt = std::chrono::steady_clock::now();
                char line[128];
                std::snprintf(line, sizeof line, "%s at frame %d (%.2f s of game time)", seen, frame, Time::time);
                startLine = line;
                out.Event(line, RunOutput::Show::TraceOnly);
            } else if (StartUpCanGoOn(why)) {
                stalled = 0;
            } else if (++stalled >= kStallFrames) {
                break;
            }
            continue;
        }
        // A little longer after the start screen, so the SDK's login can answer; a server that is slow to answer
        // or never does is not waited for (3 s of wall time at most, however loaded the machine), as a player would
        // not wait: its requests go on during play.
        if (frame - startFrame >= kSdkFrames &&
            (Http::PendingCount() == 0 || frame - startFrame >= kSdkWaitFrames ||
             std::chrono::steady_clock::now() - startedAt >= kSdkWait))
            break;
    }
    if (startFrame < 0 && autoplay::StopSignal() != 0) {
        out.Fail(std::string("stopped by ") + autoplay::StopSignalName() + " before the start screen came up");
        return EndRun(autoplay::StoppedStatus());
    }
    if (startFrame < 0) {
        if (stalled < kStallFrames) why = "not within " + std::to_string(frame) + " frames";
        out.Fail("the start screen did not come up: " + why);
        return EndRun(kExitFailed);
    }
    const std::string sdkReady = std::string("sdk ready: ") + (VellUtils::checkCommonIsInit() ? "yes" : "no");
    out.Event(sdkReady, RunOutput::Show::TraceOnly);
    // The start line: the two events above in one.
    out.Print(startLine + ", " + sdkReady);
    record.Begin();
    out.CountGameErrors();
    const PlayOutcome played = PlayLevels(o, out, record, frame);

    // The final lines: the summary, then the saved state, which says last what went wrong.
    ProjectStart* root = ProjectStart::Instance.get();
    KO_SavaManager* state = root ? root->saveManager.get() : nullptr;
    const int32_t coins = state ? state->CurrMoney() : 0, keys = state ? state->CurrKey() : 0;
    for (const RunRecord::Line& line : record.Summary(coins, keys))
        out.Event(line.full, line.brief.empty() ? line.full : line.brief, RunOutput::Show::Normal);
    // One order of outcomes: a signal that stopped the run, else fewer levels than asked, else a run that played
    // every level but whose state was not kept or whose game met errors.
    int status = autoplay::StopSignal() != 0 ? autoplay::StoppedStatus() : played.complete ? kExitPlayed : kExitFailed;
    std::vector<std::string> notes;
    auto problem = [&](const std::string& note, const std::string& reason) {
        notes.push_back(note);
        if (status != kExitPlayed) return;
        out.Fail(reason);
        status = kExitErrors;
    };
    if (autoplay::StopSignal() != 0) notes.push_back(std::string("stopped by ") + autoplay::StopSignalName());
    if (save == SaveOutcome::InMemory) notes.push_back("not saved: kept in memory only");
    if (const int failed = record.failedWrites(); failed > 0) {
        const std::string what =
            std::to_string(failed) + (failed == 1 ? " write" : " writes") + " of the saved state failed";
        problem("not saved: " + what, "the saved state was not kept: " + what + " (see the errors above)");
    }
    if (const std::vector<std::string>& keys = record.unreadableKeys(); !keys.empty()) {
        std::string names;
        for (const std::string& key : keys) names += (names.empty() ? "" : ", ") + key;
        const std::string what = std::to_string(keys.size()) + (keys.size() == 1 ? " key" : " keys") +
                                 " of the saved state could not be read: " + names;
        problem(what, what + " (the game took " + (keys.size() == 1 ? "its default" : "their defaults") +
                          "; see the errors above)");
    }
    if (const int errors = out.gameErrors(); errors > 0) {
        const std::string what = std::to_string(errors) + (errors == 1 ? " game error" : " game errors");
        problem(what + " in play", "the game logged " + what + " in play (the first: " + out.firstGameError() + ")");
    }
    std::string last = state ? "saved state: level " + std::to_string(state->CuurrLevel()) + ", coins " +
                                   std::to_string(coins) + ", keys " + std::to_string(keys)
                             : std::string("saved state: unknown");
    for (size_t i = 0; i < notes.size(); ++i) last += (i == 0 ? " (" : "; ") + notes[i];
    if (!notes.empty()) last += ")";
    out.Event(last, RunOutput::Show::Always);
    return EndRun(status);
}
