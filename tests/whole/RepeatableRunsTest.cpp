// A run is repeatable: the same seed on a fresh save prints the same level lines and writes the same trace, byte
// for byte, whatever it chose on the way; another seed plays differently.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/app/RunwayProcess.h"

using namespace runwaytest;

namespace {

struct Played {
    Outcome outcome;
    std::string trace;
};

// A run on a fresh save at one place, so the paths the trace names are the same from run to run.
Played Play(const TempDir& dir, const std::string& seed) {
    const fs::path save = dir.path / "save", trace = dir.path / "trace.txt";
    fs::remove_all(save);
    Played r;
    // Every kind of choice drawn from the seed: gates, offers, hazards, the home visit and the dance shop.
    r.outcome = Runway({"play", "-q", "--levels", "3", "--mistakes", "0.3", "--declines", "0.5", "--hazards", "0.5",
                        "--home", "--config", "showGirlTip=true", "--seed", seed, "--save", save.string(), "--trace",
                        trace.string()},
                       dir.path);
    r.trace = ReadFile(trace);
    return r;
}

TEST(RepeatableRuns, TheSameSeedPlaysTheSameAndAnotherDoesNot) {
    TempDir dir;
    const Played first = Play(dir, "11");
    ASSERT_EQ(first.outcome.status, 0) << first.outcome.err;
    ASSERT_TRUE(Has(first.outcome.out, "level 1: ")) << first.outcome.out;
    const Played again = Play(dir, "11");
    EXPECT_EQ(again.outcome.out, first.outcome.out);
    EXPECT_TRUE(again.trace == first.trace) << "the traces differ";
    EXPECT_TRUE(Has(first.trace, " S KO_CurrMoney ")) << "the trace holds the saved state's writes";

    const Played other = Play(dir, "12");
    ASSERT_EQ(other.outcome.status, 0) << other.outcome.err;
    EXPECT_NE(other.outcome.out, first.outcome.out);
}

}  // namespace
