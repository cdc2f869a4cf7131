#include "screens/EndLevel.h"

#include "foundation/ProjectStart.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_ResultUI.h"

namespace endlevel {

void OpenResult(int32_t playerSumScore, bool isWin) {
    ProjectStart* root = ProjectStart::Instance.get();
    root->matchUI->playerSumScore = playerSumScore;
    root->levelResultUI->isWin = isWin;
    root->levelResultUI->gameObject()->SetActive(true);
}

void HideLevelScreens() {
    ProjectStart* root = ProjectStart::Instance.get();
    if (root->gameUI) root->gameUI->gameObject()->SetActive(false);
    if (root->main_Game_UI) root->main_Game_UI->gameObject()->SetActive(false);
}

}  // namespace endlevel
