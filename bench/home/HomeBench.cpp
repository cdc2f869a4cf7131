// A frame of the home with the girl standing in a payment ring, charged at every physics step (the coins and the
// furniture payments written to the SQLite store each time), beside a frame of her standing outside every ring.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "engine/assets/Resources.h"
#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/ProjectStart.h"
#include "game/Boot.h"
#include "game/Registration.h"
#include "home/HomeCharacter.h"
#include "home/KO_HomeUI.h"
#include "screens/KO_MainUI.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one fixed step a frame

// The game booted from the build's content with the saved state in an SQLite file, and the home open.
struct HomeBenchWorld {
    std::filesystem::path dir;
    KO_HomeUI* home = nullptr;
    HomeCharacter* girl = nullptr;
    HomeBenchWorld() {
        game::RegisterAllTypes();
        dir = std::filesystem::temp_directory_path() / ("runway_bench_home_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        PlayerPrefs::TryOpen((dir / "prefs.sqlite").string());
        Resources::SetContentRoot(std::string(RUNWAY_BINARY_DIR) + "/content/data");
        Debug::SetQuiet(true);
        BootMain({});
        World::RunFrames(60, kStep);
        ProjectStart* root = ProjectStart::Instance.get();
        root->loadingUI_game->gameObject()->SetActive(false);
        if (KO_MainUI* main = root->mainUI.get()) {
            if (main->levelObj) DestroyImmediate(main->levelObj.get());
            main->gameObject()->SetActive(false);
        }
        root->levelScene->SetActive(false);
        root->saveManager->CurrMoney(2000000000);
        home = root->homeUI.get();
        home->gameObject()->SetActive(true);
        girl = root->homeScene->GetComponentInChildren<HomeCharacter>();
        // A price the benchmark never pays off.
        home->furnitures->transform()->Find("furniture_chuang_changeMode_1_800")->gameObject()->name =
            "furniture_chuang_changeMode_1_2000000000";
    }
    ~HomeBenchWorld() {
        World::Reset();
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void StandAt(Vector3 at) {
        girl->player->transform()->position(at + Vector3(0, 0, 60));
        World::Step(kStep);
        girl->player->transform()->position(at);
        World::RunFrames(60, kStep);  // past the ring's first second
    }
};

HomeBenchWorld& TheHome() {
    static HomeBenchWorld world;
    return world;
}

void BM_HomeFrameChargingInARing(benchmark::State& state) {
    HomeBenchWorld& w = TheHome();
    w.StandAt(w.home->furnitures->transform()->Find("furniture_chuang_changeMode_1_2000000000")->position());
    const int32_t before = ProjectStart::Instance->saveManager->CurrMoney();
    for (auto _ : state) World::Step(kStep);
    // Every frame charged once.
    state.counters["coins_per_frame"] = static_cast<double>(before - ProjectStart::Instance->saveManager->CurrMoney()) /
                                        static_cast<double>(state.iterations());
}
BENCHMARK(BM_HomeFrameChargingInARing)->Unit(benchmark::kMicrosecond);

void BM_HomeFrameOutsideTheRings(benchmark::State& state) {
    HomeBenchWorld& w = TheHome();
    w.StandAt({0, 0, 30});
    for (auto _ : state) World::Step(kStep);
}
BENCHMARK(BM_HomeFrameOutsideTheRings)->Unit(benchmark::kMicrosecond);

// One furniture payment as the ring makes it, on the saved list alone: the entry's place checked in the list, the
// payment added to it, and the paid amount read back; the list written to the SQLite store once. Against the
// game's list of 91 entries, and against one whose text is just under the store's bound on a text (64 KiB).
void BM_FurniturePayment(benchmark::State& state) {
    HomeBenchWorld& w = TheHome();
    (void)w;
    KO_SavaManager* save = ProjectStart::Instance->saveManager.get();
    const std::string before = PlayerPrefs::GetString("KO_FurnituresCostMoneys", "");
    std::string list = "0";
    for (int64_t i = 1; i < state.range(0); ++i) list += "_0";
    PlayerPrefs::SetString("KO_FurnituresCostMoneys", list);
    const int32_t index = 5;
    int32_t paid = 0;
    for (auto _ : state) {
        if (static_cast<size_t>(index) >= save->FurnituresCostMoneys().size()) state.SkipWithError("list too short");
        save->SetFurnituresCostMoneys(index, 1);
        paid = save->FurnituresCostMoneys()[index];
    }
    state.counters["text_bytes"] = static_cast<double>(list.size());
    if (paid != static_cast<int32_t>(state.iterations())) state.SkipWithError("a payment was lost");
    PlayerPrefs::SetString("KO_FurnituresCostMoneys", before);
}
// 32,760 entries make a text of 65,519 bytes, room for the paid entry to grow without passing the bound.
BENCHMARK(BM_FurniturePayment)->Arg(91)->Arg(32760)->Unit(benchmark::kMicrosecond);

}  // namespace
