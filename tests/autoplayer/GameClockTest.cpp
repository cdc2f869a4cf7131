// The SDK's clock in a run: it moves with the frames, not with the machine.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/GameClock.h"
#include "engine/core/Core.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace {

class SdkClock : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override {
        VellUtils::clockOverride = {};
        World::Reset();
    }
};

// Frames that take no wall time at all move the SDK's clock by their own length, in unscaled seconds, as a
// phone's clock moves while the game is slowed or paused.
TEST_F(SdkClock, MovesByTheFramesUnscaledSeconds) {
    World::Step(3.0f);  // game time before the switch is not counted
    autoplay::SdkClockOnGameTime();
    const int64_t start = VellUtils::ConvertDateTimeToLong();
    EXPECT_GT(start, int64_t{1'600'000'000'000}) << "dates stay real";
    World::Step(20.0f);
    World::Step(10.25f);
    EXPECT_EQ(VellUtils::ConvertDateTimeToLong() - start, 30'250);
    Time::timeScale = 0;
    World::Step(0.5f);
    EXPECT_EQ(VellUtils::ConvertDateTimeToLong() - start, 30'750);
}

}  // namespace
