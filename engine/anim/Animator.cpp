/*
 * Keeps, for each layer of a controller, the playing state, its elapsed clip time and an optional
 * fade target, and moves them on with every Advance. Play and the CrossFade methods turn names
 * into indices through ResolveLayer, then change the layer directly or through StartFade. Advance
 * adds time, completes fades and lets TakeTransitions start new ones from parameter values. Layers
 * and parameters are runtime copies of the controller's defaults, built by Bind, so code that
 * touches them calls Bind first or runs after a caller that did. Lookup failures are logged
 * through WarnOnce and leave playback as it was.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// The sign test matters: kDefaultTime is negative infinity, so positive infinity is not taken for
// the default.
bool IsDefaultTime(float t) { return std::isinf(t) && t < 0; }

std::string ObjectName(const Animator& a) { return a.gameObject() ? a.gameObject()->name : std::string(); }

const char* TypeWord(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float: return "float";
        case AnimatorControllerParameterType::Int: return "int";
        case AnimatorControllerParameterType::Bool: return "bool";
        case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Holds non-looping clips at their ends and keeps looping ones within one pass.
void Settle(double& elapsed, const AnimatorState& s) {
    double len = s.length;
    // A state without length has no position to keep, and the division below would be by zero.
    if (len <= 0) {
        elapsed = 0;
        return;
    }
    if (s.loop) {
        // Floor makes this work in both directions: with a length of 2, an elapsed time of 5
        // becomes 1, and -0.5 becomes 1.5 when playing backwards.
        elapsed -= std::floor(elapsed / len) * len;
    } else {
        if (elapsed < 0) elapsed = 0;
        if (elapsed > len) elapsed = len;
    }
}

// How far a state has played, for exit times: looping states count their passes.
double Progress(double elapsed, const AnimatorState& s) { return s.length > 0 ? elapsed / s.length : 1.0; }
}  // namespace

// The playback fields and the listed_ flag keep their initial values, so the copy binds afresh and
// enters the clock's list on its own when enabled.
Animator::Animator(const Animator& other) : Behaviour(other), controller_(other.controller_), speed_(other.speed_) {}

void Animator::OnEnable() { AnimClock::Add(this); }

void Animator::runtimeAnimatorController(AnimatorController* controller) {
    // Assigning the controller already bound keeps playback running; without this test each
    // repeated assignment would restart the layers.
    if (controller_.get() == controller && bindDone_) return;
    controller_ = Ref<AnimatorController>(controller);
    bindDone_ = false;
    Bind();
}

void Animator::Rebind() {
    bindDone_ = false;
    Bind();
}

// Const because the queries call it too: the runtime state is mutable and gets built on first use.
// A changed controller handle discards everything, while an unchanged one only gets the missing
// layers and parameters appended, so existing playback and values survive.
void Animator::Bind() const {
    AnimatorController* c = controller_.get();
    if (!bindDone_ || !bound_.sameHandle(RefBase(c))) {
        bound_ = RefBase(c);
        bindDone_ = true;
        layers_.clear();
        params_.clear();
    }
    if (!c) {
        layers_.clear();
        params_.clear();
        return;
    }
    // Content may grow a controller after it was assigned: new layers start in their default states.
    while (layers_.size() < c->layers.size()) {
        Layer l;
        l.state = c->layers[layers_.size()].DefaultStateIndex();
        layers_.push_back(l);
    }
    while (params_.size() < c->parameters.size()) {
        const auto& p = c->parameters[params_.size()];
        params_.push_back({p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }
}

// Null for any index out of range, including the -1 of a layer that plays nothing. The pointer
// goes into the controller's own vector, so it must not be kept across an AddState on that layer.
const AnimatorState* Animator::StateAt(int layer, int index) const {
    AnimatorController* c = controller_.get();
    if (!c || layer < 0 || layer >= static_cast<int>(c->layers.size())) return nullptr;
    const auto& states = c->layers[static_cast<size_t>(layer)].states;
    if (index < 0 || index >= static_cast<int>(states.size())) return nullptr;
    return &states[static_cast<size_t>(index)];
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    // The insert reports true only for a new key. Prefixes such as "state:" and "param:" keep a
    // state and a parameter of the same name from silencing each other.
    if (warned_.insert(key).second) Debug::LogWarning(message);
}

// Binding first guarantees that layers_ has an entry for every controller layer, so callers may
// index it with the result and dereference StateAt for the returned state without further checks.
int Animator::ResolveLayer(const std::string& stateName, int layer, const char* what, int& state) const {
    Bind();
    AnimatorController* c = controller_.get();
    state = -1;
    // The messages are made only when there is something to say: this runs for every state played.
    auto who = [this] { return "Animator on '" + ObjectName(*this) + "'"; };
    if (!c) {
        WarnOnce("state:" + stateName, who() + " has no controller; " + what + " \"" + stateName + "\" ignored");
        return -1;
    }
    int n = static_cast<int>(c->layers.size());
    // Only -1 means a search, in layer order, so the first of several layers with the same state
    // name wins. Other negative numbers fall to the range check below.
    if (layer == -1) {
        for (int i = 0; i < n; ++i)
            if ((state = c->layers[static_cast<size_t>(i)].FindState(stateName)) >= 0) return i;
        WarnOnce("state:" + stateName, who() + ": state \"" + stateName + "\" could not be found; " + what + " ignored");
        return -1;
    }
    if (layer < 0 || layer >= n) {
        WarnOnce("layer:" + std::to_string(layer), who() + ": layer " + std::to_string(layer) + " does not exist; " +
                                                       what + " \"" + stateName + "\" ignored");
        return -1;
    }
    if ((state = c->layers[static_cast<size_t>(layer)].FindState(stateName)) < 0) {
        WarnOnce("state:" + stateName, who() + ": state \"" + stateName + "\" could not be found on layer " +
                                           std::to_string(layer) + "; " + what + " ignored");
        return -1;
    }
    return layer;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    int target = -1;
    int li = ResolveLayer(stateName, layer, "Play", target);
    if (li < 0) return;
    Layer& L = layers_[static_cast<size_t>(li)];
    const AnimatorState& s = *StateAt(li, target);
    if (IsDefaultTime(normalizedTime)) {
        // Playing the target of a running fade takes over the time it has already reached, so the
        // motion does not jump back to its start. The remaining case, the state already playing,
        // leaves elapsed untouched.
        if (target == L.next) {
            L.elapsed = L.nextElapsed;
        } else if (target != L.state) {
            L.elapsed = 0;
        }
    } else {
        // Normalised time counts in clip lengths: 0.5 of a 2 second state is 1 second. Settle then
        // wraps or clamps values outside one pass.
        L.elapsed = static_cast<double>(normalizedTime) * s.length;
        Settle(L.elapsed, s);
    }
    L.state = target;
    // A state played directly ends any fade on the layer, whichever state it was heading for.
    L.next = -1;
}

void Animator::StartFade(int layer, int target, float seconds, double targetElapsed) {
    Layer& L = layers_[static_cast<size_t>(layer)];
    // With nothing to fade from, or no duration, the target takes over at once. The negated
    // comparison also sends a NaN duration here.
    if (L.state < 0 || !(seconds > 0)) {
        L.state = target;
        L.elapsed = targetElapsed;
        L.next = -1;
        return;
    }
    // The current state stays in place and keeps advancing during the fade; Advance swaps the
    // target in once fadeElapsed reaches fadeSeconds. A fade already running is replaced, and its
    // old target is dropped.
    L.next = target;
    L.nextElapsed = targetElapsed;
    L.fadeElapsed = 0;
    L.fadeSeconds = seconds;
}

void Animator::CrossFade(const std::string& stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    int target = -1;
    int li = ResolveLayer(stateName, layer, "CrossFade", target);
    if (li < 0) return;
    Layer& L = layers_[static_cast<size_t>(li)];
    bool byDefault = IsDefaultTime(normalizedTimeOffset);
    // Fading into what already plays (or is already the fade's target) changes nothing.
    if (byDefault && ((target == L.state && L.next < 0) || target == L.next)) return;
    const AnimatorState& t = *StateAt(li, target);
    const AnimatorState* from = StateAt(li, L.state);
    // The fraction is of the source's clip length, not the target's: 0.25 from a 2 second state
    // gives a fade of 0.5 seconds. Without a source it is 0, which StartFade treats as an
    // immediate switch.
    float seconds = from ? normalizedTransitionDuration * from->length : 0;
    double offset = byDefault ? 0.0 : static_cast<double>(normalizedTimeOffset) * t.length;
    Settle(offset, t);
    StartFade(li, target, seconds, offset);
}

void Animator::CrossFadeInFixedTime(const std::string& stateName, float transitionSeconds, int layer,
                                    float fixedTimeOffset) {
    int target = -1;
    int li = ResolveLayer(stateName, layer, "CrossFade", target);
    if (li < 0) return;
    Layer& L = layers_[static_cast<size_t>(li)];
    if ((target == L.state && L.next < 0 && fixedTimeOffset == 0) || target == L.next) return;
    double offset = fixedTimeOffset;
    // The offset is in seconds of the target's clip, so it needs no scaling, only bringing into
    // range.
    Settle(offset, *StateAt(li, target));
    StartFade(li, target, transitionSeconds, offset);
}

AnimatorStateInfo Animator::Info(int layer, int index, double elapsed) const {
    AnimatorStateInfo info;
    const AnimatorState* s = StateAt(layer, index);
    if (!s) return info;
    info.name = s->name;
    info.loop = s->loop;
    info.speed = s->speed;
    // Length is reported as playing time: a 2 second clip at speed 2 takes 1 second. A speed of 0
    // would divide by zero, so the clip length stands in.
    info.length = s->speed != 0 ? s->length / std::fabs(s->speed) : s->length;
    if (s->length <= 0) {
        info.normalizedTime = s->loop ? 0.0f : 1.0f;
    } else {
        double n = elapsed / s->length;
        // Advance lets looping states count past one pass, so the wrap happens here: 5 seconds
        // into a 2 second loop is 2.5 passes, reported as 0.5.
        if (s->loop) n -= std::floor(n);
        info.normalizedTime = static_cast<float>(n < 0 ? 0 : (n > 1 ? 1 : n));
    }
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    Bind();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const Layer& L = layers_[static_cast<size_t>(layer)];
    return Info(layer, L.state, L.elapsed);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    Bind();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const Layer& L = layers_[static_cast<size_t>(layer)];
    return L.next < 0 ? AnimatorStateInfo{} : Info(layer, L.next, L.nextElapsed);
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    Bind();
    std::vector<AnimatorClipInfo> out;
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return out;
    const Layer& L = layers_[static_cast<size_t>(layer)];
    const AnimatorState* s = StateAt(layer, L.state);
    if (!s || s->clip.empty()) return out;
    float w = 1;
    // The weight falls from 1 to 0 as the fade runs: 0.1 of 0.4 seconds leaves 0.75. Only the
    // outgoing clip is listed, not the one being faded in.
    if (L.next >= 0 && L.fadeSeconds > 0) w = 1 - std::fmin(1.0f, L.fadeElapsed / L.fadeSeconds);
    out.push_back({s->clip, s->length, w});
    return out;
}

bool Animator::IsInTransition(int layer) const {
    Bind();
    return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[static_cast<size_t>(layer)].next >= 0;
}

// Asks the controller directly and logs nothing, so it can be used to probe for a state before
// playing it.
bool Animator::HasState(int layer, const std::string& stateName) const {
    AnimatorController* c = controller_.get();
    return c && layer >= 0 && layer < static_cast<int>(c->layers.size()) &&
           c->layers[static_cast<size_t>(layer)].FindState(stateName) >= 0;
}

int Animator::layerCount() const {
    AnimatorController* c = controller_.get();
    return c ? static_cast<int>(c->layers.size()) : 0;
}

std::string Animator::GetLayerName(int layer) const {
    AnimatorController* c = controller_.get();
    if (!c || layer < 0 || layer >= static_cast<int>(c->layers.size())) return {};
    return c->layers[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(const std::string& layerName) const {
    AnimatorController* c = controller_.get();
    if (!c) return -1;
    for (size_t i = 0; i < c->layers.size(); ++i)
        if (c->layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

// A name with another type counts as a failure, so GetBool on a trigger logs and returns false.
// The result points into params_ and is good only until the next Bind that changes that vector;
// the callers use it at once.
Animator::Param* Animator::FindParam(const std::string& name, AnimatorControllerParameterType type,
                                     const char* what) const {
    Bind();
    for (auto& p : params_)
        if (p.name == name) {
            if (p.type == type) return &p;
            WarnOnce("param:" + name, "Animator on '" + ObjectName(*this) + "': parameter \"" + name + "\" is a " +
                                          TypeWord(p.type) + ", not a " + TypeWord(type) + "; " + what + " ignored");
            return nullptr;
        }
    WarnOnce("param:" + name,
             "Animator on '" + ObjectName(*this) + "': parameter \"" + name + "\" does not exist; " + what + " ignored");
    return nullptr;
}

void Animator::SetBool(const std::string& param, bool value) {
    if (Param* p = FindParam(param, AnimatorControllerParameterType::Bool, "SetBool")) p->b = value;
}
bool Animator::GetBool(const std::string& param) const {
    const Param* p = FindParam(param, AnimatorControllerParameterType::Bool, "GetBool");
    return p && p->b;
}
void Animator::SetFloat(const std::string& param, float value) {
    if (Param* p = FindParam(param, AnimatorControllerParameterType::Float, "SetFloat")) p->f = value;
}
float Animator::GetFloat(const std::string& param) const {
    const Param* p = FindParam(param, AnimatorControllerParameterType::Float, "GetFloat");
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(const std::string& param, int value) {
    if (Param* p = FindParam(param, AnimatorControllerParameterType::Int, "SetInteger")) p->i = value;
}
int Animator::GetInteger(const std::string& param) const {
    const Param* p = FindParam(param, AnimatorControllerParameterType::Int, "GetInteger");
    return p ? p->i : 0;
}
void Animator::SetTrigger(const std::string& param) {
    // A trigger shares the bool's storage and stays set until a transition that tests it fires or
    // ResetTrigger clears it.
    if (Param* p = FindParam(param, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(const std::string& param) {
    if (Param* p = FindParam(param, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->b = false;
}

// True for an empty list, which is how a transition with only an exit time passes. It relies on
// the Bind done by Advance.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const Param* p = nullptr;
        for (const auto& q : params_)
            if (q.name == c.parameter) p = &q;
        if (!p) {
            WarnOnce("param:" + c.parameter, "Animator on '" + ObjectName(*this) + "': transition to \"" + t.to +
                                                 "\" tests the missing parameter \"" + c.parameter + "\"");
            return false;
        }
        // All types are compared as floats, with bools and triggers as 1 or 0, so If on an int or
        // float holds for any non-zero value.
        float v = p->type == AnimatorControllerParameterType::Float ? p->f
                  : p->type == AnimatorControllerParameterType::Int ? static_cast<float>(p->i)
                                                                     : (p->b ? 1.0f : 0.0f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0; break;
            case AnimatorConditionMode::IfNot: ok = v == 0; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::TakeTransitions(int layer) {
    Layer& L = layers_[static_cast<size_t>(layer)];
    const AnimatorState* cur = StateAt(layer, L.state);
    // No automatic transition starts during a fade, so triggers set meanwhile wait until it ends.
    if (!cur || L.next >= 0) return;
    const auto& layerData = controller_->layers[static_cast<size_t>(layer)];
    // List order is priority: the first transition that passes every test is taken, and the rest
    // wait for a later frame.
    for (const auto& t : layerData.transitions) {
        if (!t.from.empty() && t.from != cur->name) continue;
        // A transition from any state must not restart its own target, or a bool that stays true
        // would do so again and again.
        if (t.from.empty() && t.to == cur->name) continue;
        if (!t.hasExitTime && t.conditions.empty()) continue;  // would fire every frame
        int target = layerData.FindState(t.to);
        if (target < 0) {
            WarnOnce("state:" + t.to, "Animator on '" + ObjectName(*this) + "': transition to the missing state \"" +
                                          t.to + "\" ignored");
            continue;
        }
        // Progress counts passes for loops, so an exit time of 2.5 on a 2 second loop is met after
        // 5 seconds. Non-looping states stop at 1.
        if (t.hasExitTime && Progress(L.elapsed, *cur) < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        // A trigger is spent by the transition it fired.
        for (const auto& c : t.conditions)
            for (auto& p : params_)
                if (p.name == c.parameter && p.type == AnimatorControllerParameterType::Trigger) p.b = false;
        StartFade(layer, target, t.duration * cur->length, 0.0);
        return;
    }
}

void Animator::Advance(float dt) {
    Bind();
    if (!controller_) return;
    double step = static_cast<double>(dt) * speed_;
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
        Layer& L = layers_[static_cast<size_t>(i)];
        const AnimatorState* s = StateAt(i, L.state);
        if (!s) continue;
        // Looping states keep counting passes here so that exit times past one pass can be met.
        L.elapsed += step * s->speed;
        if (!s->loop) Settle(L.elapsed, *s);
        if (L.next >= 0) {
            const AnimatorState* t = StateAt(i, L.next);
            if (!t) {
                L.next = -1;
            } else {
                L.nextElapsed += step * t->speed;
                if (!t->loop) Settle(L.nextElapsed, *t);
                // Fades run on the animator's speed but not the state's, and the absolute value
                // lets them finish when the animator plays backwards.
                L.fadeElapsed += static_cast<float>(std::fabs(step));
                if (L.fadeElapsed >= L.fadeSeconds) {
                    L.state = L.next;
                    // The target carries on from the time it gained during the fade instead of
                    // starting over.
                    L.elapsed = L.nextElapsed;
                    L.next = -1;
                }
            }
        }
        // Runs after the fade is completed, so a state reached in this step can already be left by
        // a transition in the same step.
        TakeTransitions(i);
    }
}

}  // namespace engine
