#pragma once
// The rating prompt, on "GameCanvas/haoPingUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_HaoPingUI : public engine::Behaviour {
    RW_COMPONENT(KO_HaoPingUI, engine::Behaviour)
};
