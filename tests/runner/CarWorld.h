#pragma once
// The car levels' fixture: the runner fixture with the screens the car steps open (revive, result, car wash
// with its wiping tool), the mud material, and helpers for contacts, track pieces and virtual time.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.h"
#include "runner/TriggerContext.h"
#include "tests/runner/RunnerWorld.h"

namespace runnertest {

class CarTest : public RunnerTest {
protected:
    void SetUp() override;

    // A car level loaded and started; the girl is seated once the jump into the car is over.
    LevelCharacter* StartCarLevel(int32_t localLevelNum = 22, bool withRival = false);
    // Frames of one fixed step each for about that many seconds.
    void Seconds(float s);
    // The car piece of a trigger name as the layouts build it, under the level at z (by default behind the start,
    // out of the runners' way: the tests run its step themselves).
    engine::GameObject* Piece(const std::string& name, float z = -100);
    // The current car's child at a path.
    engine::GameObject* CarAt(LevelCharacter* runner, const std::string& path);
    // The first level's car stretch on a line, in its row 7: the get-in trigger `in` with its "carMovePoint" 6
    // ahead, and the get-out trigger `out` 40 ahead with its "carFiestMovePoint" and its "targetPoint" (at x
    // targetX).
    std::pair<engine::GameObject*, engine::GameObject*> Level1CarTriggers(const char* line, const char* in,
                                                                          const char* out, float targetX = 0);
};

}  // namespace runnertest
