// The foundation's content: the sounds and the post-processing volume it loads by path, the scene root as a
// template of its own (the "scene_root" bundle's), and the roots of the scene "Main", with the level designer's
// catalogue of clothes-level templates kept beside the hand-placed layouts.
#include <iterator>
#include <string>

#include "content/Builder.h"
#include "content/Writer.h"
#include "foundation/FoundationContent.h"
#include "runner/props/ClothesLevelPropCatalog.h"

using namespace engine;

namespace {

// The catalogue's entries that the content has a template for, by field name; the others stay unset.
struct CatalogueEntry {
    const char* field;
    const char* resourcePath;
};
const CatalogueEntry kCatalogueEntries[] = {
    {"钱_卡片_不会动", "Prefabs/door_right_money_1_50"},
    {"衣服模型_人头发型", "Prefabs/PlayerModeRes/hair_0"},
    {"衣服模型_头套", "Prefabs/PlayerModeRes/Head cover_1"},
    {"衣服模型_上半身模型", "Prefabs/PlayerModeRes/upClothing_0"},
    {"衣服模型_下半身模型", "Prefabs/PlayerModeRes/downClothing_0"},
    {"衣服模型_鞋子", "Prefabs/PlayerModeRes/shoe_0"},
};

// The index of a reference field in the catalogue's templates; -1 for a name it does not have.
int FieldIndex(const std::string& field) {
    int index = 0;
    for (const ClothesLevelPropCatalog::Section& s : ClothesLevelPropCatalog::Sections())
        for (const char* name : s.fields) {
            if (field == name) return index;
            ++index;
        }
    return -1;
}

// The catalogue under "testScene"; the templates it names are written by other builders, so each reference is a
// stand-in known by its resource path.
void AddPropCatalog(GameObject* testScene) {
    GameObject* holder = GameObject::Create("ClothesLevelPropCatalog", false);
    holder->transform()->SetParent(testScene->transform(), false);
    auto* catalogue = holder->AddComponent<ClothesLevelPropCatalog>();
    for (const CatalogueEntry& e : kCatalogueEntries) {
        const int index = FieldIndex(e.field);
        if (index < 0) {
            Debug::LogError(std::string("content: the catalogue has no field ") + e.field);
            continue;
        }
        GameObject* named = GameObject::Create(e.resourcePath, false);
        content::NameResource(named, e.resourcePath);
        catalogue->templates[static_cast<size_t>(index)] = named;
    }
}

}  // namespace

RW_CONTENT_BUILDER(foundation_content) {
    foundationcontent::Assets assets = foundationcontent::BuildAssets();
    content::WriteAsset(foundationcontent::kBgmClip, assets.bgm);
    content::WriteAsset(foundationcontent::kClickClip, assets.click);
    content::WriteAsset(foundationcontent::kGlobalVolumeProfile, assets.volumeProfile);
    content::WritePrefab(foundationcontent::kGlobalVolume, foundationcontent::BuildGlobalVolume(assets.volumeProfile));
    content::WritePrefab(foundationcontent::kSceneRootPrefab, foundationcontent::BuildSceneRoot());
    for (GameObject* root : foundationcontent::BuildMainSceneRoots(assets)) {
        if (root->name == "testScene") AddPropCatalog(root);
        content::AddSceneRoot("Main", root);
    }
}
