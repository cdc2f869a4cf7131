// The layers of the code, read from its includes: the engine knows nothing of the game, the SDK stands on the
// engine alone, the foundation knows no subsystem above the screens (the global root holds those), and only the
// composition root (game/), the content program and the app know everything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rule {
    const char* folder;
    std::vector<std::string> mayNotInclude;
};

TEST(Layering, NoFolderIncludesOneAboveIt) {
    const std::vector<std::string> game = {"foundation", "sdk", "runner", "screens", "home", "game", "content", "app"};
    const std::vector<std::string> root = {"game", "content", "app"};
    auto with = [](std::vector<std::string> a, std::vector<std::string> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Rule rules[] = {
        {"engine", game},
        {"sdk", {"foundation", "runner", "screens", "home", "game", "content", "app"}},
        {"foundation", with({"runner", "home"}, root)},
        {"runner", root},
        {"screens", root},
        {"home", root},
        {"game", {"content", "app"}},
    };
    const std::regex include("^\\s*#\\s*include\\s*\"([a-z_]+)/");
    int files = 0;
    for (const Rule& rule : rules) {
        const fs::path dir = fs::path(RUNWAY_SOURCE_DIR) / rule.folder;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inc")) continue;
            ++files;
            std::ifstream in(e.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                for (const std::string& above : rule.mayNotInclude)
                    EXPECT_NE(m[1].str(), above)
                        << fs::relative(e.path(), RUNWAY_SOURCE_DIR).string() << ":" << n << ": " << line;
            }
        }
    }
    EXPECT_GT(files, 100);
}

}  // namespace
