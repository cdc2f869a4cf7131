#pragma once
// The component of the house model "House/house". Its three references are set in the content; nothing reads them.
#include "engine/core/Core.h"
#include "engine/render/Material.h"

class KO_House : public engine::Behaviour {
    RW_COMPONENT(KO_House, engine::Behaviour)
    engine::Ref<engine::GameObject> inWallObj;
    engine::Ref<engine::Material> material_inWall_old;
    engine::Ref<engine::Material> material_inWall_new;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("inWallObj", inWallObj);
        v("material_inWall_old", material_inWall_old);
        v("material_inWall_new", material_inWall_new);
    }
};
