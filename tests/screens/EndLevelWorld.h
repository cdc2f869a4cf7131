#pragma once
// The booted game with its screens bound, for the end-of-level screens' scenarios.
#include "engine/core/Core.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "tests/foundation/GameWorld.h"

namespace screenstest {

class EndLevelWorld : public foundationtest::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Boot();
        Steps(48);  // the loading bar's action has bound the screens
        root = ProjectStart::Instance.get();
        save = root->saveManager.get();
    }
    // Runs frames of one fixed step each for about that many seconds.
    void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }

    ProjectStart* root = nullptr;
    KO_SavaManager* save = nullptr;
};

}  // namespace screenstest
