#pragma once
// A tester at the developer panel (shown by a tester's build): in some levels, a few seconds in, one of the
// panel's harmless buttons: collapse and expand it, the runner's speed, the quick finish, the level number's plus
// and minus (never the erasing of the save or the set level, which reload the game under the run).
#include <cstdint>
#include <string>

#include "app/Choices.h"
#include "engine/core/Core.h"
#include "engine/math/Vector.h"

namespace autoplay {

class PanelTester {
public:
    explicit PanelTester(uint64_t seed) : chooser_(seed, 10) {}
    // A level started: what the tester does in it is drawn now (if the panel is up).
    void LevelStarted();
    // The panel's button to press now, `seconds` into the running level; null when none. `told` gets what the
    // level's line tells of it, once.
    engine::GameObject* Next(float seconds, std::string& told);

    // The developer panel's part that lies over this point of the screen, if the panel is up and takes presses
    // there (null: the press reaches what lies below).
    static engine::GameObject* Covering(engine::Vector2 screenPoint);

private:
    enum class Plan { None, Collapse, Speed, QuickFinish, Count };
    Chooser chooser_;
    Plan plan_ = Plan::None;
    int step_ = 0;
};

}  // namespace autoplay
