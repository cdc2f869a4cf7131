/*
 * Stores animator content as plain lists and finds states by name, leaving playback to the
 * animators that read it. The Add methods append an element and return a reference for further
 * settings; that reference lasts only until the same list grows again.
 */
#include "engine/anim/AnimatorController.h"

#include <memory>

#include "engine/core/World.h"

namespace engine {

int AnimatorControllerLayer::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// A default name that matches no state falls back to the first state, so a layer with states
// always has one to start in.
int AnimatorControllerLayer::DefaultStateIndex() const {
    if (states.empty()) return -1;
    int i = defaultState.empty() ? -1 : FindState(defaultState);
    return i >= 0 ? i : 0;
}

namespace {
// Fills the gap up to the requested index: layer 2 on an empty controller creates "Base Layer",
// "Layer 1" and "Layer 2". A negative index becomes 0 in the caller's variable too, which then
// indexes layers.
void EnsureLayer(AnimatorController& c, int& layer) {
    if (layer < 0) layer = 0;
    while (static_cast<int>(c.layers.size()) <= layer)
        c.AddLayer(c.layers.empty() ? "Base Layer" : "Layer " + std::to_string(c.layers.size()));
}
}  // namespace

AnimatorController* AnimatorController::Create(const std::string& name) {
    auto owned = std::make_unique<AnimatorController>();
    // Taken before the move, which leaves the unique pointer empty.
    AnimatorController* c = owned.get();
    c->name = name;
    World::Adopt(std::move(owned));
    return c;
}

AnimatorControllerLayer& AnimatorController::AddLayer(const std::string& layerName) {
    layers.emplace_back();
    layers.back().name = layerName;
    return layers.back();
}

AnimatorState& AnimatorController::AddState(int layer, const std::string& stateName, float length, bool loop) {
    EnsureLayer(*this, layer);
    auto& states = layers[static_cast<size_t>(layer)].states;
    states.emplace_back();
    AnimatorState& s = states.back();
    s.name = stateName;
    // The clip takes the state's name unless the caller changes it through the returned reference.
    s.clip = stateName;
    s.length = length;
    s.loop = loop;
    return s;
}

// The names are not checked here, so states may be added later; the animator looks the target up
// when it tries the transition.
AnimatorTransition& AnimatorController::AddTransition(int layer, const std::string& from, const std::string& to) {
    EnsureLayer(*this, layer);
    auto& list = layers[static_cast<size_t>(layer)].transitions;
    list.emplace_back();
    list.back().from = from;
    list.back().to = to;
    return list.back();
}

AnimatorControllerParameter& AnimatorController::AddParameter(const std::string& paramName,
                                                             AnimatorControllerParameterType type) {
    parameters.emplace_back();
    parameters.back().name = paramName;
    parameters.back().type = type;
    return parameters.back();
}

}  // namespace engine
