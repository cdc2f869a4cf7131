#pragma once
// Shared operations of the game: loading other resources, opening and closing the game's loading screen,
// reloading the scene, and (from its base) the character model service with the panels placed for the screen's
// ratio.
#include <functional>
#include <string>

#include "foundation/AssestBundleManager.h"
#include "foundation/MyTool.h"
#include "foundation/character/CharacterModelService.h"

enum class LoadingUiName { Game = 0 };

// The character model service's operations are reached through this class too.
class ProjectCommonFun : public CharacterModelService {
public:
    // An asset of the game's other resources by resource path, from the built-in resources or, with remote
    // bundles, from "prefab_bundle"; null (logged by the loader) when missing.
    template <class T>
    static T* LoadOtherRes(const std::string& resourcePath) {
        return MyTool::LoadRes<T>(resourcePath, AssestBundleManager::prefab_bundle.get());
    }
    // Restarts the game loading screen from an empty bar with loadingFun as its bar-full action (the name is
    // not consulted: there is one loading screen).
    static void OpenLoadingUI(LoadingUiName loadingUiName, std::function<void()> loadingFun);
    // Plays the loading screen's end animation when it is active in the hierarchy; otherwise nothing.
    static void HideLoadingUI();
    // Loads "Main" again at the end of the frame: start-up runs anew, persistent objects survive.
    static void ReloadScene();
};
