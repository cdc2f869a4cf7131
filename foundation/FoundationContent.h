#pragma once
// The foundation's content, built with the ordinary engine API: the scene "Main" with every object the
// start-up, the loading screen, the sound player and the developer panel find, the scene root with the
// eighteen screens and the four scene roots, the global post-processing volume, and the sounds. The content
// program writes them (content/foundation/); tests build the same trees in code.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/render/PostProcess.h"

namespace foundationcontent {

// Resource paths of what the foundation loads or names.
inline constexpr const char* kBgmClip = "Prefabs/OtherRes/bgm";
inline constexpr const char* kClickClip = "Prefabs/OtherRes/clickClip";
inline constexpr const char* kGlobalVolume = "Prefabs/GlobalVolume";
inline constexpr const char* kGlobalVolumeProfile = "Prefabs/GlobalVolumeProfile";
// The scene root as a template of its own, for the "scene_root" bundle.
inline constexpr const char* kSceneRootPrefab = "SceneRoot/scene_root";
// The layer of the post-processing volumes.
inline constexpr int kPostProcessingLayer = 8;

// The eighteen screens: object name under "GameCanvas/" and component type name, in binding order.
struct ScreenEntry {
    const char* objectName;
    const char* typeName;
};
const std::vector<ScreenEntry>& Screens();

// Content code of the screens puts each screen's own children and settings in through a filler, called with the
// screen object (its component already added) whenever the scene root is built. Register at static
// initialisation or before building.
using ScreenFiller = std::function<void(engine::GameObject* screen)>;
// The same for the scene roots, under "Scenes/" + name ("Scenes/ShowModeScene"): these run after every screen is
// built, with the scene root object, and may set screens' fields to what they add (screen->transform()->root()).
void AddScreenFiller(const std::string& screenObjectName, ScreenFiller filler);

// Assets the scene refers to (world-owned).
struct Assets {
    engine::AudioClip* bgm = nullptr;
    engine::AudioClip* click = nullptr;
    engine::PostProcessProfile* volumeProfile = nullptr;
};
Assets BuildAssets();

// The post-processing volume instantiated under "SceneOthers" at start-up.
engine::GameObject* BuildGlobalVolume(engine::PostProcessProfile* profile, bool inWorld = false);
// "scene_root": "GameCanvas/" with the eighteen screens (inactive) and "Scenes/" with the four scene roots.
engine::GameObject* BuildSceneRoot(bool inWorld = false);
// The roots of "Main", in scene order. inWorld makes them live objects (tests); otherwise inert trees to write.
std::vector<engine::GameObject*> BuildMainSceneRoots(const Assets& assets, bool inWorld = false);

// Packs a content folder into the remote bundle server's layout below outFolder: the desktop folder
// ("test/win64/morrowglen/v108/win64.morrowglen.v108.res/StreamingAssets/") holding the manifest bundle "win64"
// and the bundles "scene_root" (SceneRoot/), "prefab_bundle" (Prefabs/), "house_bundle" (House/, when
// present) and "levels_bundle_1" to "levels_bundle_4" (Levels/Level_1 to Level_120, 30 each, when present).
// Answers the errors met (empty on success).
std::vector<std::string> WriteBundleFolder(const std::string& contentRoot, const std::string& outFolder);
// The desktop base folder below the server address.
inline constexpr const char* kDesktopBundleFolder = "test/win64/morrowglen/v108/win64.morrowglen.v108.res/StreamingAssets/";

}  // namespace foundationcontent
