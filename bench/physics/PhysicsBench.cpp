// The physics work of a level: one step of a runner on a long track of triggers, and batches of ray casts.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Register.h"

using namespace engine;

namespace {

constexpr int kTriggers = 1000;
constexpr int kRays = 10'000;

struct Counter : Behaviour {
    RW_COMPONENT(Counter, Behaviour)
    int contacts = 0;
    void OnTriggerEnter(Collider*) override { ++contacts; }
    void OnTriggerExit(Collider*) override { ++contacts; }
};

// 1,000 trigger boxes in rows of ten along 1,000 units of z, in three lanes, plus a ground trigger under all.
void BuildTrack() {
    for (int row = 0; row < kTriggers / 10; ++row) {
        GameObject* rowObj = GameObject::Create("row" + std::to_string(row));
        rowObj->transform()->position({0, 0, row * 10.0f});
        for (int k = 0; k < 10; ++k) {
            int i = row * 10 + k;
            GameObject* t = GameObject::Create("t" + std::to_string(i));
            t->transform()->SetParent(rowObj->transform(), false);
            t->transform()->localPosition({((i * 7) % 3 - 1) * 2.0f, 0.5f, k + 0.5f});
            auto* box = t->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size({1.5f, 1, 0.5f});
        }
    }
    GameObject* ground = GameObject::Create("ground");
    ground->transform()->position({0, -0.05f, 500});
    auto* g = ground->AddComponent<BoxCollider>();
    g->size({10, 0.1f, 1000});
}

// The runner as the game builds it: body on the root, boxes on children.
GameObject* BuildRunner() {
    GameObject* runner = GameObject::Create("playerSum");
    runner->AddComponent<Rigidbody>()->isKinematic = true;
    runner->AddComponent<Counter>();
    GameObject* player = GameObject::Create("player");
    player->transform()->SetParent(runner->transform(), false);
    auto* box = player->AddComponent<BoxCollider>();
    box->center({0, 0.9f, 0});
    box->size({0.44f, 1.8f, 0.33f});
    return runner;
}

// The argument is the runner's speed in units per second: 10, or 350 (the fastest a runner goes), where each
// step sweeps 7 units of track.
void BM_PhysicsStepOnTrack(benchmark::State& state) {
    RegisterPhysicsTypes();
    World::Reset();
    BuildTrack();
    GameObject* runner = BuildRunner();
    Physics::Simulate(0.02f);
    const float perStep = float(state.range(0)) * 0.02f;
    float z = 0;
    for (auto _ : state) {
        z += perStep;
        if (z > 1000) z = 0;
        runner->transform()->position({0, 0, z});
        Physics::Simulate(0.02f);
    }
    state.counters["contacts"] = runner->GetComponent<Counter>()->contacts;
    World::Reset();
}
BENCHMARK(BM_PhysicsStepOnTrack)->Arg(10)->Arg(350)->Unit(benchmark::kMicrosecond);

// kRays ray casts straight down onto the track at spread-out points, each bringing the scene up to date first
// (the default) or all against one synchronised scene.
void RaycastBatch(benchmark::State& state, bool autoSync) {
    RegisterPhysicsTypes();
    World::Reset();
    BuildTrack();
    BuildRunner();
    Physics::autoSyncTransforms = autoSync;
    Physics::SyncTransforms();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            float z = (i * 37 % 10000) * 0.1f;
            float x = ((i * 13) % 7 - 3) * 1.0f;
            RaycastHit hit;
            if (Physics::Raycast(Ray({x, 10, z}, {0, -1, 0}), hit, 20)) ++hits;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["rays"] = benchmark::Counter(double(kRays) * state.iterations(), benchmark::Counter::kIsRate);
    Physics::autoSyncTransforms = true;
    World::Reset();
}
void BM_RaycastsSynced(benchmark::State& state) { RaycastBatch(state, true); }
void BM_RaycastsStaticScene(benchmark::State& state) { RaycastBatch(state, false); }
BENCHMARK(BM_RaycastsSynced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastsStaticScene)->Unit(benchmark::kMillisecond);

}  // namespace
