/*
 * Moves and spins a prop by small steps scaled with the frame time. OnEnable may switch the
 * sliding off for good, since nothing in this class sets canMove again. Update then handles the
 * slide and the two spins independently, so they can run together. After a spin step, FaceHalfTurn
 * turns the attached objects to match the new angle.
 */
#include "runner/props/GameTool_Left_Right_Move.h"

#include <cmath>

#include "engine/core/Time.h"
#include "runner/RunnerTools.h"
#include "runner/props/PropTools.h"

using namespace engine;

void GameTool_Left_Right_Move::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("canMove", canMove);
    v("target", target);
    v("min_LocalPos_x", min_LocalPos_x);
    v("max_LocalPos_x", max_LocalPos_x);
    v("moveSpeed", moveSpeed);
    v("isMoveRight", isMoveRight);
    v("canRotaSelf", canRotaSelf);
    v("rotaObj", rotaObj);
    v("rotaSpeed", rotaSpeed);
    v("turnDirObjs", turnDirObjs);
    v("canRotaSelf2", canRotaSelf2);
}

void GameTool_Left_Right_Move::OnEnable() {
    GameObject* grandParent = proptools::Ancestor(gameObject(), 2);
    // Only the slide is stopped; the two spin flags keep their values.
    if (grandParent && runnertools::Contains(grandParent->name, "aiLine")) canMove = false;
}

void GameTool_Left_Right_Move::Update() {
    const float dt = Time::deltaTime;
    if (canMove && target) {
        Transform* t = target->transform();
        Vector3 p = t->localPosition();
        // A step may pass a turning point; the way back starts from there.
        if (isMoveRight) {
            // With the default speed 1 and limit 1.2, a 0.03 s frame takes x from 1.19 to 1.22.
            // The overshoot is kept, the direction flips, and the next equal frame returns to
            // 1.19.
            p.x += moveSpeed * dt;
            if (max_LocalPos_x <= p.x) isMoveRight = false;
        } else {
            p.x -= moveSpeed * dt;
            if (min_LocalPos_x >= p.x) isMoveRight = true;
        }
        t->localPosition(p);
    }
    if (canRotaSelf && rotaObj) {
        // The angle follows the frame time: at 100 degrees a second, a 0.02 s frame turns 2
        // degrees.
        rotaObj->transform()->Rotate(Vector3::up() * (rotaSpeed * dt));
        FaceHalfTurn();
    }
    if (canRotaSelf2 && rotaObj) {
        rotaObj->transform()->Rotate(Vector3::left() * (rotaSpeed * dt));
        FaceHalfTurn();
    }
}

// Needs a non-null rotaObj, which both callers check first.
void GameTool_Left_Right_Move::FaceHalfTurn() {
    if (turnDirObjs.empty()) return;
    const float a = std::fmod(rotaObj->transform()->localEulerAngles().y, 360.0f);
    // Both borders belong to the turned half: y = 120 gives the objects a local y of 180, y = 300
    // gives them zero. They flip between these two poses and never stop in between.
    const Vector3 facing = a >= 90 && a <= 270 ? Vector3(0, 180, 0) : Vector3::zero();
    for (const Ref<GameObject>& obj : turnDirObjs) {
        if (GameObject* o = obj.get()) o->transform()->localEulerAngles(facing);
    }
}
