#pragma once
// The result screen, on "GameCanvas/resultUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_ResultUI : public engine::Behaviour {
    RW_COMPONENT(KO_ResultUI, engine::Behaviour)
    // Written by the finish before the screen is activated.
    bool isWin = false;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("isWin", isWin);
    }
};
