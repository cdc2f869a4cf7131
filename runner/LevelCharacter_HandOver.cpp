// Small feedback of the runner (a taken gate's rings, the cheer for a right choice) and the hand-over of control
// around the set pieces.
#include <string>

#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_TipUI.h"

using namespace engine;
using runnertools::Child;
using runnertools::Parent;

void LevelCharacter::HideClothModeToolQuan(GameObject* ClothModeTool) {
    for (const char* ring : {"quan", "quan_right", "quan_error"}) runnertools::SetActive(Child(ClothModeTool, ring), false);
}

void LevelCharacter::PlaySelectRightAudioClip() {
    const int32_t n = MyTool::GetRandomIntNum(0, 6) + 1;
    PlayOtherResSound("Prefabs/OtherRes/selectRight_" + std::to_string(n), false, 1, 1);
    ProjectStart* root = ProjectStart::Instance.get();
    if (root && root->tipUI) root->tipUI->ShowGuLiYuAni(n);
}

void LevelCharacter::DoActionBefor() {
    StopNormalRunJiaoBuSheng();
    canPlayUpdateAni = false;
    canControl = true;
    canControlPlayer = false;
    auToRun = true;
    hasHuDun = true;
    // The shield rides on the body through the stunt; the car's shield stays on the car.
    GameObject* shield = huDunObj.get();
    if (shield && shield->name != "carHuDun" && nodes) shield->transform()->SetParent(nodes->transform(), true);
}

void LevelCharacter::DoActionAfter() {
    GameObject* shield = huDunObj.get();
    if (shield && shield->name != "carHuDun" && characterModePar) {
        shield->transform()->SetParent(characterModePar->transform(), true);
        MyTool::TweenLocalRota(shield, Vector3::zero(), 0.2f, &allTweens);
        MyTool::TweenLocalMove(shield, Vector3(0, 0.9f, -0.1f), 0.2f, &allTweens);
    }
    // A runner whose shield object exists stays protected, even while it is hidden.
    if (!shield) hasHuDun = false;
    auToRun = false;
    canControl = canControlPlayer = canPlayUpdateAni = true;
}

void LevelCharacter::LevelToolEventReport(GameObject* touchTriggerObj) {
    if (!isPlayer || !touchTriggerObj) return;
    // The two ends of a record-player zone are not reported.
    const std::string& name = touchTriggerObj->name;
    if (name == "onTrigger_in_chuangPianJi" || name == "onTrigger_out_chuangPianJi") return;
    for (GameObject* row = touchTriggerObj; row; row = Parent(row)) {
        GameObject* line = Parent(row);
        if (line && line->name == "playerLine") {
            lastLevelToolEventReportPlayerLineHang = row->name;
            return;
        }
    }
}

void LevelCharacter::PlayCharacterAni(const std::string& aniName) {
    ProjectCommonFun::CharacterPlayeAni(charaMode.get(), aniName, 0, false);
}

