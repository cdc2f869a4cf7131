#pragma once
// What the harnesses that build content share: every engine and game type registered, the log quiet, and the
// build's generated content as the folder resource paths name.
#include <cstdlib>
#include <string>

#include "game/Registration.h"
#include "engine/assets/Resources.h"
#include "engine/core/Core.h"

namespace fuzzworld {

// The build's content folder: RUNWAY_CONTENT, else the build tree's.
inline std::string ContentDir() {
    if (const char* env = std::getenv("RUNWAY_CONTENT"); env && *env) return env;
    return std::string(RUNWAY_BINARY_DIR) + "/content/data";
}

// Every log line is dropped: a refused input logs its reason, and millions of them would only fill the disk.
inline void Silence() {
    engine::Debug::SetQuiet(true);
    engine::Debug::SetSink([](engine::LogType, const std::string&) {});
}

inline void SetUp() {
    Silence();
    game::RegisterAllTypes();
    engine::Resources::SetContentRoot(ContentDir());
}

}  // namespace fuzzworld
