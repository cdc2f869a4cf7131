#pragma once
// Helpers shared by the character model service's sources (not part of its interface).
#include <array>
#include <cstdint>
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

// Nodes found by path below a model, for the steps that read them every frame: kept per model (the runners' and
// the home's girls) until the hierarchy changes anywhere (a node added, moved or reordered) or one that was
// found is destroyed, then looked for again.
template <size_t N>
class ModelNodes {
public:
    explicit ModelNodes(std::array<const char*, N> paths) : paths_(paths) {}
    // The nodes below model in the order of the paths, null where there is none.
    const std::array<engine::GameObject*, N>& Of(engine::GameObject* model) {
        const uint64_t version = engine::Transform::hierarchyVersion();
        Entry* e = nullptr;
        for (Entry& x : entries_)
            if (x.model.getObject() == model) e = &x;
        if (!e) {
            e = &entries_[next_++ % entries_.size()];
            e->model = engine::RefBase(model);
            e->version = version + 1;  // not filled yet
        }
        bool fresh = e->version == version;
        for (size_t i = 0; fresh && i < N; ++i) fresh = (e->refs[i].get() != nullptr) == (e->nodes[i] != nullptr);
        if (!fresh) {
            for (size_t i = 0; i < N; ++i) {
                e->nodes[i] = Find(model, paths_[i]);
                e->refs[i] = e->nodes[i];
            }
            e->version = version;
        }
        return e->nodes;
    }

private:
    struct Entry {
        engine::RefBase model;
        uint64_t version = 0;
        std::array<engine::GameObject*, N> nodes{};
        std::array<engine::Ref<engine::GameObject>, N> refs;
    };
    std::array<const char*, N> paths_;
    std::array<Entry, 4> entries_;
    size_t next_ = 0;
};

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
inline constexpr const char* kUpBody1 = "nodes/downBody/upBody1";
inline constexpr const char* kLeftThigh = "nodes/downBody/leftThigh";
inline constexpr const char* kRightThigh = "nodes/downBody/rightThigh";

}  // namespace charamode
