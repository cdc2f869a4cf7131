// What a run's output and record hold and what they leave behind: the first of the game's errors is the one named,
// and once they are gone the log and the engine's watchers no longer reach them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/RunOutput.h"
#include "app/RunRecord.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// The run's last line names the first error of several the levels met.
TEST(RunOutput, NamesTheFirstOfTheGamesErrors) {
    RunOutput out(RunOutput::Verbosity::Quiet);
    out.CountGameErrors();
    testing::internal::CaptureStderr();
    Debug::LogError("the first");
    Debug::LogError("the second");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.gameErrors(), 2);
    EXPECT_EQ(out.firstGameError(), "the first");
}

// Once the run's output is gone, the log prints on stderr again, as before a run.
TEST(RunOutput, GivesTheLogBackWhenItEnds) {
    auto out = std::make_unique<RunOutput>(RunOutput::Verbosity::Quiet);
    out.reset();
    testing::internal::CaptureStderr();
    Debug::Log("after the run");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "after the run\n");
}

// A record that listened takes its watchers with it, so no later world's screens or triggers reach a record that is
// gone; one that never listened leaves the watchers as others set them.
TEST(RunRecord, TakesItsOwnWatchersWithIt) {
    RunOutput out(RunOutput::Verbosity::Quiet);
    {
        RunRecord record(out);
        record.Listen();
    }
    EXPECT_FALSE(Watchers::behaviourEnabled);
    EXPECT_FALSE(Watchers::triggerEnter);
    Watchers::behaviourEnabled = [](Behaviour*) {};
    { RunRecord record(out); }
    EXPECT_TRUE(Watchers::behaviourEnabled);
    Watchers::behaviourEnabled = nullptr;
}

}  // namespace
