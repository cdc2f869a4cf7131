#pragma once
// Downloads the game's asset bundles from the remote bundle server and keeps them in static slots for the
// rest of the process (a filled slot is never emptied).
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

class AssestBundleManager : public engine::Behaviour {
    RW_COMPONENT(AssestBundleManager, engine::Behaviour)
    using Action = std::function<void()>;

    // Every bundle name the manifest lists, in its order; filled by the first download (and kept across
    // reloads of the scene, so that later bundles can still be fetched).
    std::vector<std::string> allBundleNames;
    // The base folders on the server (the server address followed by the fixed folder paths).
    std::string webLoadPath_weChatMiniGame_test;
    std::string webLoadPath_weChatMiniGame_formal;
    std::string webLoadPath_oppoMiniGame_test;
    std::string webLoadPath_oppoMiniGame_formal;
    std::string webLoadPath_win64;
    // The base folder in use; empty until chosen.
    std::string webLoadPath;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("allBundleNames", allBundleNames);
        v("webLoadPath", webLoadPath);
    }

    // Bundle slots.
    static inline engine::Ref<engine::AssetBundle> scene_root;
    static inline engine::Ref<engine::AssetBundle> prefab_bundle;
    static inline engine::Ref<engine::AssetBundle> house_bundle;
    static inline engine::Ref<engine::AssetBundle> levels_bundle_1;
    static inline engine::Ref<engine::AssetBundle> levels_bundle_2;
    static inline engine::Ref<engine::AssetBundle> levels_bundle_3;
    static inline engine::Ref<engine::AssetBundle> levels_bundle_4;

    // The asset called resName in the bundle; a missing bundle logs an error ending in " == null".
    template <class T>
    static T* LoadAbRes(engine::AssetBundle* assetBundle, const std::string& resName) {
        if (!assetBundle) {
            LogMissingBundle(resName);
            return nullptr;
        }
        return assetBundle->LoadAsset<T>(resName);
    }

    // Chooses the base folder, downloads the manifest, then "scene_root" and "prefab_bundle" in the manifest's
    // order; cb runs when done, also when a download failed (nothing is stored then). After a reload, when
    // "scene_root" is already held, cb runs at once.
    void Init(Action cb);
    // Makes sure the named bundle is held, then runs cb (at once when it already is).
    void LoadOtherBundle(const std::string& targetBundleName, Action cb);
    // The slot of a bundle name, or null for a name without a slot.
    static engine::AssetBundle* GetTargetBundle(const std::string& abName);
    // Stores a downloaded bundle in the slot of its own name (other names are not stored).
    static void ConfirmAssestBundle(engine::AssetBundle* abPage);

    // The manifest bundle's name: "webGl" on a web-browser build, "win64" on every other platform.
    static std::string ManifestBundleName();
    // The manifest list kept for the process, and forgetting it with every slot (a fresh run, for tests).
    static const std::vector<std::string>& KnownBundleNames();
    static void ResetStatics();

protected:
    void Awake() override;

private:
    static void LogMissingBundle(const std::string& resName);
    engine::Routine FirstDownload(Action cb);
    engine::Routine DownloadOther(std::string targetBundleName, Action cb);
    // Downloads one listed bundle from the base folder and stores it; false when it could not be had.
    engine::Routine FetchInto(std::string bundleName);
};
