#pragma once
// The autoplayer's visits to the home (`runway play --home`): from level 2 on, before each level, the start
// screen's Home button; in the home it walks the girl by the joystick to a ring whose piece is not paid yet, waits
// there until a payment is made, walks her into the garage, and presses Back, which loads "Main" again and brings
// the start screen back for the level.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"

class KO_HomeUI;

namespace autoplay {

class HomeVisit {
public:
    // Whether the start screen should go home now instead of playing: the home is asked for, the shown level is 2 or
    // more, its Home button is up and this level counter has not been visited yet.
    bool WantsHome() const;
    // The Home button is being pressed for this level counter.
    void Going();
    // Queues this frame's finger while a visit is under way and answers true; false (nothing queued) otherwise. A
    // visit that has ended tells its line once to onReport.
    bool Drive(engine::ScriptedInput& input);

    bool enabled = false;
    std::function<void(const std::string&)> onReport;

private:
    enum class Step { Ring, Paying, Garage, Back, Left };
    // Walks the girl toward a point of the house; true once she is there (the finger is then up).
    bool WalkTo(engine::ScriptedInput& input, engine::Vector3 target, float within);
    void Lift(engine::ScriptedInput& input);
    void PressBack(KO_HomeUI* home, engine::ScriptedInput& input);

    int32_t visitedCounter_ = 0;
    Step step_ = Step::Left;
    bool held_ = false;
    std::string ring_;
    int32_t coinsAtStart_ = 0;
    int32_t coinsAtRing_ = 0;
    float since_ = 0;
};

}  // namespace autoplay
