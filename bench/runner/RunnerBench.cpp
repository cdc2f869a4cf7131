// One frame of a level with both runners running (models, a mount, camera, the finger held and steering), and
// one runner's set-up for a level.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "bench/CountingNew.h"
#include "content/Writer.h"
#include "content/character/CharacterContent.h"
#include "content/levels/LayoutBuilders.h"
#include "content/runner/RunnerContent.h"
#include "engine/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "game/Registration.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"

using namespace engine;

namespace {

// The object is made inactive before the component is added, so the component joins an object that
// is already switched off and the screen stays down until something activates it.
template <class T>
T* Screen(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    return go->AddComponent<T>();
}

// The content, once per process, and a global root with the screens the runner reads.
struct BenchWorld {
    // Carries the process id, so two runs at the same time write to separate folders and neither
    // removes the other's content.
    std::string dir;
    // Shared with Input: the benchmarks queue pointer events on this object and World::Step plays
    // them.
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    ProjectStart* root = nullptr;
    // The order matters: the content is written and finished first, then the world is reset, and
    // only then are the root and its screens created, since a later reset would take them away.
    BenchWorld() {
        game::RegisterAllTypes();
        dir = (std::filesystem::temp_directory_path() / ("runway_bench_runner_" + std::to_string(getpid()))).string();
        content::SetOutputRoot(dir);
        content::character::WriteGirlContent();
        content::character::WriteVehicleContent();
        content::character::WriteAnimalContent();
        content::runner::WriteRunnerContent();
        content::Finish();
        World::Reset();
        Resources::SetContentRoot(dir);
        PlayerPrefs::UseMemory();
        Input::SetSource(input);
        GameObject* host = GameObject::Create("ProjectStart");
        host->SetActive(false);
        root = host->AddComponent<ProjectStart>();
        root->saveManager = host->AddComponent<KO_SavaManager>();
        // Set by hand because the host is inactive; code that reaches the screens through Instance
        // finds this root.
        ProjectStart::Instance = root;
        GameObject* audio = GameObject::Create("AudioManager");
        audio->AddComponent<AudioListener>();
        root->audioManager = audio->AddComponent<KO_AudioManager>();
        root->mainUI = Screen<KO_MainUI>("mainUI");
        root->gameUI = Screen<KO_GameUI>("gameUI");
        root->matchUI = Screen<KO_MatchUI>("matchUI");
        root->main_Game_UI = Screen<KO_Main_GameUI>("main_Game_UI");
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        GameObject::Create("fengTxPar")->transform()->SetParent(cam->transform(), false);
    }
    ~BenchWorld() { std::filesystem::remove_all(dir); }

    // A level of the kind loaded and its runners enabled; answers the level root.
    GameObject* Load(int32_t n, LevelType kind) {
        // The built layout serves only as a template: it is copied and destroyed at once, so a
        // single set of runners is left in the scene.
        GameObject* tpl = content::levels::BuildTestLayout(n, true, 400);
        GameObject* level = Instantiate(tpl);
        DestroyImmediate(tpl);
        // The level, its number and its kind are set before the runners are enabled, so that
        // set-up done on enabling reads this level and not the one before.
        root->mainUI->levelObj = level;
        root->mainUI->currLocalLevelNum = n;
        root->gameUI->levelType = kind;
        for (const char* path : {"playerSum/player", "aiSum/ai"})
            level->transform()->Find(path)->gameObject()->GetComponent<LevelCharacter>()->enabled(true);
        return level;
    }
};

// Built on the first call and kept until the process exits, so repeated runs of a benchmark don't
// write the content again. The world is shared, so each caller destroys the level it loaded.
BenchWorld& World_() {
    static BenchWorld w;
    return w;
}

void BM_FrameBothRunnersSteering(benchmark::State& state) {
    BenchWorld& w = World_();
    GameObject* level = w.Load(78, LevelType::danRenZuoQiMode);
    World::Step(1.0f / 60);
    for (const char* path : {"playerSum/player", "aiSum/ai"})
        level->transform()->Find(path)->gameObject()->GetComponent<LevelCharacter>()->StartGame();
    // Pressed before the loop, so the measured frames start with the finger already down.
    w.input->PointerDown(Vector2(500, 500)).Wait();
    World::Step(1.0f / 60);
    float x = 500;
    // Read after loading and the first held frame, which keeps their allocations out of the
    // average.
    const uint64_t a0 = bench::AllocationCount();
    for (auto _ : state) {
        // The finger climbs 3 pixels a frame and jumps back once past 560: 440, 443, up to 563,
        // then 440 again, a cycle of 42 frames.
        x = x > 560 ? 440 : x + 3;
        w.input->PointerMove(Vector2(x, 500)).Wait();
        World::Step(1.0f / 60);
    }
    state.counters["allocs"] =
        static_cast<double>(bench::AllocationCount() - a0) / static_cast<double>(state.iterations());
    DestroyImmediate(level);
}
BENCHMARK(BM_FrameBothRunnersSteering);

// Both runners on the winged horse (a pet mount whose wings play with its body): the finger held and steering
// for twenty frames, then lifted for one and put down again, so each cycle has the run frames and a release
// frame, where the mount fades into its idle.
void BM_HorseMountRunAndRelease(benchmark::State& state) {
    BenchWorld& w = World_();
    GameObject* level = w.Load(107, LevelType::danRenZuoQiMode);
    World::Step(1.0f / 60);
    for (const char* path : {"playerSum/player", "aiSum/ai"})
        level->transform()->Find(path)->gameObject()->GetComponent<LevelCharacter>()->StartGame();
    w.input->PointerDown(Vector2(500, 500)).Wait();
    World::RunFrames(30, 1.0f / 60);
    float x = 500;
    int frame = 0;
    const uint64_t a0 = bench::AllocationCount();
    for (auto _ : state) {
        // Iterations 1 to 20 move the finger and the 21st lifts it. The new press is queued behind
        // the Wait at an unchanged x, so it arrives with the next frame's move.
        if (++frame % 21 == 0) {
            w.input->PointerUp().Wait().PointerDown(Vector2(x, 500));
        } else {
            x = x > 560 ? 440 : x + 3;
            w.input->PointerMove(Vector2(x, 500)).Wait();
        }
        World::Step(1.0f / 60);
    }
    // An average over run and release frames together: 21 extra allocations in a release frame
    // raise it by only about 1.
    state.counters["allocs"] =
        static_cast<double>(bench::AllocationCount() - a0) / static_cast<double>(state.iterations());
    DestroyImmediate(level);
}
BENCHMARK(BM_HorseMountRunAndRelease);

// The time covers all of Load, including building and copying the layout, not just enabling the
// runners. No frame is stepped, so work left to a first update is not in it.
void BM_RunnerSetUpForALevel(benchmark::State& state) {
    BenchWorld& w = World_();
    for (auto _ : state) {
        GameObject* level = w.Load(4, LevelType::matchClother_normal);
        // Teardown stays out of the time, yet must happen in each iteration, or levels would pile
        // up in the shared world.
        state.PauseTiming();
        DestroyImmediate(level);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RunnerSetUpForALevel)->Unit(benchmark::kMicrosecond);

}  // namespace
