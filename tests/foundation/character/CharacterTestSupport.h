#pragma once
// Fixtures of the character model service's tests: the service's content written once into a folder of the
// test binary's own, a global root that never starts up, a level object, and a stand-in for a level runner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "foundation/character/CharaModeRunner.h"
#include "foundation/character/CharacterModelService.h"

class KO_MainUI;
class ProjectStart;

namespace chartest {

// The folder the character content was written to.
const std::string& ContentDir();

// A level runner as the character service sees it.
class TestRunner : public engine::Behaviour, public CharaModeRunner {
    RW_COMPONENT(TestRunner, engine::Behaviour)
    int32_t skinId = 0;
    bool muddy = false;
    engine::Ref<engine::AudioSource> steps;
    int startDressCalls = 0;
    bool startLongSkirt = false;
    bool startTails = false;

    int32_t CharaModeSkinId() const override { return skinId; }
    bool CharaModeClothesMuddy() const override { return muddy; }
    engine::AudioSource* CharaModeFootsteps() const override { return steps.get(); }
    void CharaModeSetStartDress(bool longSkirt, bool tails) override {
        ++startDressCalls;
        startLongSkirt = longSkirt;
        startTails = tails;
    }
};

class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The global root with its start screen and save manager, on inactive hosts so that nothing starts up.
    ProjectStart* MakeRoot();
    // A loaded level's root object, known to the start screen (makes the global root when needed).
    engine::GameObject* MakeLevel();
    // A runner object (under the level when there is one) holding a model holder; with a global root it becomes
    // the level's player (isPlayer) or rival.
    TestRunner* MakeRunner(bool isPlayer);
    // A full model built under the runner's holder (or a fresh root holder).
    engine::GameObject* BuildModel(TestRunner* runner = nullptr,
                                   LoadCharacterType role = LoadCharacterType::LevelPlayerMode);

    ProjectStart* root = nullptr;
    KO_MainUI* mainUI = nullptr;
    engine::GameObject* levelObj = nullptr;
};

// The child at a path below go (null when missing).
engine::GameObject* At(engine::GameObject* go, const std::string& path);
// The names of the direct children that are active themselves, in child order.
std::vector<std::string> ShownChildren(engine::GameObject* group);

}  // namespace chartest
