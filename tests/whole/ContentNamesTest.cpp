// Every resource the runner, the screens and the home name in their code is in the content: a whole path written
// out names a resource, and a path the code goes on to extend ("Prefabs/OtherRes/danceMusic_" + n) names the
// start of at least one. A renamed or missing resource fails here, before a player meets "资源加载错误！！！".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "engine/assets/Resources.h"

namespace fs = std::filesystem;

namespace {

struct Named {
    std::string path;
    bool extended;  // the code appends to it
    std::string where;
};

// The resource paths written in the sources of one module folder.
std::vector<Named> NamesIn(const fs::path& folder) {
    static const std::regex name(R"re("((?:Prefabs|Levels|Fonts|Config|Textures|Materials|Sounds)/[^"]*)"(\s*\+)?)re");
    std::vector<Named> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::string source, line;
        // Code only: comments name paths in words.
        while (std::getline(in, line)) {
            const size_t comment = line.find("//");
            source += (comment == std::string::npos ? line : line.substr(0, comment)) + "\n";
        }
        for (auto it = std::sregex_iterator(source.begin(), source.end(), name); it != std::sregex_iterator(); ++it) {
            const std::string path = (*it)[1];
            const bool extended = (*it)[2].matched || path.back() == '/' || path.back() == '_';
            names.push_back({path, extended, fs::relative(entry.path(), RUNWAY_SOURCE_DIR).string()});
        }
    }
    return names;
}

// Whether some resource's path starts with prefix.
bool SomeResourceStartsWith(const fs::path& content, const std::string& prefix) {
    const size_t slash = prefix.rfind('/');
    const fs::path dir = content / prefix.substr(0, slash);
    const std::string start = prefix.substr(slash + 1);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return false;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().filename().string().rfind(start, 0) == 0) return true;
    return false;
}

TEST(ContentNames, EveryResourceTheGameNamesIsInTheContent) {
    const fs::path content = fs::path(RUNWAY_BINARY_DIR) / "content" / "data";
    engine::Resources::SetContentRoot(content.string());
    int checked = 0;
    for (const char* module : {"runner", "screens", "home"}) {
        for (const Named& n : NamesIn(fs::path(RUNWAY_SOURCE_DIR) / module)) {
            ++checked;
            if (n.extended)
                EXPECT_TRUE(SomeResourceStartsWith(content, n.path)) << n.where << ": nothing starts with " << n.path;
            else
                EXPECT_TRUE(engine::Resources::Exists(n.path)) << n.where << ": " << n.path;
        }
    }
    EXPECT_GT(checked, 50) << "the sources were not read";
}

}  // namespace
