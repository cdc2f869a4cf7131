/*
 * Forwards handle calls to the one Manager: a method resolves its id and generation to a Slot
 * first, and a handle that no longer resolves gives false or zero, or returns itself unchanged for
 * chaining. Plain settings are written straight into the slot or its hot part, while clock lists,
 * callback pools and sequence children are changed through the manager. Changes that could end the
 * walk's shortcut early also reset fastSpan. The free functions in tw use the same manager, and
 * DelayedCall builds a complete tween there.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/tween/TweenCore.h"

namespace engine {

using tw::detail::Kind;
using tw::detail::Manager;
using tw::detail::Slot;

namespace {

Manager& M() { return Manager::Get(); }
Slot* S(const Tween& t) { return M().Resolve(t); }
// Null for a plain tweener as well as a dead handle, so the sequence calls below do nothing on
// either.
Slot* Seq(const Tween& t) {
    Slot* s = S(t);
    return s && s->h->kind == Kind::Sequence ? s : nullptr;
}

}  // namespace

bool Tween::IsActive() const { return S(*this) != nullptr; }

bool Tween::IsPlaying() const {
    // Climbs to the outermost sequence, whose flags decide the answer; a child's own paused flag
    // is not looked at. Parent 0 ends the climb, as the pool never hands out index 0.
    const Slot* s = S(*this);
    while (s && s->parent) s = &M().slot(s->parent);
    return s && !s->h->paused && !s->h->complete;
}

bool Tween::IsSequence() const { return Seq(*this) != nullptr; }

bool Tween::IsStarted() const {
    const Slot* s = S(*this);
    return s && s->h->started;
}

float Tween::Duration() const {
    const Slot* s = S(*this);
    return s ? s->h->duration : 0.0f;
}

float Tween::Elapsed() const {
    const Slot* s = S(*this);
    return s ? static_cast<float>(s->h->elapsed) : 0.0f;
}

int Tween::Loops() const {
    const Slot* s = S(*this);
    return s ? s->loops : 0;
}

int Tween::CompletedLoops() const {
    const Slot* s = S(*this);
    return s ? s->h->completedLoops : 0;
}

void Tween::Kill(bool complete) {
    if (Slot* s = S(*this)) M().Kill(*s, complete);
}

Tween& Tween::Pause() {
    if (Slot* s = S(*this)) {
        s->h->paused = true;
        // No time is less than minus infinity, so the next update cannot take the shortcut.
        // Without this the walk could go on setting values until the loop's end.
        s->h->fastSpan = -HUGE_VALF;
    }
    return *this;
}

Tween& Tween::Play() {
    // fastSpan can stay as Pause left it: the next full update sets it again.
    if (Slot* s = S(*this)) s->h->paused = false;
    return *this;
}

Tween& Tween::TogglePause() {
    if (Slot* s = S(*this)) {
        s->h->paused = !s->h->paused;
        s->h->fastSpan = -HUGE_VALF;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (Slot* s = S(*this)) s->h->ease = ease;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (Slot* s = S(*this)) {
        s->h->ease = ease;
        s->overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    if (Slot* s = S(*this)) {
        s->h->ease = ease;
        // Amplitude shares the overshoot field, so whichever overload is called last wins.
        s->overshoot = amplitude;
        s->period = period;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    if (Slot* s = S(*this)) {
        // Any negative count means endless and 0 means once: -5 becomes -1, 0 becomes 1, 3 stays
        // 3.
        s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s->h->fastSpan = -HUGE_VALF;  // the end may have moved into the current loop
        s->h->loopType = loopType;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Ignored for started tweens and sequence children. A negative or NaN delay fails the
    // comparison and becomes 0.
    if (Slot* s = S(*this); s && !s->h->started && !s->parent) s->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Startup resolves relative end values, so a later change would come too late.
    if (Slot* s = S(*this); s && !s->h->started) s->relative = relative;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (Slot* s = S(*this); s && !s->h->started && !s->parent && s->h->kind == Kind::Tweener) s->speedBased = speedBased;
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (Slot* s = S(*this)) s->h->snapping = snapping;
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type, bool ignoreTimeScale) {
    if (Slot* s = S(*this)) {
        // Written on every call, so SetUpdate(UpdateType::Fixed) also turns off an earlier
        // SetUpdate(true).
        s->h->ignoreTimeScale = ignoreTimeScale;
        M().SetClock(*s, id_, type);
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (Slot* s = S(*this)) SetUpdate(s->h->clock, ignoreTimeScale);
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (Slot* s = S(*this)) {
        s->target = RefBase(target);
        s->h->hasTarget = target != nullptr;
        // The plugin can only notice the loss of its own target, which may not be this object, so
        // the flag must go.
        s->h->pluginHoldsTarget = false;
    }
    return *this;
}

namespace {
// Frees the old entry before its index is overwritten, otherwise that pool entry would be lost.
void Replace(Manager& m, uint32_t& index, TweenCallback fn) {
    m.FreeCallback(index);
    index = m.StoreCallback(std::move(fn));
}
}  // namespace

Tween& Tween::OnStart(TweenCallback fn) {
    if (Slot* s = S(*this)) Replace(M(), s->onStart, std::move(fn));
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback fn) {
    if (Slot* s = S(*this)) {
        Replace(M(), s->onUpdate, std::move(fn));
        // Mirrors the index into the hot data, so the walk need not read the Slot; 0 means no
        // callback.
        s->h->hasOnUpdate = s->onUpdate != 0;
    }
    return *this;
}

Tween& Tween::OnStepComplete(TweenCallback fn) {
    if (Slot* s = S(*this)) Replace(M(), s->onStepComplete, std::move(fn));
    return *this;
}

Tween& Tween::OnComplete(TweenCallback fn) {
    if (Slot* s = S(*this)) Replace(M(), s->onComplete, std::move(fn));
    return *this;
}

Tween& Tween::OnWaypointChange(TweenCallbackInt fn) {
    if (Slot* s = S(*this)) {
        // Callbacks taking an int have a pool of their own, so Replace cannot be used here.
        M().FreeCallbackInt(s->onWaypoint);
        s->onWaypoint = M().StoreCallbackInt(std::move(fn));
    }
    return *this;
}

Tween& Tween::Append(Tween t) {
    if (Slot* s = Seq(*this)) M().AddToSequence(*s, id_, t, 0.0, 0);
    return *this;
}

Tween& Tween::Join(Tween t) {
    if (Slot* s = Seq(*this)) M().AddToSequence(*s, id_, t, 0.0, 1);
    return *this;
}

Tween& Tween::Insert(float atPosition, Tween t) {
    if (Slot* s = Seq(*this)) M().AddToSequence(*s, id_, t, atPosition, 2);
    return *this;
}

Tween& Tween::Prepend(Tween t) {
    if (Slot* s = Seq(*this)) M().AddToSequence(*s, id_, t, 0.0, 3);
    return *this;
}

Tween& Tween::AppendInterval(float seconds) {
    if (Slot* s = Seq(*this)) M().AddInterval(*s, seconds, false);
    return *this;
}

Tween& Tween::PrependInterval(float seconds) {
    if (Slot* s = Seq(*this)) M().AddInterval(*s, seconds, true);
    return *this;
}

// If the handle is not an active sequence, fn is dropped without running.
Tween& Tween::AppendCallback(TweenCallback fn) {
    if (Slot* s = Seq(*this)) M().AddCallbackToSequence(*s, std::move(fn), 0.0, 0);
    return *this;
}

Tween& Tween::PrependCallback(TweenCallback fn) {
    if (Slot* s = Seq(*this)) M().AddCallbackToSequence(*s, std::move(fn), 0.0, 3);
    return *this;
}

Tween& Tween::InsertCallback(float atPosition, TweenCallback fn) {
    if (Slot* s = Seq(*this)) M().AddCallbackToSequence(*s, std::move(fn), atPosition, 2);
    return *this;
}

namespace tw {

// The wait is the tween's duration, not its delay, and fn is its completion callback. Calling
// OnComplete on the returned handle therefore replaces fn, and Kill(true) runs it early.
Tween DelayedCall(float delay, TweenCallback fn, bool ignoreTimeScale) {
    Manager& m = M();
    uint32_t id = m.NewSlot(Kind::Tweener);
    Slot& s = m.slot(id);
    s.h->duration = delay > 0.0f ? delay : 0.0f;
    s.h->ease = Ease::Linear;
    // NewSlot leaves the plugin to its caller, so it must be built before the first update.
    m.Construct<detail::TimePlugin>(s);
    s.onComplete = m.StoreCallback(std::move(fn));
    Tween t = m.Handle(id);
    if (ignoreTimeScale) t.SetUpdate(true);
    return t;
}

Tween Sequence() {
    Manager& m = M();
    return m.Handle(m.NewSlot(Kind::Sequence));
}

int KillAll(bool complete) { return M().KillAll(complete); }
int Kill(const Object* target, bool complete) { return M().KillTarget(target, complete); }
bool IsTweening(const Object* target) { return M().IsTweening(target); }
int ActiveCount() { return M().ActiveCount(); }
void Clear() { M().Clear(); }
void Reserve(int tweens) { M().Reserve(tweens); }
// Takes both times because tweens on one clock may differ in ignoreTimeScale.
void ManualUpdate(UpdateType clock, float deltaTime, float unscaledDeltaTime) {
    M().Update(clock, deltaTime, unscaledDeltaTime);
}

}  // namespace tw
}  // namespace engine
