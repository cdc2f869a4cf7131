/*
 * Routes the end of a level to the next screen: the winner's exit, the party or the result. The
 * outcome is written to the screens before one is activated, so code that runs on activation finds
 * it in place. A missing catwalk screen or party shortens the route, but without the result screen
 * OpenResult, ShowResultScreen and OpenWonParty do nothing.
 */
#include "screens/EndLevel.h"

#include "engine/core/Log.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"

namespace endlevel {

namespace {

constexpr const char* kStep = "the level's result";

KO_ResultUI* ResultScreen() { return ProjectStart::Get(&ProjectStart::levelResultUI, kStep); }

void Open(KO_ResultUI* result, bool isWin) {
    result->isWin = isWin;
    result->gameObject()->SetActive(true);
}

}  // namespace

void OpenResult(int32_t playerSumScore, bool isWin) {
    KO_ResultUI* result = ResultScreen();
    if (!result) return;
    // The result screen shows the score kept on the catwalk screen; without it the score reads as 0.
    if (KO_MatchUI* match = ProjectStart::Instance->matchUI.get())
        match->playerSumScore = playerSumScore;
    else
        engine::Debug::LogWarning("the level's result: no catwalk screen to keep the score on");
    Open(result, isWin);
}

void OpenResult(bool isWin) {
    if (KO_ResultUI* result = ResultScreen()) Open(result, isWin);
}

void ShowResultScreen() {
    if (KO_ResultUI* result = ResultScreen()) result->gameObject()->SetActive(true);
}

void OpenWonParty() {
    KO_ResultUI* result = ResultScreen();
    if (!result) return;
    // Written before the party opens, because ShowResultScreen, which can open the result later,
    // does not set the flag.
    result->isWin = true;
    KO_MainUI* mainUI = ProjectStart::Get(&ProjectStart::mainUI, kStep);
    // Null stands for both a skipped and a missing party, and either way the result opens below. A
    // missing start screen does not skip the party.
    KO_HuDongUI* party = mainUI && mainUI->isDirectEndLevel ? nullptr : ProjectStart::Get(&ProjectStart::huDongUI, kStep);
    if (party)
        party->gameObject()->SetActive(true);
    else
        result->gameObject()->SetActive(true);
}

void WinnersExit(std::optional<int32_t> playerSumScore) {
    KO_MatchUI* match = ProjectStart::Get(&ProjectStart::matchUI, "the winner's exit");
    if (!match) {
        OpenWonParty();
        return;
    }
    // Without a value the score already on the catwalk screen is kept.
    if (playerSumScore) match->playerSumScore = *playerSumScore;
    match->EnterResultUI();
}

void HideLevelScreens() {
    ProjectStart* root = ProjectStart::Instance.get();
    if (!root) return;
    // Each screen is tested separately, so one that is missing does not keep the other visible.
    if (root->gameUI) root->gameUI->gameObject()->SetActive(false);
    if (root->main_Game_UI) root->main_Game_UI->gameObject()->SetActive(false);
}

}  // namespace endlevel
