/*
 * Boots the game in a fixed order: the splash wait, type registration, the choice of asset source,
 * then the scene load, whose result is the answer.
 */
#include "game/Boot.h"

#include "engine/core/Core.h"
#include "foundation/MyGameManager.h"
#include "foundation/SkipSplashLogo.h"
#include "game/Registration.h"

using namespace engine;

bool BootMain(const BootSettings& settings) {
    // Awaited, so that every boot starts with the splash screen gone.
    SkipSplashLogo::BeforeSplashScreen().wait();
    // Must come before the scene load, which needs the types by name.
    game::RegisterAllTypes();
    if (settings.bundleServerUrl.empty()) {
        MyGameManager::loadAssestMode = LoadAssestMode::Resource;
    } else {
        MyGameManager::loadAssestMode = LoadAssestMode::AssestBundle_Remote;
        MyGameManager::bundleServerAddress = settings.bundleServerUrl;
    }
    return World::LoadSceneNow("Main");
}
