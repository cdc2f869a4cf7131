#pragma once
// The reward-box screen, on "GameCanvas/boxUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_BoxUI : public engine::Behaviour {
    RW_COMPONENT(KO_BoxUI, engine::Behaviour)
};
