/*
 * Starts the engine, registers the component types of each module, picks where assets load from
 * and opens the "Main" scene, returning that load's result.
 */
#include "foundation/Boot.h"

#include "engine/Engine.h"
#include "engine/core/Core.h"
#include "foundation/MyGameManager.h"
#include "foundation/Register.h"
#include "runner/Register.h"
#include "screens/Register.h"
#include "sdk/Register.h"

using namespace engine;

bool BootMain(const FoundationBootSettings& settings) {
    InitEngine();
    RegisterFoundationTypes();
    RegisterScreensTypes();
    RegisterSdkTypes();
    RegisterRunnerTypes();
    if (settings.bundleServerUrl.empty()) {
        MyGameManager::loadAssestMode = LoadAssestMode::Resource;
    } else {
        // Set before the scene loads, as AssestBundleManager builds its folder paths from the
        // address in Awake.
        MyGameManager::loadAssestMode = LoadAssestMode::AssestBundle_Remote;
        MyGameManager::bundleServerAddress = settings.bundleServerUrl;
    }
    return World::LoadSceneNow("Main");
}
