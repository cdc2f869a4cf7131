// Tween updates at the sizes a busy level reaches, beside tweeny (Debian's libtweeny-dev) on the same float workload.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Core.h"
#include "engine/tween/Tweens.h"
#include "tweeny.h"

namespace {
// Switches the byte count on for the stretch being measured. The operators below replace operator
// new for the whole program, so while this is set the libraries' allocations through it are
// counted too.
bool countBytes = false;
// Sum of the sizes asked for, before any rounding. The delete operators subtract nothing, so this
// is the total allocated, not the amount live.
std::size_t bytes = 0;
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t n) {
    if (countBytes) bytes += n;
    // malloc(0) may return null, which would look like a failure here and throw, so an empty
    // request takes one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t n, std::align_val_t a) {
    if (countBytes) bytes += n;
    std::size_t al = static_cast<std::size_t>(a);
    // aligned_alloc expects a size that is a multiple of the alignment, so n is rounded up: 100
    // bytes at alignment 64 become (100 + 63) / 64 * 64 = 128, while the count above grows by 100.
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
// Out of line, so that the compiler does not pair an inlined free with operator new.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
// The sized and aligned forms also end in free, which releases memory from malloc and
// aligned_alloc alike.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using namespace engine;

namespace {

constexpr int kFloats = 64'000;
constexpr int kTransforms = 10'000;
constexpr float kDt = 1.0f / 60.0f;
// In seconds for our tweens: at 1/60 s a step, the end is 60 million steps away.
constexpr float kLong = 1.0e6f;  // the tweens never finish while measured

// Sized once and never resized, because the tweens' lambdas hold raw pointers into the buffer. The
// contents carry over from one benchmark to the next.
std::vector<float>& Values() {
    static std::vector<float> v(kFloats);
    return v;
}

// Made on the first call and then shared by the benchmarks, so the cost of creating the objects
// falls on whoever calls first.
std::vector<Transform*>& Objects() {
    static std::vector<Transform*> objects = [] {
        std::vector<Transform*> o;
        for (int i = 0; i < kTransforms; ++i) o.push_back(GameObject::Create("mover")->transform());
        return o;
    }();
    return objects;
}

void MakeFloats(Ease ease) {
    float* base = Values().data();
    for (int i = 0; i < kFloats; ++i) {
        float* p = base + i;
        // Each tween reads and writes its own float through the captured pointer. The returned
        // handle is dropped; the library keeps the tween until it is cleared or killed.
        tw::To([p] { return *p; }, [p](float v) { *p = v; }, 100.0f, kLong).SetEase(ease);
    }
}

void MakeTransforms() {
    auto& objects = Objects();
    for (int i = 0; i < kTransforms; ++i)
        tw::DOMove(objects[static_cast<size_t>(i)], {static_cast<float>(i), 1, 2}, kLong).SetEase(Ease::Linear);
}

// Advances by a fixed 1/60 s whatever the real time, so the tweens' progress depends on the number
// of steps alone.
void Step() { tw::ManualUpdate(UpdateType::Normal, kDt, kDt); }

// Call this after the timed loop, when iterations() holds the full count; tweens is the number
// handled in one iteration.
void PerTween(benchmark::State& state, int tweens) {
    state.SetItemsProcessed(state.iterations() * tweens);
    // The inverted rate is elapsed seconds over tweens handled: 100 iterations of 64,000 tweens in
    // 0.064 s give 0.064 / 6,400,000 = 1e-8 s, or 10 ns.
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * tweens,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FloatTweenUpdate(benchmark::State& state) {
    // Drops whatever an earlier benchmark left, since Step updates everything the library holds
    // and leftovers would be charged to these tweens.
    tw::Clear();
    MakeFloats(static_cast<Ease>(state.range(0)));
    Step();  // starts them
    for (auto _ : state) Step();
    benchmark::DoNotOptimize(Values().data());
    PerTween(state, kFloats);
    tw::Clear();
}
BENCHMARK(BM_FloatTweenUpdate)->Arg(static_cast<int>(Ease::Linear))->Arg(static_cast<int>(Ease::OutQuad))
    ->Unit(benchmark::kMicrosecond);

void BM_TransformTweenUpdate(benchmark::State& state) {
    tw::Clear();
    MakeTransforms();
    // The first update stays outside the timed loop, so the cost of starting the tweens is not in
    // the figure.
    Step();
    for (auto _ : state) Step();
    PerTween(state, kTransforms);
    tw::Clear();
}
BENCHMARK(BM_TransformTweenUpdate)->Unit(benchmark::kMicrosecond);

// Endless yoyo float tweens, as the game's props and UI effects run them: each turns round every second.
void MakeYoyos(Ease ease) {
    // A turn takes 1 s, or about 60 steps. The tweens start on the same step, so their turns fall
    // together and the average spreads that dearer step over the others.
    float* base = Values().data();
    for (int i = 0; i < kFloats; ++i) {
        float* p = base + i;
        tw::To([p] { return *p; }, [p](float v) { *p = v; }, 100.0f, 1.0f).SetEase(ease).SetLoops(-1, LoopType::Yoyo);
    }
}

void BM_FloatYoyoUpdate(benchmark::State& state) {
    tw::Clear();
    MakeYoyos(static_cast<Ease>(state.range(0)));
    Step();
    for (auto _ : state) Step();
    benchmark::DoNotOptimize(Values().data());
    PerTween(state, kFloats);
    tw::Clear();
}
BENCHMARK(BM_FloatYoyoUpdate)->Arg(static_cast<int>(Ease::OutQuad))->Arg(static_cast<int>(Ease::InOutSine))
    ->Unit(benchmark::kMicrosecond);

// Endless yoyo moves of 10,000 transforms (a hand or a tip sliding to and fro).
void BM_TransformYoyoUpdate(benchmark::State& state) {
    tw::Clear();
    auto& objects = Objects();
    for (int i = 0; i < kTransforms; ++i)
        tw::DOLocalMoveX(objects[static_cast<size_t>(i)], 240.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Step();
    for (auto _ : state) Step();
    PerTween(state, kTransforms);
    tw::Clear();
}
BENCHMARK(BM_TransformYoyoUpdate)->Unit(benchmark::kMicrosecond);

// 8,000 endless sequences of a pulse: grow, hold, shrink, a callback, over and over (the blinking hints). Per
// sequence, with its three children.
constexpr int kSequences = 8'000;
// Each sequence takes one of the shared transforms by index, so kSequences must not exceed
// kTransforms.
void BM_SequenceUpdate(benchmark::State& state) {
    tw::Clear();
    auto& objects = Objects();
    // The callbacks hold this local by reference, so the tw::Clear at the end has to run before
    // the function returns; a sequence left alive would write to a dead stack slot.
    int calls = 0;
    for (int i = 0; i < kSequences; ++i) {
        Transform* t = objects[static_cast<size_t>(i)];
        // One round lasts 0.4 + 0.2 + 0.3 = 0.9 s, about 54 steps; the virtual tween runs beside
        // the shrink and adds no time.
        tw::Sequence()
            .Append(tw::DOScale(t, 1.3f, 0.4f))
            .AppendInterval(0.2f)
            .Append(tw::DOScale(t, 1.0f, 0.3f))
            .Join(tw::Virtual(0.0f, 1.0f, 0.3f, [&calls](float) { ++calls; }))
            .AppendCallback([&calls] { ++calls; })
            .SetLoops(-1, LoopType::Restart);
    }
    Step();
    for (auto _ : state) Step();
    benchmark::DoNotOptimize(calls);
    PerTween(state, kSequences);
    tw::Clear();
}
BENCHMARK(BM_SequenceUpdate)->Unit(benchmark::kMicrosecond);

// One frame's tween update with both sets running.
void BM_FrameOf64kFloatAnd10kTransformTweens(benchmark::State& state) {
    tw::Clear();
    MakeFloats(Ease::OutQuad);
    MakeTransforms();
    Step();
    for (auto _ : state) Step();
    // The divisor is 74,000, so the figure is an average over both kinds of tween, weighted
    // towards the floats.
    PerTween(state, kFloats + kTransforms);
    tw::Clear();
}
BENCHMARK(BM_FrameOf64kFloatAnd10kTransformTweens)->Unit(benchmark::kMicrosecond);

// Making 64,000 float tweens, their first update (start values read) and their kill, on warm pools.
void BM_FloatTweenCreate(benchmark::State& state) {
    tw::Clear();
    MakeFloats(Ease::OutQuad);
    // The throwaway round has already grown the pools, so the loop counts what a round still
    // allocates after that.
    tw::Clear();
    std::size_t allocated = 0;
    for (auto _ : state) {
        bytes = 0;
        countBytes = true;
        MakeFloats(Ease::OutQuad);
        Step();
        tw::KillAll();
        // This step is timed and counted as well, so whatever the library does about killed tweens
        // in its next update belongs to the figure.
        Step();
        countBytes = false;
        allocated += bytes;
    }
    PerTween(state, kFloats);
    state.counters["bytes_per_tween"] = static_cast<double>(allocated) / (static_cast<double>(state.iterations()) * kFloats);
}
BENCHMARK(BM_FloatTweenCreate)->Unit(benchmark::kMillisecond);

// ---- tweeny, the same workload: 64,000 float tweens stepped once per frame ----

using FloatTween = tweeny::tween<float>;

std::vector<FloatTween> MakeTweeny(bool outQuad) {
    std::vector<FloatTween> tweens;
    // One allocation up front, so that the byte count of BM_TweenyFloatCreate holds no outgrown
    // buffers.
    tweens.reserve(kFloats);
    // 1,000,000 ms at 16 ms a step is 62,500 steps to the end.
    const auto duration = static_cast<uint32_t>(kLong);  // in milliseconds
    for (int i = 0; i < kFloats; ++i) {
        // tweeny's easings are objects of different types, so a conditional expression could not
        // choose between them.
        if (outQuad)
            tweens.push_back(tweeny::from(0.0f).to(100.0f).during(duration).via(tweeny::easing::quadraticOut));
        else
            tweens.push_back(tweeny::from(0.0f).to(100.0f).during(duration).via(tweeny::easing::linear));
    }
    return tweens;
}

void BM_TweenyFloatStep(benchmark::State& state) {
    // Any ease other than OutQuad gives the linear tween, so the registered arguments must stay
    // with these two for a like-for-like comparison.
    std::vector<FloatTween> tweens = MakeTweeny(state.range(0) == static_cast<int>(Ease::OutQuad));
    float* out = Values().data();
    // The integer type matters: tweeny's step takes an integer as milliseconds but a float as a
    // share of the whole duration.
    const int32_t dtMs = 16;
    for (auto _ : state)
        for (int i = 0; i < kFloats; ++i) out[i] = tweens[static_cast<size_t>(i)].step(dtMs);
    benchmark::DoNotOptimize(out);
    PerTween(state, kFloats);
}
BENCHMARK(BM_TweenyFloatStep)->Arg(static_cast<int>(Ease::Linear))->Arg(static_cast<int>(Ease::OutQuad))
    ->Unit(benchmark::kMicrosecond);

// CPU time of the calling thread, so time spent descheduled does not count. 2 s and 500,000,000 ns
// give 2.5.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Ours and tweeny on the same 64,000 floats, one frame each in turn, so that both see the same machine load:
// the ratio is the stable figure (below 1: ours is faster).
void BM_FloatVsTweenyInterleaved(benchmark::State& state) {
    const Ease ease = static_cast<Ease>(state.range(0));
    tw::Clear();
    MakeFloats(ease);
    Step();
    std::vector<FloatTween> tweens = MakeTweeny(ease == Ease::OutQuad);
    // tweeny gets its own output, so that the two sides do not write the same floats.
    std::vector<float> other(kFloats);
    float* out = other.data();
    const int32_t dtMs = 16;
    double ours = 0.0, theirs = 0.0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        Step();
        // One reading closes our span and opens tweeny's, so nothing falls between them.
        const double t1 = ThreadSeconds();
        for (int i = 0; i < kFloats; ++i) out[i] = tweens[static_cast<size_t>(i)].step(dtMs);
        // Keeps the compiler from carrying pending writes past the t2 reading.
        benchmark::ClobberMemory();
        const double t2 = ThreadSeconds();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    benchmark::DoNotOptimize(out);
    const double n = static_cast<double>(state.iterations()) * kFloats;
    // Seconds to nanoseconds per tween: 0.64 s over 1,000 iterations is 0.64 / 64,000,000 * 1e9 =
    // 10.
    state.counters["ours_ns"] = ours / n * 1e9;
    state.counters["tweeny_ns"] = theirs / n * 1e9;
    // Zero stands for no measured tweeny time, which would otherwise be a division by zero.
    state.counters["ratio"] = theirs > 0.0 ? ours / theirs : 0.0;
    tw::Clear();
}
BENCHMARK(BM_FloatVsTweenyInterleaved)->Arg(static_cast<int>(Ease::Linear))->Arg(static_cast<int>(Ease::OutQuad))
    ->Unit(benchmark::kMicrosecond);

void BM_TweenyFloatCreate(benchmark::State& state) {
    std::size_t allocated = 0;
    for (auto _ : state) {
        bytes = 0;
        countBytes = true;
        // The vector dies at the end of each iteration, so its destruction is timed. Unlike
        // BM_FloatTweenCreate, no update is included.
        std::vector<FloatTween> tweens = MakeTweeny(true);
        benchmark::DoNotOptimize(tweens.data());
        countBytes = false;
        allocated += bytes;
    }
    PerTween(state, kFloats);
    state.counters["bytes_per_tween"] = static_cast<double>(allocated) / (static_cast<double>(state.iterations()) * kFloats);
}
BENCHMARK(BM_TweenyFloatCreate)->Unit(benchmark::kMillisecond);

// Bytes the tween library allocates for its pools when 64,000 float and 10,000 transform tweens are made from
// cold, per tween: the memory a tween costs.
void ReportColdFootprint() {
    // Creates the transforms before counting starts, so that their memory is not charged to the
    // tweens.
    Objects();
    bytes = 0;
    countBytes = true;
    MakeFloats(Ease::OutQuad);
    MakeTransforms();
    // Counted too, so allocations made when the tweens start are part of the footprint.
    Step();
    countBytes = false;
    std::printf("cold pools: %.1f bytes allocated per tween for %d tweens\n",
                static_cast<double>(bytes) / (kFloats + kTransforms), kFloats + kTransforms);
    tw::Clear();
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the benchmarks: once they have made tweens, the pools are no longer cold.
    ReportColdFootprint();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
