#pragma once
// The booted game at a chosen level: the saved counter is set before the start screen first opens, and a layout
// the counter cannot name (121 to 126, 501) stands in for the counter's own through the test scene.
#include <string>

#include "engine/core/Core.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_MainUI.h"
#include "tests/foundation/GameWorld.h"

namespace screenstest {

class LevelFlowWorld : public foundationtest::GameWorld {
protected:
    // Boots and runs until the start screen has loaded its level (the loading bar's action on the 47th step).
    void BootAt(int32_t counter, int32_t localLevel = 0);
    void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }
    // Presses Play as a finger does: its press-down handler.
    void PressPlay();
    // The object at a path under the loaded level; null when missing.
    engine::GameObject* InLevel(const std::string& path) const;

    ProjectStart* root = nullptr;
    KO_SavaManager* save = nullptr;
    KO_MainUI* mainUI = nullptr;
};

}  // namespace screenstest
