#pragma once
// The revive offer, on "GameCanvas/reviveUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_ReviveUI : public engine::Behaviour {
    RW_COMPONENT(KO_ReviveUI, engine::Behaviour)
};
