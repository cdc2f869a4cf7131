#include "engine/Engine.h"

#include "engine/anim/Register.h"
#include "engine/assets/Register.h"
#include "engine/audio/Register.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/Register.h"
#include "engine/net/Http.h"
#include "engine/physics/Register.h"
#include "engine/platform/Register.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Register.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Register.h"

namespace engine {

void InitEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    PlayerPrefs::SetLogSink([](const std::string& line) { Debug::LogError(line); });
    Http::SetLogSink([](const std::string& line) { Debug::LogWarning(line); });
    // Input is sampled first in the frame; requests then advance, before the game's hooks see their results.
    RegisterInputTypes();
    World::AddHook(FramePhase::Input, [] { Http::Step(); });
    RegisterPlatformTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterAnimTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    RegisterAssetTypes();
    // The UI event system sees the same pointer the game reads.
    Input::AddPointerListener([](bool down, Vector2 position) { EventSystem::ProcessPointer(down, position); });
}

}  // namespace engine
