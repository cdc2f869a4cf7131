// The game as a whole: its boot to the start screen, in this process and as the runway executable (shared
// libraries, start-up and exit included), the wall time of `runway play --levels 100`, and the CPU a frame costs
// over all 127 layouts played.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/ProjectStart.h"
#include "game/Boot.h"
#include "game/Registration.h"
#include "screens/KO_MainUI.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

bool StartScreenUp() {
    ProjectStart* root = ProjectStart::Instance.get();
    return root && root->mainUI && root->mainUI->gameObject()->activeInHierarchy();
}

// BootMain on the build's content and the frames up to the start screen, as runway runs them.
void BM_BootToStartScreen(benchmark::State& state) {
    Debug::SetQuiet(true);
    game::RegisterAllTypes();
    const char* env = std::getenv("RUNWAY_CONTENT");
    Resources::SetContentRoot(env && *env ? env : RUNWAY_BINARY_DIR "/content/data");
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        World::Reset();
        Resources::ClearCache();
        PlayerPrefs::UseMemory();
        state.ResumeTiming();
        BootMain({});
        for (frames = 0; frames < 600 && !StartScreenUp(); ++frames) World::Step(1.0f / 60);
    }
    state.counters["frames"] = frames;
    World::Reset();
}
BENCHMARK(BM_BootToStartScreen)->Unit(benchmark::kMillisecond);

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Runs runway with the arguments to its end, its output to out (or nowhere); its exit status, and in *userCpu the
// user CPU seconds of the process (its threads included).
int Run(const char* exe, const std::vector<std::string>& args, const fs::path& out = "/dev/null",
        double* userCpu = nullptr) {
    pid_t child = fork();
    if (child == 0) {
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_WRONLY);
        dup2(fd, 1);
        dup2(null, 2);
        std::vector<char*> argv{const_cast<char*>(exe)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (userCpu) *userCpu = Seconds(usage.ru_utime);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Runway(const std::vector<std::string>& args, const fs::path& out = "/dev/null", double* userCpu = nullptr) {
    return Run(RUNWAY_EXE, args, out, userCpu);
}

fs::path Scratch() {
    std::string pattern = (fs::temp_directory_path() / "runway-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return fs::temp_directory_path();
    return pattern;
}

std::string Read(const fs::path& file) {
    std::string text;
    if (std::FILE* f = std::fopen(file.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

// The frame at which runway brings the start screen up on that save, or 0 when it does not.
int StartScreenFrame(const fs::path& dir, const std::string& save) {
    Runway({"play", "--max-frames", "1000", "--save", save}, dir / "out.txt");
    const std::string out = Read(dir / "out.txt");
    const size_t at = out.find("start screen up at frame ");
    return at == std::string::npos ? 0 : std::atoi(out.c_str() + at + 25);
}

// The runway executable from exec to the start screen and out (--max-frames stops it at the frame the start screen
// comes up), on an existing save (arg 0) or a fresh save folder (arg 1); beside it in every iteration, the empty
// process linked with the same libraries, and the difference.
void BM_ProcessBootToStartScreen(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    const fs::path dir = Scratch();
    const std::string save = (dir / "save").string();
    const int frame = StartScreenFrame(dir, save);
    if (frame <= 0) {
        state.SkipWithError("runway did not bring the start screen up");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double empty = 0, runway = 0;
    for (auto _ : state) {
        if (fresh) fs::remove_all(save);
        const auto t0 = Clock::now();
        Run(EMPTY_EXE, {});
        const auto t1 = Clock::now();
        Runway({"play", "-q", "--max-frames", std::to_string(frame), "--save", save});
        const auto t2 = Clock::now();
        empty += std::chrono::duration<double>(t1 - t0).count();
        runway += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frames"] = frame;
    state.counters["empty_ms"] = empty / n * 1e3;
    state.counters["over_empty_ms"] = (runway - empty) / n * 1e3;
    fs::remove_all(dir);
}
BENCHMARK(BM_ProcessBootToStartScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// `runway play --levels 100` from a fresh save, start to end.
void BM_PlayLevels100(benchmark::State& state) {
    const fs::path dir = Scratch();
    std::string out;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir / "save");
        state.ResumeTiming();
        Runway({"play", "-q", "--levels", "100", "--save", (dir / "save").string()}, dir / "out.txt");
    }
    out = Read(dir / "out.txt");
    const size_t at = out.find("levels played: ");
    state.counters["levels"] = at == std::string::npos ? 0 : std::atoi(out.c_str() + at + 15);
    fs::remove_all(dir);
}
BENCHMARK(BM_PlayLevels100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// User CPU per frame of `runway play --levels 127` from a fresh save, all its layouts played (loads, screens and the
// autoplayer included): the run's user CPU less that of a run to the start screen, over the frames in between. The
// frames are the run's last, from its trace (a few lines a level).
void BM_PlayAllLayoutsCpuPerFrame(benchmark::State& state) {
    const fs::path dir = Scratch();
    const std::string save = (dir / "save").string();
    const int bootFrames = StartScreenFrame(dir, save);
    if (bootFrames <= 0) {
        state.SkipWithError("runway did not bring the start screen up");
        return;
    }
    double bootCpu = 0, runCpu = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(save);
        Runway({"play", "-q", "--max-frames", std::to_string(bootFrames), "--save", save}, "/dev/null", &bootCpu);
        fs::remove_all(save);
        state.ResumeTiming();
        Runway({"play", "-q", "--levels", "127", "--save", save, "--trace", (dir / "trace.txt").string()},
               dir / "out.txt", &runCpu);
        state.PauseTiming();
        const std::string trace = Read(dir / "trace.txt");
        const size_t last = trace.rfind('\n', trace.size() >= 2 ? trace.size() - 2 : 0);
        frames = std::atof(trace.c_str() + (last == std::string::npos ? 0 : last + 1));
        state.ResumeTiming();
    }
    const std::string played = Read(dir / "out.txt");
    const size_t levels = played.find("levels played: ");
    state.counters["levels"] = levels == std::string::npos ? 0 : std::atoi(played.c_str() + levels + 15);
    state.counters["frames"] = frames;
    state.counters["boot_cpu_ms"] = bootCpu * 1e3;
    state.counters["us_cpu_frame"] = frames > bootFrames ? (runCpu - bootCpu) / (frames - bootFrames) * 1e6 : 0;
    fs::remove_all(dir);
}
BENCHMARK(BM_PlayAllLayoutsCpuPerFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
