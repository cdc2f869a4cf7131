#include "engine/Engine.h"

#include "engine/core/Core.h"
#include "engine/net/Http.h"
#include "engine/prefs/PlayerPrefs.h"

// Each module registers its types and hooks in one function.
#if __has_include("engine/input/Register.h")
#include "engine/input/Register.h"
#define RUNWAY_INPUT 1
#endif
#if __has_include("engine/platform/Register.h")
#include "engine/platform/Register.h"
#define RUNWAY_PLATFORM 1
#endif
#if __has_include("engine/physics/Register.h")
#include "engine/physics/Register.h"
#define RUNWAY_PHYSICS 1
#endif
#if __has_include("engine/render/Register.h")
#include "engine/render/Register.h"
#define RUNWAY_RENDER 1
#endif
#if __has_include("engine/anim/Register.h")
#include "engine/anim/Register.h"
#define RUNWAY_ANIM 1
#endif
#if __has_include("engine/audio/Register.h")
#include "engine/audio/Register.h"
#define RUNWAY_AUDIO 1
#endif
#if __has_include("engine/ui/Register.h")
#include "engine/ui/Register.h"
#define RUNWAY_UI 1
#endif
#if __has_include("engine/assets/Register.h")
#include "engine/assets/Register.h"
#define RUNWAY_ASSETS 1
#endif

namespace engine {

void InitEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    PlayerPrefs::SetLogSink([](const std::string& line) { Debug::LogError(line); });
    Http::SetLogSink([](const std::string& line) { Debug::LogWarning(line); });
    // Requests advance once per frame, before the game's hooks see their results.
    World::AddHook(FramePhase::Input, [] { Http::Step(); });
#ifdef RUNWAY_INPUT
    RegisterInputTypes();
#endif
#ifdef RUNWAY_PLATFORM
    RegisterPlatformTypes();
#endif
#ifdef RUNWAY_PHYSICS
    RegisterPhysicsTypes();
#endif
#ifdef RUNWAY_RENDER
    RegisterRenderTypes();
#endif
#ifdef RUNWAY_ANIM
    RegisterAnimTypes();
#endif
#ifdef RUNWAY_AUDIO
    RegisterAudioTypes();
#endif
#ifdef RUNWAY_UI
    RegisterUiTypes();
#endif
#ifdef RUNWAY_ASSETS
    RegisterAssetTypes();
#endif
}

}  // namespace engine
