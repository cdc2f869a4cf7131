#pragma once
// The cannon screen, on "GameCanvas/daPaoUI": a prize wheel spins on the cannon until the player shoots; the
// prize in the top cell is paid in coins and the girl flies along the track, landing with her shield.
#include <cstdint>

#include "engine/core/Core.h"
#include "foundation/MyTool.h"

class LevelCharacter;

class KO_DaPaoUI : public engine::Behaviour {
    RW_COMPONENT(KO_DaPaoUI, engine::Behaviour)
    // The cannon set piece object, written by the cannon trigger before the screen is shown.
    engine::Ref<engine::GameObject> daPaoSumObj;
    // The wheel's spin.
    TweenList allTweens;

    // Flight time of the shot.
    static constexpr float kFlightTime = 1.8f;

    KO_DaPaoUI() = default;
    KO_DaPaoUI(const KO_DaPaoUI& o) : Behaviour(o), daPaoSumObj(o.daPaoSumObj) {}

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("daPaoSumObj", daPaoSumObj);
    }

    // The prize marker of the cell on top of the wheel (the highest world y; the first in child order on a
    // tie) and its prize in coins (0 when its number is not an integer); null without cells.
    static engine::GameObject* TopPrizeMarker(engine::GameObject* daPaoSumObj, int32_t& prize);

    void Btn_Shoot();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fly();
    static void Land(LevelCharacter* runner);
};
