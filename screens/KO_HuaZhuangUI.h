#pragma once
// The make-up mini game, on "GameCanvas/huaZhuangUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_HuaZhuangUI : public engine::Behaviour {
    RW_COMPONENT(KO_HuaZhuangUI, engine::Behaviour)
    // The make-up table object, written by the runner's make-up step before the screen is activated.
    engine::Ref<engine::GameObject> HuazhuangtaiSunObj;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("HuazhuangtaiSunObj", HuazhuangtaiSunObj);
    }
};
