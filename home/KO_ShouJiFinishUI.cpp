/*
 * Turns a finished collection into its reward: switching the screen on resets the saved count,
 * moves the saved stage up by one and builds that stage's animal on the stand. The same step swaps
 * the level scene for the show-model scene. Switching the screen off hides that scene and destroys
 * the animal, so each activation starts with an empty stand.
 */
#include "home/KO_ShouJiFinishUI.h"

#include "engine/math/Wrap.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_MainUI.h"
#include "screens/ScreenCommon.h"

using namespace engine;

namespace {

// The show-model layer: the stand's camera sees only it.
constexpr int kShowModelLayer = 3;

struct StageAnimal {
    int32_t stage;
    const char* path;
};
constexpr StageAnimal kStageAnimals[] = {
    {1, "Prefabs/shouJiPinChongWus/haiMa"},
    {2, "Prefabs/shouJiPinChongWus/lu"},
};

}  // namespace

const char* KO_ShouJiFinishUI::StageAnimalPath(int32_t stage) {
    for (const StageAnimal& a : kStageAnimals)
        if (a.stage == stage) return a.path;
    return "";
}

void KO_ShouJiFinishUI::OnEnable() {
    // The completed collection is the saved state's.
    if (!ProjectStart::Has("the collection's end", &ProjectStart::saveManager)) return;
    ProjectStart* root = ProjectStart::Instance.get();
    KO_SavaManager* save = root->saveManager.get();
    save->ShouJiPinNum(0);
    // The stage moves up before the path lookup, so the new stage's animal appears: a saved 0
    // becomes 1 and shows "haiMa", the next completion shows "lu".
    save->ShouJiPinJinDu(WrapAdd(save->ShouJiPinJinDu(), 1));

    GameObject* prefab = ProjectCommonFun::LoadOtherRes<GameObject>(StageAnimalPath(save->ShouJiPinJinDu()));
    if (prefab) {
        GameObject* animal = Instantiate(prefab, showModePar ? showModePar->transform() : nullptr, false);
        MyTool::SetObjLocalTransToZero(animal);
        // Turned after the reset to zero, which would otherwise undo the angle.
        if (prefab->name == "haiMa") animal->transform()->localEulerAngles({0, 15, 0});
        showMode = animal;
    }

    if (root->mainUI) MyTool::ShowObjTargetChildObj(root->mainUI->showModelPars.get(), "ShouJiFinishUIModePar");
    if (root->ShowModeScene) root->ShowModeScene->SetActive(true);
    if (root->levelScene) root->levelScene->SetActive(false);
    if (showMode) MyTool::SetLayerRecursively(showMode.get(), kShowModelLayer);
    ProjectCommonFun::HideLoadingUI();
}

void KO_ShouJiFinishUI::OnDisable() {
    ProjectStart* root = ProjectStart::Instance.get();
    if (root && root->ShowModeScene) root->ShowModeScene->SetActive(false);
    if (showMode) DestroyImmediate(showMode.get());
    // Cleared so that an activation that loads no prefab finds no stale animal.
    showMode = nullptr;
}

void KO_ShouJiFinishUI::Btn_Back() {
    gameObject()->SetActive(false);
    if (KO_MainUI* mainUI = ProjectStart::Get(&ProjectStart::mainUI, "the collection's end")) mainUI->gameObject()->SetActive(true);
    screens::Click();
}
