#pragma once
// The cannon screen, on "GameCanvas/daPaoUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_DaPaoUI : public engine::Behaviour {
    RW_COMPONENT(KO_DaPaoUI, engine::Behaviour)
    // The cannon set piece object, written by the cannon trigger before the screen is shown.
    engine::Ref<engine::GameObject> daPaoSumObj;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("daPaoSumObj", daPaoSumObj);
    }
};
