#pragma once
// Steps the end-of-level screens share. They are reached from delays that may run after the screens went, so
// each checks what it uses and logs what is missing.
#include <cstdint>

namespace endlevel {

// Writes the level result (the catwalk's score and the result screen's win flag) and opens the result screen.
void OpenResult(int32_t playerSumScore, bool isWin);
// Opens the result screen with the result already written.
void ShowResultScreen();
// Hides the HUD and the level target panel.
void HideLevelScreens();

}  // namespace endlevel
