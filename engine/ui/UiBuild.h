#pragma once
// Small helpers for code that builds UI trees (content builders, tests): nodes, stretching, images and texts.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::uibuild {

// A UI object under parent (or a root in or out of the world): centred anchors, the given size and position.
inline GameObject* Node(const std::string& name, GameObject* parent, bool inWorld, Vector2 size, Vector2 position = {}) {
    GameObject* go = GameObject::Create(name, parent ? parent->inWorld() : inWorld);
    auto* rect = go->AddComponent<RectTransform>();
    if (parent) rect->SetParent(parent->transform(), false);
    rect->sizeDelta(size);
    rect->localPosition({position.x, position.y, 0});
    return go;
}

// Stretches a UI object over its parent, with an inset on every side.
inline void Stretch(GameObject* go, float inset = 0) {
    auto* rect = dynamic_cast<RectTransform*>(go->transform());
    if (!rect) return;
    rect->anchorMin({0, 0});
    rect->anchorMax({1, 1});
    rect->sizeDelta({0 - 2 * inset, 0 - 2 * inset});  // +0, not -0, for no inset
    rect->localPosition(Vector3::zero());
}

inline Image* AddImage(GameObject* go, Color color, bool raycastTarget) {
    auto* image = go->AddComponent<Image>();
    image->color(color);
    image->raycastTarget(raycastTarget);
    return image;
}

// A centred text that takes no touches.
inline Text* AddText(GameObject* go, const std::string& text, int size, Color color) {
    auto* t = go->AddComponent<Text>();
    t->text(text);
    t->fontSize(size);
    t->color(color);
    t->alignment(TextAnchor::MiddleCenter);
    t->raycastTarget(false);
    return t;
}

}  // namespace engine::uibuild
