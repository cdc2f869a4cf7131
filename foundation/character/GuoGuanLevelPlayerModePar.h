#pragma once
// The holder of the last won look: an inactive copy of the player's model at her last win, kept across reloads
// of "Main". The first holder created stays for the whole run; the copy each reload brings destroys itself.
#include "engine/core/Core.h"

class GuoGuanLevelPlayerModePar : public engine::Behaviour {
    RW_COMPONENT(GuoGuanLevelPlayerModePar, engine::Behaviour)

    // The holder in use.
    static inline engine::Ref<GuoGuanLevelPlayerModePar> Instance;

    // Replaces the kept copy by an inactive copy of charactorMode.
    void BirthGuoGuanLevelPlayerMode(engine::GameObject* charactorMode);
    // Destroys every child of the holder (at the end of the frame).
    void DestroyGuoGuanLevelPlayerMode();
    // The holder's first child, or null.
    engine::GameObject* GetGuoGuanLevelPlayerMode() const;

protected:
    void Awake() override;
};
