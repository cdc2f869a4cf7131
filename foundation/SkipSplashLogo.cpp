/*
 * Stops the splash screen from a std::async task, whose returned future blocks in its destructor
 * until the task ends.
 */
#include "foundation/SkipSplashLogo.h"

#include "engine/platform/Application.h"

std::future<void> SkipSplashLogo::BeforeSplashScreen() {
    return std::async(std::launch::async, [] { engine::Application::StopSplashScreen(); });
}
