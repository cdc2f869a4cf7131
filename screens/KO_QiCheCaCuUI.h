#pragma once
// The car-wash screen, on "GameCanvas/qiCheCaCuUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_QiCheCaCuUI : public engine::Behaviour {
    RW_COMPONENT(KO_QiCheCaCuUI, engine::Behaviour)
};
