// The content program: runs every builder and writes the game's data files below the folder it is given.
#include <cstdio>
#include <filesystem>

#include "content/Builder.h"
#include "content/Registration.h"
#include "content/Writer.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: runway_content <output folder> [builder ...]\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    std::filesystem::create_directories(out, ec);
    content::SetOutputRoot(out.string());
    content::RegisterAllTypes();
    for (const auto& b : content::Builders()) {
        bool wanted = argc == 2;
        for (int i = 2; i < argc; ++i) wanted |= b.name == argv[i];
        if (wanted) b.build();
    }
    int problems = content::Finish();
    if (problems) {
        std::fprintf(stderr, "runway_content: %d problem(s)\n", problems);
        return 1;
    }
    return 0;
}
