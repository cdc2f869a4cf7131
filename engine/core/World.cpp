/*
 * Owns the engine's objects, drives the frame and runs the life cycle of behaviours. Step sets the
 * clocks, then runs input hooks, pending starts, fixed steps, updates, routines, tweens and late
 * updates, and ends with queued destruction and a requested scene load. Activation wakes and
 * enables behaviours, which puts them in the per-pass lists that Step walks and queues their
 * Start; disabling takes them out again. Callbacks may create, disable or destroy objects at
 * nearly any point, so the code walks copies, holds Ref handles and tests them again after each
 * call. All of this shares one State.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/core/CallbackList.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct Hook {
    FramePhase phase;
    std::function<void()> fn;
};

// The due moment is in scaled time, so a timeScale of 0 holds the destruction back.
struct Delayed {
    RefBase object;
    double time;
};

struct State {
    // The key is the object's own address; erasing an entry deletes the object.
    std::unordered_map<Object*, std::unique_ptr<Object>> owned;
    // Objects in the world whose transform has no parent.
    std::vector<GameObject*> roots;
    // Per frame pass (fixed, update, late): the live behaviours whose type overrides it, in the order they
    // were enabled; a behaviour disabled meanwhile leaves a hole until the pass has run.
    std::vector<Behaviour*> passes[3];
    bool holes[3] = {};
    std::vector<Ref<Behaviour>> pendingStarts;
    std::vector<RefBase> destroyQueue;
    std::vector<Delayed> delayed;
    CallbackList<Hook> hooks;
    World::SceneLoader sceneLoader;
    std::string sceneName;
    std::string pendingScene;
    bool scenePending = false;
    // The sums are kept as doubles and copied to the floats in Time. Past 131072 seconds
    // neighbouring floats lie 1/64 s apart, about a whole frame, so a float sum would drift badly.
    double accumulator = 0, time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
};

State& S() {
    static State* s = new State();  // never destroyed: objects may outlive static destruction order
    return *s;
}

void RunHooks(FramePhase phase) {
    S().hooks.Walk([phase](Hook& h) {
        if (h.phase == phase) World::Guard("hook", h.fn);
    });
}

enum Call { Fixed = 0, Update = 1, Late = 2 };

}  // namespace

// Gives the file-local functions below access to the pass slots and start flag of a behaviour.
struct PassAccess {
    static int32_t& index(Behaviour* b, int pass) { return b->passIndex_[pass]; }
    static bool started(const Behaviour* b) { return b->started_; }
};

namespace {

// Closes the holes without changing the order of enabling, then rewrites the stored slots that
// LeavePasses relies on: [A, null, C] becomes [A, C], and C's index goes from 2 to 1.
void CompactPass(int pass) {
    State& s = S();
    auto& list = s.passes[pass];
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) PassAccess::index(list[i], pass) = static_cast<int32_t>(i);
    s.holes[pass] = false;
}

template <Call which>
void CallAll() {
    State& s = S();
    auto& list = s.passes[which];
    // Behaviours enabled during the pass wait for the next one.
    const size_t n = list.size();
    // Walks by index because a behaviour enabled inside a callback is appended, which may move the
    // list's storage.
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // Null is a hole. A behaviour whose Start has not run yet is skipped and gets no frame
        // calls before it.
        if (!b || !PassAccess::started(b)) continue;
        World::Guard("update", [b] {
            if constexpr (which == Fixed)
                b->FixedUpdate();
            else if constexpr (which == Update)
                b->Update();
            else
                b->LateUpdate();
        });
    }
    // Compacting waits for the end of the walk, as shifting entries during it would make the loop
    // skip some.
    if (s.holes[which]) CompactPass(which);
}

// Blanks the slots instead of erasing them, so a pass now running keeps its positions. An index of
// -1 means the behaviour is not in that pass, which makes a second call harmless.
void LeavePasses(Behaviour* b) {
    State& s = S();
    for (int p = 0; p < 3; ++p) {
        int32_t& i = PassAccess::index(b, p);
        if (i < 0) continue;
        s.passes[p][i] = nullptr;
        s.holes[p] = true;
        i = -1;
    }
}

// Visits parents before children. The child list is copied after fn has run on the parent, so fn
// may change it.
void ForSubtree(GameObject* go, const std::function<void(GameObject*)>& fn) {
    fn(go);
    std::vector<Transform*> kids = go->transform()->children();
    for (Transform* t : kids) ForSubtree(t->gameObject(), fn);
}

}  // namespace

void World::LogException(const char* text, const char* where) {
    if (text)
        Debug::LogError(text);
    else
        Debug::LogError(std::string("Unknown exception in ") + (where ? where : "hook"));
}

int World::AddHook(FramePhase phase, std::function<void()> fn) { return S().hooks.Add({phase, std::move(fn)}); }

void World::RemoveHook(int id) { S().hooks.Remove(id); }

const std::vector<GameObject*>& World::roots() { return S().roots; }
size_t World::objectCount() { return S().owned.size(); }

// With inWorld false the object is owned but is no root, and ActivateSubtree ignores it until
// AttachToWorld sets the flag.
GameObject* World::NewGameObject(const std::string& name, bool inWorld) {
    auto* go = new GameObject(true);
    go->name = name;
    go->inWorld_ = inWorld;
    S().owned[go] = std::unique_ptr<Object>(go);
    if (inWorld) S().roots.push_back(go);
    return go;
}

// The address is taken first because the move empties o.
void World::Adopt(std::unique_ptr<Object> o) {
    Object* p = o.get();
    S().owned[p] = std::move(o);
}

void World::RootAdded(GameObject* go) {
    auto& r = S().roots;
    // The search keeps a root from being listed twice.
    if (std::find(r.begin(), r.end(), go) == r.end()) r.push_back(go);
}
void World::RootRemoved(GameObject* go) { std::erase(S().roots, go); }

void World::EnableBehaviour(Behaviour* b) {
    if (b->live_) return;
    b->live_ = true;
    ++b->liveSerial_;
    // Bit p stands for pass p: a mask of 0b110 joins update and late update but not fixed.
    uint8_t hooks = b->FrameHooks();
    for (int p = 0; p < 3; ++p)
        if (hooks & (1u << p)) {
            auto& list = S().passes[p];
            // The size before the push is the slot the behaviour is about to take.
            b->passIndex_[p] = static_cast<int32_t>(list.size());
            list.push_back(b);
        }
    Ref<Behaviour> ref(b);
    if (Watchers::behaviourEnabled) Guard("a watcher", [b] { Watchers::behaviourEnabled(b); });
    Guard("OnEnable", [b] { b->OnEnable(); });
    // OnEnable may have disabled or destroyed the behaviour, hence the new test. startQueued_
    // keeps one that is switched off and on again before its Start from being queued twice.
    if (ref && b->live_ && !b->started_ && !b->startQueued_) {
        b->startQueued_ = true;
        S().pendingStarts.push_back(ref);
    }
}

void World::DisableBehaviour(Behaviour* b) {
    if (!b->live_) return;
    // Cleared before any callback, so a nested call returns at once. The behaviour has also left
    // its passes and lost its routines by the time OnDisable runs.
    b->live_ = false;
    LeavePasses(b);
    Routines::StopAll(b);
    Guard("OnDisable", [b] { b->OnDisable(); });
}

// Empties the slots without calling OnDisable, so that no pass list keeps a pointer to b.
void World::ForgetBehaviour(Behaviour* b) { LeavePasses(b); }

// Handles one component at a time, Awake and then OnEnable, and goes on to the children after the
// object's own components. The components are copied as handles because these callbacks may add or
// destroy some.
void World::ActivateSubtree(GameObject* go) {
    if (!go->inWorld_ || !go->activeInHierarchy()) return;
    Ref<GameObject> self(go);
    std::vector<Ref<Component>> comps;
    for (const auto& c : go->components_) comps.emplace_back(c.get());
    for (auto& cr : comps) {
        if (!cr) continue;
        auto* b = ComponentCast<Behaviour>(cr.get());
        if (!b) {
            Component* c = cr.get();
            Guard("activation", [c] { c->OnHierarchyActiveChanged(true); });
            continue;
        }
        if (b->destroyRequested()) continue;
        // An earlier component's callback may have destroyed or deactivated the object; the rest
        // then stays untouched until it is activated again.
        if (!self || !go->activeInHierarchy()) return;
        if (!b->awoken_) {
            // Set before the call so that Awake runs once, whatever it triggers. It does not
            // depend on enabled(): a disabled behaviour on an active object is still woken.
            b->awoken_ = true;
            Guard("Awake", [b] { b->Awake(); });
        }
        // Awake may have changed any of these, so they are all tested after it.
        if (cr && self && go->activeInHierarchy() && b->enabled() && !b->live_) EnableBehaviour(b);
    }
    if (!self || !go->activeInHierarchy()) return;
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : go->transform()->children()) kids.emplace_back(t->gameObject());
    // A child switched off itself keeps its whole subtree inactive.
    for (auto& k : kids)
        if (k && k->activeSelf()) ActivateSubtree(k.get());
}

// Mirrors ActivateSubtree, parents first. Behaviours that are not live need no test here, as
// DisableBehaviour returns for them.
void World::DeactivateSubtree(GameObject* go) {
    std::vector<Ref<Component>> comps;
    for (const auto& c : go->components_) comps.emplace_back(c.get());
    for (auto& cr : comps) {
        if (auto* b = ComponentCast<Behaviour>(cr.get()))
            DisableBehaviour(b);
        else if (Component* c = cr.get())
            Guard("activation", [c] { c->OnHierarchyActiveChanged(false); });
    }
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : go->transform()->children()) kids.emplace_back(t->gameObject());
    for (auto& k : kids)
        if (k && k->activeSelf()) DeactivateSubtree(k.get());
}

void World::AttachToWorld(GameObject* go) {
    // The whole subtree is flagged before activation, which stops at an object whose flag is not
    // set.
    ForSubtree(go, [](GameObject* g) { g->inWorld_ = true; });
    if (!go->transform()->parent()) RootAdded(go);
    ActivateSubtree(go);
}

void World::DrainStarts() {
    auto& pending = S().pendingStarts;
    while (!pending.empty()) {
        std::vector<Ref<Behaviour>> batch;
        // A Start may enable further behaviours. Their entries go to the emptied pending list
        // rather than the batch being walked, and the outer loop repeats until none are left.
        batch.swap(pending);
        for (auto& r : batch) {
            Behaviour* b = r.get();
            if (!b) continue;
            // Cleared before the activity test, so a behaviour disabled in the meantime can be
            // queued again when it is next enabled.
            b->startQueued_ = false;
            if (b->started_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            Guard("Start", [b] { b->Start(); });
        }
    }
}

// Only marks and queues: the object lives until the end of Step. A delayed request merely records
// when it is due, so asking at time 3 with a delay of 2 takes effect in the first frame whose time
// reaches 5.
void World::Destroy(Object* o, float delay) {
    if (!o) return;
    if (delay > 0) {
        S().delayed.push_back({RefBase(o), S().time + delay});
        return;
    }
    // Already queued; a second request changes nothing.
    if (o->destroyRequested_) return;
    if (dynamic_cast<Transform*>(o)) {
        Debug::LogError("Destroying the transform component is not allowed; destroy the game object instead");
        return;
    }
    o->destroyRequested_ = true;
    if (auto* c = dynamic_cast<Component*>(o))
        if (c->gameObject_) c->gameObject_->TagDestroyed(c);
    S().destroyQueue.emplace_back(o);
}

void World::DestroyImmediate(Object* o) {
    if (!o) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        // A callback below may ask to destroy the same tree again; the flag, set on every object
        // in it first, ends that nested call.
        if (go->destroying_) return;
        ForSubtree(go, [](GameObject* g) { g->destroying_ = true; });
        // Disabling goes first, so OnDisable precedes OnDestroy.
        if (go->inWorld_ && go->activeInHierarchy()) DeactivateSubtree(go);
        // OnDestroy for every awoken behaviour, parents first.
        std::vector<Ref<Behaviour>> awoken;
        // Collected before any OnDestroy runs, as handles, because one callback may delete a
        // behaviour further down the list.
        ForSubtree(go, [&](GameObject* g) {
            for (const auto& c : g->components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                    if (b->awoken_ && !b->destroyedHook_) awoken.emplace_back(b);
        });
        for (auto& r : awoken)
            if (Behaviour* b = r.get()) {
                // Set before the call, so OnDestroy runs once even if the behaviour is destroyed
                // again from inside it.
                b->destroyedHook_ = true;
                Guard("OnDestroy", [b] { b->OnDestroy(); });
            }
        Transform* t = go->transform();
        if (t->parent_) {
            std::erase(t->parent_->children_, t);
            t->parent_ = nullptr;
            if (go->activeCache_ >= 0) go->ForgetActive();
        } else {
            RootRemoved(go);
        }
        std::vector<GameObject*> all;
        ForSubtree(go, [&](GameObject* g) { all.push_back(g); });
        // Walks the parents-first list backwards, so descendants are deleted before their
        // ancestors. The links are cleared first, leaving no transform pointing at one already
        // freed.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            GameObject* g = *it;
            g->transform()->children_.clear();
            g->transform()->parent_ = nullptr;
            S().owned.erase(g);
        }
        return;
    }
    if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) return;
        GameObject* go = c->gameObject_;
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            DisableBehaviour(b);
            if (b->awoken_ && !b->destroyedHook_) {
                b->destroyedHook_ = true;
                Guard("OnDestroy", [b] { b->OnDestroy(); });
            }
        }
        // A component is held by its game object and not by the owned map, so it is removed there.
        if (go) go->Remove(c);
        return;
    }
    // Other objects, such as assets, are deleted by dropping their entry.
    S().owned.erase(o);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // The root gets the flag because a scene load looks at roots alone, and the children share
    // their root's fate.
    GameObject* root = go->transform()->root()->gameObject();
    root->dontDestroyOnLoad_ = true;
}

void World::SetSceneLoader(SceneLoader loader) { S().sceneLoader = std::move(loader); }
const std::string& World::activeSceneName() { return S().sceneName; }

bool World::LoadSceneNow(const std::string& name) {
    RunHooks(FramePhase::SceneUnload);
    // Handles to a copy of the list: destroying a root changes roots, and its callbacks may
    // destroy others as well. This happens before the loader is checked, so the old scene is gone
    // even if the new one fails to load.
    std::vector<Ref<GameObject>> doomed;
    for (GameObject* g : S().roots)
        if (!g->dontDestroyOnLoad_) doomed.emplace_back(g);
    for (auto& r : doomed)
        if (r) DestroyImmediate(r.get());
    if (!S().sceneLoader) {
        Debug::LogError("No scene loader: cannot load scene " + name);
        return false;
    }
    // Set before the loader runs, so code called during the load already reads the new name. It
    // stays set if the load fails.
    S().sceneName = name;
    bool ok = false;
    Guard("scene load", [&] { ok = S().sceneLoader(name); });
    if (!ok) Debug::LogError("Scene '" + name + "' could not be loaded");
    return ok;
}

// Only notes the request; Step loads at its end. Of several requests in one frame the last one
// wins.
void World::LoadScene(const std::string& name) {
    S().pendingScene = name;
    S().scenePending = true;
}

void World::Step(float dt) {
    State& s = S();
    Time::frameCount++;
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    s.time += Time::deltaTime;
    s.unscaledTime += dt;
    s.realtime += dt;
    Time::time = static_cast<float>(s.time);
    Time::unscaledTime = static_cast<float>(s.unscaledTime);
    Time::realtimeSinceStartup = static_cast<float>(s.realtime);

    RunHooks(FramePhase::Input);
    // Runs starts queued since the last frame, even when no fixed step follows.
    DrainStarts();

    s.accumulator += Time::deltaTime;
    const double fixed = Time::fixedDeltaTime;
    int steps = 0;
    // The tolerance keeps rounding from delaying a step that is due. With a fixed step of 0.02, a
    // frame of 0.05 runs two steps and carries about 0.01 over to the next.
    while (s.accumulator + 1e-7 >= fixed && steps < 8) {
        s.accumulator -= fixed;
        ++steps;
        s.fixedTime += fixed;
        Time::fixedTime = static_cast<float>(s.fixedTime);
        // Code called in a fixed step reads the fixed length from deltaTime; the frame's own value
        // is put back afterwards.
        float frameDelta = Time::deltaTime;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        // Repeated in each step, so a behaviour enabled in the step before is started in time for
        // this one.
        DrainStarts();
        CallAll<Fixed>();
        RunHooks(FramePhase::FixedTweens);
        RunHooks(FramePhase::Physics);
        Routines::StepFixed();
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }
    // A long frame runs at most eight fixed steps; the rest of the backlog is dropped.
    if (steps == 8 && s.accumulator > fixed) s.accumulator = 0;
    // The tolerance above can leave the remainder a hair below zero.
    if (s.accumulator < 0) s.accumulator = 0;

    // Covers behaviours enabled during the fixed steps. Routines and tweens then run between the
    // two passes, so LateUpdate sees their results from the same frame.
    DrainStarts();
    CallAll<Update>();
    Routines::StepFrame();
    RunHooks(FramePhase::Tweens);
    CallAll<Late>();
    RunHooks(FramePhase::EndOfFrame);

    // End-of-frame destruction, delayed ones included once due.
    for (auto it = s.delayed.begin(); it != s.delayed.end();) {
        if (it->time <= s.time + 1e-9) {
            // With no delay this just adds to destroyQueue, so the delayed list does not change
            // under the iterator.
            if (Object* o = it->object.getObject()) Destroy(o, 0);
            it = s.delayed.erase(it);
        } else {
            ++it;
        }
    }
    // Repeats because OnDestroy may queue more. An object already deleted along with its parent no
    // longer resolves from its handle and is skipped.
    while (!s.destroyQueue.empty()) {
        std::vector<RefBase> batch;
        batch.swap(s.destroyQueue);
        for (auto& r : batch)
            if (Object* o = r.getObject()) DestroyImmediate(o);
    }
    if (s.scenePending) {
        s.scenePending = false;
        LoadSceneNow(s.pendingScene);
    }
}

void World::RunFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) Step(dt);
}

// Tests before each step and once after the last, so a condition that already holds costs no frame
// and maxFrames of 0 still gets a check.
bool World::RunUntil(const std::function<bool()>& condition, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step(dt);
    }
    return condition();
}

// Empties the world and sets the clocks back to zero. Hooks, the scene loader and fixedDeltaTime
// are kept.
void World::Reset() {
    State& s = S();
    std::vector<Ref<GameObject>> rootsCopy;
    for (GameObject* g : s.roots) rootsCopy.emplace_back(g);
    for (auto& r : rootsCopy)
        if (r) DestroyImmediate(r.get());
    Routines::Clear();
    // Assets and anything else still owned.
    while (!s.owned.empty()) {
        // Starts from begin() each time, since destroying one tree can remove many entries.
        auto it = s.owned.begin();
        if (auto* go = dynamic_cast<GameObject*>(it->first)) {
            go->inWorld_ = false;
            // Detach so that deleting one asset tree does not touch another.
            DestroyImmediate(go->transform()->root()->gameObject());
        } else {
            s.owned.erase(it);
        }
    }
    s.roots.clear();
    for (int p = 0; p < 3; ++p) {
        // A behaviour still listed must forget its slot; otherwise leaving its passes later would
        // write into a cleared list.
        for (Behaviour* b : s.passes[p])
            if (b) PassAccess::index(b, p) = -1;
        s.passes[p].clear();
        s.holes[p] = false;
    }
    s.pendingStarts.clear();
    s.destroyQueue.clear();
    s.delayed.clear();
    s.scenePending = false;
    s.sceneName.clear();
    s.accumulator = s.time = s.unscaledTime = s.realtime = s.fixedTime = 0;
    Time::deltaTime = Time::unscaledDeltaTime = Time::time = Time::unscaledTime = 0;
    Time::fixedTime = Time::realtimeSinceStartup = 0;
    Time::timeScale = 1;
    Time::frameCount = 0;
    // Comes last, so the hooks find an empty world and clocks at zero.
    RunHooks(FramePhase::WorldReset);
}

void Destroy(Object* o, float delay) { World::Destroy(o, delay); }
void DestroyImmediate(Object* o) { World::DestroyImmediate(o); }
void DontDestroyOnLoad(GameObject* go) { World::DontDestroyOnLoad(go); }

}  // namespace engine
