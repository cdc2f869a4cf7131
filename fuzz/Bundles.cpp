// Asset bundles and manifests as a bundle server sends them: the bytes are read as a bundle, every asset it
// lists is built (prefab trees, assets, texts), a manifest inside it is read, and the bundle is unloaded with
// what it built. The same bytes under a hash they do not have are refused.
#include <cstdint>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzWorld.h"

using namespace engine;

namespace {
// A bundle lists any number of assets; building the first ones reaches every kind.
constexpr size_t kAssetsBuilt = 32;
const std::string kOtherHash(64, '0');
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzworld::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(AssetBundle::LoadFromMemory(bytes, kOtherHash, "fuzz") == nullptr);
    AssetBundle* bundle = AssetBundle::LoadFromMemory(bytes, "", "fuzz");
    if (!bundle) return 0;
    const std::vector<std::string> names = bundle->GetAllAssetNames();
    for (size_t i = 0; i < names.size() && i < kAssetsBuilt; ++i) {
        FUZZ_CHECK(bundle->Contains(names[i]));
        bundle->LoadAsset(names[i]);
    }
    if (AssetBundleManifest* manifest = bundle->GetManifest())
        for (const std::string& name : manifest->GetAllAssetBundles()) {
            FUZZ_CHECK(manifest->Contains(name));
            (void)manifest->GetAssetBundleHash(name);
        }
    bundle->Unload(true);
    FUZZ_CHECK(AssetBundle::GetAllLoadedAssetBundles().empty());
    return 0;
}
