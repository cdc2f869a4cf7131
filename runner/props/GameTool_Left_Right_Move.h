#pragma once
// A track prop that slides its target from side to side between two turning points and may spin an object
// about its up or its left axis. On the rival's line it stands still.
#include <vector>

#include "engine/core/Core.h"

class GameTool_Left_Right_Move : public engine::Behaviour {
    RW_COMPONENT(GameTool_Left_Right_Move, engine::Behaviour)
    bool canMove = false;
    engine::Ref<engine::GameObject> target;
    // Turning points in the target's local x.
    float min_LocalPos_x = -0.88f;
    float max_LocalPos_x = 1.2f;
    // Units per second.
    float moveSpeed = 1;
    bool isMoveRight = true;
    // Spin about rotaObj's own up axis (canRotaSelf) or left axis (canRotaSelf2), rotaSpeed degrees a second;
    // turnDirObjs face the half-turn the spin is in.
    bool canRotaSelf = false;
    engine::Ref<engine::GameObject> rotaObj;
    float rotaSpeed = 100;
    std::vector<engine::Ref<engine::GameObject>> turnDirObjs;
    bool canRotaSelf2 = false;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void FaceHalfTurn();
};
