#pragma once
// The first-level tutorial, on "GameCanvas/guideUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>

#include "engine/core/Core.h"

class KO_GuideUI : public engine::Behaviour {
    RW_COMPONENT(KO_GuideUI, engine::Behaviour)
};
