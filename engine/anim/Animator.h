#pragma once
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // Ref field declarations need RefTypeOf

namespace engine {

// What an animator reports about the state playing on a layer.
struct AnimatorStateInfo {
    std::string name;          // empty when the layer plays nothing
    float normalizedTime = 0;  // looping states wrap into [0, 1); others hold at 1 once played through
    float length = 0;          // seconds for one pass at the state's own speed
    bool loop = false;
    float speed = 1;           // the state's speed multiplier
    bool IsName(const std::string& n) const { return !name.empty() && name == n; }
};

struct AnimatorClipInfo {
    std::string clipName;
    float clipLength = 0;
    float weight = 1;
};

// Plays the states of its controller by name on layers and advances them on the frame clock (scaled time
// times speed, at the end of each frame). A state that is not in the controller is logged once per animator
// and name, and nothing changes.
class Animator : public Behaviour {
    RW_COMPONENT(Animator, Behaviour)
    Animator() = default;
    // A copy takes the settings, not the playback: it starts from the controller's default states.
    Animator(const Animator& other);
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("runtimeAnimatorController", controller_);
        v("speed", speed_);
    }

    static constexpr float kDefaultTime = -std::numeric_limits<float>::infinity();

    AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
    // Assigning another controller restarts every layer in its default state with default parameters.
    void runtimeAnimatorController(AnimatorController* controller);
    float speed() const { return speed_; }
    void speed(float value) { speed_ = value; }

    // Plays a state at once. layer -1: the first layer that has the state. Without a normalised time a state
    // that is already playing goes on where it is; any other starts from its beginning.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = kDefaultTime);
    // Fades into a state over a fraction of the current state's length; the layer reports the current state
    // until the fade ends, then the target.
    void CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kDefaultTime);
    void CrossFadeInFixedTime(const std::string& stateName, float transitionSeconds, int layer = -1,
                              float fixedTimeOffset = 0);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, const std::string& stateName) const;
    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(const std::string& layerName) const;

    void SetBool(const std::string& param, bool value);
    bool GetBool(const std::string& param) const;
    void SetFloat(const std::string& param, float value);
    float GetFloat(const std::string& param) const;
    void SetInteger(const std::string& param, int value);
    int GetInteger(const std::string& param) const;
    void SetTrigger(const std::string& param);
    void ResetTrigger(const std::string& param);

    // Back to the default states and parameter values.
    void Rebind();
    // Advances playback by dt seconds of game time (the frame clock calls it; scaled by speed here).
    void Advance(float dt);

protected:
    void OnEnable() override;

private:
    struct Layer {
        int state = -1;
        double elapsed = 0;  // seconds of clip time (frame time times both speeds)
        int next = -1;       // target of a running fade
        double nextElapsed = 0;
        float fadeElapsed = 0, fadeSeconds = 0;
    };
    struct Param {
        std::string name;
        AnimatorControllerParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };

    void Bind() const;  // builds the runtime state for the current controller when it changed
    const AnimatorState* StateAt(int layer, int index) const;
    // The layer that plays the state (its index in state), or -1 after a warning.
    int ResolveLayer(const std::string& stateName, int layer, const char* what, int& state) const;
    void StartFade(int layer, int target, float seconds, double targetElapsed);
    Param* FindParam(const std::string& name, AnimatorControllerParameterType type, const char* what) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void TakeTransitions(int layer);
    AnimatorStateInfo Info(int layer, int index, double elapsed) const;
    void WarnOnce(const std::string& key, const std::string& message) const;

    Ref<AnimatorController> controller_;
    float speed_ = 1;

    mutable RefBase bound_;
    mutable bool bindDone_ = false;
    mutable std::vector<Layer> layers_;
    mutable std::vector<Param> params_;
    mutable std::set<std::string> warned_;
    bool listed_ = false;
    friend struct AnimClock;
};

}  // namespace engine
