// Tween starts cost no heap allocation once the pools are warm. This binary counts every allocation.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "engine/core/Core.h"
#include "engine/tween/Tweens.h"

namespace {
// Both are constant-initialised, so operator new can read them even during static start-up. They
// are plain variables, so the counts assume a single thread.
bool counting = false;
long allocations = 0;

void* Allocate(std::size_t n) {
    if (counting) ++allocations;
    // malloc(0) may return null, which would look like exhaustion, so an empty request asks for
    // one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
    if (counting) ++allocations;
    std::size_t al = static_cast<std::size_t>(a);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc traditionally
    // requires: 100 bytes at alignment 64 become 128.
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
// Memory from malloc and from aligned_alloc is released the same way, so each delete form can
// simply call free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using namespace engine;

namespace {

// Counts for as long as it lives. Counters share the two globals, so they must not overlap: a
// second one would reset the first one's total, and its end would stop the counting.
struct Counter {
    Counter() {
        allocations = 0;
        counting = true;
    }
    ~Counter() { counting = false; }
    long count() const { return allocations; }
};

// The tween callbacks keep a pointer to this object, so it must outlive every tween made from it.
struct Targets {
    std::vector<Transform*> objects;
    std::vector<Vector3> route{{0, 0, 5}, {5, 0, 5}, {5, 2, 10}};
    std::function<void()> action = [] {};
    float value = 0;
    int number = 0;
    int done = 0;
};

// One of each kind of tween the game makes, with the usual small callbacks.
void MakeMix(Targets& s, int i) {
    // Wraps round the objects: with 16 of them, i = 17 picks objects[1].
    Transform* t = s.objects[static_cast<size_t>(i) % s.objects.size()];
    Targets* p = &s;
    tw::Virtual(0.0f, 1.0f, 0.3f, [p](float v) { p->value = v; }).OnComplete([p] { ++p->done; });
    tw::To([p] { return p->number; }, [p](int v) { p->number = v; }, 10, 0.2f).SetEase(Ease::Linear);
    tw::DelayedCall(0.1f, [p, t] { p->done += t != nullptr; });
    // Copies a std::function into the capture beside a pointer, the same shape that
    // SmallCapturesStayInline proves to fit without the heap.
    tw::DelayedCall(0.0f, [action = s.action, p] { action(); ++p->done; });
    tw::DOMove(t, {1, 2, 3}, 0.25f).SetLoops(2, LoopType::Yoyo).OnStepComplete([p] { ++p->done; });
    tw::DOLocalRotate(t, {0, 0, 360}, 0.25f, RotateMode::FastBeyond360);
    tw::DOJump(t, {0, 0, 4}, 1.0f, 1, 0.3f);
    tw::DOPath(t, s.route, 0.3f).SetOptions(false, AxisConstraint::None, AxisConstraint::X | AxisConstraint::Z)
        .SetLookAt(0)
        .OnWaypointChange([p](int w) { p->done += w; });
    tw::Sequence()
        .Append(tw::DOScale(t, 1.2f, 0.1f))
        .Join(tw::DelayedCall(0.05f, [p] { ++p->done; }))
        .AppendInterval(0.05f)
        .AppendCallback([p] { ++p->done; })
        .SetLoops(2);
    // Advances only with Fixed updates, so a test that drives the manager by hand must step both
    // kinds.
    tw::Virtual(Vector3(), Vector3(1, 1, 1), 0.2f, [p](Vector3 v) { p->value = v.x; }).SetUpdate(UpdateType::Fixed);
}

class TweenAlloc : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        tw::Clear();
        for (int i = 0; i < 16; ++i) s.objects.push_back(GameObject::Create("o")->transform());
    }
    void TearDown() override {
        // Tweens go first, so none is left pointing at a transform that the reset removes.
        tw::Clear();
        World::Reset();
    }
    Targets s;
};

}  // namespace

// Guards the other tests: a count of zero proves something only if the counter does see a callback
// too large to be stored inline.
TEST_F(TweenAlloc, CounterSeesAllocations) {
    Counter c;
    TweenCallback big([pad = std::array<char, 128>{}] { (void)pad; });
    EXPECT_FALSE(big.storedInline());
    EXPECT_EQ(c.count(), 1);
}

TEST_F(TweenAlloc, SmallCapturesStayInline) {
    std::function<void()> f = [] {};
    int* a = nullptr;
    int* b = nullptr;
    Counter c;
    TweenCallback two([a, b] { (void)a, (void)b; });
    TweenCallback wrapped([f, a] { f(), (void)a; });
    // Moves f away, so it has to come after wrapped, which copies it. f itself was made before the
    // counter started.
    TweenCallback plain(std::move(f));
    EXPECT_TRUE(two.storedInline());
    EXPECT_TRUE(wrapped.storedInline());
    EXPECT_TRUE(plain.storedInline());
    EXPECT_EQ(c.count(), 0);
}

// Making, starting, running and finishing tweens through the manager, after one warm-up round.
TEST_F(TweenAlloc, NoAllocationPerTweenAfterWarmUp) {
    for (int round = 0; round < 2; ++round) {
        Counter c;
        // The constructor has just switched counting on; the first round may allocate freely while
        // it fills the pools.
        if (round == 0) counting = false;
        for (int i = 0; i < 300; ++i) MakeMix(s, i);
        // Forty steps give 2 s of Normal and 0.8 s of Fixed time. The longest Normal tween is the
        // two-loop move at 0.5 s and the Fixed one takes 0.2 s, so everything ends before the next
        // round.
        for (int k = 0; k < 40; ++k) {
            tw::ManualUpdate(UpdateType::Fixed, 0.02f, 0.02f);
            tw::ManualUpdate(UpdateType::Normal, 0.05f, 0.05f);
        }
        if (round == 1) {
            EXPECT_EQ(c.count(), 0) << "allocations in a warm round of 3000 tweens";
        }
    }
    EXPECT_GT(s.done, 0);
    EXPECT_EQ(tw::ActiveCount(), 0);
}

namespace {
struct Churn : Behaviour {
    RW_COMPONENT(Churn, Behaviour)
    Targets* targets = nullptr;
    bool on = true;
    int made = 0;
    Churn() = default;
    // Copies only the base part. A copy starts with null targets and on set, so it needs targets
    // before its first Update.
    Churn(const Churn& o) : Behaviour(o) {}
    void Update() override {
        // Switching off stops new tweens only; those already running play on.
        if (!on) return;
        for (int i = 0; i < 10; ++i) MakeMix(*targets, made++);
    }
};
}  // namespace

// The same through the frame loop: frames that make tweens allocate no more than frames that do not.
TEST_F(TweenAlloc, FramesWithTweensAllocateNoMoreThanFramesWithout) {
    auto* churn = GameObject::Create("churn")->AddComponent<Churn>();
    churn->targets = &s;
    World::RunFrames(60, 0.02f);  // warm-up
    churn->on = false;
    // 30 frames of 0.02 s are 0.6 s, longer than the 0.5 s of the longest tween, so the quiet
    // measurement sees none of them.
    World::RunFrames(30, 0.02f);  // let them finish
    long quiet, busy;
    {
        Counter c;
        World::RunFrames(20, 0.02f);
        quiet = c.count();
    }
    churn->on = true;
    {
        Counter c;
        World::RunFrames(20, 0.02f);
        busy = c.count();
    }
    // Shows that Update really ran: at ten mixes a frame, the 60 warm-up and 20 busy frames make
    // 800.
    EXPECT_GT(churn->made, 500);
    EXPECT_EQ(busy, quiet) << "the frame loop's own allocations are the same either way";
}
