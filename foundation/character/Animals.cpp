// The plain views of the turtle, the bird, the snowman and the pet mounts, and the pet mounts' home views with
// the skin the player won and a fixed set of ornaments.
#include <array>
#include <functional>
#include <vector>

#include "foundation/KO_SavaManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/CharaModeInternal.h"
#include "foundation/character/CharacterModelService.h"
#include "foundation/character/ChongWuZuoQi.h"

using namespace engine;
using namespace charamode;

namespace {

// One row per mount: the name part that picks it, the save getter for its skin number and the
// ornament numbers it shows. The getter is a member pointer, so the number is read from the save
// each time a view is set.
struct MountHomeView {
    const char* namePart;
    int32_t (KO_SavaManager::*savedColor)() const;
    std::array<int32_t, 3> ornaments;
};

// Tested in this order; the first name part the model's name contains decides.
const std::array<MountHomeView, 6> kMounts{{
    {"chongWuZuoQi_1_huiLu", &KO_SavaManager::color_chongWuZuoQi_1_huiLu, {1, 3, 5}},
    {"chongWuZuoQi_2_konLong", &KO_SavaManager::color_chongWuZuoQi_2_konLong, {7, 9, 11}},
    {"chongWuZuoQi_3_lang", &KO_SavaManager::color_chongWuZuoQi_3_lang, {8, 10, 12}},
    {"chongWuZuoQi_4_niu", &KO_SavaManager::color_chongWuZuoQi_4_niu, {7, 10, 11}},
    {"chongWuZuoQi_5_ma", &KO_SavaManager::color_chongWuZuoQi_5_ma, {7, 10, 11}},
    {"chongWuZuoQi_6_luoTuo", &KO_SavaManager::color_chongWuZuoQi_6_luoTuo, {7, 10, 11}},
}};

void HideAll(GameObject* group) { MyTool::ShowObjTargetChildObj(group, ""); }

}  // namespace

// Only "default" does anything; with other strings the model keeps the look it has.
void CharacterModelService::SetWuGuiView(GameObject* wuGui, const std::string& str) {
    if (str != "default") return;
    HideAll(Find(wuGui, "T_Decorate"));
}

void CharacterModelService::SetBirdView(GameObject* bird, const std::string& str) {
    if (str != "default") return;
    HideAll(Find(bird, "model/B_Decorate"));
    MyTool::ShowObjTargetChildObj(Find(bird, "model/bodySkins"), "bodySkin_1");
}

// isLevelUse matters only together with "default": it picks which of the two collider groups stays
// shown.
void CharacterModelService::SetXueRenView(GameObject* xueRen, const std::string& str, bool isLevelUse) {
    if (str != "default") return;
    HideAll(Find(xueRen, "decotate"));
    MyTool::ShowObjTargetChildObj(Find(xueRen, "skins"), "skin_1");
    MyTool::ShowObjTargetChildObj(Find(xueRen, "colliders"), isLevelUse ? "snowManLevelColliders" : "snowManHouseColliders");
}

void CharacterModelService::SetChongWuZuoQiView(GameObject* chongWuZuoQi, const std::string& type) {
    if (!chongWuZuoQi) return;
    ChongWuZuoQi* mount = chongWuZuoQi->GetComponent<ChongWuZuoQi>();
    // A mount without the component gets an empty list, so the ornament loops do nothing while
    // skins and colliders are still set.
    std::vector<Ref<GameObject>> fuShis = mount ? mount->fuShis : std::vector<Ref<GameObject>>{};
    GameObject* skins = Find(chongWuZuoQi, "body/skins");
    GameObject* colliders = Find(chongWuZuoQi, "colliders");

    if (type == "default_level_use") {
        if (skins) {
            HideAll(skins);
            // The level skin is taken by position, not by name, so the order of the children under
            // "body/skins" matters.
            if (Transform* first = skins->transform()->GetChild(0)) first->gameObject()->SetActive(true);
        }
        for (const Ref<GameObject>& f : fuShis) SetActive(f.get(), false);
        MyTool::ShowObjTargetChildObj(colliders, "Colliders_LevelUse");
        return;
    }
    if (type != "default_house_use") return;

    // A model that matches no row keeps its skin and ornaments as they are, but still gets the
    // house colliders after the loop.
    for (const MountHomeView& view : kMounts) {
        if (chongWuZuoQi->name.find(view.namePart) == std::string::npos) continue;
        ProjectStart* root = ProjectStart::Instance.get();
        const KO_SavaManager* save = root ? root->saveManager.get() : nullptr;
        // A saved number of 3 shows "skin_3". Without a save manager the skin stays as it was, and
        // the ornaments are set all the same.
        if (save) MyTool::ShowObjTargetChildObj(skins, "skin_" + std::to_string((save->*view.savedColor)()));
        for (const Ref<GameObject>& f : fuShis) {
            if (!f) continue;
            // Each ornament is hidden first and shown again only if its number is in the row, so
            // one left on by an earlier view goes off. For "chongWuZuoQi_1_huiLu" numbers 1, 3 and
            // 5 end up shown.
            f->SetActive(false);
            int32_t number = IntPart(f->name, 1);
            for (int32_t shown : view.ornaments)
                if (number == shown) f->SetActive(true);
        }
        break;
    }
    MyTool::ShowObjTargetChildObj(colliders, "Colliders_HouseUse");
}
