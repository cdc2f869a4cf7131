#pragma once
// The props that choose their version of the track when the level comes up: the correct gates' colour
// (`GameLineTool`) and the make-up table or the money gate in its place (`HuaZhuanTai`).
#include "engine/core/Core.h"

class GameLineTool : public engine::Behaviour {
    RW_COMPONENT(GameLineTool, engine::Behaviour)
    // Treat the object as a door, and as the correct door or model, whatever its name.
    bool isDoor_handSet = false;
    bool isRight_handSet = false;
    // The correct items are green (else blue), from the start screen's "rightDoorColor".
    bool isGreen = true;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
};

class HuaZhuanTai : public engine::Behaviour {
    RW_COMPONENT(HuaZhuanTai, engine::Behaviour)
    // The gate that stands in for the table.
    static constexpr const char* kMoneyDoor = "door_right_money_1_50";

protected:
    void OnEnable() override;
};
