#pragma once
// On every pet-mount model: its ornament objects. An ornament's name carries its number as the second "_" part.
#include <vector>

#include "engine/core/Core.h"

class ChongWuZuoQi : public engine::Component {
    RW_COMPONENT(ChongWuZuoQi, engine::Component)
    std::vector<engine::Ref<engine::GameObject>> fuShis;
    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("fuShis", fuShis);
    }
};
