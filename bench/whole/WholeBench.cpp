// The game as a whole: its boot to the start screen, in this process and as the runway executable (shared
// libraries, start-up and exit included), and the wall time of `runway play --levels 100`.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Runs runway with the arguments to its end, its output to out (or nowhere); its exit status.
int Runway(const std::vector<std::string>& args, const fs::path& out = "/dev/null") {
    pid_t child = fork();
    if (child == 0) {
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null = open("/dev/null", O_WRONLY);
        dup2(fd, 1);
        dup2(null, 2);
        std::vector<char*> argv{const_cast<char*>(RUNWAY_EXE)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(RUNWAY_EXE, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

// The runway executable from exec to the start screen and out: --max-frames stops it at the frame the start
// screen comes up.
void BM_ProcessBootToStartScreen(benchmark::State& state) {
    const fs::path dir = Scratch();
    const std::string save = (dir / "save").string();
    Runway({"play", "--max-frames", "1000", "--save", save}, dir / "out.txt");
    const std::string out = Read(dir / "out.txt");
    const size_t at = out.find("start screen up at frame ");
    const int frame = at == std::string::npos ? 0 : std::atoi(out.c_str() + at + 25);
    if (frame <= 0) {
        state.SkipWithError("runway did not bring the start screen up");
        return;
    }
    for (auto _ : state) Runway({"play", "-q", "--max-frames", std::to_string(frame), "--save", save});
    state.counters["frames"] = frame;
    fs::remove_all(dir);
}
BENCHMARK(BM_ProcessBootToStartScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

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

}  // namespace
