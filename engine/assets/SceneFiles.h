#pragma once
#include <string>

namespace engine {

// Scenes are "<content root>/<name>.scene.json". Every root is built as an inert tree, references are
// resolved across the scene, all roots join the world's root list (so GameObject::Find sees the whole
// scene from the first Awake on), and then each root is attached in file order: Awake and OnEnable run
// for the whole scene before any Start. False (logged) when the file is missing or malformed.
bool LoadSceneFromContent(const std::string& sceneName);

// Makes World::LoadSceneNow / World::LoadScene read scenes from content (RegisterAssetTypes does this).
void InstallSceneLoader();

}  // namespace engine
