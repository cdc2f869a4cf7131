#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_set>

#include "engine/assets/ContentFormat.h"

namespace engine {

// Content loaded by resource path ("Prefabs/GlobalVolume": no extension) from the content folder.
// The file's extension tells its kind: "<path>.prefab.json" is a prefab, "<path>.asset.json" an asset of a
// registered type, "<path>.json" / ".txt" / ".bytes" a TextAsset (tried in that order).
// Loaded objects are cached by path and owned by the world; a prefab is an inert tree to Instantiate.
// A missing path answers null without logging (callers log their own text); a path whose content is of
// another type answers null too. Broken files are logged with the file and the place in the tree.
class Resources {
public:
    // The folder paths are read from; changing it forgets the cache. Until set, the environment variable
    // RUNWAY_CONTENT names it (no folder at all: every load answers null).
    static void SetContentRoot(const std::string& dir);
    static std::string contentRoot();

    // T = GameObject (a prefab), a component type (that component of a prefab's root), or an asset type.
    template <class T>
    static T* Load(const std::string& path);

    static GameObject* LoadPrefab(const std::string& path);
    // The asset at the path that `accept` takes: the ".asset.json" file first, then a text file.
    static Asset* LoadAsset(const std::string& path, const std::function<bool(const Asset*)>& accept);
    // For a reference field of the given type (how {"res": path} in content is resolved).
    static Object* Load(const std::string& path, const RefType& type);

    // True when a prefab, asset or text file exists for the path.
    static bool Exists(const std::string& path);

    // Destroys the cached objects that nothing in the world uses. Used means reachable from a root object
    // in the world through component fields, then on through the fields of the assets and prefab trees
    // reached (a prefab is used when anything inside its tree is). Objects loaded from asset bundles are
    // swept the same way. Keep references as Ref<T>: a dropped object reads as empty and loads anew.
    static void UnloadUnusedAssets();
    // Forgets every cache entry; the objects live on until destroyed or World::Reset.
    static void ClearCache();
    // Live cached objects.
    static size_t cachedCount();

    // The file for a resource path and kind; "" when there is none (or the path is unsafe: absolute, "..").
    static std::string FindFile(const std::string& path, ResourceKind kind);
    // A prefab to copy for {"prefab": path}: refuses (and logs) one that is being built, which would
    // contain itself.
    static GameObject* PrefabForInstance(const std::string& path);
    // The source that resolves resource paths in content files through Resources.
    static ContentSource& Source();
    // Every object reachable from the world's roots (the "used" set of UnloadUnusedAssets).
    static std::unordered_set<const Object*> CollectUsedObjects();
};

template <class T>
T* Resources::Load(const std::string& path) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return LoadPrefab(path);
    } else if constexpr (std::is_base_of_v<Component, T>) {
        GameObject* go = LoadPrefab(path);
        return go ? go->GetComponent<T>() : nullptr;
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        return dynamic_cast<T*>(LoadAsset(path, [](const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; }));
    } else {
        static_assert(sizeof(T) == 0, "Resources::Load<T>: T must be GameObject, a component or an asset type");
    }
}

}  // namespace engine
