// The content readers: a text read as a content file of each kind (a prefab, an asset, a scene) is built as the
// loader builds it, within the content limits, or refused with a logged line; what it built is destroyed again.
// Resource paths in it name the build's own content.
#include <cstdint>
#include <string_view>

#include "engine/assets/ContentFormat.h"
#include "engine/assets/Resources.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzWorld.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzworld::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto doc = ParseContentJson(text, "fuzz.json");
    if (!doc) return 0;
    ContentSource& source = Resources::Source();
    if (GameObject* root = BuildPrefabTree(*doc, "fuzz.prefab.json", source)) DestroyImmediate(root);
    if (Asset* asset = BuildAssetFromJson(*doc, "fuzz.asset.json", "fuzz", source)) DestroyImmediate(asset);
    if (auto roots = BuildSceneRoots(*doc, "fuzz.scene.json", source))
        for (GameObject* root : *roots) DestroyImmediate(root);
    return 0;
}
