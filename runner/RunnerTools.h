#pragma once
// Small lookups the runner's steps share.
#include <string>

#include "engine/core/Core.h"

namespace runnertools {

// The object at a child path below go; null when go is null or the path is missing.
inline engine::GameObject* Child(engine::GameObject* go, const std::string& path) {
    if (!go) return nullptr;
    engine::Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Shows or hides an object when it is set.
inline void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace runnertools
