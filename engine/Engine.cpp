#include "engine/Engine.h"

#include "engine/core/Core.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine {

void InitEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    PlayerPrefs::SetLogSink([](const std::string& line) { Debug::LogError(line); });
    Http::SetLogSink([](const std::string& line) { Debug::LogWarning(line); });
    // Requests advance once per frame, before the game's hooks see their results.
    World::AddHook(FramePhase::Input, [] { Http::Step(); });
}

}  // namespace engine
