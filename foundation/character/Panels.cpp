// Top and bottom panels placed for the screen's aspect ratio, and the shared mud material.
#include "engine/render/Screen.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/CharacterModelService.h"
#include "foundation/character/KO_Res_Other.h"

using namespace engine;

namespace {

// The global root's ratio once start-up has read it; before that, the screen's own.
float ScreenRatio() {
    if (ProjectStart* root = ProjectStart::Instance.get()) return root->screenRatios;
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // Long side over short side, whichever way the screen is held: 1080 x 1920 and 1920 x 1080
    // both give about 1.78.
    return w < h ? h / w : w / h;
}

void SetLocalY(GameObject* panel, float y) {
    if (!panel) return;
    Vector3 p = panel->transform()->localPosition();
    panel->transform()->localPosition(Vector3(p.x, y, p.z));
}

}  // namespace

// The helper's two values are the slope and offset of the line. For the top panel (720, 850) the
// slope is 130 / 0.445, about 292, so ratio 2.0 gives about 785. Nothing is clamped: a ratio below
// 1.777 or above 2.222 runs on along the same line.
float CharacterModelService::GetUIPanelTargetLocalPosY(float localPosY_1920, float localPosY_2400) {
    std::vector<float> kb = MyTool::GetFun_kxb(1.777f, localPosY_1920, 2.222f, localPosY_2400);
    return kb[0] * ScreenRatio() + kb[1];
}

void CharacterModelService::Adjust_UIPanel_LocalPosY(GameObject* uiPanel, float localPosY_1920, float localPosY_2400) {
    SetLocalY(uiPanel, GetUIPanelTargetLocalPosY(localPosY_1920, localPosY_2400));
}

void CharacterModelService::Adjust_UI_UpPanel(GameObject* upUIPanel) { Adjust_UIPanel_LocalPosY(upUIPanel, 720, 850); }

void CharacterModelService::Adjust_UI_DownPanel(GameObject* downUIPanel) {
    Adjust_UIPanel_LocalPosY(downUIPanel, -750, -850);
}

Material* KO_Res_Other::GetMaterial_NiBa() {
    // Copying leaves the content's own material untouched. The reference also tests empty once the
    // copy is destroyed, and then a new one is made.
    if (!material_niQuanShen_Instance) material_niQuanShen_Instance = Ref<Material>(Material::New(material_niQuanShen.get()));
    return material_niQuanShen_Instance.get();
}
