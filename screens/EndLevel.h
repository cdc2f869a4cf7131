#pragma once
// Steps the end-of-level screens share.
#include <cstdint>

namespace endlevel {

// Writes the level result (the catwalk's score and the result screen's win flag) and opens the result screen.
void OpenResult(int32_t playerSumScore, bool isWin);
// Hides the HUD and the level target panel.
void HideLevelScreens();

}  // namespace endlevel
