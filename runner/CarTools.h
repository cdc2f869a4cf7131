#pragma once
// Small steps the car files of the runner share: material swaps that leave no copies behind, and the car id of
// an object.
#include <cstdint>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Renderer.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"

namespace runnercars {

// The car id in a car object's name ("car_<id>_..."); 0 without an object or when the name has none.
inline int32_t CarIdOf(const engine::GameObject* car) { return car ? ProjectCommonFun::GetCarId(car->name) : 0; }

// The wheel set shown under a car's "lunZis"; null without a car, without wheel sets or with none shown.
inline engine::GameObject* ActiveWheelSet(engine::GameObject* car) {
    engine::Transform* sets = car ? car->transform()->Find("lunZis") : nullptr;
    return sets ? MyTool::FoundLocalActiveSonObj(sets->gameObject()) : nullptr;
}

// Gives the renderer fresh copies of the source materials (its own, destroyed with it). Copies it made before
// and no longer uses are destroyed now, so repeated swaps leave nothing behind.
inline void GiveFreshMaterialCopies(engine::Renderer* r, const std::vector<engine::Ref<engine::Material>>& sources) {
    if (!r) return;
    std::vector<engine::Ref<engine::Material>> before = r->sharedMaterials();
    r->sharedMaterials(sources);
    r->materials();
    for (const engine::Ref<engine::Material>& m : before)
        if (m && r->OwnsMaterial(m.get())) engine::World::Destroy(m.get(), 0);
}

// The first material slot of the object's renderer becomes m (a shared material, such as the mud).
inline void SetFirstMaterial(engine::GameObject* go, engine::Material* m) {
    engine::Renderer* r = go ? go->GetComponent<engine::Renderer>() : nullptr;
    if (!r || !m) return;
    std::vector<engine::Ref<engine::Material>> mats = r->sharedMaterials();
    if (mats.empty())
        mats.emplace_back(m);
    else
        mats[0] = engine::Ref<engine::Material>(m);
    r->sharedMaterials(mats);
}

}  // namespace runnercars
