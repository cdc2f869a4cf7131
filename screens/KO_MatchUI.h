#pragma once
// The catwalk match, on "GameCanvas/matchUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_MatchUI : public engine::Behaviour {
    RW_COMPONENT(KO_MatchUI, engine::Behaviour)
    // The player's score of the level, 0 to 100; every finish writes it.
    int32_t playerSumScore = 0;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("playerSumScore", playerSumScore);
    }
};
