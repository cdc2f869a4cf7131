#pragma once
// The dance party, on "GameCanvas/huDongUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_HuDongUI : public engine::Behaviour {
    RW_COMPONENT(KO_HuDongUI, engine::Behaviour)
};
