#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Without --max-frames a run may take this many frames a level asked for, and never fewer than the least.
constexpr int kDefaultMaxFrames = 200000;
constexpr int kDefaultFramesPerLevel = 20000;

// The scenes `runway play` can play: the game, and the developer's test scene.
constexpr const char* kMainScene = "Main";
constexpr const char* kTestScene = "TestScene";

// What `runway play` was asked to do.
struct PlayOptions {
    int levels = 3;
    uint64_t seed = 1;
    std::string saveDir;      // empty: the user's data folder
    std::string contentDir;   // empty: next to the executable or in the build tree
    std::string platform = "desktop";
    std::string language;     // empty: English
    std::string traceFile;
    std::string bundlesUrl;   // empty: built-in resources
    std::string analyticsUrl; // empty: the SDK configuration's own setting
    bool quiet = false;
    // The game's own log lines on stderr too (they always reach the trace).
    bool verbose = false;
    int maxFrames = kDefaultMaxFrames;
    // --max-frames was given (otherwise maxFrames is the default room for the levels asked for).
    bool maxFramesGiven = false;
    float frameSeconds = 1.0f / 60.0f;
    // The share of the rows where the autoplayer takes a wrong gate (0 to 1).
    float mistakes = 0.1f;
    // The share of the video offers the autoplayer says no to, and of the hazards on her line she runs into.
    float declines = 0.3f;
    float hazards = 0.2f;
    // The SDK's remote configuration values for this run (--config KEY=VALUE), as texts.
    std::map<std::string, std::string> config;
    // The build settings of this run (--build KEY=VALUE), each already checked, in the order given.
    std::vector<std::string> build;
    // From level 2 on, the autoplayer visits the home before each level.
    bool home = false;
    // The scene played: the game ("Main") or the developer's test scene (kTestScene).
    std::string scene = kMainScene;
};

// Exit statuses of `runway`; --help and docs/playing.md list them in these words. When several outcomes meet, the
// first of this order holds: 2 or 3 before play, then a signal, then fewer levels than asked, then 4, then 0.
constexpr int kExitPlayed = 0;  // played as asked
constexpr int kExitFailed = 1;  // the game could not be started, or fewer levels were played than asked
constexpr int kExitUsage = 2;   // a refused option, an unusable save folder, trace file or content: nothing was played
constexpr int kExitInUse = 3;   // another runway process holds the save folder
constexpr int kExitErrors = 4;  // every level was played, but with game errors, failed writes or unreadable keys
// A run stopped by a signal exits 128 + its number: 130 (SIGINT, Ctrl-C) or 143 (SIGTERM).
constexpr const char* kExitStatuses =
    "Exit status (where several apply, the first in this list):\n"
    "  2    a refused option, or a save folder, trace file or content folder that cannot be used (nothing was\n"
    "       played)\n"
    "  3    another runway holds the save folder (nothing was played)\n"
    "  130  stopped by Ctrl-C (SIGINT), 143 by SIGTERM: the level in play is told as interrupted, then the summary\n"
    "       and the saved state; a second signal ends runway at once\n"
    "  1    the game could not start (the scene \"Main\" or the start screen), or fewer levels were played than\n"
    "       asked: a level could not be loaded, play got stuck, or the frame limit came first (the test scene:\n"
    "       it could not be loaded, or a part of it did not come to its end)\n"
    "  4    every level was played, but the game logged errors, writes of the saved state failed or stored keys\n"
    "       could not be read\n"
    "  0    the run played as asked\n";

// The names --platform takes (any case).
constexpr const char* kPlatformNames =
    "desktop, player, android, editor, web, webgl, ios, iphone, or a full name: LinuxPlayer, LinuxEditor, "
    "WindowsPlayer, WindowsEditor, OSXPlayer, OSXEditor, IPhonePlayer, Android, WebGLPlayer";

int RunPlay(const PlayOptions& options);
