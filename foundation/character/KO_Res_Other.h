#pragma once
// On the resource template "Prefabs/OtherRes": the mud that covers muddy outfit pieces and cars. The level
// loader keeps the template's own component (not an instance) in ProjectStart::resOther.
#include "engine/core/Core.h"
#include "engine/render/Material.h"

class KO_Res_Other : public engine::Component {
    RW_COMPONENT(KO_Res_Other, engine::Component)
    // The mud material, set in content.
    engine::Ref<engine::Material> material_niQuanShen;
    // The one working copy every muddy piece shares; made on the first GetMaterial_NiBa.
    engine::Ref<engine::Material> material_niQuanShen_Instance;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("material_niQuanShen", material_niQuanShen);
        v("material_niQuanShen_Instance", material_niQuanShen_Instance);
    }

    engine::Material* GetMaterial_NiBa();
};
