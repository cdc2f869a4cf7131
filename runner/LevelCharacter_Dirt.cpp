// Mud on the girl's clothes, the clean-up, and the end of a make-up stop with the rival's make-up.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/render/Render.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/AutoLoadCharaModeRes.h"
#include "foundation/character/KO_Res_Other.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_HuaZhuangUI.h"

using namespace engine;
using runnertools::Child;
using runnertools::Contains;
using runnertools::Parent;

namespace {

// Make-up, hair, face, masks, glasses and head covers never get muddy.
bool Dirtiable(GameObject* node) {
    const std::string& name = node->name;
    if (name == "face" || name == "Face") return false;
    for (const char* part : {"Head cover_", "Eye shadow", "Lips", "mask_", "glasses_"}) {
        if (Contains(name, part)) return false;
    }
    GameObject* parent = Parent(node);
    return !(parent && Contains(parent->name, "Head cover"));
}

// The skinned renderers of the dirtiable pieces that show: under the outfit, the tails and the long skirt, each
// node once.
std::vector<SkinnedMeshRenderer*> DirtiableRenderers(GameObject* render, GameObject* tails, GameObject* longSkirt) {
    std::vector<GameObject*> nodes;
    for (GameObject* group : {render, tails, longSkirt}) {
        if (group) MyTool::GetObjAllChild(group, nodes);
    }
    std::vector<SkinnedMeshRenderer*> out;
    std::unordered_set<GameObject*> seen;
    for (GameObject* node : nodes) {
        if (!seen.insert(node).second || !Dirtiable(node) || !node->activeInHierarchy()) continue;
        auto* skin = node->GetComponent<SkinnedMeshRenderer>();
        if (skin && skin->enabled()) out.push_back(skin);
    }
    return out;
}

Material* SharedMud() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_Res_Other* res = root ? root->resOther.get() : nullptr;
    if (!res) res = ProjectCommonFun::LoadOtherRes<KO_Res_Other>("Prefabs/OtherRes");
    return res ? res->GetMaterial_NiBa() : nullptr;
}

// The clean source of a piece in the level's piece cache: the entry of its own key, else the child of the same
// name in its parent's entry; null when the cache holds neither.
SkinnedMeshRenderer* CleanSource(GameObject* node, CharaModeResCache* cache) {
    if (!cache) return nullptr;
    auto entry = [cache](const std::string& key) -> GameObject* {
        auto it = cache->charaModeResDict.find(key);
        return it == cache->charaModeResDict.end() ? nullptr : it->second.get();
    };
    GameObject* source = entry(AutoLoadCharaModeRes::ResKey(node));
    if (!source) {
        GameObject* parent = Parent(node);
        if (GameObject* parentSource = parent ? entry(AutoLoadCharaModeRes::ResKey(parent)) : nullptr)
            source = Child(parentSource, node->name);
    }
    return source ? source->GetComponent<SkinnedMeshRenderer>() : nullptr;
}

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

void LevelCharacter::DirtClothes() {
    Material* mud = SharedMud();
    for (SkinnedMeshRenderer* skin : DirtiableRenderers(Render.get(), OtherDownBodys.get(), longSkits.get())) {
        skin->sharedMaterials(std::vector<Ref<Material>>(skin->sharedMaterials().size(), Ref<Material>(mud)));
    }
    clotherIsZhanNi = true;
    if (xianHuaTx) xianHuaTx->SetActive(false);
}

void LevelCharacter::ClearClothes() {
    if (isPlayer && SoundOn()) PlayOtherResSound("Prefabs/OtherRes/MaoluPaoPapClip", false, 1, 1);
    CharaModeResCache* cache = CharaModeResCache::Of(LevelObj());
    for (SkinnedMeshRenderer* skin : DirtiableRenderers(Render.get(), OtherDownBodys.get(), longSkits.get())) {
        // A piece with nothing cached to copy from keeps what it wears rather than going blank.
        if (SkinnedMeshRenderer* source = CleanSource(skin->gameObject(), cache)) {
            // The renderer's own copies: they go with it, so cleaning again and again piles nothing up.
            skin->sharedMaterials(source->sharedMaterials());
            skin->materials();
        }
    }
    clotherIsZhanNi = false;
    lastSkinMateiialId = 0;
    if (GameObject* model = charaMode.get()) {
        for (int i = 0; i < model->transform()->childCount(); ++i) {
            GameObject* child = model->transform()->GetChild(i)->gameObject();
            if (Contains(child->name, "tx_niQiPao")) child->SetActive(false);
        }
    }
    if (chouYouTx) chouYouTx->SetActive(false);
}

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
