#pragma once
// The developer's test scene, tried out as its developer does, through the same pointer a person uses: once the
// scene has started (the SDK brought up, the height logged, the wipe test made from its template) it presses
// every button of the scene's canvas in turn, holds the finger down until the test trigger, which moves while it is
// held, meets something (it logs what), and then wipes the eraser's dirt surface in short strokes across its check
// cubes until none is left and the eraser says it has finished. It reads the scene to decide, never to act.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Math.h"

struct PlayOptions;
class RunOutput;

namespace autoplay {

class TestScenePlayer {
public:
    // Looks at the scene after a frame and queues the next actions.
    void Tick(engine::ScriptedInput& input);
    // A line of the game's log (the trigger tells what it collides with by one); kept until the next Tick.
    void Heard(const std::string& line) { heard_.push_back(line); }
    // Every part was tried and the eraser has finished.
    bool done() const { return phase_ == Phase::Done; }
    // Why the run cannot go on, once a part has taken far longer than it can take.
    std::optional<std::string> stuck() const;
    // Where it stands, for a run that stops ("pressing the buttons").
    std::string Where() const;
    // What the scene did, in one line.
    std::string Summary() const;

private:
    enum class Phase { Settle, Buttons, Hold, Wipe, Finish, Done };
    void Enter(Phase phase);
    void NoteMet();

    Phase phase_ = Phase::Settle;
    int frames_ = 0;  // frames in the current phase
    std::vector<std::string> heard_;
    // The buttons, pressed in order, and what they showed.
    std::vector<std::string> buttons_;
    size_t pressed_ = 0;
    bool ratingShown_ = false;
    std::optional<float> parsed_;
    // The trigger: where it stood at the start, how far it went, and what it met.
    std::optional<engine::Vector3> triggerStart_;
    float triggerTravel_ = 0;
    std::vector<std::string> met_;
    // The wipe: frames into the stroke, strokes made, and what the eraser left.
    int stroke_ = 0;
    int strokes_ = 0;
    int cubes_ = 0;
    float erased_ = 0;
    // Frames since the eraser finished (-1: not yet).
    int sinceFinish_ = -1;
    bool sdkUp_ = false;
};

}  // namespace autoplay

// Loads the test scene from the content folder and plays it; prints its summary and answers the exit status.
int PlayTestScene(const PlayOptions& o, RunOutput& out, const std::string& contentDir);
