#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenCore.h"

namespace engine {

struct TweenAccess {
    static Tween Make(uint32_t id, uint32_t generation) { return Tween(id, generation); }
};

namespace tw::detail {

namespace {

// Float steps summed in double fall a hair short of the float duration they should reach (50 x 0.02f < 1.0f);
// a microsecond per second of tween decides in favour of the end.
double Tol(double d) { return 1e-6 * (1.0 + d); }

// The eases that read an overshoot, an amplitude or a period (kept with the tween's cold fields).
inline bool EaseHasParameters(Ease e) {
    return (e >= Ease::InElastic && e <= Ease::InOutBack) || e >= Ease::Flash;
}

inline float OutQuad01(float u) { return -u * (u - 2.0f); }

// The two eases most tweens use without the call, the others without reading the cold fields unless they
// need them.
inline float Ease01(const Hot& h, const Slot& s, float t, float d) {
    // By the inverse, as the walk does it (its inverse is kept), so that both give the same values.
    if (h.ease == Ease::Linear) return t * (1.0f / d);
    if (h.ease == Ease::OutQuad) return OutQuad01(t * (1.0f / d));
    if (!EaseHasParameters(h.ease)) return EvaluateEase(h.ease, t, d);
    return EvaluateEase(h.ease, t, d, s.overshoot, s.period);
}

int EffectiveLoops(const Slot& s) {
    if (s.loops < 0) return s.parent ? 1 : -1;
    return s.loops < 1 ? 1 : s.loops;
}

void ResetFields(Slot& s) {
    *s.h = Hot{};
    s.relative = s.speedBased = s.hasPlugin = s.inList = false;
    s.loops = 1;
    s.target = RefBase();
    s.onUpdate = s.onStart = s.onStepComplete = s.onComplete = s.onWaypoint = 0;
    s.overshoot = kDefaultOvershoot;
    s.period = 0.0f;
    s.delay = 0.0f;
    s.parent = 0;
    s.sequence = 0;
}

}  // namespace

Manager& Manager::Get() {
    static Manager* m = new Manager();  // never destroyed: objects may be torn down after static destruction
    return *m;
}

Manager::Manager() {
    sequences_.push_back(nullptr);  // index 0 means "no sequence data"
}

Tween Manager::MakeHandle(uint32_t id, uint32_t generation) { return TweenAccess::Make(id, generation); }

Slot* Manager::Resolve(uint32_t id, uint32_t generation) {
    if (id == 0 || id >= slots_.capacity()) return nullptr;
    Slot& s = slots_[id];
    return s.generation == generation && s.state() == SlotState::Active ? &s : nullptr;
}

Slot* Manager::Resolve(const Tween& t) { return Resolve(t.id(), t.generation()); }

void Manager::EnsureHooks() {
    if (hooked_) return;
    hooked_ = true;
    World::AddHook(FramePhase::FixedTweens,
                   [] { Get().Update(UpdateType::Fixed, Time::fixedDeltaTime, Time::fixedDeltaTime); });
    World::AddHook(FramePhase::Tweens,
                   [] { Get().Update(UpdateType::Normal, Time::deltaTime, Time::unscaledDeltaTime); });
    // A reset world takes its pending delays and value tweens with it.
    World::AddHook(FramePhase::WorldReset, [] { Get().Clear(); });
}

// A tween made during a frame, before its clock's update of that frame, has lived no time yet at that update.
bool Manager::SkipFirstAdvance(UpdateType clock, bool) const {
    if (clock == UpdateType::Normal) return Time::frameCount != 0 && Time::frameCount != clocks_[0].lastFrame;
    const Clock& c = clocks_[1];
    return Time::inFixedTimeStep && !(c.lastFrame == Time::frameCount && c.lastFixedTime == Time::fixedTime);
}

uint32_t Manager::NewSlot(Kind kind) {
    EnsureHooks();
    uint32_t id = slots_.Acquire();
    hot_.GrowTo(slots_.capacity());
    Slot& s = slots_[id];
    s.h = &hot_[id];
    ResetFields(s);
    s.h->state = SlotState::Active;
    s.h->kind = kind;
    s.h->ease = kind == Kind::Sequence ? Ease::Linear : defaultEase;
    s.h->skipFirstAdvance = SkipFirstAdvance(UpdateType::Normal, false);
    if (kind == Kind::Sequence) {
        if (freeSequences_.empty()) {
            sequences_.push_back(std::make_unique<SequenceData>());
            s.sequence = static_cast<uint32_t>(sequences_.size() - 1);
        } else {
            s.sequence = freeSequences_.back();
            freeSequences_.pop_back();
        }
        sequences_[s.sequence]->lastStart = 0.0;
    }
    clocks_[0].pending.push_back(id);
    s.inList = true;
    return id;
}

uint32_t Manager::StoreCallback(TweenCallback fn) {
    if (!fn) return 0;
    uint32_t i = callbacks_.Acquire();
    callbacks_[i] = std::move(fn);
    return i;
}

uint32_t Manager::StoreCallbackInt(TweenCallbackInt fn) {
    if (!fn) return 0;
    uint32_t i = intCallbacks_.Acquire();
    intCallbacks_[i] = std::move(fn);
    return i;
}

// A callback may be replaced or freed while it runs (a completion that kills its own tween); the running one is
// kept until nothing runs.
void Manager::FreeCallback(uint32_t& index) {
    if (!index) return;
    if (busy_ > 0) {
        deferredFree_.push_back(index);
    } else {
        callbacks_[index].reset();
        callbacks_.Release(index);
    }
    index = 0;
}

void Manager::FreeCallbackInt(uint32_t& index) {
    if (!index) return;
    if (busy_ > 0) {
        deferredFreeInt_.push_back(index);
    } else {
        intCallbacks_[index].reset();
        intCallbacks_.Release(index);
    }
    index = 0;
}

void Manager::FlushDeferred() {
    if (busy_ > 0) return;
    for (uint32_t i : deferredFree_) {
        callbacks_[i].reset();
        callbacks_.Release(i);
    }
    deferredFree_.clear();
    for (uint32_t i : deferredFreeInt_) {
        intCallbacks_[i].reset();
        intCallbacks_.Release(i);
    }
    deferredFreeInt_.clear();
}

PathCurve* Manager::AcquirePath(uint32_t& index) {
    if (freePaths_.empty()) {
        paths_.push_back(std::make_unique<PathCurve>());
        index = static_cast<uint32_t>(paths_.size() - 1);
    } else {
        index = freePaths_.back();
        freePaths_.pop_back();
    }
    return paths_[index].get();
}

void Manager::ReleasePath(uint32_t index) {
    paths_[index]->Clear();
    freePaths_.push_back(index);
}

bool Manager::Fire(Slot& s, uint32_t callback, const char* what) {
    if (callback && !muted_) {
        TweenCallback& fn = callbacks_[callback];
        if (fn) {
            ++busy_;
            World::Guard(what, [&fn] { fn(); });
            --busy_;
        }
    }
    return s.h->state == SlotState::Active;
}

bool Manager::FireWaypoint(Slot& s, int index) {
    if (s.onWaypoint && !muted_) {
        TweenCallbackInt& fn = intCallbacks_[s.onWaypoint];
        if (fn) {
            ++busy_;
            World::Guard("OnWaypointChange", [&fn, index] { fn(index); });
            --busy_;
        }
    }
    return s.h->state == SlotState::Active;
}

double Manager::FullDuration(const Slot& s) {
    int loops = EffectiveLoops(s);
    if (loops < 0) return HUGE_VAL;
    return static_cast<double>(s.delay) + static_cast<double>(s.h->duration) * loops;
}

void Manager::MarkKilled(Slot& s) {
    if (s.h->state != SlotState::Active) return;
    s.h->state = SlotState::Killed;
    s.h->fastSpan = -HUGE_VALF;
    ++s.generation;
    if (s.h->kind == Kind::Sequence && s.sequence) {
        for (const Child& c : sequences_[s.sequence]->children)
            if (c.id) MarkKilled(slots_[c.id]);
    }
}

void Manager::Release(uint32_t id) {
    Slot& s = slots_[id];
    if (s.state() == SlotState::Free) return;
    if (s.h->state == SlotState::Active) ++s.generation;
    s.h->state = SlotState::Free;
    if (s.h->kind == Kind::Sequence && s.sequence) {
        SequenceData& data = *sequences_[s.sequence];
        for (Child& c : data.children) {
            if (c.id) Release(c.id);
            FreeCallback(c.callback);
        }
        data.children.clear();
        freeSequences_.push_back(s.sequence);
    }
    if (s.hasPlugin) s.plugin()->~Plugin();
    FreeCallback(s.onStart);
    FreeCallback(s.onUpdate);
    FreeCallback(s.onStepComplete);
    FreeCallback(s.onComplete);
    FreeCallbackInt(s.onWaypoint);
    s.hasPlugin = false;
    s.sequence = 0;  // the rest is reset when the slot is taken again
    slots_.Release(id);
}

// Takes a top-level tween out of its clock's lists (it joins a sequence or changes clock before starting). The
// entry is blanked rather than erased so that a clock walking its list is not disturbed.
void Manager::Unlist(uint32_t id) {
    Slot& s = slots_[id];
    if (!s.inList) return;
    s.inList = false;
    for (Clock& c : clocks_) {
        for (auto* list : {&c.pending, &c.active})
            for (size_t i = list->size(); i-- > 0;)
                if ((*list)[i] == id) {
                    (*list)[i] = 0;
                    return;
                }
    }
}

void Manager::SetClock(Slot& s, uint32_t id, UpdateType clock) {
    if (!s.h->started) s.h->skipFirstAdvance = SkipFirstAdvance(clock, s.h->ignoreTimeScale);
    if (s.h->clock == clock) return;
    s.h->clock = clock;
    s.h->fastSpan = -HUGE_VALF;  // listed in the other clock: it moves over at that clock's next update
    if (s.parent || s.h->started || !s.inList) return;  // a started tween moves over at its old clock's next update
    Unlist(id);
    clocks_[static_cast<int>(clock)].pending.push_back(id);
    s.inList = true;
}

// The common case: a started tween inside one of its loops, neither at a loop's end nor at its own (see
// fastSpan), moving on to elapsed time t. What GoTo would do there: set the value at the eased time and run
// OnUpdate. False, having done nothing, when it is not that case.
inline bool Manager::FastStep(Hot& h, uint32_t id, double t) {
    const double pos = t - h.loopStart;
    if (!(pos >= 0.0 && pos < h.fastSpan) || (h.hasTarget && !h.pluginHoldsTarget && !TargetAlive(id))) return false;
    h.elapsed = t;
    const bool back = h.loopType == LoopType::Yoyo && (h.completedLoops & 1);
    const float at = static_cast<float>(back ? static_cast<double>(h.duration) - pos : pos);
    const float e = h.ease == Ease::Linear    ? at * h.invDuration
                    : h.ease == Ease::OutQuad ? OutQuad01(at * h.invDuration)
                                              : EaseAt(id, at);
    if (h.loopType != LoopType::Incremental) [[likely]] {
        if (h.pluginKind == PluginKind::Float)
            ApplyFloat(h, 0.0, e);
        else
            ApplyPlugin(id, 0.0, e);
    } else {
        const double offset = h.completedLoops;
        if (h.pluginKind == PluginKind::Float)
            ApplyFloat(h, offset, e);
        else
            ApplyPlugin(id, offset, e);
    }
    if (h.hasOnUpdate) [[unlikely]]
        FireOnUpdate(id);
    return true;
}

void Manager::Update(UpdateType clock, float dt, float unscaledDt) {
    if (busy_ > 0) return;  // no update from inside a tween callback
    Clock& c = clocks_[static_cast<int>(clock)];
    c.lastFrame = Time::frameCount;
    if (clock == UpdateType::Fixed) c.lastFixedTime = Time::fixedTime;
    if (!c.pending.empty()) {
        c.active.insert(c.active.end(), c.pending.begin(), c.pending.end());
        c.pending.clear();
    }
    c.updating = true;
    ++busy_;
    // The list does not move during the walk: tweens made meanwhile go to the pending lists.
    const size_t n = c.active.size();
    uint32_t* ids = c.active.data();
    size_t w = 0;
    if (dt >= 0.0f && unscaledDt >= 0.0f) {
        const double sdt = dt, udt = unscaledDt;
        for (size_t i = 0; i < n; ++i) {
            // The walk is bound by memory: ask for the hot fields a few tweens ahead.
            if (i + 8 < n && ids[i + 8]) __builtin_prefetch(&hot_[ids[i + 8]]);
            const uint32_t id = ids[i];
            if (id == 0) continue;
            Hot& h = hot_[id];
            if (FastStep(h, id, h.elapsed + (h.ignoreTimeScale ? udt : sdt))) [[likely]] {
                if (h.state == SlotState::Active && !h.complete) [[likely]]
                    ids[w++] = id;
                else
                    Drop(id);
                continue;
            }
            if (Step(clock, id, dt, unscaledDt)) ids[w++] = id;
        }
    } else {
        // Time running back is left to GoTo.
        for (size_t i = 0; i < n; ++i)
            if (ids[i] && Step(clock, ids[i], dt, unscaledDt)) ids[w++] = ids[i];
    }
    // Entries blanked during the walk may sit in the kept part; they are skipped next time.
    c.active.resize(w);
    --busy_;
    c.updating = false;
    FlushDeferred();
}

bool Manager::TargetAlive(uint32_t id) { return slots_[id].target.alive(); }

float Manager::EaseAt(uint32_t id, float t) {
    const Slot& s = slots_[id];
    return Ease01(*s.h, s, t, s.h->duration);
}

void Manager::ApplyPlugin(uint32_t id, double offset, float e) {
    Slot& s = slots_[id];
    if (!s.plugin()->Apply(s, offset, e)) MarkKilled(s);
}

void Manager::FireOnUpdate(uint32_t id) {
    Slot& s = slots_[id];
    if (s.h->state == SlotState::Active) Fire(s, s.onUpdate, "OnUpdate");
}

void Manager::Drop(uint32_t id) {
    slots_[id].inList = false;
    Release(id);
}

bool Manager::Step(UpdateType clock, uint32_t id, float dt, float unscaledDt) {
    Slot& s = slots_[id];
    Hot& h = *s.h;
    if (h.state == SlotState::Active && h.clock != clock) {
        clocks_[static_cast<int>(h.clock)].pending.push_back(id);
        return false;
    }
    if (h.state == SlotState::Active && h.hasTarget && !s.target.alive()) {
        MarkKilled(s);  // its object was destroyed: no callback
    } else if (h.state == SlotState::Active && !h.paused) {
        double step = h.ignoreTimeScale ? unscaledDt : dt;
        if (h.skipFirstAdvance) {
            step = 0.0;
            h.skipFirstAdvance = false;
        }
        GoTo(s, h.elapsed + step);
        AllowFastUntilLoopEnd(s);
    }
    if (h.state == SlotState::Active && !h.complete) return true;
    Drop(id);
    return false;
}

void Manager::AllowFastUntilLoopEnd(Slot& s) {
    Hot& h = *s.h;
    h.fastSpan = -HUGE_VALF;
    if (h.state != SlotState::Active || !h.started || h.paused || h.complete || h.kind != Kind::Tweener ||
        h.duration <= 0.0f)
        return;
    // GoTo moves to the next loop once the time within the loop, plus its tolerance, reaches the duration; stop
    // short of that by another tolerance, so that rounding never lets the walk step over a loop's end.
    const double d = h.duration;
    h.loopStart = static_cast<double>(s.delay) + static_cast<double>(h.completedLoops) * d;
    const double span = d - Tol(d) - Tol(h.loopStart + 2.0 * d);
    if (span <= 0.0) return;
    float f = static_cast<float>(span);
    if (f > span) f = std::nextafter(f, 0.0f);  // rounded down, never past the limit
    h.fastSpan = f;
    h.invDuration = 1.0f / h.duration;
}

bool Manager::ApplyAt(Slot& s, int64_t loop, double pos) {
    const float d = s.h->duration;
    const bool back = s.h->loopType == LoopType::Yoyo && (loop & 1);
    float e;
    if (d > 0.0f) {
        float t = static_cast<float>(back ? d - pos : pos);
        e = t >= d ? EvaluateEase(s.h->ease, t, d, s.overshoot, s.period) : Ease01(*s.h, s, t < 0.0f ? 0.0f : t, d);
    } else {
        e = back ? 0.0f : 1.0f;
    }
    if (s.h->kind == Kind::Sequence) {
        RenderSequence(s, static_cast<double>(e) * d);
        return s.h->state == SlotState::Active;
    }
    const double offset = s.h->loopType == LoopType::Incremental ? static_cast<double>(loop) : 0.0;
    if (!s.plugin()->Apply(s, offset, e)) {
        MarkKilled(s);
        return false;
    }
    return s.h->state == SlotState::Active;
}

void Manager::GoTo(Slot& s, double t) {
    const double prev = s.h->elapsed;
    s.h->elapsed = t;
    if (s.h->complete && t >= prev) return;  // a finished child of a sequence, still at its end
    if (t + Tol(s.delay) < s.delay) {
        if (s.h->started && t < prev && s.h->kind == Kind::Tweener) ApplyAt(s, 0, 0.0);  // back into the delay
        return;
    }
    if (!s.h->started) {
        s.h->started = true;
        if (s.h->kind == Kind::Tweener) {
            if (!s.plugin()->Startup(s)) {
                MarkKilled(s);
                return;
            }
            if (s.speedBased) {
                float speed = s.h->duration;
                s.h->duration = speed > 0.0f ? s.plugin()->Distance() / speed : 0.0f;
            }
        }
        if (!Fire(s, s.onStart, "OnStart")) return;
    }
    const double d = s.h->duration;
    const int loops = EffectiveLoops(s);
    double tl = t - s.delay;
    if (tl < 0.0) tl = 0.0;
    const bool forward = t >= prev;

    if (d <= 0.0 && loops < 0) {
        // An endless loop of no length finishes one loop per update.
        if (!ApplyAt(s, s.h->completedLoops, 0.0)) return;
        if (!Fire(s, s.onUpdate, "OnUpdate")) return;
        ++s.h->completedLoops;
        Fire(s, s.onStepComplete, "OnStepComplete");
        return;
    }

    int64_t loop;
    double pos;
    bool complete = false;
    if (d <= 0.0) {
        loop = loops - 1;
        pos = 0.0;
        complete = true;
    } else {
        loop = static_cast<int64_t>(std::floor((tl + Tol(d)) / d));
        if (loops > 0 && loop >= loops) {
            loop = loops - 1;
            pos = d;
            complete = true;
        } else {
            pos = tl - static_cast<double>(loop) * d;
            if (pos < 0.0) pos = 0.0;
        }
    }

    if (forward) {
        // Loops finished since the last update; the last loop of a complete tween finishes below.
        const int64_t finished = complete ? loops - 1 : loop;
        while (s.h->completedLoops < finished) {
            const int64_t k = s.h->completedLoops;
            if (!ApplyAt(s, k, d)) return;
            s.h->completedLoops = static_cast<int32_t>(k + 1);
            if (!Fire(s, s.onStepComplete, "OnStepComplete")) return;
            if (s.h->loopType != LoopType::Yoyo) {
                if (s.h->kind == Kind::Sequence)
                    Rewind(s);
                else
                    s.plugin()->Rewind();
                if (s.h->state != SlotState::Active) return;
            }
        }
    } else {
        s.h->completedLoops = static_cast<int32_t>(loop);
        s.h->complete = s.h->finishing = false;
    }

    if (!ApplyAt(s, loop, pos)) return;
    // At the end: a kill with completion from here on has nothing more to do, one without still stops the
    // completion, until OnComplete runs.
    if (complete && forward) s.h->complete = s.h->finishing = true;
    if (!Fire(s, s.onUpdate, "OnUpdate")) return;
    if (complete && forward) {
        s.h->completedLoops = loops;
        if (!Fire(s, s.onStepComplete, "OnStepComplete")) return;
        s.h->finishing = false;
        Fire(s, s.onComplete, "OnComplete");
    }
}

void Manager::RenderSequence(Slot& s, double time) {
    std::vector<Child>& kids = sequences_[s.sequence]->children;  // fixed once the sequence started
    for (size_t i = 0; i < kids.size(); ++i) {
        Child& c = kids[i];
        if (c.id == 0) {
            if (time >= c.start - Tol(c.start)) {
                if (!c.fired) {
                    c.fired = true;
                    if (!Fire(s, c.callback, "sequence callback")) return;
                }
            } else {
                c.fired = false;
            }
            continue;
        }
        Slot& cs = slots_[c.id];
        if (cs.h->state != SlotState::Active) continue;
        double ct = time - c.start;
        if (ct < 0.0) {
            if (ct < -Tol(c.start) && !cs.h->started) continue;
            ct = 0.0;
        }
        const double full = c.end - c.start;
        if (ct > full) ct = full;
        if (cs.h->started && ct == cs.h->elapsed) continue;
        // Forward inside a child's loop, as the clock's walk does for top-level tweens (a plugin that holds its
        // target finds it gone by itself).
        if (!(ct > cs.h->elapsed && FastStep(*cs.h, c.id, ct))) {
            if (cs.h->hasTarget && !cs.target.alive()) {
                MarkKilled(cs);
                continue;
            }
            GoTo(cs, ct);
            AllowFastUntilLoopEnd(cs);
        }
        if (s.h->state != SlotState::Active) return;
    }
}

// Back to the start of the timeline for the next loop: the children's start values, latest first, so that the
// earliest tween of a property has the last word.
void Manager::Rewind(Slot& s) {
    std::vector<Child>& kids = sequences_[s.sequence]->children;
    for (size_t i = kids.size(); i-- > 0;) {
        Child& c = kids[i];
        if (c.id == 0) {
            c.fired = false;
            continue;
        }
        Slot& cs = slots_[c.id];
        if (cs.h->state != SlotState::Active) continue;
        if (cs.h->kind == Kind::Sequence) Rewind(cs);
        if (cs.h->started && cs.h->kind == Kind::Tweener) {
            muted_ = true;
            bool alive = ApplyAt(cs, 0, 0.0);
            muted_ = false;
            if (alive) cs.plugin()->Rewind();
        }
        cs.h->elapsed = 0.0;
        cs.h->completedLoops = 0;
        cs.h->complete = cs.h->finishing = false;
        cs.h->fastSpan = -HUGE_VALF;
    }
}

void Manager::Kill(Slot& s, bool complete) {
    if (s.h->state != SlotState::Active || (s.h->complete && (complete || !s.h->finishing))) return;
    if (s.h->hasTarget && !s.target.alive()) complete = false;
    if (complete && s.parent == 0) {
        ++busy_;
        if (EffectiveLoops(s) < 0) {
            if (!s.h->started) GoTo(s, s.h->elapsed);
            if (s.h->state == SlotState::Active && s.h->started && ApplyAt(s, s.h->completedLoops, s.h->duration))
                Fire(s, s.onUpdate, "OnUpdate");
        } else {
            GoTo(s, std::max(s.h->elapsed, FullDuration(s)));
        }
        --busy_;
    }
    MarkKilled(s);
    FlushDeferred();
}

bool Manager::AddToSequence(Slot& seq, uint32_t seqId, const Tween& child, double at, int mode) {
    if (seq.h->started) {
        Debug::LogWarning("Tween: a sequence cannot change once it started");
        return false;
    }
    Slot* c = Resolve(child);
    if (!c) return false;
    uint32_t childId = child.id();
    for (uint32_t p = seqId; p; p = slots_[p].parent)
        if (p == childId) {
            Debug::LogWarning("Tween: a sequence cannot contain itself");
            return false;
        }
    if (c->h->started || c->parent) {
        Debug::LogWarning("Tween: only a tween that has not started and is in no sequence can join a sequence");
        return false;
    }
    if (c->speedBased) {
        Debug::LogWarning("Tween: speed-based tweens cannot be nested; the value is used as a duration");
        c->speedBased = false;
    }
    Unlist(childId);
    c->parent = seqId;
    c->h->paused = false;
    const double full = FullDuration(*c);
    SequenceData& data = *sequences_[seq.sequence];
    double start = 0.0;
    switch (mode) {
        case 0: start = seq.h->duration; break;
        case 1: start = data.lastStart; break;
        case 2: start = std::max(0.0, at); break;
        default:
            for (Child& k : data.children) {
                k.start += full;
                k.end += full;
            }
            seq.h->duration = static_cast<float>(seq.h->duration + full);
            break;
    }
    Child rec;
    rec.id = childId;
    rec.start = start;
    rec.end = start + full;
    auto pos = std::upper_bound(data.children.begin(), data.children.end(), start,
                                [](double v, const Child& k) { return v < k.start; });
    if (mode == 3) pos = data.children.begin();
    data.children.insert(pos, rec);
    data.lastStart = start;
    seq.h->duration = static_cast<float>(std::max<double>(seq.h->duration, rec.end));
    return true;
}

void Manager::AddCallbackToSequence(Slot& seq, TweenCallback fn, double at, int mode) {
    if (seq.h->started) {
        Debug::LogWarning("Tween: a sequence cannot change once it started");
        return;
    }
    SequenceData& data = *sequences_[seq.sequence];
    double start = mode == 0 ? seq.h->duration : (mode == 3 ? 0.0 : std::max(0.0, at));
    Child rec;
    rec.callback = StoreCallback(std::move(fn));
    rec.start = rec.end = start;
    auto pos = std::upper_bound(data.children.begin(), data.children.end(), start,
                                [](double v, const Child& k) { return v < k.start; });
    if (mode == 3) pos = data.children.begin();
    data.children.insert(pos, rec);
    data.lastStart = start;
    seq.h->duration = static_cast<float>(std::max<double>(seq.h->duration, start));
}

void Manager::AddInterval(Slot& seq, double seconds, bool prepend) {
    if (seq.h->started) {
        Debug::LogWarning("Tween: a sequence cannot change once it started");
        return;
    }
    if (seconds < 0.0) seconds = 0.0;
    SequenceData& data = *sequences_[seq.sequence];
    if (prepend) {
        for (Child& k : data.children) {
            k.start += seconds;
            k.end += seconds;
        }
        data.lastStart = 0.0;
    } else {
        data.lastStart = seq.h->duration;
    }
    seq.h->duration = static_cast<float>(seq.h->duration + seconds);
}

// Calls fn(id) for each top-level active tween listed when the walk began (tweens made meanwhile are left
// alone). Indices, not iterators: fn may make tweens and so grow the lists.
template <class F>
void Manager::ForEachTopLevel(F&& fn) {
    size_t sizes[2][2];
    for (int k = 0; k < 2; ++k) {
        sizes[k][0] = clocks_[k].active.size();
        sizes[k][1] = clocks_[k].pending.size();
    }
    for (int k = 0; k < 2; ++k)
        for (int which = 0; which < 2; ++which) {
            std::vector<uint32_t>& list = which == 0 ? clocks_[k].active : clocks_[k].pending;
            for (size_t i = 0; i < sizes[k][which] && i < list.size(); ++i) {
                uint32_t id = list[i];
                if (id && slots_[id].h->state == SlotState::Active && slots_[id].parent == 0 &&
                    (!slots_[id].h->complete || slots_[id].h->finishing))
                    if (!fn(id)) return;
            }
        }
}

int Manager::KillAll(bool complete) {
    int n = 0;
    ForEachTopLevel([&](uint32_t id) {
        Kill(slots_[id], complete);
        ++n;
        return true;
    });
    return n;
}

int Manager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    ForEachTopLevel([&](uint32_t id) {
        Slot& s = slots_[id];
        if (s.h->hasTarget && s.target.getObject() == target) {
            Kill(s, complete);
            ++n;
        }
        return true;
    });
    return n;
}

bool Manager::IsTweening(const Object* target) {
    if (!target) return false;
    bool found = false;
    ForEachTopLevel([&](uint32_t id) {
        const Slot& s = slots_[id];
        found = s.h->hasTarget && s.target.getObject() == target;
        return !found;
    });
    return found;
}

int Manager::ActiveCount() {
    int n = 0;
    ForEachTopLevel([&](uint32_t) {
        ++n;
        return true;
    });
    return n;
}

void Manager::Clear() {
    if (busy_ > 0) {
        KillAll(false);
        return;
    }
    for (uint32_t id = 1; id < slots_.capacity(); ++id) {
        Slot& s = slots_[id];
        if (s.state() != SlotState::Free && s.parent == 0) Release(id);
    }
    for (uint32_t id = 1; id < slots_.capacity(); ++id)
        if (slots_[id].state() != SlotState::Free) Release(id);
    for (Clock& c : clocks_) {
        c.active.clear();
        c.pending.clear();
        c.updating = false;
    }
    FlushDeferred();
}

void Manager::Reserve(int tweens) {
    if (tweens <= 0) return;
    slots_.Reserve(static_cast<size_t>(tweens));
    hot_.GrowTo(slots_.capacity());
    callbacks_.Reserve(static_cast<size_t>(tweens));
    for (Clock& c : clocks_) {
        if (c.updating) continue;  // its walk holds on to the list; called from a callback, the list stays as it is
        c.active.reserve(static_cast<size_t>(tweens));
        c.pending.reserve(static_cast<size_t>(tweens));
    }
}

}  // namespace tw::detail
}  // namespace engine
