// Loading a level layout as the start screen does (copy and dressing, the runners' set-up included), one
// frame of a loaded level with both runners running, its track props and the HUD, and an idle frame of the
// start screen, in the booted game.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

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

// The game booted from the build's content, its start screen up on the saved counter's level.
struct Game {
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    explicit Game(int32_t counter) {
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
};

void BM_LevelLoad(benchmark::State& state) {
    Game game(static_cast<int32_t>(state.range(0)));
    KO_MainUI* main = game.main();
    for (auto _ : state) {
        state.PauseTiming();
        DestroyImmediate(main->levelObj.get());
        main->levelObj = nullptr;
        state.ResumeTiming();
        main->loadRes({});
        benchmark::DoNotOptimize(main->levelObj.get());
    }
    state.counters["resident_MB"] = ResidentMB();
}
// A clothes race with its rival, a car level, a growing level.
BENCHMARK(BM_LevelLoad)->Arg(5)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_LevelFrame(benchmark::State& state) {
    Game game(static_cast<int32_t>(state.range(0)));
    KO_MainUI* main = game.main();
    main->btn_StartObj->GetComponent<ButtonEffect>()->onDownHandle();
    game.input->PointerDown({540, 500});
    World::RunFrames(30, 1.0f / 60);
    float dx = 3;
    Transform* sum = main->levelPlayer->playerSum->transform();
    const float finishZ = main->CurLeiTai() ? main->CurLeiTai()->transform()->position().z : 100;
    for (auto _ : state) {
        // Back to the start before the finish: the frame stays a frame of a level under way.
        if (sum->position().z > finishZ - 10) {
            state.PauseTiming();
            Vector3 p = sum->position();
            sum->position({p.x, p.y, 0});
            state.ResumeTiming();
        }
        // The finger held, swaying from side to side.
        Vector3 p = Input::mousePosition();
        if (p.x > 700 || p.x < 380) dx = -dx;
        game.input->PointerMove({p.x + dx, 500});
        World::Step(1.0f / 60);
    }
    state.counters["resident_MB"] = ResidentMB();
}
BENCHMARK(BM_LevelFrame)->Arg(5)->Arg(2)->Unit(benchmark::kMicrosecond);

// A frame of the start screen with no level loaded and nobody touching it (arg 0), or a finger resting on
// an empty part of it (arg 1): the UI's share of every frame the game waits at its start screen.
void BM_IdleFrameAtStartScreen(benchmark::State& state) {
    Game game(1);
    KO_MainUI* main = game.main();
    DestroyImmediate(main->levelObj.get());
    main->levelObj = nullptr;
    if (state.range(0)) game.input->PointerDown({540, 1500});
    World::RunFrames(10, 1.0f / 60);
    for (auto _ : state) World::Step(1.0f / 60);
}
BENCHMARK(BM_IdleFrameAtStartScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
