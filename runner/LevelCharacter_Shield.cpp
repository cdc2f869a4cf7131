// The shield object and the helper sprite: the sprite (or a car's cannon or rocket) clears the next row of
// obstacles when the runner passes a sprite trigger.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Wrap.h"
#include "foundation/MyTool.h"
#include "foundation/StringConversion.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"

using namespace engine;
using runnertools::Child;
using runnertools::Contains;
using runnertools::Parent;
using runnertools::ParseIntOr0;

namespace {

constexpr const char* kDestroyableNames[] = {"carLevelChuiZi_1", "carLevelChuiZi_2", "carLevelChiLun_1_audioSourceObj",
                                             "niBaGuanDao",      "shiTou_notCloseCollider", "laoShu",
                                             "zhangLang",        "chiLun_1_audioSourceObj"};

// The row's targets: each destroyable child, and each destroyable child of a child that is not one.
std::vector<GameObject*> RowTargets(GameObject* row) {
    std::vector<GameObject*> targets;
    if (!row) return targets;
    Transform* t = row->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (LevelCharacter::IsChildCanBeDestroy(child)) {
            targets.push_back(child);
            continue;
        }
        for (int j = 0; j < child->transform()->childCount(); ++j) {
            GameObject* grandChild = child->transform()->GetChild(j)->gameObject();
            if (LevelCharacter::IsChildCanBeDestroy(grandChild)) targets.push_back(grandChild);
        }
    }
    return targets;
}

}  // namespace

void LevelCharacter::ShowHuDun() { runnertools::SetActive(huDunObj.get(), true); }

void LevelCharacter::HideHuDun() { runnertools::SetActive(huDunObj.get(), false); }

void LevelCharacter::VedioGetFuZhuJingLing() {
    GameObject* sprite = Child(LevelObj(), "hideRes/Spirit");
    if (!sprite) {
        Debug::LogError("the level has no helper sprite hideRes/Spirit");
        return;
    }
    fuZhuJingLingObj = sprite;
    sprite->SetActive(true);
    if (GameObject* holder = Child(playerSum.get(), "player/ModePar/jingLingPar"))
        sprite->transform()->SetParent(holder->transform(), true);
    // Not kept: the tweens end with the sprite's transform.
    MyTool::TweenLocalMove(sprite, Vector3::zero(), 0.5f);
    MyTool::TweenLocalRota(sprite, Vector3::zero(), 0.5f);
    if (auto* animator = sprite->GetComponent<Animator>()) animator->Play("Fly");
}

bool LevelCharacter::IsChildCanBeDestroy(GameObject* obj) {
    if (!obj || !obj->activeInHierarchy()) return false;
    if (Contains(obj->name, "_error")) return true;
    for (const char* name : kDestroyableNames) {
        if (obj->name == name) return true;
    }
    return false;
}

LevelCharacter::ShotWeapon LevelCharacter::CurrentShotWeapon() const {
    ShotWeapon weapon;
    if (GameObject* car = carMode.get(); car && car->activeInHierarchy()) {
        weapon.shiPin_4 = Child(car, "addObjs/mainCarBody/shiPins/shiPin_4");
        weapon.shiPin_8 = Child(car, "addObjs/mainCarBody/shiPins/shiPin_8");
        if (weapon.shiPin_4 && weapon.shiPin_4->activeInHierarchy()) weapon.attatckId = 4;
        if (weapon.shiPin_8 && weapon.shiPin_8->activeInHierarchy()) weapon.attatckId = 8;
        weapon.isCarEquicDaPaoActive = weapon.attatckId != -1;
    }
    weapon.isEquciFuZhuJingLing = fuZhuJingLingObj && fuZhuJingLingObj->activeInHierarchy();
    return weapon;
}

void LevelCharacter::OnTouchJingLingDestoryTriger(GameObject* triggetObj) {
    const ShotWeapon weapon = CurrentShotWeapon();
    if (!weapon.isEquciFuZhuJingLing && !weapon.isCarEquicDaPaoActive) return;
    GameObject* playerLine = Child(Parent(Parent(triggetObj)), "playerLine");
    if (!playerLine || playerLine->transform()->childCount() == 0) {
        Debug::Log("destryLine == null");
        return;
    }
    const std::vector<std::string> parts = runnertools::Split(triggetObj->name);
    int32_t first = parts.size() > 1 ? ParseIntOr0(parts[1]) : 0;
    // -1: the row after the last one cleared. An explicit row is taken as named, even below the last one.
    if (first == -1) first = WrapAdd(curDestroyIndex, 1);
    curDestroyIndex = first;
    Transform* lines = playerLine->transform();
    const int32_t last = ParseIntOr0(lines->GetChild(lines->childCount() - 1)->gameObject()->name);
    // The walk goes through the numbers from `first` to `last`, counting each row without a target, and
    // shoots the first row with one: the index ends on that row, or one past `last`. Only the rows that
    // exist can hold targets, so they are looked at instead of every number between (a row named near the
    // end of the range would make the walk endless).
    GameObject* hit = nullptr;
    int32_t hitRow = 0;
    for (Transform* t : lines->children()) {
        const std::string& name = t->gameObject()->name;
        int32_t r = 0;
        if (!StringConversion::TryParseInt(name, r) || std::to_string(r) != name) continue;  // no row number
        if (r < first || r > last || (hit && r >= hitRow)) continue;
        if (Child(playerLine, name) != t->gameObject()) continue;  // a later row of the same number
        if (RowTargets(t->gameObject()).empty()) continue;
        hit = t->gameObject();
        hitRow = r;
    }
    if (hit) {
        curDestroyIndex = hitRow;
        for (GameObject* target : RowTargets(hit)) Shoot(target, weapon);
        return;
    }
    if (first <= last) curDestroyIndex = WrapAdd(last, 1);
    Debug::Log("destryLine == null");
}
