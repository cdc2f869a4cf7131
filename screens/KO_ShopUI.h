#pragma once
// The dance shop, on "GameCanvas/shopUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_ShopUI : public engine::Behaviour {
    RW_COMPONENT(KO_ShopUI, engine::Behaviour)
};
