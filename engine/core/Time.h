#pragma once

namespace engine {

// The engine's clocks; the frame loop sets them. Virtual time: a frame lasts what Step(dt) says.
struct Time {
    static inline float deltaTime = 0;          // scaled; the fixed step inside fixed updates
    static inline float unscaledDeltaTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float time = 0;               // scaled time since start
    static inline float unscaledTime = 0;
    static inline float fixedTime = 0;
    static inline float realtimeSinceStartup = 0;
    static inline float timeScale = 1;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;
};

}  // namespace engine
