#pragma once
// The SDK's own clock: repeating and one-shot timers by integer tag, stepped once per frame in scaled time.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Core.h"

class VellTimer : public engine::Behaviour {
    RW_COMPONENT(VellTimer, engine::Behaviour)

public:
    using Action = std::function<void()>;

    // One pending timer.
    struct TimerComponent {
        int32_t tag = 0;
        float tm = 0;     // seconds accumulated toward the next firing
        float life = 0;   // the interval
        int32_t count = 0;  // firings left; below 1 repeats forever
        Action func;
        std::string lateKey;  // set when the timer came from CallerLate
    };

    // Runs func every interval seconds, times times (-1: forever); answers the tag (the first of a run is 1001).
    static int32_t SetInterval(float interval, Action func, int32_t times);
    static int32_t SetTimeout(float delay, Action func) { return SetInterval(delay, std::move(func), 1); }
    // SetTimeout unless an action with the same key is already pending through CallerLate.
    static void CallerLate(float delay, const std::string& key, Action func);
    // Removes the first pending timer with the tag; a tag that is not pending does nothing.
    static void ClearTimer(int32_t tag);
    // Removes every pending timer (the CallerLate keys stay, as they name actions, not timers).
    static void ClearTimers();
    // The first pending timer with the tag, or null.
    static const TimerComponent* GetTimer(int32_t tag);
    static size_t PendingCount();

    // Stops or resumes stepping when the application goes to the background or comes back (the engine's
    // pause listener calls it). Paused time is never caught up.
    static void SetApplicationPaused(bool paused);
    static bool IsApplicationPaused();

    // Forgets every timer and starts the tags again from 1001 (a fresh run, for tests).
    static void ResetStatics();

    // The pending timers in the order they were set; the last tag given (1000 at start); the actions pending
    // through CallerLate, by key; whether the timer object exists. All of it lives for the whole run.
    static inline std::vector<std::shared_ptr<TimerComponent>> _components;
    static inline int32_t _tagCount = 1000;
    static inline std::set<std::string> lateChannel;
    static inline bool _inited = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One pass over the pending timers with the frame's scaled time.
    static void Pass(float dt);
    static void EnsureNode();
};
