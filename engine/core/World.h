#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// Points in the frame where other engine modules plug in.
enum class FramePhase {
    Input,          // start of the frame: input, network
    FixedTweens,    // inside each fixed step, after FixedUpdate
    Physics,        // inside each fixed step, after the fixed-clock tweens
    Tweens,         // after Update and routines: the per-frame tween clock
    EndOfFrame,     // after LateUpdate, before destruction
    SceneUnload,    // a scene is about to be unloaded (objects still alive)
    WorldReset,     // World::Reset destroyed everything: modules drop their own per-world state
};

// The world: every live object, the frame loop and the scene.
class World {
public:
    // Advances one frame of dt seconds of unscaled time.
    static void Step(float dt);
    static void RunFrames(int n, float dt);
    // Repeats frames until the condition holds or maxFrames ran; true when it held.
    static bool RunUntil(const std::function<bool()>& condition, int maxFrames, float dt);

    static int AddHook(FramePhase phase, std::function<void()> fn);
    static void RemoveHook(int id);

    static const std::vector<GameObject*>& roots();

    // Loading scenes: the loader (set by the assets module) builds the named scene's roots in the world.
    using SceneLoader = std::function<bool(const std::string& name)>;
    static void SetSceneLoader(SceneLoader loader);
    // Loads at once: destroys every object not kept across loads, then builds the scene.
    static bool LoadSceneNow(const std::string& name);
    // Loads at the end of the current frame.
    static void LoadScene(const std::string& name);
    static const std::string& activeSceneName();

    // Destroys every object and routine and clears the clocks (tests start from here).
    static void Reset();

    static size_t objectCount();

    // Internal: object ownership and lifecycle.
    static GameObject* NewGameObject(const std::string& name, bool inWorld);
    static void Adopt(std::unique_ptr<Object> object);
    static void Destroy(Object* o, float delay);
    static void DestroyImmediate(Object* o);
    static void DontDestroyOnLoad(GameObject* go);
    static void ActivateSubtree(GameObject* go);
    static void DeactivateSubtree(GameObject* go);
    static void EnableBehaviour(Behaviour* b);
    static void DisableBehaviour(Behaviour* b);
    // A behaviour being deleted leaves the frame passes (it should have been disabled already).
    static void ForgetBehaviour(Behaviour* b);
    static void AttachToWorld(GameObject* go);  // makes an asset tree a live root
    static void RootAdded(GameObject* go);
    static void RootRemoved(GameObject* go);
    // Runs a hook, catching and logging whatever it throws.
    template <class F>
    static void Guard(const char* what, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogException(e.what());
        } catch (...) {
            LogException(nullptr, what);
        }
    }
    static void LogException(const char* text, const char* where = nullptr);
    static void DrainStarts();
};

// Watchers of a run, for a tool that records what it met (the runway executable's trace). They are told of what
// happens and must not change it; unset, nothing is called.
struct Watchers {
    // A behaviour's OnEnable is about to run (its object became active, or it was enabled).
    static inline std::function<void(Behaviour*)> behaviourEnabled;
    // A behaviour is about to be told of a trigger contact with `other` (a collider).
    static inline std::function<void(Behaviour*, Component* other)> triggerEnter;
};

// Free functions with the names game code uses.
void Destroy(Object* o, float delay = 0);
void DestroyImmediate(Object* o);
void DontDestroyOnLoad(GameObject* go);
// Copies a prefab or live object (named original + "(Clone)"); references inside the copy point into the copy.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return Instantiate(static_cast<const GameObject*>(original), parent, worldPositionStays);
    } else {
        if (!original) return nullptr;
        const GameObject* src = original->gameObject();
        int index = 0;
        for (const auto& c : src->components()) {
            if (c.get() == original) break;
            ++index;
        }
        GameObject* copy = Instantiate(src, parent, worldPositionStays);
        return copy ? dynamic_cast<T*>(copy->components()[index].get()) : nullptr;
    }
}

}  // namespace engine
