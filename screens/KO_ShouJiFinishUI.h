#pragma once
// The collection-complete screen, on "GameCanvas/shouJiFinishUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_ShouJiFinishUI : public engine::Behaviour {
    RW_COMPONENT(KO_ShouJiFinishUI, engine::Behaviour)
};
