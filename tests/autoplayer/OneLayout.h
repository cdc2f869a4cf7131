#pragma once
// A booted game that plays one layout through the autoplayer: the level counter set to the layout, the SDK's
// configuration adjustable as it comes up (the start screen reads its switches then), and a look at every frame of
// the level.
#include <functional>
#include <optional>
#include <string>

#include "app/AutoPlayer.h"
#include "engine/core/Core.h"
#include "tests/foundation/GameWorld.h"

namespace autoplayertest {

// The object at a child path below go (null when missing).
engine::GameObject* At(engine::GameObject* go, const std::string& path);
// The first object below go (go included), depth first, whose name starts so.
engine::GameObject* Starting(engine::GameObject* go, const std::string& start);

class OneLayout : public foundationtest::GameWorld {
protected:
    // Boots, loads the layout (`configure` runs once the SDK has its configuration, before the start screen reads
    // it) and plays it with the seed and the choices given (by default no wrong gate, every offer taken and every
    // hazard passed); `onFrame` sees the level after each frame while it is the one loaded. The level's report, or
    // none when it never ended.
    std::optional<LevelReport> Play(int32_t layout, const std::function<void()>& configure,
                                    const std::function<void(engine::GameObject* level)>& onFrame,
                                    autoplay::Choices choices = {0, 0, 0}, uint64_t seed = 2);
    // The level built for the layout (set by Play before the first frame of play).
    engine::GameObject* level = nullptr;
    // The autoplayer while Play plays (for what onFrame asks of it), null before and after.
    const AutoPlayer* player = nullptr;
};

}  // namespace autoplayertest
