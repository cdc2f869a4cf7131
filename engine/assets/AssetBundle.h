#pragma once
// Asset bundles: one data file of named content files (docs/content-format.md, "Asset bundles"), loaded
// from memory, a file or over HTTP, checked against the SHA-256 a manifest lists, and kept for the whole
// process in a registry that World::Reset and scene loads leave alone.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "engine/assets/ContentFormat.h"

namespace engine {

class AssetBundle;

// The asset that a manifest bundle holds under the name "AssetBundleManifest": every bundle built for a
// platform, in build order, with the SHA-256 of its file.
class AssetBundleManifest : public Asset {
    RW_ASSET(AssetBundleManifest, Asset)
    struct Entry {
        std::string name;
        std::string sha256;  // lower-case hexadecimal of the bundle file
        void VisitFields(FieldVisitor& v) {
            v("name", name);
            v("sha256", sha256);
        }
    };
    std::vector<Entry> bundles;

    void VisitFields(FieldVisitor& v) override { v("bundles", bundles); }
    // The bundle names in the manifest's order.
    std::vector<std::string> GetAllAssetBundles() const;
    // "" when the manifest does not list the bundle.
    std::string GetAssetBundleHash(const std::string& bundleName) const;
    bool Contains(const std::string& bundleName) const;

    static constexpr const char* AssetName = "AssetBundleManifest";
};

// A download in progress. Read it once isDone(); a routine waits with
// `RW_WAIT_UNTIL([r] { return r->isDone(); });` (see engine/core/Routine.h for why not a bare co_await).
class AssetBundleRequest {
public:
    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // The bundle, or null when it is missing (download failed, hash mismatch, unreadable, not listed).
    AssetBundle* assetBundle() const;
    // Why it is missing; "" on success.
    const std::string& error() const { return error_; }

private:
    friend class AssetBundle;
    friend struct BundleDownloads;
    std::string url_;
    std::string expectedSha256_;
    bool done_ = false;
    RefBase bundle_;
    std::string error_;
    std::function<void(AssetBundle*)> completion_;
};

class AssetBundle : public Object {
public:
    static constexpr const char* TypeName = "AssetBundle";
    const char* GetTypeName() const override { return TypeName; }
    ~AssetBundle() override;
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // `name` (from Object) is the bundle's own name, written into the file when it was built.

    // The asset called `assetName`: its full resource path ("Prefabs/OtherRes/bgm") or its last '/' part
    // ("bgm"), of a kind and type T accepts, first match in bundle order. Loaded objects are cached by
    // the bundle (and rebuilt after World::Reset). Null when there is none.
    template <class T>
    T* LoadAsset(const std::string& assetName);
    // Any kind: a prefab's root, an asset or a text.
    Object* LoadAsset(const std::string& assetName);
    // The full resource paths of the bundle's assets, in bundle order.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(const std::string& assetName) const;
    // SHA-256 (lower-case hexadecimal) of the bundle's file.
    const std::string& sha256() const { return sha256_; }

    // Removes the bundle from the registry and deletes it (handles to it read as empty; raw pointers to
    // it dangle). With true, the objects loaded from it are destroyed as well.
    void Unload(bool unloadAllLoadedObjects);

    // Reads a bundle file's bytes. With an expected SHA-256 the bytes must match it. A mismatch, an
    // unreadable file or other bytes under the name of a bundle already loaded (that one stays) is logged
    // with `source` and answers null; nothing is stored then. The same bytes again answer the loaded bundle.
    static AssetBundle* LoadFromMemory(std::string data, const std::string& expectedSha256 = "",
                                       const std::string& source = "memory");
    static AssetBundle* LoadFromFile(const std::string& path, const std::string& expectedSha256 = "");
    // Downloads with engine::Http; `done` runs (on a later frame, never inside this call) with the bundle or
    // null. A failed request, an HTTP error status, a hash mismatch or an unreadable file is logged and
    // answered as missing. Needs Http stepped once per frame (engine::InitEngine does it); `done` runs from
    // a frame hook at the start of the frame.
    static std::shared_ptr<AssetBundleRequest> LoadFromUrl(const std::string& url, const std::string& expectedSha256 = "",
                                                           std::function<void(AssetBundle*)> done = {});
    // The bundle `bundleName` from `baseUrl` + name, checked against the hash `manifest` lists for it. A
    // name the manifest does not list is logged and missing; a bundle already loaded is answered as it is,
    // without downloading.
    static std::shared_ptr<AssetBundleRequest> Download(const std::string& baseUrl, const std::string& bundleName,
                                                        const AssetBundleManifest& manifest,
                                                        std::function<void(AssetBundle*)> done = {});
    // The manifest asset of a manifest bundle (null when it holds none).
    AssetBundleManifest* GetManifest() { return LoadAsset<AssetBundleManifest>(AssetBundleManifest::AssetName); }

    // The loaded bundle of that name, or null.
    static AssetBundle* Find(const std::string& bundleName);
    static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
    static void UnloadAllAssetBundles(bool unloadAllObjects);
    // Downloads not yet finished.
    static size_t PendingDownloads();

    // Internal (Resources::UnloadUnusedAssets): destroys loaded objects outside `used`.
    static void DropUnusedLoadedObjects(const std::unordered_set<const Object*>& used);
    // The object of the entry named exactly `path` (a full resource path) for a reference field type.
    Object* LoadForReference(const std::string& path, const RefType& type);
    GameObject* PrefabForInstance(const std::string& path);

private:
    friend struct BundleDownloads;
    AssetBundle() = default;

    struct Entry {
        std::string name;  // resource path
        std::string file;  // file name inside the content folder, with its extension
        ResourceKind kind = ResourceKind::None;
        std::string data;
        RefBase loaded;
        bool building = false;
    };

    // The first entry named `assetName` (path or leaf) whose built object `accept` takes.
    Object* Load(const std::string& assetName, bool exact, bool wantPrefab, bool wantAsset,
                 const std::function<bool(const Object*)>& accept);
    Object* Build(Entry& e);
    static AssetBundle* LoadChecked(std::string data, const std::string& expectedSha256, const std::string& expectedName,
                                    const std::string& source, std::string& why);

    std::vector<Entry> entries_;
    std::string sha256_;
};

template <class T>
T* AssetBundle::LoadAsset(const std::string& assetName) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return static_cast<GameObject*>(Load(assetName, false, true, false, {}));
    } else if constexpr (std::is_base_of_v<Component, T>) {
        auto* go = static_cast<GameObject*>(Load(assetName, false, true, false,
                                                 [](const Object* o) {
                                                     auto* g = static_cast<const GameObject*>(o);
                                                     return g->GetComponent<T>() != nullptr;
                                                 }));
        return go ? go->GetComponent<T>() : nullptr;
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        return dynamic_cast<T*>(Load(assetName, false, false, true,
                                     [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; }));
    } else {
        static_assert(sizeof(T) == 0, "AssetBundle::LoadAsset<T>: T must be GameObject, a component or an asset type");
    }
}

// ---- building bundles (used by the content tool) ----

struct BundleWriteResult {
    bool ok = false;
    std::string error;                  // why it failed
    std::vector<std::string> warnings;  // skipped files, asset names sharing their last part
    std::vector<std::string> assetNames;
    std::string sha256;  // of the written file
};

// Writes the bundle `name` holding the content files given: folders (every prefab, asset and text file
// below them) and single files, either relative to `contentRoot` or inside it ("" = Resources::contentRoot()).
// Asset names are the files' resource paths under `contentRoot`. Scene files and files of unknown kinds
// are skipped with a warning; a malformed JSON file fails the write. The file is replaced atomically.
BundleWriteResult WriteBundle(const std::string& name, const std::vector<std::string>& foldersOrFiles,
                              const std::string& outPath, const std::string& contentRoot = "");

// Writes the manifest bundle `manifestName` listing the given bundle files, in that order, by their own
// names with the SHA-256 of each file.
BundleWriteResult WriteManifestBundle(const std::string& manifestName, const std::vector<std::string>& bundleFiles,
                                      const std::string& outPath);

}  // namespace engine
