#pragma once
// The developer's test scene: a scene of its own beside "Main", which no code of the game loads. It carries the
// test components, the SDK's objects and a spawner of the wipe test, whose pixel-erasing tool wipes a dirt
// surface over a car's dirt and its check cubes.
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Render.h"

namespace testscenecontent {

inline constexpr const char* kSceneName = "TestScene";
inline constexpr const char* kWipeTestPath = "TestScene/wipeTest";
inline constexpr const char* kDirtTexturePath = "TestScene/qiCheWuZhi";
inline constexpr const char* kDirtMeshPath = "TestScene/qiCheWuZhiQuad";
inline constexpr const char* kDirtMaterialPath = "TestScene/qiCheWuZhiMat";
// The dirt surface's name, which the pixel-erasing tool looks for in its ray hits.
inline constexpr const char* kDirtSurface = "qiCheWuZhi";

// The wipe test's template and the assets it names (world-owned; the template is an inert tree).
struct WipeTest {
    engine::GameObject* root = nullptr;
    engine::Texture2D* dirtMap = nullptr;
    engine::Mesh* surfaceMesh = nullptr;
    engine::Material* surfaceMaterial = nullptr;
};
WipeTest BuildWipeTest();
// The scene's roots (inert trees), the spawner bound to the wipe test's template.
std::vector<engine::GameObject*> BuildTestSceneRoots(engine::GameObject* wipeTemplate);

}  // namespace testscenecontent
