#include "foundation/ProjectCommonFun.h"

#include "foundation/LoadingUI_game.h"
#include "foundation/ProjectStart.h"

using namespace engine;

void ProjectCommonFun::OpenLoadingUI(LoadingUiName, std::function<void()> loadingFun) {
    LoadingUI_game* ui = ProjectStart::Get(&ProjectStart::loadingUI_game, "the loading screen");
    if (!ui) return;
    ui->gameObject()->SetActive(false);
    ui->onProgessFull = std::move(loadingFun);
    ui->gameObject()->SetActive(true);
}

void ProjectCommonFun::HideLoadingUI() {
    LoadingUI_game* ui = ProjectStart::Get(&ProjectStart::loadingUI_game, "the loading screen");
    if (ui && ui->gameObject()->activeInHierarchy()) ui->PlayEndAni();
}

void ProjectCommonFun::ReloadScene() { World::LoadScene("Main"); }

float ProjectCommonFun::GetUIPanelTargetLocalPosY(float localPosY_1920, float localPosY_2400) {
    std::vector<float> kb = MyTool::GetFun_kxb(1.777f, localPosY_1920, 2.222f, localPosY_2400);
    return kb[0] * ProjectStart::Instance->screenRatios + kb[1];
}

void ProjectCommonFun::Adjust_UIPanel_LocalPosY(engine::GameObject* uiPanel, float localPosY_1920,
                                                float localPosY_2400) {
    // The screen's ratio is the global root's.
    if (!uiPanel || !ProjectStart::Get("the screen's layout")) return;
    engine::Vector3 p = uiPanel->transform()->localPosition();
    p.y = GetUIPanelTargetLocalPosY(localPosY_1920, localPosY_2400);
    uiPanel->transform()->localPosition(p);
}
