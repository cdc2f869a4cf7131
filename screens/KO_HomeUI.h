#pragma once
// The home screen, on "GameCanvas/homeUI". The home issue builds its behaviour; the level flow writes and reads its
// reveal flags (set by the result screen after a win that first grants an animal, a mount or a garage car, shown as
// the start screen's Home badge, consumed by the home scene's reveal).
#include <cstdint>

#include "engine/core/Core.h"

class KO_HomeUI : public engine::Behaviour {
    RW_COMPONENT(KO_HomeUI, engine::Behaviour)
    // Reveal a newly garaged car on the next visit; a car garaged on shown level 8 or 10 only shows the badge.
    bool isAutoShowGetNewCar = false;
    bool isAutoShowGetNewCar_level_8_10 = false;
    // The car to reveal; -1 none.
    int32_t newCarId = -1;
    // Reveal flags of the animals and mounts.
    bool isAutoShow_xiaoNiao = false;
    bool isAutoShow_wuGui = false;
    bool isAutoShow_XunRen = false;
    bool isAutoShow_HuiLu = false;
    bool isAutoShow_kongLong = false;
    bool isAutoShow_lang = false;
    bool isAutoShow_niu = false;
    bool isAutoShow_ma = false;
    bool isAutoShow_luoTuo = false;
};
