#pragma once
// The home screen, on "GameCanvas/homeUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_HomeUI : public engine::Behaviour {
    RW_COMPONENT(KO_HomeUI, engine::Behaviour)
};
