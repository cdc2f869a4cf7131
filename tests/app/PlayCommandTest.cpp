// `runway play` as its user meets it: refused options, save folders, a folder held by another run, start-ups
// that cannot reach the start screen, and what the trace holds.
#include <gtest/gtest.h>

#include <httplib.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/app/RunwayProcess.h"
#include "tests/engine/net/RawListener.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace runwaytest;

namespace {

// The coins of the run's last line, "saved state: level N, coins C, ..." (-1 when there is none). The gates a
// level pays add to what the run started with.
int SavedCoins(const std::string& out) {
    const std::string key = "saved state: level ";
    size_t at = out.rfind(key);
    if (at == std::string::npos) return -1;
    at = out.find(", coins ", at);
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 8);
}

TEST(PlayCommand, RefusedOptionsSayWhatIsExpectedAndLeaveTheTraceAlone) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"-n", "abc"}, "--levels: a whole number of at least 1"},
        {{"-n", "-1"}, "--levels: a whole number of at least 1"},
        {{"-n", "0"}, "--levels: a whole number of at least 1"},
        {{"--max-frames", "0"}, "--max-frames: a whole number of at least 1"},
        {{"--seed", "-3"}, "--seed: a whole number from 0 to 18446744073709551615"},
        {{"--seed", "1e3"}, "--seed: a whole number from 0 to 18446744073709551615"},
        {{"--platform", "phone"}, "--platform: unknown platform phone (desktop, "},
        {{"--language", "Klingon"}, "--language: unknown language Klingon"},
        {{"--mistakes", "nan"}, "--mistakes: a number from 0 to 1"},
        {{"--mistakes", "inf"}, "--mistakes: a number from 0 to 1"},
        {{"--mistakes", "1.5"}, "--mistakes: a number from 0 to 1"},
        {{"--mistakes", "-0.1"}, "--mistakes: a number from 0 to 1"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"--declines", "1.5"}, "--declines"},
        {{"--hazards", "-0.1"}, "--hazards"},
        {{"--config", "showMakeup"}, "--config: KEY=VALUE, such as showMakeup=true"},
        {{"--config", "=true"}, "--config: KEY=VALUE, such as showMakeup=true"},
        {{"--config", "show Makeup=true"}, "--config: KEY=VALUE, such as showMakeup=true"},
        {{"--build", "testPlatform"}, "runway: --build: KEY=VALUE"},
        {{"--build", "isFastLookLevelMode=true"}, "runway: --build: no build setting 'isFastLookLevelMode'"},
        {{"--build", "test_setCar=12"}, "runway: --build: test_setCar takes a whole number from 1 to 11"},
        {{"--scene", "Garage"}, "--scene: unknown scene Garage (Main or TestScene)"},
        // An unknown option is named first, with the one it was meant to be.
        {{"--level", "3"}, "runway: unknown option '--level'; did you mean '--levels'?\n"},
        {{"--levles", "3"}, "runway: unknown option '--levles'; did you mean '--levels'?\n"},
        {{"--hazard=0.5"}, "runway: unknown option '--hazard'; did you mean '--hazards'?\n"},
        {{"--content", ""}, "--content: needs a folder, not an empty text"},
        {{"--content", "/nowhere/runway-content"}, "runway: --content: no folder /nowhere/runway-content\n"},
        // What the test scene would ignore.
        {{"--scene", "TestScene", "--levels", "5"}, "runway: --levels does not apply to --scene TestScene"},
        {{"--scene", "TestScene", "--home"}, "runway: --home does not apply to --scene TestScene"},
        {{"--hazards", "0", "--scene", "TestScene"}, "runway: --hazards does not apply to --scene TestScene"},
        // The servers' addresses must be addresses (a plain one to a remote host is the SDK's to refuse).
        {{"--analytics", "not a url"}, "runway: --analytics: 'not a url' holds white space"},
        {{"--analytics", "http://"}, "runway: --analytics: 'http://' has no host"},
        {{"--analytics", "ftp://127.0.0.1/"}, "runway: --analytics: 'ftp://127.0.0.1/' is not an http:// or https://"},
        {{"--bundles", "localhost:8080"}, "runway: --bundles: 'localhost:8080' is not an http:// or https://"},
    };
    TempDir dir;
    const fs::path trace = dir.path / "trace.txt";
    // Nor is an empty save folder or trace file, which would quietly mean the default.
    for (const char* option : {"--save", "--trace"}) {
        const Outcome empty = Runway({"play", option, ""}, dir.path);
        EXPECT_EQ(empty.status, 2) << option;
        EXPECT_TRUE(Has(empty.err, std::string(option) + ": needs a ")) << empty.err;
    }
    for (const auto& c : cases) {
        std::ofstream(trace) << "an earlier run\n";
        std::vector<std::string> args{"play", "--trace", trace.string(), "--save", (dir.path / "save").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome r = Runway(args, dir.path);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_TRUE(Has(r.err, c.says)) << r.err;
        EXPECT_EQ(r.out, "") << c.says;
        EXPECT_EQ(ReadFile(trace), "an earlier run\n") << c.says;
        // Refused before anything is made.
        EXPECT_FALSE(fs::exists(dir.path / "save")) << c.says;
    }
    // The version answers before the command and after it alike, and nothing is played or made.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, {"play", "--version", "--save", (dir.path / "save").string()}}) {
        Outcome v = Runway(args, dir.path);
        EXPECT_EQ(v.status, 0) << args.front();
        EXPECT_TRUE(Has(v.out, "runway 1.")) << v.out;
        EXPECT_EQ(v.out.find("level"), std::string::npos) << v.out;
        EXPECT_FALSE(fs::exists(dir.path / "save"));
    }
}

// A trace file that cannot be written is refused with status 2: one in a missing folder or a folder itself before
// anything is made, and one the save folder takes (the same name) once that folder has been made.
TEST(PlayCommand, ATraceFileThatCannotBeWrittenIsRefused) {
    TempDir dir;
    const fs::path save = dir.path / "save";
    struct Case {
        const char* name;
        fs::path trace;
        bool beforeTheSave;
    } cases[] = {
        {"in a missing folder", dir.path / "missing" / "trace.txt", true},
        {"a folder", dir.path, true},
        {"the save folder's own name", save, false},
    };
    for (const auto& c : cases) {
        fs::remove_all(save);
        Outcome r = Runway({"play", "--save", save.string(), "--trace", c.trace.string()}, dir.path);
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_TRUE(Has(r.err, "runway: cannot write the trace file " + c.trace.string() + "\n")) << c.name << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.name;
        if (c.beforeTheSave) {
            EXPECT_FALSE(fs::exists(save)) << c.name;
        }
    }
    EXPECT_FALSE(fs::exists(dir.path / "missing"));
}

TEST(PlayCommand, AnExplicitSaveFolderThatCannotBeUsedIsAnErrorBeforePlay) {
    TempDir dir;
    const fs::path file = dir.path / "a-file";
    std::ofstream(file) << "x";
    const fs::path readOnly = dir.path / "read-only";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* name;
        fs::path folder;
    } cases[] = {{"a file", file}, {"below a file", file / "save"}, {"read-only", readOnly}};
    const fs::path trace = dir.path / "trace.txt";
    for (const auto& c : cases) {
        if (c.folder == readOnly && geteuid() == 0) continue;  // permissions do not hold back root
        std::ofstream(trace) << "an earlier run\n";
        Outcome r = Runway({"play", "--save", c.folder.string(), "--trace", trace.string()}, dir.path);
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_TRUE(Has(r.err, "runway: cannot use the save folder " + c.folder.string())) << r.err;
        EXPECT_FALSE(Has(r.out, "start screen up")) << c.name;
        // The trace is emptied only once the save folder is known to be usable.
        EXPECT_EQ(ReadFile(trace), "an earlier run\n") << c.name;
    }
}

TEST(PlayCommand, TheDefaultSaveFolderFallsBackToMemoryAndTheLastLineSaysSo) {
    TempDir dir;
    std::ofstream(dir.path / "a-file") << "x";
    const fs::path trace = dir.path / "trace.txt";
    Outcome r = Runway({"play", "--trace", trace.string()}, dir.path, {"XDG_DATA_HOME=" + (dir.path / "a-file").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.err, "playing without saving")) << r.err;
    EXPECT_TRUE(Has(r.out, "(not saved: kept in memory only)")) << r.out;
    EXPECT_GE(SavedCoins(r.out), 1500) << r.out;
    // Said before the trace was emptied for the run, the warning still reaches it.
    EXPECT_TRUE(Has(ReadFile(trace), "0 W runway: cannot keep the saved state in ")) << ReadFile(trace).substr(0, 400);

    // The same seed on a file store tells the same levels, cars garaged and rewards, line for line: only the last
    // line's note differs.
    Outcome kept = Runway({"play", "--save", (dir.path / "save").string()}, dir.path);
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_TRUE(Has(kept.out, "garaged car 1") && Has(kept.out, "reward 50 coins")) << kept.out;
    EXPECT_TRUE(Has(kept.out, "garaged in this run: 1")) << kept.out;
    const std::string note = " (not saved: kept in memory only)";
    std::string memory = r.out;
    memory.erase(memory.find(note), note.size());
    EXPECT_EQ(memory, kept.out);
}

// Laid out as `cmake --install` lays it out, runway finds its content in share/runway beside its own folder; a copy
// without its content says where it looked and how to name the folder, before anything is made.
TEST(PlayCommand, AnInstalledRunwayFindsItsContentAndACopyAloneSaysWhereItLooked) {
    TempDir dir;
    fs::create_directories(dir.path / "bin");
    const fs::path exe = dir.path / "bin" / "runway";
    fs::copy_file(RUNWAY_EXE, exe);
    const std::vector<std::string> noContentVariable{"RUNWAY_CONTENT="};
    const fs::path save = dir.path / "save";
    const Outcome alone = Child({"play", "--levels", "1", "--save", save.string()}, dir.path, noContentVariable, exe).Wait();
    EXPECT_EQ(alone.status, 2) << alone.err;
    EXPECT_TRUE(Has(alone.err, "runway: no content found (looked in " + (dir.path / "share" / "runway").string() +
                                   ", " + (dir.path / "bin" / "content").string() + ", " +
                                   (dir.path / "content" / "data").string() +
                                   "); name its folder with --content DIR or RUNWAY_CONTENT=DIR\n"))
        << alone.err;
    EXPECT_FALSE(fs::exists(save));

    fs::create_directories(dir.path / "share");
    fs::create_directory_symlink(fs::path(RUNWAY_BINARY_DIR) / "content" / "data", dir.path / "share" / "runway");
    const Outcome installed = Child({"play", "--levels", "1", "--save", save.string()}, dir.path, noContentVariable, exe).Wait();
    EXPECT_EQ(installed.status, 0) << installed.err;
    EXPECT_TRUE(Has(installed.out, "levels played: 1 of 1 requested")) << installed.out;
}

TEST(PlayCommand, ASaveFolderHeldByAnotherRunIsRefused) {
    TempDir dir;
    std::string error;
    auto held = engine::SqlitePrefsStore::Open((dir.path / "prefs.sqlite").string(), &error);
    ASSERT_TRUE(held) << error;
    held->Set("KO_CurrMoney", engine::PrefsValue(int32_t{77}));
    const fs::path trace = dir.path / "trace.txt";
    std::ofstream(trace) << "an earlier run\n";
    Outcome r = Runway({"play", "-q", "--save", dir.path.string(), "--trace", trace.string()}, dir.path);
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(Has(r.err, "runway: the save folder " + dir.path.string() + " is in use by another runway process"))
        << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFile(trace), "an earlier run\n");
    held.reset();
    r = Runway({"play", "-q", "--levels", "1", "--save", dir.path.string()}, dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
    // The run started from the held folder's 77 coins, not from a new save's 1500 (one level pays far less).
    EXPECT_GE(SavedCoins(r.out), 77) << r.out;
    EXPECT_LT(SavedCoins(r.out), 1500) << r.out;
}

TEST(PlayCommand, TheTraceHoldsTheLogAndTheRunsEventsWithTheirFrames) {
    TempDir dir;
    const fs::path trace = dir.path / "trace.txt";
    Outcome r = Runway({"play", "-q", "--levels", "1", "--save", (dir.path / "save").string(), "--trace", trace.string()},
                       dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string t = ReadFile(trace);
    EXPECT_TRUE(Has(t, "0 I runway: content ")) << t;
    EXPECT_TRUE(Has(t, " I 本地包版本号：")) << t;
    for (const char* event : {" R start screen up at frame ", " R sdk ready: yes", " R levels played: ",
                              " R saved state: level 2, coins "})
        EXPECT_TRUE(Has(t, event)) << event;
    // What the run met: each screen shown and each trigger the runners handled, and the summary of them.
    for (const char* event : {" R screen mainUI\n", " R screen gameUI\n", " R screen matchUI\n", " R screen resultUI\n",
                              " R trigger endJump_leiTai_trigger\n", " R trigger door_right_", " R rival trigger ",
                              " R screens shown: ", " R triggers handled: ", " R garage: ", " R videos: "})
        EXPECT_TRUE(Has(t, event)) << event;
    const size_t summary = t.find(" R screens shown: ");
    ASSERT_NE(summary, std::string::npos);
    const std::string shown = t.substr(summary, t.find('\n', summary) - summary);
    for (const char* screen : {" mainUI ", " gameUI ", " matchUI ", " resultUI "})
        EXPECT_TRUE(Has(shown, screen)) << screen << " in " << shown;
    const size_t handled = t.find(" R triggers handled: ");
    EXPECT_TRUE(Has(t.substr(handled, t.find('\n', handled) - handled), "endJump_leiTai_trigger"));
    // Quiet: only the final lines on stdout; no Error lines on a default run.
    EXPECT_FALSE(Has(r.out, "start screen up"));
    EXPECT_TRUE(Has(r.out, "saved state: level 2"));
    EXPECT_FALSE(Has(t, " E ")) << t;
    EXPECT_EQ(r.err, "");
}

// --config reaches the game's switches: the editor identity runs the Android routines of the start screen, which
// read and log two of them; its simulated banner, low over the track, is closed so the finger can run. The shipped
// configuration's own lines stand beside them: it holds the more-games switch (off), and the start screen's banner
// is decided by its location's own entry, not by the default one (location -1).
TEST(PlayCommand, ConfigValuesReachTheGamesSwitches) {
    TempDir dir;
    const fs::path trace = dir.path / "trace.txt";
    for (const bool given : {false, true}) {
        std::vector<std::string> args{"play", "-q", "--levels", "2", "--platform", "editor", "--save",
                                      (dir.path / "save").string(), "--trace", trace.string()};
        if (given)
            for (const char* kv : {"isDirectEndLevel=true", "minEnterHouseLevel=7"})
                args.insert(args.end(), {"--config", kv});
        fs::remove_all(dir.path / "save");
        Outcome r = Runway(args, dir.path);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(r.out, "levels played: 2 of 2")) << r.out;
        const std::string t = ReadFile(trace);
        EXPECT_TRUE(Has(t, given ? " I 服务器isDirectEndLevel: True" : " I 服务器isDirectEndLevel: False")) << given;
        EXPECT_TRUE(Has(t, given ? " I 服务器minEnterHouseLevelStr: 7" : " I 服务器minEnterHouseLevelStr: 4")) << given;
        EXPECT_TRUE(Has(t, " I [VellCommon]:服务器包含字段: is_more_game，返回值: False\n")) << t;
        EXPECT_TRUE(Has(t, " I [VellCommon]:当前位置服务器Banner的配置：#location=1 #show_banner_ad=True "
                           "#show_intersitial_ad=True\n"))
            << t;
        EXPECT_FALSE(Has(t, " E ")) << t;
    }
}

// The SDK's ad clock moves with the game's seconds, not with this machine's: with a periodic interstitial every
// 20 s and the shipped spacing of 30 s, the SDK finds 20 s and then 40 s since the last one it showed, shows every
// second call, and the autoplayer closes each (the editor identity logs the SDK's checks).
TEST(PlayCommand, TheSdksAdClockMovesWithTheGamesSeconds) {
    TempDir dir;
    const fs::path trace = dir.path / "trace.txt";
    Outcome r = Runway({"play", "-q", "--levels", "1", "--platform", "editor", "--config", "interval_time_show_cp=20",
                        "--save", (dir.path / "save").string(), "--trace", trace.string()},
                       dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string t = ReadFile(trace);
    for (const char* interval : {"#interval=20\n", "#interval=40\n"})
        EXPECT_TRUE(Has(t, std::string(" I [VellCommon]:验证当前插屏广告显示时间：#showAdTime=30 ") + interval)) << interval;
    int closed = 0;
    for (const std::string& line : Lines(t)) closed += Has(line, " I [VellCommon]:NativeIntersititialAd btnName >>>BtnClose");
    EXPECT_GE(closed, 2) << t;
}

// With its switch on, the start screen presses Play by itself on the first level: the run starts there.
TEST(PlayCommand, AStartScreenThatGoesStraightIntoLevel1StartsTheRun) {
    TempDir dir;
    Outcome r = Runway({"play", "--levels", "1", "--save", (dir.path / "save").string(), "--config",
                        "isAutoEnterLevel_1=true"},
                       dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("start screen went straight into level 1 at frame ", 0), 0u) << r.out;
    EXPECT_TRUE(Has(r.out, "levels played: 1 of 1")) << r.out;
}

// On Android the SDK talks to its native layer, which runway stands in for: the configuration validates (the ad
// agent logs the shipped locations 0 to 6, each allowing banners and interstitials), the SDK is ready, videos are
// granted, the rating prompt opens after the third win (seed 2 gives it five stars, which open the store's review
// page), and no call fails.
TEST(PlayCommand, AnAndroidRunPlaysItsAdsThroughTheNativeLayer) {
    TempDir dir;
    const fs::path trace = dir.path / "trace.txt";
    Outcome r = Runway({"play", "-q", "--levels", "3", "--seed", "2", "--platform", "android", "--declines", "0",
                        "--save", (dir.path / "save").string(), "--trace", trace.string()},
                       dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string t = ReadFile(trace);
    std::string locations;
    for (int location = 0; location <= 6; ++location)
        locations += (location ? "," : "") + std::string(R"({"location":)") + std::to_string(location) +
                     R"(,"show_banner_ad":true,"show_intersitial_ad":true})";
    EXPECT_TRUE(Has(t, " I ad_location_configs:[" + locations + "]\n")) << t;
    EXPECT_TRUE(Has(t, " R sdk ready: yes")) << t;
    EXPECT_TRUE(Has(t, " R screen haoPingUI")) << t;
    EXPECT_TRUE(Has(r.out, "rated five stars")) << r.out;
    EXPECT_TRUE(Has(t, " I runway: the store's review page opened\n")) << t;
    EXPECT_FALSE(Has(t, "JNI Call Error")) << t;
    EXPECT_FALSE(Has(t, " E ")) << t;
    EXPECT_FALSE(Has(r.out, "videos: 0 taken")) << r.out;
}

// Serves a copy of the build's bundle tree, with the scene root's bundle removed or altered.
class BundleServer {
public:
    // `failOnce`: the first request for a file of that name is answered 500, the later ones as the others.
    BundleServer(const fs::path& folder, const std::string& failOnce = "") {
        server_.set_mount_point("/", folder.string());
        if (!failOnce.empty())
            server_.set_pre_routing_handler([this, failOnce](const httplib::Request& req, httplib::Response& res) {
                if (!req.path.ends_with("/" + failOnce) || failed_.exchange(true))
                    return httplib::Server::HandlerResponse::Unhandled;
                res.status = 500;
                return httplib::Server::HandlerResponse::Handled;
            });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    ~BundleServer() {
        server_.stop();
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> failed_{false};
};

TEST(PlayCommand, AStartScreenThatCannotComeUpEndsTheRunAtOnceWithStatus1) {
    TempDir dir;
    const fs::path empty = dir.path / "empty-content";
    fs::create_directories(empty);
    std::ofstream(empty / "Main.scene.json") << R"({"roots": []})";
    const fs::path served = dir.path / "served";
    fs::copy(fs::path(RUNWAY_BINARY_DIR) / "content" / "bundles", served, fs::copy_options::recursive);
    const fs::path sceneBundle = served / "test/win64/morrowglen/v108/win64.morrowglen.v108.res/StreamingAssets/scene_root";
    const std::string sceneBytes = ReadFile(sceneBundle);
    ASSERT_FALSE(sceneBytes.empty());
    BundleServer server(served);

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::function<void()> prepare;
        const char* says;
    } cases[] = {
        {"an empty scene", {"--content", empty.string()}, [] {}, "has no start-up object"},
        {"a dead bundle server", {"--bundles", "http://127.0.0.1:1"}, [] {}, "could not bind the start screen"},
        {"a missing scene bundle", {"--bundles", server.address()}, [&] { fs::remove(sceneBundle); },
         "could not bind the start screen"},
        {"a refused scene bundle", {"--bundles", server.address()},
         [&] { std::ofstream(sceneBundle, std::ios::binary) << sceneBytes.substr(0, sceneBytes.size() - 1) << 'x'; },
         "could not bind the start screen"},
    };
    for (const auto& c : cases) {
        c.prepare();
        const fs::path trace = dir.path / "trace.txt";
        std::vector<std::string> args{"play", "--save", (dir.path / "save").string(), "--trace", trace.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome r = Runway(args, dir.path);
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, "runway: the start screen did not come up: ")) << c.name << "\n" << r.err;
        EXPECT_TRUE(Has(r.err, c.says)) << c.name << "\n" << r.err;
        EXPECT_FALSE(Has(r.out, "levels played")) << c.name;
        const int last = LastFrame(ReadFile(trace));
        EXPECT_GT(last, 0) << c.name;
        EXPECT_LT(last, 200) << c.name << ": the run went on after the failure was final";
    }
    // A scene that cannot be read at all is named with the folder it was looked for in.
    const fs::path broken = dir.path / "broken-content";
    fs::create_directories(broken);
    std::ofstream(broken / "Main.scene.json") << "not a scene";
    Outcome r = Runway({"play", "--save", (dir.path / "save").string(), "--content", broken.string()}, dir.path);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Has(r.err, "runway: the scene \"Main\" could not be loaded from " + broken.string() + "\n")) << r.err;
    EXPECT_EQ(r.out, "");
}

// The analytics address is taken with or without its trailing slash, and a loopback analytics or bundle server
// is reached directly, whatever proxy the environment names: plain http never goes through one.
TEST(PlayCommand, LoopbackServersAreReachedDirectlyWithOrWithoutTheSlashWhateverProxyIsSet) {
    TempDir dir;
    httplib::Server server;
    std::mutex mutex;
    std::vector<std::string> paths;
    server.Post(".*", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        paths.push_back(req.path);
        res.set_content(R"({"code":1})", "application/json");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(1ms);
    BundleServer bundles(fs::path(RUNWAY_BINARY_DIR) / "content" / "bundles");
    nettest::RawListener proxy(nettest::RawListener::CloseWithoutAnswer);  // a stand-in for a proxy
    Outcome r = Runway({"play", "-q", "--save", (dir.path / "save").string(), "--analytics",
                        "http://127.0.0.1:" + std::to_string(port), "--bundles", bundles.address()},
                       dir.path,
                       {"http_proxy=" + proxy.Url(), "HTTP_PROXY=" + proxy.Url(), "ALL_PROXY=" + proxy.Url(), "no_proxy=",
                        "NO_PROXY="});
    server.stop();
    thread.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(proxy.received(), std::vector<std::string>());
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths[0], "/as/login/v2");
}

std::string LastLine(const std::string& text) {
    std::istringstream in(text);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
}

// A copy of the build's bundle tree with some bundles taken out, served for one test.
struct ServedBundles {
    explicit ServedBundles(const fs::path& dir, const std::string& without) : folder(dir / "served") {
        fs::copy(fs::path(RUNWAY_BINARY_DIR) / "content" / "bundles", folder, fs::copy_options::recursive);
        fs::remove(folder / "test/win64/morrowglen/v108/win64.morrowglen.v108.res/StreamingAssets" / without);
        server = std::make_unique<BundleServer>(folder);
    }
    fs::path folder;
    std::unique_ptr<BundleServer> server;
};

// A level bundle whose first download fails is asked for again as the start screen's Play is pressed, and the
// level plays once it has come.
TEST(PlayCommand, ALevelBundleThatFailsOnceIsFetchedAgainAndPlayed) {
    TempDir dir;
    const fs::path served = dir.path / "served";
    fs::copy(fs::path(RUNWAY_BINARY_DIR) / "content" / "bundles", served, fs::copy_options::recursive);
    BundleServer server(served, "levels_bundle_1");
    const Outcome r = Runway({"play", "--levels", "1", "--save", (dir.path / "save").string(), "--bundles",
                              server.address()},
                             dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.err, "[error] AssetBundle download failed: ")) << r.err;
    EXPECT_FALSE(Has(r.err, "could not be loaded")) << r.err;
    EXPECT_TRUE(Has(r.out, "\nlevel 1: counter 1, layout 1, ")) << r.out;
    EXPECT_TRUE(Has(r.out, "levels played: 1 of 1 requested")) << r.out;
}

// A save at counter 6, where the start screen offers the home.
void SaveAtCounter6(const fs::path& folder) { SeedSave(folder, {{"KO_CurrLevel", engine::PrefsValue(int32_t{6})}}); }

// A run that plays fewer levels than asked fails with status 1, and its line says what stopped it: a home visit
// whose house never comes (its bundle is missing) stands still and is a stall, not progress, and a frame limit is
// named as the one given or the default.
TEST(PlayCommand, ARunThatPlaysFewerLevelsThanAskedSaysWhatStoppedItAndExits1) {
    TempDir dir;
    const fs::path save = dir.path / "save";
    SaveAtCounter6(save);
    ServedBundles served(dir.path, "house_bundle");
    Outcome r = Runway({"play", "--home", "--levels", "1", "--save", save.string(), "--bundles", served.server->address()},
                       dir.path);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Has(r.err, "runway: stuck in the home visit before the level of counter 6, with homeUI")) << r.err;
    EXPECT_TRUE(Has(r.err, "nothing moved on for 120 s of game time")) << r.err;
    EXPECT_FALSE(Has(r.out + r.err, "max-frames")) << r.out;
    EXPECT_TRUE(Has(r.out, "levels played: 0 of 1 requested")) << r.out;

    r = Runway({"play", "--levels", "2", "--max-frames", "4000", "--save", (dir.path / "fresh").string()}, dir.path);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Has(r.err, "runway: stopped after 4000 frames, in the level of counter 1, with ")) << r.err;
    EXPECT_TRUE(Has(r.err, ": the limit --max-frames set\n")) << r.err;
    EXPECT_TRUE(Has(r.out, "levels played: 0 of 2 requested")) << r.out;
    // The level it stopped in is told as far as it went (on the catwalk, after its retry video), its coins, its game
    // time and its video counted in the line and the summary.
    EXPECT_TRUE(Has(r.out, ", finish reached, no result, coins 1514 in all (+14), keys 0, 54.2 s of game time; videos 1 "
                           "taken, 0 failed, 0 declined\n"))
        << r.out;
    EXPECT_TRUE(Has(r.out, "\nvideos: 1 taken, 0 failed, 0 declined\n")) << r.out;
}

// Every level played, but not as asked: game errors in play (a prefab bundle that is missing) or a saved state
// whose writes fail end with status 4, and the last line says which. A server of the SDK's that fails is not one
// of them (the bad-server tests expect 0).
TEST(PlayCommand, ARunWhoseLevelsMetErrorsOrWhoseStateWasNotKeptSaysSoLastAndExits4) {
    TempDir dir;
    ServedBundles served(dir.path, "prefab_bundle");
    Outcome r = Runway({"play", "-q", "--levels", "1", "--save", (dir.path / "save").string(), "--bundles",
                        served.server->address()},
                       dir.path);
    EXPECT_EQ(r.status, 4) << r.err.substr(0, 2000);
    EXPECT_TRUE(Has(r.out, "levels played: 1 of 1 requested")) << r.out;
    EXPECT_TRUE(Has(r.err, "runway: the game logged ")) << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
    EXPECT_TRUE(Has(LastLine(r.out), " game errors in play)")) << r.out;

    // A store whose every write is refused (a constraint planted in its table).
    const fs::path refusing = dir.path / "refusing";
    fs::create_directories(refusing);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((refusing / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value CHECK(0)) "
                           "WITHOUT ROWID",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    r = Runway({"play", "-q", "--levels", "1", "--save", refusing.string()}, dir.path);
    EXPECT_EQ(r.status, 4) << r.err.substr(0, 2000);
    EXPECT_TRUE(Has(r.err, "runway: the saved state was not kept: ")) << r.err;
    EXPECT_TRUE(Has(LastLine(r.out), "writes of the saved state failed)")) << r.out;
}

}  // namespace
