#pragma once

namespace engine {

class Animator;
class SkeletonPlayer;

// The frame clock of animators and skeleton players: one end-of-frame hook advances every one that is
// active and enabled by that frame's scaled time, after all game code of the frame has run.
struct AnimClock {
    // Registers the hook once; hooks outlive World::Reset.
    static void Ensure();
    static void Add(Animator* animator);
    static void Add(SkeletonPlayer* player);
    static void Tick();
    static void Unlist(Animator* animator);
    static void Unlist(SkeletonPlayer* player);
};

}  // namespace engine
