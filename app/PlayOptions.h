#pragma once
#include <cstdint>
#include <map>
#include <string>

// Without --max-frames a run may take this many frames a level asked for, and never fewer than the least.
constexpr int kDefaultMaxFrames = 200000;
constexpr int kDefaultFramesPerLevel = 20000;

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
    int maxFrames = kDefaultMaxFrames;
    float frameSeconds = 1.0f / 60.0f;
    // The share of the rows where the autoplayer takes a wrong gate (0 to 1).
    float mistakes = 0.1f;
    // The share of the video offers the autoplayer says no to, and of the hazards on her line she runs into.
    float declines = 0.3f;
    float hazards = 0.2f;
    // The SDK's remote configuration values for this run (--config KEY=VALUE), as texts.
    std::map<std::string, std::string> config;
    // From level 2 on, the autoplayer visits the home before each level.
    bool home = false;
};

// Exit statuses of `runway`.
constexpr int kExitPlayed = 0;  // played as asked
constexpr int kExitFailed = 1;  // the game could not be started or played: "Main" not loaded, no start screen, a level not loaded, play stuck
constexpr int kExitUsage = 2;   // a refused option, an unusable save folder or trace file: nothing was played
constexpr int kExitInUse = 3;   // another runway process holds the save folder

// The names --platform takes (any case).
constexpr const char* kPlatformNames =
    "desktop, player, android, editor, web, webgl, ios, iphone, or a full name: LinuxPlayer, LinuxEditor, "
    "WindowsPlayer, WindowsEditor, OSXPlayer, OSXEditor, IPhonePlayer, Android, WebGLPlayer";

int RunPlay(const PlayOptions& options);
