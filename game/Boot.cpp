#include "game/Boot.h"

#include "engine/core/Core.h"
#include "foundation/MyGameManager.h"
#include "game/Registration.h"

using namespace engine;

bool BootMain(const BootSettings& settings) {
    game::RegisterAllTypes();
    if (settings.bundleServerUrl.empty()) {
        MyGameManager::loadAssestMode = LoadAssestMode::Resource;
    } else {
        MyGameManager::loadAssestMode = LoadAssestMode::AssestBundle_Remote;
        MyGameManager::bundleServerAddress = settings.bundleServerUrl;
    }
    return World::LoadSceneNow("Main");
}
