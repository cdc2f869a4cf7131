#pragma once
// Steps the end-of-level screens share. They are reached from delays and buttons that may run after the screens
// (or the global root) went, so each checks what it uses through the root's one check and logs what is missing.
#include <cstdint>
#include <optional>

namespace endlevel {

// Writes the level result (the catwalk's score and the result screen's win flag) and opens the result screen.
void OpenResult(int32_t playerSumScore, bool isWin);
// Writes the win flag and opens the result screen; the score stays as the catwalk screen keeps it.
void OpenResult(bool isWin);
// Opens the result screen with the result already written.
void ShowResultScreen();
// The catwalk won: the result is written as won and the dance party opens, or the result screen at once when
// the start screen's "isDirectEndLevel" skips the party (or the party's screen is missing).
void OpenWonParty();
// The winner's exit on the catwalk screen (her jump, then OpenWonParty), with the score it keeps when given;
// without the catwalk screen the party opens at once.
void WinnersExit(std::optional<int32_t> playerSumScore = std::nullopt);
// Hides the HUD and the level target panel.
void HideLevelScreens();

}  // namespace endlevel
