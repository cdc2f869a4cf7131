#pragma once
// Fixtures of the runner's tests: the character and runner content written once per test binary, a global root
// with the screens and services the runner reaches (never started up), a main camera, and small layouts built
// with the layout builders, loaded as the level loader loads them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_GameUI.h"

class ProjectStart;
class KO_MainUI;

namespace runnertest {

// The object at a child path below go (null when missing).
inline engine::GameObject* At(engine::GameObject* go, const std::string& path) {
    engine::Transform* t = go ? go->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// The names of the direct children that are active themselves, in child order.
inline std::vector<std::string> ShownChildren(engine::GameObject* group) {
    std::vector<std::string> out;
    if (!group) return out;
    for (engine::Transform* c : group->transform()->children())
        if (c->gameObject()->activeSelf()) out.push_back(c->gameObject()->name);
    return out;
}

// A screen of the global root on an inactive host of that name, so that nothing starts up.
template <class T>
T* Screen(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    return go->AddComponent<T>();
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a test layout for the local level number and kind, binds its runners and enables them (their
    // activation); the rival only when withRival. addToLayout puts more pieces into the layout first.
    void LoadLevel(int32_t localLevelNum, LevelType kind, bool withRival = false,
                   const std::function<void(engine::GameObject*)>& addToLayout = {});
    // A trigger contact as the contact handler records it.
    TriggerContextPtr Contact(LevelCharacter* runner, engine::GameObject* obj) const;
    // Both runners start, as the HUD starts them.
    void StartPlay();
    // Destroys the loaded level at the end of the next frame, as leaving a level does.
    void DestroyLevel();
    // Frames of 1/60 s.
    void Frames(int n, float dt = 1.0f / 60);
    // The sound player's pool: every source, and those still holding a clip (in use, or lost to the pool).
    size_t SoundSources() const;
    size_t SoundSourcesInUse() const;
    // The pooled source that plays the clip of that name now, or null.
    engine::AudioSource* PlayingSound(const std::string& clipName) const;
    // The objects in the scene outside the loaded level, the sound player's pool of sources aside (it only
    // grows, for every level).
    size_t SceneObjects() const;
    // Destroys the loaded level as leaving it does and checks what it left behind: every tween and delay the
    // runners kept is dead at once; runOn seconds later no tween or delay is alive at all (those of no list have
    // run out and none re-arms itself), no sound source holds a clip, and outside the level the scene is as it
    // was once the level had loaded (sceneObjectsAtLoad).
    void LeaveLevelAndExpectItClean(size_t sceneObjectsAtLoad, float runOn);

    ProjectStart* root = nullptr;
    KO_MainUI* mainUI = nullptr;
    KO_GameUI* gameUI = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* level = nullptr;
    LevelCharacter* player = nullptr;
    LevelCharacter* rival = nullptr;
    std::shared_ptr<engine::ScriptedInput> input;
};

}  // namespace runnertest
