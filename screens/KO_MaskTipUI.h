#pragma once
// The spotlight hint, on "GameCanvas/maskTipUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_MaskTipUI : public engine::Behaviour {
    RW_COMPONENT(KO_MaskTipUI, engine::Behaviour)
};
