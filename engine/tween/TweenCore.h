#pragma once
// Internal to the tween library: slots, plugins and the manager. Game code includes Tween.h.
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine::tw::detail {

enum class Kind : uint8_t { Tweener, Sequence };
// Plugins the update loop knows without a virtual call.
enum class PluginKind : uint8_t { Other, Float };
enum class SlotState : uint8_t { Free, Active, Killed };

struct Slot;

// What a tweener changes. Lives inside its slot's storage.
struct Plugin {
    virtual ~Plugin() = default;
    // Reads the start values (the tween starts now) and resolves relative end values. False: the target is gone.
    virtual bool Startup(Slot& s) = 0;
    // Sets the value at eased fraction e, `offset` whole changes further (incremental loops). False: target gone.
    virtual bool Apply(Slot& s, double offset, float e) = 0;
    // Size of the change, for speed-based durations.
    virtual float Distance() const { return 0.0f; }
    // A restart loop or a sequence rewinds this tween to its start.
    virtual void Rewind() {}
};

// A tween that only measures time (delays).
struct TimePlugin final : Plugin {
    bool Startup(Slot&) override { return true; }
    bool Apply(Slot&, double, float) override { return true; }
};

// A curve through waypoints with an arc-length table (constant speed).
struct PathCurve {
    std::vector<Vector3> given;  // the waypoints as passed
    std::vector<Vector3> points;  // the path's points: start, waypoints, and the start again when closed
    std::vector<float> waypointDistance;
    std::vector<float> sampleDistance;
    std::vector<float> sampleParam;
    float length = 0.0f;
    PathType type = PathType::CatmullRom;
    bool closed = false;

    void Build(PathType pathType, bool closePath, int resolution);
    Vector3 Evaluate(float param) const;
    Vector3 PointAtDistance(float distance) const;
    void Clear();
};

constexpr std::size_t kPluginStorage = 168;

// What a clock's walk reads of a running tween at every update, one cache line in an array of its own, apart
// from the rest of the tween (its Slot, read when something happens): the state, the times, the ease and the
// loop, and for a float value tween its values and its setter. A setter that is small and trivially copyable
// is copied here; a bigger one is called where it lies, in the tween's slot.
struct alignas(64) Hot {
    double elapsed = 0.0;  // seconds since the start, delay included
    double loopStart = 0.0;  // elapsed time at the start of the current loop
    // While less than this has passed since loopStart, the tween is inside its current loop with nothing to do
    // but set its value: the clock's walk does that by itself. Set after each full update (GoTo) that leaves the
    // tween playing, and undone (minus infinity) by whatever changes that: a pause, a kill, a change of clock or
    // of loops.
    float fastSpan = -HUGE_VALF;
    float duration = 0.0f;  // one loop
    float invDuration = 0.0f;  // 1 / duration, set with fastSpan
    float start = 0.0f, end = 0.0f;  // float value tweens
    int32_t completedLoops = 0;
    SlotState state = SlotState::Free;
    Kind kind = Kind::Tweener;
    UpdateType clock = UpdateType::Normal;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    PluginKind pluginKind = PluginKind::Other;
    bool started : 1 = false;
    bool paused : 1 = false;
    bool complete : 1 = false;
    bool ignoreTimeScale : 1 = false;
    bool skipFirstAdvance : 1 = false;
    bool snapping : 1 = false;
    bool hasTarget : 1 = false;
    bool pluginHoldsTarget : 1 = false;  // the plugin finds its target gone by itself
    bool hasOnUpdate : 1 = false;
    bool finishing : 1 = false;  // at its end, its last OnUpdate and OnStepComplete running: a kill still holds
    bool setterHere : 1 = false;  // the setter's bytes are in `setter`, not at `setter.at`
    void (*set)(void*, float) = nullptr;
    union Setter {
        alignas(8) unsigned char bytes[8];
        void* at;
    } setter{};

    void* SetterArg() { return setterHere ? static_cast<void*>(setter.bytes) : setter.at; }
};
static_assert(sizeof(Hot) == 64, "one cache line per running tween");

// One tween: the fields read when something happens (a start, a loop, the end, a kill, a handle call) and the
// plugin. Its hot fields are at `h`.
struct Slot {
    Hot* h = nullptr;
    bool relative : 1 = false;
    bool speedBased : 1 = false;
    bool hasPlugin : 1 = false;
    bool inList : 1 = false;  // listed in a clock (top-level tweens only)
    alignas(8) unsigned char storage[kPluginStorage];
    uint32_t generation = 1;
    int32_t loops = 1;
    RefBase target;
    float overshoot = kDefaultOvershoot;
    float period = 0.0f;
    float delay = 0.0f;
    uint32_t parent = 0;  // owning sequence, 0 at top level
    uint32_t onUpdate = 0, onStart = 0, onStepComplete = 0, onComplete = 0, onWaypoint = 0;
    uint32_t sequence = 0;  // index of the sequence's child list

    SlotState state() const { return h ? h->state : SlotState::Free; }
    Plugin* plugin() { return std::launder(reinterpret_cast<Plugin*>(storage)); }
    const Plugin* plugin() const { return std::launder(reinterpret_cast<const Plugin*>(storage)); }
};

// A float value tween's value at eased fraction e, `offset` whole changes further, handed to its setter.
[[gnu::always_inline]] inline void SetFloat(Hot& h, float v) {
    if (h.snapping) v = std::nearbyint(v);
    if (h.set) World::Guard("tween setter", [&h, v] { h.set(h.SetterArg(), v); });
}
[[gnu::always_inline]] inline void ApplyFloat(Hot& h, double offset, float e) {
    if (offset == 0.0)
        SetFloat(h, e == 1.0f ? h.end : h.start + (h.end - h.start) * e);
    else
        SetFloat(h, h.start + (h.end - h.start) * static_cast<float>(offset + e));
}

// A child of a sequence: a tween (id) or a callback.
struct Child {
    uint32_t id = 0;
    uint32_t callback = 0;
    double start = 0.0;
    double end = 0.0;
    bool fired = false;
};

struct SequenceData {
    std::vector<Child> children;
    double lastStart = 0.0;
};

// Objects in chunks that never move, grown on demand.
template <class T, std::size_t ChunkBits = 8>
class ChunkArray {
public:
    static constexpr std::size_t kChunk = std::size_t(1) << ChunkBits;
    T& operator[](uint32_t index) { return chunks_[index >> ChunkBits][index & (kChunk - 1)]; }
    uint32_t capacity() const { return static_cast<uint32_t>(chunks_.size() * kChunk); }
    void GrowTo(uint32_t n) {
        while (capacity() < n) chunks_.push_back(std::make_unique<T[]>(kChunk));
    }

private:
    std::vector<std::unique_ptr<T[]>> chunks_;
};

// A pool of objects in chunks, so addresses stay put while it grows. Index 0 is never used.
template <class T, std::size_t ChunkBits = 8>
class ChunkPool {
public:
    static constexpr std::size_t kChunk = std::size_t(1) << ChunkBits;
    T& operator[](uint32_t index) { return chunks_[index >> ChunkBits][index & (kChunk - 1)]; }
    const T& operator[](uint32_t index) const { return chunks_[index >> ChunkBits][index & (kChunk - 1)]; }
    // Index of a free element (default-constructed the first time).
    uint32_t Acquire() {
        if (free_.empty()) Grow();
        uint32_t i = free_.back();
        free_.pop_back();
        return i;
    }
    void Release(uint32_t index) { free_.push_back(index); }
    uint32_t capacity() const { return static_cast<uint32_t>(chunks_.size() * kChunk); }
    void Reserve(std::size_t n) {
        while (capacity() < n + 1) Grow();
    }
    void Reset() {
        chunks_.clear();
        free_.clear();
    }

private:
    void Grow() {
        uint32_t base = capacity();
        chunks_.push_back(std::make_unique<T[]>(kChunk));
        free_.reserve(free_.size() + kChunk);
        for (std::size_t i = kChunk; i-- > 0;) {
            uint32_t idx = base + static_cast<uint32_t>(i);
            if (idx != 0) free_.push_back(idx);
        }
    }
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::vector<uint32_t> free_;
};

class Manager {
public:
    static Manager& Get();
    Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    Slot& slot(uint32_t id) { return slots_[id]; }
    Slot* Resolve(const Tween& t);
    Slot* Resolve(uint32_t id, uint32_t generation);

    // A new active slot (in its clock's pending list). The caller constructs the plugin.
    uint32_t NewSlot(Kind kind);
    Tween Handle(uint32_t id) { return MakeHandle(id, slots_[id].generation); }
    static Tween MakeHandle(uint32_t id, uint32_t generation);

    template <class P, class... A>
    P* Construct(Slot& s, A&&... args) {
        static_assert(sizeof(P) <= kPluginStorage, "plugin too large for a slot");
        static_assert(alignof(P) <= 8, "plugin alignment");
        P* p = ::new (static_cast<void*>(s.storage)) P(std::forward<A>(args)...);
        s.hasPlugin = true;
        return p;
    }

    uint32_t StoreCallback(TweenCallback fn);
    uint32_t StoreCallbackInt(TweenCallbackInt fn);
    void FreeCallback(uint32_t& index);
    void FreeCallbackInt(uint32_t& index);

    PathCurve* AcquirePath(uint32_t& index);
    void ReleasePath(uint32_t index);
    SequenceData& sequence(uint32_t index) { return *sequences_[index]; }

    // Runs a callback under the world's guard. False when the slot stopped being active meanwhile.
    bool Fire(Slot& s, uint32_t callback, const char* what);
    bool FireWaypoint(Slot& s, int index);

    void Update(UpdateType clock, float dt, float unscaledDt);
    // Moves a tween to t seconds since its start (delay included), running the callbacks passed on the way.
    void GoTo(Slot& s, double t);
    void Kill(Slot& s, bool complete);
    void MarkKilled(Slot& s);
    void SetClock(Slot& s, uint32_t id, UpdateType clock);
    // mode: 0 append, 1 join, 2 insert at `at`, 3 prepend.
    bool AddToSequence(Slot& seq, uint32_t seqId, const Tween& child, double at, int mode);
    void AddCallbackToSequence(Slot& seq, TweenCallback fn, double at, int mode);
    void AddInterval(Slot& seq, double seconds, bool prepend);
    int KillAll(bool complete);
    int KillTarget(const Object* target, bool complete);
    bool IsTweening(const Object* target);
    int ActiveCount();
    void Clear();
    void Reserve(int tweens);
    static double FullDuration(const Slot& s);

private:
    struct Clock {
        std::vector<uint32_t> active;
        std::vector<uint32_t> pending;
        bool updating = false;
        int lastFrame = 0;
        float lastFixedTime = -1.0f;
    };
    bool ApplyAt(Slot& s, int64_t loop, double pos);
    // Out of the walk's common case, so that it keeps its registers. Step: one tween's update outside the
    // common case; false when it leaves the clock's list.
    [[gnu::noinline]] bool Step(UpdateType clock, uint32_t id, float dt, float unscaledDt);
    [[gnu::always_inline]] inline bool FastStep(Hot& h, uint32_t id, double t);
    [[gnu::noinline]] bool TargetAlive(uint32_t id);
    [[gnu::noinline]] float EaseAt(uint32_t id, float t);
    [[gnu::noinline]] void ApplyPlugin(uint32_t id, double offset, float e);
    [[gnu::noinline]] void FireOnUpdate(uint32_t id);
    [[gnu::noinline]] void Drop(uint32_t id);
    // After a full update of a tween: how long it may be updated by the common case alone.
    static void AllowFastUntilLoopEnd(Slot& s);
    void RenderSequence(Slot& s, double time);
    void Rewind(Slot& s);
    void Release(uint32_t id);
    void Unlist(uint32_t id);
    void FlushDeferred();
    template <class F>
    void ForEachTopLevel(F&& fn);
    bool SkipFirstAdvance(UpdateType clock, bool ignoreTimeScale) const;
    void EnsureHooks();

    ChunkPool<Slot> slots_;
    ChunkArray<Hot> hot_;  // by slot index
    ChunkPool<TweenCallback> callbacks_;
    ChunkPool<TweenCallbackInt, 6> intCallbacks_;
    std::vector<std::unique_ptr<PathCurve>> paths_;
    std::vector<uint32_t> freePaths_;
    std::vector<std::unique_ptr<SequenceData>> sequences_;
    std::vector<uint32_t> freeSequences_;
    Clock clocks_[2];
    std::vector<uint32_t> deferredFree_, deferredFreeInt_;
    int busy_ = 0;  // callbacks or updates running: callbacks are freed later
    bool muted_ = false;
    bool hooked_ = false;
};

}  // namespace engine::tw::detail
