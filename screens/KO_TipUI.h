#pragma once
// The shared tip overlay, on "GameCanvas/tipUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_TipUI : public engine::Behaviour {
    RW_COMPONENT(KO_TipUI, engine::Behaviour)
    // The overlay's centre object: the world start point of a coin burst.
    engine::Ref<engine::GameObject> centerPoint;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("centerPoint", centerPoint);
    }
};
