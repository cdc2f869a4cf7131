#pragma once
// Small lookups the runner's steps share.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "foundation/StringConversion.h"
#include "runner/TriggerContext.h"

namespace runnertools {

// The object at a child path below go; null when go is null or the path is missing.
inline engine::GameObject* Child(engine::GameObject* go, std::string_view path) {
    if (!go) return nullptr;
    engine::Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Shows or hides an object when it is set.
inline void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

// The name contains the part.
inline bool Contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// The parts of a track object's name between the separators, from part 0; "a__b" has an empty part 1.
inline std::vector<std::string> Split(const std::string& name, char separator = '_') {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t cut; (cut = name.find(separator, start)) != std::string::npos; start = cut + 1)
        parts.push_back(name.substr(start, cut - start));
    parts.push_back(name.substr(start));
    return parts;
}

// The object's parent object; null at a root or for null.
inline engine::GameObject* Parent(engine::GameObject* go) {
    engine::Transform* p = go ? go->transform()->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

// A number inside a track object's name: 0 when the text is not one.
inline int32_t ParseIntOr0(const std::string& text) {
    int32_t value = 0;
    StringConversion::TryParseInt(text, value);
    return value;
}
inline float ParseFloatOr0(const std::string& text) {
    float value = 0;
    StringConversion::TryParseFloat(text, value);
    return value;
}

// Part i of a name's parts; "" past the end.
inline std::string PartOr(const std::vector<std::string>& parts, size_t i) { return i < parts.size() ? parts[i] : ""; }

// The touched collider on again, for the runner the trigger serves.
inline void SwitchBackOn(const TriggerContext& context) {
    if (engine::Collider* c = context.other.get()) c->enabled(true);
}

// Whether one of the two tails under a lower-body holder shows (the girl is a mermaid on it).
inline bool TailShown(engine::GameObject* tails) {
    for (const char* tail : {"tail_1", "tail_2"}) {
        engine::GameObject* t = Child(tails, tail);
        if (t && t->activeInHierarchy()) return true;
    }
    return false;
}

}  // namespace runnertools
