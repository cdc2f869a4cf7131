// The content program: runs every builder and writes the game's data files below the folder it is given;
// with --bundles DIR it also packs them as the bundle server's folder tree below DIR.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Builder.h"
#include "content/Writer.h"
#include "foundation/FoundationContent.h"
#include "game/Registration.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: runway_content <output folder> [--bundles <folder>] [builder ...]\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::string bundles;
    std::vector<std::string> only;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--bundles" && i + 1 < argc)
            bundles = argv[++i];
        else
            only.push_back(a);
    }
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    std::filesystem::create_directories(out, ec);
    content::SetOutputRoot(out.string());
    game::RegisterAllTypes();
    for (const auto& b : content::Builders()) {
        bool wanted = only.empty();
        for (const auto& name : only) wanted |= b.name == name;
        if (wanted) b.build();
    }
    int problems = content::Finish();
    if (!bundles.empty()) {
        std::filesystem::remove_all(bundles, ec);
        for (const auto& error : foundationcontent::WriteBundleFolder(out.string(), bundles)) {
            std::fprintf(stderr, "runway_content: bundles: %s\n", error.c_str());
            ++problems;
        }
    }
    if (problems) {
        std::fprintf(stderr, "runway_content: %d problem(s)\n", problems);
        return 1;
    }
    return 0;
}
