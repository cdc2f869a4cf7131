#pragma once
// One trigger contact of a runner: made when the contact arrives and shared (by shared_ptr) with every delay and
// tween completion that the contact's handling starts, so each of them acts on the runner and the objects of its
// own contact. Every reference is a handle: a level destroyed meanwhile reads as empty, never as freed memory.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Core.h"

namespace engine {
class Collider;
}
class LevelCharacter;
class KO_GameUI;

struct TriggerContext {
    // The runner that touched.
    engine::Ref<LevelCharacter> runner;
    // The touched collider's object, and its name read once at the contact.
    engine::Ref<engine::GameObject> obj;
    std::string objName;
    // The touched collider.
    engine::Ref<engine::Collider> other;
    // The HUD and the loaded level's root at the contact.
    engine::Ref<KO_GameUI> gameUI;
    engine::Ref<engine::GameObject> levelObj;
    // The runner's local level number at the contact.
    int32_t curLevel = 0;
};

using TriggerContextPtr = std::shared_ptr<TriggerContext>;
