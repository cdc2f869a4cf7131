// The foundation's content: the sounds and the post-processing volume it loads by path, the scene root as a
// template of its own (the "scene_root" bundle's), and the roots of the scene "Main".
#include "content/Builder.h"
#include "content/Writer.h"
#include "foundation/FoundationContent.h"

using namespace engine;

RW_CONTENT_BUILDER(foundation_content) {
    foundationcontent::Assets assets = foundationcontent::BuildAssets();
    content::WriteAsset(foundationcontent::kBgmClip, assets.bgm);
    content::WriteAsset(foundationcontent::kClickClip, assets.click);
    content::WriteAsset(foundationcontent::kGlobalVolumeProfile, assets.volumeProfile);
    content::WritePrefab(foundationcontent::kGlobalVolume, foundationcontent::BuildGlobalVolume(assets.volumeProfile));
    content::WritePrefab(foundationcontent::kSceneRootPrefab, foundationcontent::BuildSceneRoot());
    for (GameObject* root : foundationcontent::BuildMainSceneRoots(assets)) content::AddSceneRoot("Main", root);
}
