#include "engine/assets/SceneFiles.h"

#include "engine/assets/Resources.h"
#include "engine/json/FastJson.h"

namespace engine {

bool LoadSceneFromContent(const std::string& sceneName) {
    const std::string file = Resources::FindFile(sceneName, ResourceKind::Scene);
    if (file.empty()) {
        Debug::LogError("Scene '" + sceneName + "': no file " + sceneName + ".scene.json in the content folder '" +
                        Resources::contentRoot() + "'");
        return false;
    }
    std::string text;
    if (!ReadContentFile(file, text)) {
        Debug::LogError(file + ": cannot be read");
        return false;
    }
    auto doc = ParseContentJson(text, file);
    if (!doc) return false;
    const JsonReleaser release(*doc);
    auto built = BuildSceneRoots(*doc, file, Resources::Source());
    if (!built) return false;
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : *built) roots.emplace_back(go);
    // Listed first, so that a root's Awake finds the roots after it.
    for (auto& r : roots) World::RootAdded(r.get());
    for (auto& r : roots) {
        // A hook of an earlier root may have destroyed or re-parented a later one.
        GameObject* go = r.get();
        if (!go || go->inWorld()) continue;
        if (go->transform()->parent()) World::RootRemoved(go);
        World::AttachToWorld(go);
    }
    return true;
}

void InstallSceneLoader() { World::SetSceneLoader([](const std::string& name) { return LoadSceneFromContent(name); }); }

}  // namespace engine
