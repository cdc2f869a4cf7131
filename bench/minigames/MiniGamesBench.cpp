// The mini games' hot paths: a brush stroke across a face paint texture (one dab per frame, as the make-up
// screen paints), and the wipe's ray cast through the car's twelve check cubes.
#include <benchmark/benchmark.h>

#include "content/Writer.h"
#include "content/screens/MiniGameContent.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/Registration.h"
#include "screens/ErasedMaterialMapTool.h"
#include "screens/KO_HuaZhuangUI.h"

using namespace engine;

namespace {

// 32 dabs across the left eye's texture at the eye-shadow brush size (100 pixels).
void BM_MakeupStroke(benchmark::State& state) {
    game::RegisterAllTypes();
    content::SetOutputRoot("");  // the paint assets are made in memory only
    World::Reset();
    GameObject* host = GameObject::Create("huaZhuangUI");
    host->SetActive(false);
    auto* ui = host->AddComponent<KO_HuaZhuangUI>();
    const minigamecontent::PaintAssets& paint = minigamecontent::Paint();
    for (RenderTexture* rt : paint.textures) ui->renderTextures.emplace_back(rt);
    ui->brushTexture = paint.brush;
    ui->blankTexture = paint.blank;
    ui->brushSize = KO_HuaZhuangUI::KindOf(HuaZhungType::YanYing).brushSize;
    RaycastHit hit;
    for (auto _ : state) {
        for (int i = 0; i < 32; ++i) {
            hit.textureCoord = {0.1f + 0.8f * static_cast<float>(i) / 31, 0.5f};
            ui->DrawFun(ui->renderTextures[0].get(), hit);
        }
        benchmark::DoNotOptimize(ui->renderTextures[0]->uploaded().data());
    }
    state.SetItemsProcessed(state.iterations() * 32);
    World::Reset();
}
BENCHMARK(BM_MakeupStroke)->Unit(benchmark::kMicrosecond);

// One wipe ray through a 4 x 3 grid of check cubes seen from the car-wash camera place, the scene as the level
// has it (poses brought up to date by the cast).
void BM_WipeRay(benchmark::State& state) {
    game::RegisterAllTypes();
    World::Reset();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform()->position({0, 2.6f, -0.8f});
    cam->transform()->localEulerAngles({45, 0, 0});
    GameObject* cubes = GameObject::Create("checkCubes");
    for (int n = 1; n <= 12; ++n) {
        GameObject* cube = GameObject::Create("checkCaChuCube_" + std::to_string(n));
        cube->transform()->SetParent(cubes->transform(), false);
        cube->transform()->localPosition(
            {-0.45f + 0.3f * static_cast<float>((n - 1) % 4), 0.8f, 0.6f + 0.4f * static_cast<float>((n - 1) / 4)});
        cube->AddComponent<BoxCollider>()->size(Vector3(0.28f, 0.1f, 0.38f));
    }
    Vector3 target = cam->GetComponent<Camera>()->WorldToScreenPoint(cubes->transform()->GetChild(5)->position());
    size_t hits = 0;
    for (auto _ : state) hits += wipe::RayAll({target.x, target.y}).size();
    benchmark::DoNotOptimize(hits);
    World::Reset();
}
BENCHMARK(BM_WipeRay)->Unit(benchmark::kMicrosecond);

}  // namespace
