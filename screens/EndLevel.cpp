#include "screens/EndLevel.h"

#include "engine/core/Log.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"

namespace endlevel {

namespace {

KO_ResultUI* ResultScreen() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_ResultUI* result = root ? root->levelResultUI.get() : nullptr;
    if (!result) engine::Debug::LogError("the level's result: no result screen to open");
    return result;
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
    result->isWin = isWin;
    result->gameObject()->SetActive(true);
}

void ShowResultScreen() {
    if (KO_ResultUI* result = ResultScreen()) result->gameObject()->SetActive(true);
}

void HideLevelScreens() {
    ProjectStart* root = ProjectStart::Instance.get();
    if (!root) return;
    if (root->gameUI) root->gameUI->gameObject()->SetActive(false);
    if (root->main_Game_UI) root->main_Game_UI->gameObject()->SetActive(false);
}

}  // namespace endlevel
