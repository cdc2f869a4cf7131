#pragma once

namespace engine {

// Registers the asset types of this module (TextAsset, AssetBundleManifest) and installs the scene loader
// that reads scenes from content. Safe to call more than once.
void RegisterAssetTypes();

}  // namespace engine
