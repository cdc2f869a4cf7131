#pragma once
// The level target panel, on "GameCanvas/main_Game_UI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_Main_GameUI : public engine::Behaviour {
    RW_COMPONENT(KO_Main_GameUI, engine::Behaviour)
    // When false, activating the panel restores it without re-initialising the level's data.
    bool canEnableInit = true;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("canEnableInit", canEnableInit);
    }
};
