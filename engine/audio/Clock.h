#pragma once

namespace engine {

class AudioSource;

// The frame clock of audio sources: one end-of-frame hook advances every active, enabled source by that
// frame's scaled time, after all game code of the frame has run.
struct AudioClock {
    static void Ensure();  // registers the hook once; hooks outlive World::Reset
    static void Add(AudioSource* source);
    static void Tick();
    static void Unlist(AudioSource* source);
};

}  // namespace engine
