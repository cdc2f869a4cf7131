/*
 * Opens and closes the loading screen that ProjectStart holds, doing nothing when there is none,
 * and loads the main scene again.
 */
#include "foundation/ProjectCommonFun.h"

#include "foundation/LoadingUI_game.h"
#include "foundation/ProjectStart.h"

using namespace engine;

void ProjectCommonFun::OpenLoadingUI(LoadingUiName, std::function<void()> loadingFun) {
    LoadingUI_game* ui = ProjectStart::Get(&ProjectStart::loadingUI_game, "the loading screen");
    if (!ui) return;
    // Switched off first so that a screen already open goes through activation again, with the new
    // callback in place by then.
    ui->gameObject()->SetActive(false);
    ui->onProgessFull = std::move(loadingFun);
    ui->gameObject()->SetActive(true);
}

void ProjectCommonFun::HideLoadingUI() {
    LoadingUI_game* ui = ProjectStart::Get(&ProjectStart::loadingUI_game, "the loading screen");
    if (ui && ui->gameObject()->activeInHierarchy()) ui->PlayEndAni();
}

void ProjectCommonFun::ReloadScene() { World::LoadScene("Main"); }
