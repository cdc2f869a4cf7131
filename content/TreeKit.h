#pragma once
// Object-tree helpers of the content builders: a node placed under its parent (in the world when the parent is),
// and a child found or made.
#include <string>

#include "engine/core/Core.h"
#include "engine/math/Math.h"

namespace content::treekit {

inline engine::GameObject* Node(engine::GameObject* parent, const std::string& name, engine::Vector3 localPos = {},
                                bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, parent ? parent->inWorld() : false);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->localPosition(localPos);
    go->SetActive(active);
    return go;
}

inline engine::GameObject* ChildOrNew(engine::GameObject* parent, const std::string& name) {
    if (engine::Transform* t = parent->transform()->Find(name)) return t->gameObject();
    return Node(parent, name);
}

}  // namespace content::treekit
