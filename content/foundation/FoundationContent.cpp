// The foundation's content: the sounds and the post-processing volume it loads by path, the scene root as a
// template of its own (the "scene_root" bundle's), and the roots of the scene "Main", with the level designer's
// catalogues of clothes-level and car-level templates kept beside the hand-placed layouts.
#include <string>
#include <vector>

#include "content/Builder.h"
#include "content/Writer.h"
#include "foundation/FoundationContent.h"
#include "runner/props/CarLevelPropCatalog.h"
#include "runner/props/ClothesLevelPropCatalog.h"

using namespace engine;

namespace {

// A catalogue's entry that the content has a template for, by field name; the others stay unset.
struct CatalogueEntry {
    const char* field;
    const char* resourcePath;
};
const std::vector<CatalogueEntry> kClothesEntries = {
    {"钱_卡片_不会动", "Prefabs/door_right_money_1_50"},
    {"衣服模型_人头发型", "Prefabs/PlayerModeRes/hair_0"},
    {"衣服模型_头套", "Prefabs/PlayerModeRes/Head cover_1"},
    {"衣服模型_上半身模型", "Prefabs/PlayerModeRes/upClothing_0"},
    {"衣服模型_下半身模型", "Prefabs/PlayerModeRes/downClothing_0"},
    {"衣服模型_鞋子", "Prefabs/PlayerModeRes/shoe_0"},
};
const std::vector<CatalogueEntry> kCarEntries = {
    {"ufo", "Prefabs/zaiJus/ufo_1"},
    {"飞行器", "Prefabs/zaiJus/feiXingQi_1"},
    {"小船", "Prefabs/zaiJus/xiaoChuang_1"},
    {"快挺", "Prefabs/zaiJus/kuaiTing_1"},
};

// Binds each entry's reference field by name; the templates it names are written by other builders, so each
// reference is a stand-in known by its resource path.
struct BindEntries : FieldVisitor {
    const std::vector<CatalogueEntry>& entries;
    std::vector<bool> bound;
    explicit BindEntries(const std::vector<CatalogueEntry>& e) : entries(e), bound(e.size()) {}
    void VisitRef(const char* name, RefBase& ref, const RefType&) override {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (std::string(name) != entries[i].field) continue;
            GameObject* named = GameObject::Create(entries[i].resourcePath, false);
            content::NameResource(named, entries[i].resourcePath);
            ref = RefBase(named);
            bound[i] = true;
        }
    }
};

// A catalogue under "testScene", on a holder named as its type.
template <class Catalogue>
void AddPropCatalog(GameObject* testScene, const char* name, const std::vector<CatalogueEntry>& entries) {
    GameObject* holder = GameObject::Create(name, false);
    holder->transform()->SetParent(testScene->transform(), false);
    BindEntries bind(entries);
    holder->AddComponent<Catalogue>()->VisitFields(bind);
    for (size_t i = 0; i < entries.size(); ++i)
        if (!bind.bound[i]) Debug::LogError(std::string("content: ") + name + " has no field " + entries[i].field);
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
        if (root->name == "testScene") {
            AddPropCatalog<ClothesLevelPropCatalog>(root, "ClothesLevelPropCatalog", kClothesEntries);
            AddPropCatalog<CarLevelPropCatalog>(root, "CarLevelPropCatalog", kCarEntries);
        }
        content::AddSceneRoot("Main", root);
    }
}
