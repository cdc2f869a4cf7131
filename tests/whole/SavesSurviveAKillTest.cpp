// A run killed at any moment loses nothing it had saved: runway is killed with SIGKILL at random moments across
// its levels and started again on the same save folder each time. It starts every time, its level counter never
// goes back, and the counter, coins and keys on disk are what its trace says it last committed.
//
// RUNWAY_KILL_MOMENTS sets how many kills (the quick suite makes fewer than a full check):
//   RUNWAY_KILL_MOMENTS=100 build/release/tests/whole/test_whole --gtest_filter='Saves.*'
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/app/RunwayProcess.h"

using namespace runwaytest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

#ifdef RUNWAY_SANITIZED
constexpr int kQuickMoments = 6;
#else
constexpr int kQuickMoments = 20;
#endif

const char* const kKeys[] = {"KO_CurrLevel", "KO_CurrMoney", "KO_CurrKey"};

// The watched entries: their value, or nothing while never written.
using State = std::map<std::string, std::optional<int>>;

std::string Show(const State& s) {
    std::ostringstream o;
    for (const auto& [key, value] : s) o << key << '=' << (value ? std::to_string(*value) : "none") << ' ';
    return o.str();
}

// What the trace says was committed, over what earlier runs committed: its complete "S" lines only (a kill can
// cut the last line short). `before` keeps each key's value before its last write.
void ReadCommitted(const std::string& trace, State& committed, State& before) {
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // no newline: cut by the kill
        std::istringstream words(line);
        std::string frame, tag, key;
        int value = 0;
        if (!(words >> frame >> tag >> key) || tag != "S" || !committed.count(key) || !(words >> value)) continue;
        before[key] = committed[key];
        committed[key] = value;
    }
}

// The watched entries as the file holds them; fails the test when the file cannot be opened.
std::optional<State> OnDisk(const fs::path& file) {
    std::string error;
    bool locked = false;
    auto store = engine::SqlitePrefsStore::Open(file.string(), &error, &locked);
    EXPECT_TRUE(store) << error << (locked ? " (still locked)" : "");
    if (!store) return std::nullopt;
    State s;
    for (const char* key : kKeys) {
        std::optional<engine::PrefsValue> v = store->Get(key);
        s[key] = v && std::holds_alternative<int32_t>(*v) ? std::optional<int>(std::get<int32_t>(*v)) : std::nullopt;
    }
    return s;
}

int Moments() {
    const char* asked = std::getenv("RUNWAY_KILL_MOMENTS");
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : kQuickMoments;
}

bool WaitForStartScreen(const fs::path& trace, Child& child) {
    const auto give_up = Clock::now() + 60s;
    while (Clock::now() < give_up) {
        if (Has(ReadFile(trace), " R start screen up at frame ")) return true;
        if (child.Ended()) return false;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

// The counter a run's first level started from ("level 1: counter C, ..."), if it got that far.
std::optional<int> FirstCounter(const std::string& trace) {
    const std::string key = " R level 1: counter ";
    size_t at = trace.find(key);
    if (at == std::string::npos) return std::nullopt;
    return std::atoi(trace.c_str() + at + key.size());
}

TEST(Saves, SurviveAKillAtAnyMoment) {
    TempDir dir;
    const fs::path save = dir.path / "save";
    const fs::path prefs = save / "prefs.sqlite";
    auto args = [&](int run, const fs::path& trace) {
        return std::vector<std::string>{"play",    "-q",           "--levels", "4",           "--seed",
                                        std::to_string(run), "--save", save.string(), "--trace", trace.string()};
    };
    State committed, before;
    for (const char* key : kKeys) committed[key] = before[key] = std::nullopt;

    // One whole run first: it ends by itself, and its length bounds the moments the kills are drawn from.
    const fs::path firstTrace = dir.path / "trace-0.txt";
    auto started = Clock::now();
    Child first(args(0, firstTrace), dir.path);
    ASSERT_TRUE(WaitForStartScreen(firstTrace, first)) << first.Wait().err;
    const auto startUp = Clock::now() - started;
    Outcome whole = first.Wait();
    ASSERT_EQ(whole.status, 0) << whole.err;
    const auto window = std::max<Clock::duration>(Clock::now() - started - startUp, 50ms);
    ReadCommitted(ReadFile(firstTrace), committed, before);

    std::mt19937 rng(19);
    std::uniform_int_distribution<int64_t> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(window).count());
    std::optional<int> lastLevel = committed["KO_CurrLevel"];
    int killed = 0;
    const int moments = Moments();
    for (int run = 1; run <= moments; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const fs::path trace = dir.path / ("trace-" + std::to_string(run) + ".txt");
        std::optional<int> counterBefore = committed["KO_CurrLevel"];
        Child child(args(run, trace), dir.path);
        ASSERT_TRUE(WaitForStartScreen(trace, child)) << "the game did not start\n" << child.Wait().err;
        const std::chrono::microseconds waited(moment(rng));
        std::this_thread::sleep_for(waited);
        child.Kill(SIGKILL);
        Outcome o = child.Wait();
        if (o.status == 128 + SIGKILL) {
            ++killed;
        } else {
            ASSERT_EQ(o.status, 0) << o.err;
            // Runs vary with the machine's load: a moment that outlasted a whole run bounds the later ones.
            moment = std::uniform_int_distribution<int64_t>(0, waited.count() * 9 / 10);
        }

        const std::string t = ReadFile(trace);
        // It went on from the saved counter.
        if (std::optional<int> counter = FirstCounter(t)) {
            EXPECT_EQ(*counter, counterBefore.value_or(1));
        }
        ReadCommitted(t, committed, before);
        std::optional<State> disk = OnDisk(prefs);
        ASSERT_TRUE(disk);
        // Every committed write is on disk; only a write the kill caught between its commit and its trace line
        // may be there unannounced, and then it is not the loss of the one before.
        int unannounced = 0;
        for (const char* key : kKeys) {
            if ((*disk)[key] == committed[key]) continue;
            ++unannounced;
            EXPECT_NE((*disk)[key], before[key]) << key << " lost its last committed write: disk " << Show(*disk)
                                                 << "trace " << Show(committed);
        }
        EXPECT_LE(unannounced, 1) << "disk " << Show(*disk) << "trace " << Show(committed);
        committed = *disk;
        const std::optional<int> level = (*disk)["KO_CurrLevel"];
        EXPECT_GE(level.value_or(1), lastLevel.value_or(1)) << "the level counter went back";
        lastLevel = level;
    }
    // Most moments fall inside a run, not after its end.
    EXPECT_GE(killed, moments / 2);
}

}  // namespace
