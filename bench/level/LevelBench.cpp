// The booted game's level work: loading a layout as the start screen does (copy and dressing, the runners' set-up
// included), whole levels of real layouts played by the autoplayer (the car with what its gates fitted, the
// clothes race with its rival and props), a steady running frame of such a level, and an idle frame of the start
// screen. Beside each time, the heap allocations (a counting operator new).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "bench/CountingNew.h"
#include "engine/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "foundation/UiEffects.h"
#include "game/Boot.h"
#include "game/Registration.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"

using namespace engine;

namespace {

// Resident memory of the process in MB.
double ResidentMB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        std::getline(status, key);
    }
    return 0;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game booted from the build's content, its start screen up on the saved counter's level (the counter is
// the layout up to the last one), the first level's tutorial seen.
struct Game {
    std::shared_ptr<ScriptedInput> input;
    Game(int32_t counter, std::shared_ptr<ScriptedInput> source = std::make_shared<ScriptedInput>())
        : input(std::move(source)) {
        Debug::SetQuiet(true);
        game::RegisterAllTypes();
        const char* env = std::getenv("RUNWAY_CONTENT");
        Resources::SetContentRoot(env && *env ? env : RUNWAY_BINARY_DIR "/content/data");
        PlayerPrefs::UseMemory();
        Input::SetSource(input);
        BootMain({});
        World::Step(0.02f);
        ProjectStart::Instance->saveManager->CuurrLevel(counter);
        ProjectStart::Instance->saveManager->HasWatchLevel_1_Guide(1);
        World::RunFrames(47, 0.02f);
    }
    ~Game() { World::Reset(); }
    KO_MainUI* main() const { return ProjectStart::Instance->mainUI.get(); }
    // The start screen on the counter's layout again, as after a fresh boot.
    void Reload(int32_t counter) {
        ProjectStart::Instance->saveManager->CuurrLevel(counter);
        DestroyImmediate(main()->levelObj.get());
        main()->levelObj = nullptr;
        main()->loadRes({});
        World::RunFrames(10, 1.0f / 60);
    }
};

// Frames of a level the autoplayer plays, as runway play runs them (a step, then the autoplayer's look).
struct FrameStats {
    std::vector<double> cpu;
    std::vector<uint64_t> allocations;
    std::vector<bool> running;
    void Add(double seconds, uint64_t n, bool run) {
        cpu.push_back(seconds);
        allocations.push_back(n);
        running.push_back(run);
    }
    void Report(benchmark::State& state) const {
        double all = 0, run = 0;
        uint64_t allAlloc = 0, runAlloc = 0, runFrames = 0, runAllocating = 0;
        std::vector<uint64_t> runCounts;
        std::vector<double> runTimes;
        for (size_t i = 0; i < cpu.size(); ++i) {
            all += cpu[i];
            allAlloc += allocations[i];
            if (!running[i]) continue;
            run += cpu[i];
            runAlloc += allocations[i];
            ++runFrames;
            runAllocating += allocations[i] > 0;
            runCounts.push_back(allocations[i]);
            runTimes.push_back(cpu[i]);
        }
        std::sort(runCounts.begin(), runCounts.end());
        std::sort(runTimes.begin(), runTimes.end());
        const double n = std::max<double>(1, static_cast<double>(cpu.size()));
        const double r = std::max<double>(1, static_cast<double>(runFrames));
        state.counters["frames"] = static_cast<double>(cpu.size()) / static_cast<double>(state.iterations());
        state.counters["us_frame"] = all / n * 1e6;
        state.counters["us_running"] = run / r * 1e6;
        // The usual running frame, without the gates' and pick-ups' own work (a car's new body, a first read).
        state.counters["us_running_p50"] = runTimes.empty() ? 0 : runTimes[runTimes.size() / 2] * 1e6;
        state.counters["allocs_frame"] = static_cast<double>(allAlloc) / n;
        state.counters["allocs_running"] = static_cast<double>(runAlloc) / r;
        state.counters["running_allocating_%"] = 100.0 * static_cast<double>(runAllocating) / r;
        state.counters["allocs_running_p50"] =
            runCounts.empty() ? 0 : static_cast<double>(runCounts[runCounts.size() / 2]);
    }
};

// The runner runs this frame: the HUD up, the finger held, the girl in control and going forward.
bool Running(KO_MainUI* main, float zBefore) {
    ProjectStart* root = ProjectStart::Instance.get();
    LevelCharacter* p = main->levelPlayer.get();
    return root->gameUI && root->gameUI->gameObject()->activeInHierarchy() && p && p->player && p->canControl &&
           Input::GetMouseButton(0) && p->player->transform()->position().z > zBefore;
}

float PlayerZ(KO_MainUI* main) {
    LevelCharacter* p = main->levelPlayer.get();
    return p && p->player ? p->player->transform()->position().z : 0;
}

// Plays the layout's level from its start screen to the end of its result, as runway play does; false when the
// level did not end within the frames a run gives a level.
bool PlayLevel(Game& game, AutoPlayer& player, FrameStats* stats) {
    KO_MainUI* main = game.main();
    bool wasRunning = false;
    for (int frame = 0; frame < 20000; ++frame) {
        const float z = PlayerZ(main);
        const uint64_t a0 = bench::AllocationCount();
        const double t0 = ThreadCpuSeconds();
        World::Step(1.0f / 60);
        const uint64_t stepAllocations = bench::AllocationCount() - a0;
        wasRunning = Running(main, z);
        const bool over = player.Tick().has_value();
        const double t1 = ThreadCpuSeconds();
        if (stats) stats->Add(t1 - t0, stepAllocations, wasRunning);
        if (over) return true;
    }
    return false;
}

void BM_LevelLoad(benchmark::State& state) {
    Game game(static_cast<int32_t>(state.range(0)));
    KO_MainUI* main = game.main();
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DestroyImmediate(main->levelObj.get());
        main->levelObj = nullptr;
        const uint64_t a0 = bench::AllocationCount();
        state.ResumeTiming();
        main->loadRes({});
        benchmark::DoNotOptimize(main->levelObj.get());
        allocations += bench::AllocationCount() - a0;
    }
    state.counters["resident_MB"] = ResidentMB();
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
// A clothes race with its rival, a car level, a growing level.
BENCHMARK(BM_LevelLoad)->Arg(5)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

// A whole level of the layout played by the autoplayer from its start screen to the end of its result (the
// catwalk, the party, the boxes), each iteration on the same layout: the time is the level's, the counters give
// it per frame, over all its frames and over the frames where the girl runs.
void BM_PlayedLevel(benchmark::State& state) {
    const auto counter = static_cast<int32_t>(state.range(0));
    AutoPlayer player(1, {0.1f, 0, 0});  // every offer taken, every hazard passed: the same road each time
    Game game(counter, player.input());
    FrameStats stats;
    for (auto _ : state) {
        if (!PlayLevel(game, player, &stats)) {
            state.SkipWithError("the level did not end");
            return;
        }
        state.PauseTiming();
        game.Reload(counter);
        state.ResumeTiming();
    }
    stats.Report(state);
}
// Clothes races (5 with its rival, 17), car levels (2, 58, 86).
BENCHMARK(BM_PlayedLevel)->Arg(5)->Arg(17)->Arg(2)->Arg(58)->Arg(86)->Unit(benchmark::kMillisecond)->Iterations(3);

// One steady running frame of a layout as the autoplayer leaves it: the autoplayer plays the level up to the
// stretch before its finish, the car fitted and dressed by the gates taken; then the frames run that stretch
// with the finger held and swaying, and the girl goes back to its start before the finish.
void BM_LevelFrame(benchmark::State& state) {
    const auto counter = static_cast<int32_t>(state.range(0));
    AutoPlayer player(1, {0.1f, 0, 0});  // every offer taken, every hazard passed: the same road each time
    Game game(counter, player.input());
    KO_MainUI* main = game.main();
    LevelCharacter* runner = nullptr;
    const float finishZ = main->CurLeiTai() ? main->CurLeiTai()->transform()->position().z : 100;
    // Played up to 40 units before the finish.
    for (int frame = 0; frame < 20000 && PlayerZ(main) < finishZ - 40; ++frame) {
        World::Step(1.0f / 60);
        player.Tick();
    }
    runner = main->levelPlayer.get();
    if (!runner || !runner->playerSum || PlayerZ(main) < finishZ - 40) {
        state.SkipWithError("the autoplayer did not reach the stretch before the finish");
        return;
    }
    Transform* sum = runner->playerSum->transform();
    const float startZ = sum->position().z;
    Vector3 pointer = Input::mousePosition();
    float dx = 3;
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        // Back to the stretch's start before the finish: the frame stays a frame of a level under way.
        if (sum->position().z > finishZ - 10) {
            state.PauseTiming();
            Vector3 p = sum->position();
            sum->position({p.x, p.y, startZ});
            World::Step(1.0f / 60);
            state.ResumeTiming();
        }
        // The finger held, swaying from side to side.
        if (pointer.x > 700 || pointer.x < 380) dx = -dx;
        pointer.x += dx;
        game.input->PointerMove({pointer.x, pointer.y});
        const uint64_t a0 = bench::AllocationCount();
        World::Step(1.0f / 60);
        allocations += bench::AllocationCount() - a0;
        ++frames;
    }
    state.counters["resident_MB"] = ResidentMB();
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(std::max<uint64_t>(frames, 1));
}
BENCHMARK(BM_LevelFrame)->Arg(5)->Arg(2)->Arg(58)->Arg(86)->Unit(benchmark::kMicrosecond);

// A frame of the start screen with no level loaded and nobody touching it (arg 0), or a finger resting on
// an empty part of it (arg 1): the UI's share of every frame the game waits at its start screen.
void BM_IdleFrameAtStartScreen(benchmark::State& state) {
    Game game(1);
    KO_MainUI* main = game.main();
    DestroyImmediate(main->levelObj.get());
    main->levelObj = nullptr;
    if (state.range(0)) game.input->PointerDown({540, 1500});
    // Past the loading screen's closing tweens.
    World::RunFrames(120, 1.0f / 60);
    const uint64_t a0 = bench::AllocationCount();
    for (auto _ : state) World::Step(1.0f / 60);
    state.counters["allocs"] = static_cast<double>(bench::AllocationCount() - a0) /
                               static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleFrameAtStartScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
