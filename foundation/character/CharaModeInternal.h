#pragma once
// Helpers shared by the character model service's sources (not part of its interface).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "foundation/ProjectCommonFun.h"

class CharaModeRunner;

namespace charamode {

// The object at a "a/b/c" path below root (inactive ones included); null for a null root or a missing path.
inline engine::GameObject* Find(engine::GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    engine::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

inline void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

// An asset of the game's other resources (built-in, or the prefab bundle in remote mode).
template <class T>
T* LoadOther(const std::string& path) {
    return ProjectCommonFun::LoadOtherRes<T>(path);
}

// The loaded level's root (KO_MainUI::levelObj), or null when no level is loaded.
engine::GameObject* LevelObj();
// The loaded level's player runner (KO_MainUI::levelPlayer), or null.
CharaModeRunner* LevelPlayer();

// Splits at every '_' (n separators give n + 1 parts).
std::vector<std::string> SplitUnderscore(const std::string& text);
// The integer of the part with that index, 0 when there is no such part or it does not parse.
int32_t IntPart(const std::string& text, size_t index);

// Model node paths.
inline constexpr const char* kLongSkirtRig = "nodes/downBody/longSkirt(Clone)";
inline constexpr const char* kTailsRig = "nodes/downBody/OtherDownBodys(Clone)";
inline constexpr const char* kCloakRig = "nodes/downBody/upBody1/upBody2/cloak(Clone)";
inline constexpr const char* kUpBody1 = "nodes/downBody/upBody1";
inline constexpr const char* kLeftThigh = "nodes/downBody/leftThigh";
inline constexpr const char* kRightThigh = "nodes/downBody/rightThigh";

}  // namespace charamode
