#include "foundation/AssestBundleManager.h"

#include <memory>

#include "engine/platform/Application.h"
#include "foundation/MyGameManager.h"
#include "sdk/PlatUtils.h"

using namespace engine;

namespace {

// The manifest's list and hashes, kept for the process: the component that fetched them is replaced by
// every reload of the scene, and later bundles are checked against the same manifest.
struct KnownManifest {
    std::vector<std::string> names;
    std::vector<AssetBundleManifest::Entry> entries;
};

KnownManifest& Known() {
    static auto* k = new KnownManifest();
    return *k;
}

std::string ServerAddress() {
    std::string a = MyGameManager::bundleServerAddress;
    while (!a.empty() && a.back() == '/') a.pop_back();
    return a;
}

}  // namespace

void AssestBundleManager::Awake() {
    std::string server = ServerAddress();
    webLoadPath_weChatMiniGame_test = server + "/test/wechat/morrowglen/v103/wechat.morrowglen.v103.res/StreamingAssets/";
    webLoadPath_weChatMiniGame_formal =
        server + "/file/wechat/morrowglen/v102/wechat.morrowglen.v102.res/StreamingAssets/";
    webLoadPath_oppoMiniGame_test = server + "/test/oppo/morrowglen/v101/oppo.morrowglen.v101.res/StreamingAssets/";
    webLoadPath_oppoMiniGame_formal = server + "/file/oppo/morrowglen/v101/oppo.morrowglen.v101.res/StreamingAssets/";
    webLoadPath_win64 = server + "/test/win64/morrowglen/v108/win64.morrowglen.v108.res/StreamingAssets/";
    if (allBundleNames.empty()) allBundleNames = Known().names;
}

void AssestBundleManager::LogMissingBundle(const std::string& resName) {
    Debug::LogError("assetBundle of " + resName + " == null");
}

std::string AssestBundleManager::ManifestBundleName() {
    return Application::platform() == RuntimePlatform::WebGLPlayer ? "webGl" : "win64";
}

const std::vector<std::string>& AssestBundleManager::KnownBundleNames() { return Known().names; }

void AssestBundleManager::ResetStatics() {
    scene_root = nullptr;
    prefab_bundle = nullptr;
    house_bundle = nullptr;
    levels_bundle_1 = nullptr;
    levels_bundle_2 = nullptr;
    levels_bundle_3 = nullptr;
    levels_bundle_4 = nullptr;
    Known() = KnownManifest{};
}

AssetBundle* AssestBundleManager::GetTargetBundle(const std::string& abName) {
    if (abName == "scene_root") return scene_root.get();
    if (abName == "prefab_bundle") return prefab_bundle.get();
    if (abName == "levels_bundle_1") return levels_bundle_1.get();
    if (abName == "levels_bundle_2") return levels_bundle_2.get();
    if (abName == "levels_bundle_3") return levels_bundle_3.get();
    if (abName == "levels_bundle_4") return levels_bundle_4.get();
    if (abName == "house_bundle") return house_bundle.get();
    return nullptr;
}

void AssestBundleManager::ConfirmAssestBundle(AssetBundle* abPage) {
    if (!abPage) return;
    const std::string& n = abPage->name;
    if (n == "scene_root")
        scene_root = abPage;
    else if (n == "prefab_bundle")
        prefab_bundle = abPage;
    else if (n == "levels_bundle_1")
        levels_bundle_1 = abPage;
    else if (n == "levels_bundle_2")
        levels_bundle_2 = abPage;
    else if (n == "levels_bundle_3")
        levels_bundle_3 = abPage;
    else if (n == "levels_bundle_4")
        levels_bundle_4 = abPage;
    else if (n == "house_bundle")
        house_bundle = abPage;
}

void AssestBundleManager::Init(Action cb) {
    // The editor and the desktop players read the desktop folder; the mini-game channels their own. Any other
    // player (a phone) has no bundle folder.
    if (PlatUtils::isWechat())
        webLoadPath = MyGameManager::isUseFormalRemoteRes ? webLoadPath_weChatMiniGame_formal
                                                          : webLoadPath_weChatMiniGame_test;
    else if (PlatUtils::isOppoKyx())
        webLoadPath = MyGameManager::isUseFormalRemoteRes ? webLoadPath_oppoMiniGame_formal
                                                          : webLoadPath_oppoMiniGame_test;
    else if (Application::isEditor() || Application::platform() == Application::desktopPlayer())
        webLoadPath = webLoadPath_win64;
    else
        webLoadPath.clear();
    StartCoroutine(FirstDownload(std::move(cb)));
}

Routine AssestBundleManager::FirstDownload(Action cb) {
    if (scene_root) {
        if (cb) cb();
        co_return;
    }
    Debug::Log("ab首包地址: " + webLoadPath);
    // A query or a fragment would swallow every folder and name appended after it: each request would ask for
    // the base's own path.
    if (ServerAddress().find_first_of("?#") != std::string::npos) {
        Debug::LogWarning("AssestBundleManager: bundles off: the address " + MyGameManager::bundleServerAddress +
                          " has a query or a fragment, after which no path can be appended; nothing downloaded");
        if (cb) cb();
        co_return;
    }
    if (ServerAddress().empty() || webLoadPath.empty()) {
        // Never request bare bundle names: without a server (or a folder for this platform) nothing is fetched.
        Debug::LogError("AssestBundleManager: no bundle server address or folder for this platform; nothing downloaded");
        if (cb) cb();
        co_return;
    }
    std::string manifestName = ManifestBundleName();
    AssetBundle* manifestBundle = AssetBundle::Find(manifestName);
    if (!manifestBundle) {
        auto request = AssetBundle::LoadFromUrl(webLoadPath + manifestName);
        // The condition holds a plain pointer; the local handle keeps the request alive while waiting.
        AssetBundleRequest* pending = request.get();
        RW_WAIT_UNTIL([pending] { return pending->isDone(); });
        manifestBundle = request->assetBundle();
    }
    AssetBundleManifest* manifest = manifestBundle ? manifestBundle->GetManifest() : nullptr;
    if (!manifest) {
        Debug::LogError("AssestBundleManager: the manifest bundle " + manifestName + " could not be read");
        if (cb) cb();
        co_return;
    }
    Known().names = manifest->GetAllAssetBundles();
    Known().entries = manifest->bundles;
    allBundleNames = Known().names;
    for (const std::string& name : Known().names)
        if (name == "scene_root" || name == "prefab_bundle") {
            // Named first: g++ 12 mishandles temporaries inside a co_await expression.
            Routine fetch = FetchInto(name);
            co_await std::move(fetch);
        }
    if (cb) cb();
}

Routine AssestBundleManager::FetchInto(std::string bundleName) {
    if (GetTargetBundle(bundleName)) co_return;
    AssetBundleManifest manifest;
    manifest.bundles = Known().entries;
    auto request = AssetBundle::Download(webLoadPath, bundleName, manifest);
    AssetBundleRequest* pending = request.get();
    RW_WAIT_UNTIL([pending] { return pending->isDone(); });
    // A failed, refused or timed-out download is logged by the loader and stores nothing.
    ConfirmAssestBundle(request->assetBundle());
}

void AssestBundleManager::LoadOtherBundle(const std::string& targetBundleName, Action cb) {
    StartCoroutine(DownloadOther(targetBundleName, std::move(cb)));
}

Routine AssestBundleManager::DownloadOther(std::string targetBundleName, Action cb) {
    if (!GetTargetBundle(targetBundleName)) {
        if (allBundleNames.empty()) allBundleNames = Known().names;
        std::vector<std::string> names = allBundleNames;
        for (const std::string& name : names)
            if (name == targetBundleName) {
                Routine fetch = FetchInto(name);
                co_await std::move(fetch);
            }
    }
    if (cb) cb();
}
