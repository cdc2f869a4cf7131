#pragma once
#include <cstdint>
#include <string>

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
    int maxFrames = 200000;
    float frameSeconds = 1.0f / 60.0f;
};

int RunPlay(const PlayOptions& options);
