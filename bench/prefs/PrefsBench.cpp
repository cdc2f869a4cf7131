// Preference writes as the game makes them: one committed upsert per SetInt, on a real file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsStore.h"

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

// The same writes made straight through SQLite, as a program would make them without the store: a file with the
// store's settings (1 KB pages, WAL, synchronous NORMAL, SQLite's own checkpoints), the store's table and upsert,
// one committed statement a write.
struct RawSqlite {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    explicit RawSqlite(const fs::path& file) {
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                     "WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &upsert, nullptr);
    }
    ~RawSqlite() {
        sqlite3_finalize(upsert);
        sqlite3_close(db);
    }
    void SetInt(const std::string& key, int32_t value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 1);
        sqlite3_bind_int64(upsert, 3, value);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    }
};

// The store's writes against raw SQLite's, in turns of 1,000 writes each within one run, so both meet the same
// machine: the wall-time median, 99th percentile and worst of each, and the medians' ratio. SQLite's own
// checkpoint runs inside a write once its WAL holds 1,000 pages, so its WAL starts over and later writes overwrite
// it in place (its worst write shows the stall); the store's runs beside the writes at a quiet moment, which
// writes without a pause (arg 0) never leave, so its WAL grows (each write extends the file) until the next one.
// With a pause after each turn as play has them (arg 1), the store's checkpoint runs there and its WAL starts over.
void BM_SetIntAgainstRawSqlite(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const bool pauses = state.range(0) != 0;
    const int kTurns = pauses ? 20 : 50;
    constexpr int kPerTurn = 1000;
    TempStore store;
    RawSqlite raw(store.dir / "raw.db");
    const std::vector<std::string> keys = {"coins", "keys", "level", "progress"};
    std::vector<double> ours, theirs;
    int32_t value = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < kTurns; ++turn) {
            for (int i = 0; i < kPerTurn; ++i) {
                const auto t0 = Clock::now();
                engine::PlayerPrefs::SetInt(keys[i % keys.size()], ++value);
                ours.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
            for (int i = 0; i < kPerTurn; ++i) {
                const auto t0 = Clock::now();
                raw.SetInt(keys[i % keys.size()], ++value);
                theirs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
            if (pauses) std::this_thread::sleep_for(std::chrono::milliseconds(engine::SqlitePrefsStore::kQuietMillis + 50));
        }
    }
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    const size_t n = ours.size();
    state.counters["store_p50_us"] = ours[n / 2];
    state.counters["sqlite_p50_us"] = theirs[n / 2];
    state.counters["ratio"] = ours[n / 2] / theirs[n / 2];
    state.counters["store_p99_us"] = ours[n * 99 / 100];
    state.counters["sqlite_p99_us"] = theirs[n * 99 / 100];
    state.counters["store_max_us"] = ours.back();
    state.counters["sqlite_max_us"] = theirs.back();
}
BENCHMARK(BM_SetIntAgainstRawSqlite)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// A read of a key the game reads every frame (the sound switch), after it was written once.
void BM_GetInt(benchmark::State& state) {
    TempStore store;
    engine::PlayerPrefs::SetInt("KO_IsOpenSound", 1);
    int32_t sum = 0;
    for (auto _ : state) sum += engine::PlayerPrefs::GetInt("KO_IsOpenSound", 0);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
