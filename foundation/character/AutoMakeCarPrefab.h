#pragma once
// A display car: at start it takes the shown parts ("addObjs") of the car template named like its own object
// from the built-in resources, drops the rest, and removes itself.
#include "engine/core/Core.h"

class AutoMakeCarPrefab : public engine::Behaviour {
    RW_COMPONENT(AutoMakeCarPrefab, engine::Behaviour)

protected:
    void Start() override;
};
