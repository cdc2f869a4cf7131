/*
 * Makes the text asset and bundle manifest types known to the registry before installing the scene
 * loader.
 */
#include "engine/assets/Register.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneFiles.h"
#include "engine/assets/TextAsset.h"

namespace engine {

void RegisterAssetTypes() {
    AssetTypeRegistry::Add<TextAsset>();
    AssetTypeRegistry::Add<AssetBundleManifest>();
    InstallSceneLoader();
}

}  // namespace engine
