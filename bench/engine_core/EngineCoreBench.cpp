// Frame cost of a populated world with running tweens, and instantiate/destroy of a large prefab.
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

struct Spin : Behaviour {
    RW_COMPONENT(Spin, Behaviour)
    float speed = 90;
    // At the benchmark's step of 1/60 s this turns the object 90 / 60 = 1.5 degrees a frame.
    void Update() override { transform()->Rotate(0, speed * Time::deltaTime, 0); }
};

struct Mover : Behaviour {
    RW_COMPONENT(Mover, Behaviour)
    Ref<Transform> follow;
    // Update never reads this reference; BM_InstantiateDestroy200 sets it on each child, so that
    // its prefab carries 199 references back to its own root.
    void VisitFields(FieldVisitor& v) override { v("follow", follow); }
    void Update() override {
        // Only z is changed on the position read back, so the y that a tween sets on the same
        // object is kept.
        Vector3 p = transform()->localPosition();
        p.z += Time::deltaTime;
        transform()->localPosition(p);
    }
};

void BM_FrameOf2000Objects(benchmark::State& state) {
    World::Reset();
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < 2000; ++i) {
        GameObject* go = GameObject::Create("o" + std::to_string(i));
        go->transform()->SetParent(root->transform(), false);
        go->AddComponent<Spin>();
        go->AddComponent<Mover>();
    }
    // 300 endless tweens on the first objects, as a busy level has.
    const auto& kids = root->transform()->children();
    // The loops must be endless: a tween that ended during the run would make later iterations
    // cheaper than earlier ones.
    for (int i = 0; i < 300; ++i)
        tw::DOLocalMoveY(kids[i], 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    // One step outside the timed loop keeps the cost of the first frame out of the result.
    World::Step(1.0f / 60);
    for (auto _ : state) World::Step(1.0f / 60);
    // An item is one behaviour update: 2000 objects with a Spin and a Mover each; the tweens are
    // not counted.
    state.SetItemsProcessed(state.iterations() * 4000);
    World::Reset();
}
BENCHMARK(BM_FrameOf2000Objects)->Unit(benchmark::kMicrosecond);

// GetComponent on an object of five components (its transform, three others, then the one asked for), beside
// the same walk testing each component with dynamic_cast, as the query did before it compared type tags.
struct Other1 : Behaviour { RW_COMPONENT(Other1, Behaviour) };
struct Other2 : Behaviour { RW_COMPONENT(Other2, Behaviour) };
struct Other3 : Behaviour { RW_COMPONENT(Other3, Behaviour) };

GameObject* FiveComponents() {
    // Starts from an empty world, so pointers from an earlier call must not be used after this
    // one.
    World::Reset();
    GameObject* go = GameObject::Create("five");
    go->AddComponent<Other1>();
    go->AddComponent<Other2>();
    go->AddComponent<Other3>();
    go->AddComponent<Mover>();
    return go;
}

void BM_GetComponentOfFive(benchmark::State& state) {
    GameObject* go = FiveComponents();
    for (auto _ : state) {
        // Makes the compiler assume the pointer may have changed, so it cannot do the lookup once
        // and reuse the answer.
        benchmark::DoNotOptimize(go);
        benchmark::DoNotOptimize(go->GetComponent<Mover>());
    }
    World::Reset();
}
BENCHMARK(BM_GetComponentOfFive);

template <class T>
[[gnu::noinline]] T* ByDynamicCast(const GameObject* go) {
    // Takes the first match in component order, passing over components already marked for
    // destruction.
    for (const auto& c : go->components())
        if (!c->destroyRequested())
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
}

void BM_GetComponentOfFiveByDynamicCast(benchmark::State& state) {
    GameObject* go = FiveComponents();
    for (auto _ : state) {
        benchmark::DoNotOptimize(go);
        benchmark::DoNotOptimize(ByDynamicCast<Mover>(go));
    }
    World::Reset();
}
BENCHMARK(BM_GetComponentOfFiveByDynamicCast);

void BM_InstantiateDestroy200(benchmark::State& state) {
    World::Reset();
    GameObject* prefab = GameObject::Create("prefab", false);
    Transform* parent = prefab->transform();
    for (int i = 0; i < 199; ++i) {
        GameObject* go = GameObject::Create("n" + std::to_string(i), false);
        // Every tenth object hangs from the root and the others from the one before: 0 to 9 form a
        // chain, 10 starts the next, giving 19 chains of ten and a last one of nine.
        go->transform()->SetParent(i % 10 == 0 ? prefab->transform() : parent, false);
        go->AddComponent<Mover>()->follow = prefab->transform();
        parent = go->transform();
    }
    for (auto _ : state) {
        GameObject* copy = Instantiate(prefab);
        // Destroyed within the same iteration, so copies do not pile up and both costs are timed
        // together.
        DestroyImmediate(copy);
    }
    // 199 children and the root.
    state.SetItemsProcessed(state.iterations() * 200);
    World::Reset();
}
BENCHMARK(BM_InstantiateDestroy200)->Unit(benchmark::kMicrosecond);

}  // namespace
