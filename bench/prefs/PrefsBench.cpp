// Preference writes as the game makes them: one committed upsert per SetInt, on a real file.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

struct TempStore {
    fs::path dir;
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        engine::PlayerPrefs::Open((dir / "prefs.db").string());
    }
    ~TempStore() {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

constexpr int kWrites = 10'000;

// The same few keys again and again, like a counter written every physics step.
void BM_SetInt10000SameKeys(benchmark::State& state) {
    TempStore store;
    const std::vector<std::string> keys = {"coins", "keys", "level", "progress"};
    int32_t value = 0;
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) engine::PlayerPrefs::SetInt(keys[i % keys.size()], ++value);
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_SetInt10000SameKeys)->Unit(benchmark::kMillisecond);

// Every write a new key, so the table grows.
void BM_SetInt10000NewKeys(benchmark::State& state) {
    TempStore store;
    std::vector<std::string> keys;
    for (int i = 0; i < kWrites; ++i) keys.push_back("key" + std::to_string(i));
    int round = 0;
    for (auto _ : state) {
        std::string prefix = std::to_string(round++) + ":";
        state.PauseTiming();
        std::vector<std::string> roundKeys;
        for (const auto& key : keys) roundKeys.push_back(prefix + key);
        state.ResumeTiming();
        for (int i = 0; i < kWrites; ++i) engine::PlayerPrefs::SetInt(roundKeys[i], i);
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_SetInt10000NewKeys)->Unit(benchmark::kMillisecond);

// 100,000 writes of the same few keys, each timed on the wall clock: the median, the 99th percentile and the
// worst write (a checkpoint inside a write would show here as a stall of many milliseconds). Beside them, from
// the thread's context switches around each write: how many writes slept (waited for a lock or the disk), how
// many lost the core to another task, and the worst of the writes that did neither (the store's own worst,
// apart from the machine's scheduling).
void BM_SetIntWallTimes100000(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kTimed = 100'000;
    TempStore store;
    const std::vector<std::string> keys = {"coins", "keys", "level", "progress"};
    std::vector<double> us(kTimed);
    int slept = 0, preempted = 0;
    double worstUnswitched = 0;
    int32_t value = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTimed; ++i) {
            rusage before{}, after{};
            getrusage(RUSAGE_THREAD, &before);
            const auto t0 = Clock::now();
            engine::PlayerPrefs::SetInt(keys[i % keys.size()], ++value);
            us[i] = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            getrusage(RUSAGE_THREAD, &after);
            const bool sleptNow = after.ru_nvcsw != before.ru_nvcsw;
            const bool preemptedNow = after.ru_nivcsw != before.ru_nivcsw;
            slept += sleptNow;
            preempted += preemptedNow;
            if (!sleptNow && !preemptedNow) worstUnswitched = std::max(worstUnswitched, us[i]);
        }
    }
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[kTimed / 2];
    state.counters["p99_us"] = us[kTimed * 99 / 100];
    state.counters["max_us"] = us.back();
    state.counters["slept"] = slept;
    state.counters["preempted"] = preempted;
    state.counters["max_unswitched_us"] = worstUnswitched;
}
BENCHMARK(BM_SetIntWallTimes100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
