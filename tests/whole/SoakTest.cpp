// A long run in one process: every level played to its result, no error or warning line nor missing resource in
// the log (a warning there is content the game asks for and does not find, such as a state of an animator),
// and the resident memory after the last level within a tenth of what it was after the first tenth of the run (or
// within what the layouts first met on the way keep cached).
// The full soak is a command (docs/developing.md, "Long checks"): runway play -q --levels 1000.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "tests/app/RunwayProcess.h"

using namespace runwaytest;

namespace {

#ifdef RUNWAY_SANITIZED
constexpr int kLevels = 10;
#else
constexpr int kLevels = 40;
#endif

TEST(Soak, ManyLevelsInOneProcessLogNoComplaintAndHoldTheirMemory) {
    TempDir dir;
    const fs::path trace = dir.path / "trace.txt";
    const Outcome r = Runway({"play", "-q", "--levels", std::to_string(kLevels), "--max-frames", "100000000",
                              "--save", (dir.path / "save").string(), "--trace", trace.string()},
                             dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "levels played: " + std::to_string(kLevels) + " of ")) << r.out;
    const std::string t = ReadFile(trace);
    std::istringstream lines(t);
    std::string line;
    int errors = 0;
    while (std::getline(lines, line)) {
        // "<frame> <tag> <text>"
        const size_t tag = line.find(' ') + 1;
        const bool complaint = tag < line.size() && (line[tag] == 'E' || line[tag] == 'W' || line[tag] == 'F');
        if (complaint || Has(line, "资源加载错误")) {
            if (++errors <= 5) ADD_FAILURE() << line;
        }
    }
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(Has(t, "no result screen came")) << "a level ended at its finish";

    double early = 0, last = 0;
    int earlyLevel = 0, lastLevel = 0;
    const size_t at = r.out.find("resident memory: ");
    ASSERT_NE(at, std::string::npos) << r.out;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "resident memory: %lf MB after level %d, %lf MB after level %d", &early,
                          &earlyLevel, &last, &lastLevel),
              4);
    EXPECT_EQ(earlyLevel, kLevels / 10);
    EXPECT_EQ(lastLevel, kLevels);
#ifndef RUNWAY_SANITIZED
    // The sanitizers hold freed memory back on purpose; only the release build's figure means anything. Each layout's
    // files stay cached from its first load, about 2 MB over the layouts a run this long meets for the first time.
    EXPECT_LE(last - early, std::max(early * 0.10, 2.5)) << "memory grew with the levels played";
    // The first figure is read after the first tenth, before the later layouts' files are cached.
    EXPECT_LT(early, last) << "both figures read at the same point of the run";
#endif
}

}  // namespace
