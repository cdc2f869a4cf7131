#pragma once
// The autoplayer's hands in the mini games: while the make-up or the car-wash screen is open it moves the finger
// as a player does, through the same pointer input. In the make-up it picks a colour first (the free one, the coin
// one when the coins pay for it, or the video one unless it says no to the video), then brushes across the face
// in one stroke from check point to check point, painting the surface between them, and confirms the colour when
// the screen waits for it; at the car wash it rubs the rag across the car's dirt cubes one stroke at a time.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/Choices.h"
#include "engine/input/Input.h"

class WipeToolBase;

namespace autoplay {

// One frame of a short stroke across the first check cube a wiping tool still has: down beside it, through it,
// past it, up; `stroke` counts the frames into the stroke (0: the finger is up). Answers false, with the finger
// lifted, once no cube is left (or there is no camera to aim with).
bool StrokeAcrossCube(engine::ScriptedInput& input, const WipeToolBase& tool, int& stroke);

class MiniGamePlayer {
public:
    // Queues this frame's finger for an open mini game and answers true; false (nothing queued) when none is
    // open, so the level's own play keeps the finger.
    bool Drive(engine::ScriptedInput& input);
    // The seed and the share of the video offers declined (no video declined until set).
    void Choose(uint64_t seed, float declines);
    // The video offers taken and declined since the last call.
    std::pair<int32_t, int32_t> TakeVideoCounts();
    // What was done since the last call, in a few words each ("did the make-up with the free colour").
    std::vector<std::string> TakeTold() { return std::exchange(told_, {}); }

private:
    bool DriveMakeup(engine::ScriptedInput& input);
    bool DriveCarWash(engine::ScriptedInput& input);
    // Picks the make-up's colour; true while its press is under way.
    bool ChooseColour(engine::ScriptedInput& input);
    // Frames into the current stroke; 0 when the finger is up.
    int stroke_ = 0;
    // The car wash's first stroke rests the rag on the car a moment; frames of rest left, and whether it rested.
    int rest_ = 0;
    bool rested_ = false;
    // The make-up: its colour chosen, where the brush is (the finger's point) while it is down.
    bool colourChosen_ = false;
    // The colour pressed ("free", "coin", "video"), and whether the finished make-up was told.
    const char* colour_ = "free";
    bool makeupTold_ = false;
    std::vector<std::string> told_;
    int colourWait_ = 0;
    bool brushing_ = false;
    engine::Vector2 brush_;
    Offers offers_{0, 4, 0};
};

}  // namespace autoplay
