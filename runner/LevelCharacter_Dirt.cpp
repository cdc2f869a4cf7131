// Dirt, clean-up and make-up results: the end of the make-up stop.
#include <vector>

#include "engine/render/Render.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_HuaZhuangUI.h"

using namespace engine;
using runnertools::Child;

namespace {

// The rival's make-up by layout: the node shown under the make-up group and its material.
struct RivalMakeUp {
    const char* node;
    const char* material;
    std::vector<int32_t> levels;
};

const std::vector<RivalMakeUp>& RivalMakeUps() {
    static const std::vector<RivalMakeUp> rows = {
        {"Lips", "Prefabs/OtherRes/playModeKouHongMateriasl_1", {9, 33, 73, 110, 119}},
        {"Lips", "Prefabs/OtherRes/playModeKouHongMateriasl_4", {11, 63, 64, 108, 118}},
        {"Eye shadow_2", "Prefabs/OtherRes/playModeYanYingMateriasl_5", {12, 74}},
        {"Eye shadow_2", "Prefabs/OtherRes/playModeYanYingMateriasl_2", {16, 80}},
        {"Eye shadow_2", "Prefabs/OtherRes/playModeYanYingMateriasl_9", {32, 70, 111}},
        {"Eye shadow_2", "Prefabs/OtherRes/playModeYanYingMateriasl_1", {17, 19, 65, 71, 114}},
    };
    return rows;
}

const RivalMakeUp* RivalMakeUpOf(int32_t level) {
    for (const RivalMakeUp& row : RivalMakeUps())
        for (int32_t l : row.levels)
            if (l == level) return &row;
    return nullptr;
}

}  // namespace

void LevelCharacter::OnFinishHuaZhuang() {
    ProjectStart* root = ProjectStart::Instance.get();
    if (isPlayer) {
        if (Camera* cam = Camera::main()) {
            MyTool::TweenWorldMove(cam->gameObject(), lastCameraWorldPos, 1, &allTweens, {}, 1, LoopType::Restart,
                                   Ease::OutQuad);
            MyTool::TweenWorldRota(cam->gameObject(), lastCameraWorldAngle, 1, &allTweens, 1, LoopType::Restart,
                                   Ease::OutQuad);
        }
        if (root && root->huaZhuangUI) root->huaZhuangUI->gameObject()->SetActive(false);
        for (GameObject* tx : {xianHuaTx.get(), chouYouTx.get()})
            if (tx) tx->transform()->localScale(Vector3::one());
    } else if (const RivalMakeUp* row = RivalMakeUpOf(LocalLevel())) {
        if (GameObject* node = Child(yanYingAndKouHongs.get(), row->node)) {
            node->SetActive(true);
            auto* skin = node->GetComponent<SkinnedMeshRenderer>();
            if (Material* material = ProjectCommonFun::LoadOtherRes<Material>(row->material); skin && material)
                skin->material(material);
        }
    }
    GameObject* face = Child(charaMode.get(), "Render/Face");
    GameObject* makeup = Child(charaMode.get(), "Render/Eye shadow");
    if (makeup && (!face || !face->activeInHierarchy())) MyTool::HideObjAllChildObj(makeup);

    // Without a table (or its model) there is nothing to sink: play goes on at once.
    GameObject* table = huaZhuanTaiSunObj.get();
    GameObject* mode = Child(table, "mode");
    runnertools::SetActive(Child(table, "txs/huaZhuangTaiFallTx"), true);
    if (!mode) {
        runnertools::SetActive(table, false);
        ResumeGameNoramLState();
        return;
    }
    Ref<GameObject> tableRef(table);
    Ref<LevelCharacter> self(this);
    MyTool::TweenLocalMoveY(mode, mode->transform()->localPosition().y - 2.7f, 1, &allTweens, 1, LoopType::Restart,
                            Ease::OutQuad)
        .OnComplete([self, tableRef] {
            runnertools::SetActive(tableRef.get(), false);
            if (self) self->ResumeGameNoramLState();
        });
}
