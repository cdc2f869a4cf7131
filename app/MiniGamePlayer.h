#pragma once
// The autoplayer's hands in the mini games: while the make-up or the car-wash screen is open it moves the finger
// as a player does, through the same pointer input: it brushes the make-up table's check points one press at a
// time (the paint point on each), confirms the colour when the screen waits for it, and rubs the rag across the
// car's dirt cubes one stroke at a time.
#include "engine/input/Input.h"

namespace autoplay {

class MiniGamePlayer {
public:
    // Queues this frame's finger for an open mini game and answers true; false (nothing queued) when none is
    // open, so the level's own play keeps the finger.
    bool Drive(engine::ScriptedInput& input);

private:
    bool DriveMakeup(engine::ScriptedInput& input);
    bool DriveCarWash(engine::ScriptedInput& input);
    // Frames into the current stroke; 0 when the finger is up.
    int stroke_ = 0;
};

}  // namespace autoplay
