#pragma once
// Shared set-up of the foundation's game tests: every static of the game and the engine back to a fresh run,
// an in-memory store, and the game's content as the build generates it, from which "Main" is loaded as the game
// loads it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "game/Boot.h"

namespace foundationtest {

// A folder of this test process below the system's temporary folder; every such folder is removed when the
// test program ends.
std::string TempPath(const std::string& name);

// The build's generated content folder (RUNWAY_CONTENT, else the build tree's content/data).
const std::string& ContentDir();

// Resets every static the game keeps for the process (build settings, bundles, the SDK, clocks, input...).
void ResetGameStatics();

class GameWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads "Main" through the app's entry; start-up runs in the first frame.
    void Boot(const BootSettings& settings = {});
    // Frames of one fixed step each (0.02 s).
    void Steps(int count);
    // An object of the scene by path from a root, inactive ones included.
    static engine::GameObject* Find(const std::string& path);
    // Errors logged that are not the SDK's own (the SDK reports its missing servers).
    static int GameErrors(const engine::LogCapture& capture);
};

}  // namespace foundationtest
