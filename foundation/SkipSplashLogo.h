#pragma once
// The launch step that skips the engine's splash screen: one background task whose only step asks the engine to
// stop it at once. It shares no data with the game.
#include <future>

class SkipSplashLogo {
public:
    // Runs before the splash screen shows; the answer lets the caller wait for the task's end.
    static std::future<void> BeforeSplashScreen();
};
