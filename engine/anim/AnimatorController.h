#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

// A named parameter of a controller with its starting value.
struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("type", type);
        v("defaultFloat", defaultFloat);
        v("defaultInt", defaultInt);
        v("defaultBool", defaultBool);
    }
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// One test on a parameter: If/IfNot for bools and triggers, the comparisons for floats and ints.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    void VisitFields(FieldVisitor& v) {
        v("parameter", parameter);
        v("mode", mode);
        v("threshold", threshold);
    }
};

// A state change the animator takes by itself: from a state (empty = from any state) to another when all
// conditions hold and, with an exit time, once the source has played that far (normalised).
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;  // cross-fade length as a fraction of the source state's length
    void VisitFields(FieldVisitor& v) {
        v("from", from);
        v("to", to);
        v("conditions", conditions);
        v("hasExitTime", hasExitTime);
        v("exitTime", exitTime);
        v("duration", duration);
    }
};

// A state plays one clip of a length in seconds, once (holding its last frame) or looping.
struct AnimatorState {
    std::string name;
    std::string clip;  // the clip's name; empty for a state without motion
    float length = 1;
    bool loop = false;
    float speed = 1;
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("clip", clip);
        v("length", length);
        v("loop", loop);
        v("speed", speed);
    }
};

struct AnimatorControllerLayer {
    std::string name;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("defaultState", defaultState);
        v("states", states);
        v("transitions", transitions);
    }
    // Index of the named state, or -1.
    int FindState(const std::string& stateName) const;
    // Index of the state a layer enters when the animator starts, or -1 for a layer without states.
    int DefaultStateIndex() const;
};

// Animator content: layers of states with clip lengths and loop flags, and the parameters the game sets.
class AnimatorController : public Asset {
    RW_ASSET(AnimatorController, Asset)
    std::vector<AnimatorControllerLayer> layers;
    std::vector<AnimatorControllerParameter> parameters;
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("layers", layers);
        v("parameters", parameters);
    }

    // Makes a controller owned by the world (content builders and tests).
    static AnimatorController* Create(const std::string& name);
    // Builder helpers; they return the added element for further settings.
    AnimatorControllerLayer& AddLayer(const std::string& layerName);
    AnimatorState& AddState(int layer, const std::string& stateName, float length, bool loop = false);
    AnimatorTransition& AddTransition(int layer, const std::string& from, const std::string& to);
    AnimatorControllerParameter& AddParameter(const std::string& paramName, AnimatorControllerParameterType type);
};

// The name the game's code uses for an assignable controller.
using RuntimeAnimatorController = AnimatorController;

}  // namespace engine
