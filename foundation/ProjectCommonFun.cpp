#include "foundation/ProjectCommonFun.h"

#include "foundation/LoadingUI_game.h"
#include "foundation/ProjectStart.h"

using namespace engine;

void ProjectCommonFun::OpenLoadingUI(LoadingUiName, std::function<void()> loadingFun) {
    LoadingUI_game* ui = ProjectStart::Instance->loadingUI_game.operator->();
    ui->gameObject()->SetActive(false);
    ui->onProgessFull = std::move(loadingFun);
    ui->gameObject()->SetActive(true);
}

void ProjectCommonFun::HideLoadingUI() {
    LoadingUI_game* ui = ProjectStart::Instance->loadingUI_game.operator->();
    if (ui->gameObject()->activeInHierarchy()) ui->PlayEndAni();
}

void ProjectCommonFun::ReloadScene() { World::LoadScene("Main"); }
