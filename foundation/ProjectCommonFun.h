#pragma once
// Shared operations of the game: loading other resources, opening and closing the game's loading screen,
// reloading the scene, and (from its base) the character model service.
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
    // Panel heights for the screen ratio (long side over short side): the local y on the line through
    // (1.777, localPosY_1920) and (2.222, localPosY_2400); x and z are kept. Null panels are skipped.
    static float GetUIPanelTargetLocalPosY(float localPosY_1920, float localPosY_2400);
    static void Adjust_UIPanel_LocalPosY(engine::GameObject* uiPanel, float localPosY_1920, float localPosY_2400);
    static void Adjust_UI_UpPanel(engine::GameObject* upUIPanel) { Adjust_UIPanel_LocalPosY(upUIPanel, 720, 850); }
    static void Adjust_UI_DownPanel(engine::GameObject* downUIPanel) {
        Adjust_UIPanel_LocalPosY(downUIPanel, -750, -850);
    }
};
