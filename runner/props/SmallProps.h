#pragma once
// The small track props: each takes one decision or plays one loop when it comes up.
#include <cstdint>

#include "engine/core/Core.h"
#include "engine/math/Math.h"
#include "runner/props/PropTools.h"

class BonePhysics;

// The mud tool on the track: bigger in car levels; on the rival's line it stops the turntable it rides on.
class niBaTool_1 : public engine::Behaviour {
    RW_COMPONENT(niBaTool_1, engine::Behaviour)
    bool isCarLevelUse = false;
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
};

// The explosion prop of the clothes levels: shown at 0.7 of its size.
class ClothesLevel_Boom : public engine::Behaviour {
    RW_COMPONENT(ClothesLevel_Boom, engine::Behaviour)

protected:
    void Start() override;
};

// Shows activeObj while moveObj moves and hides it while moveObj stands still.
class AcitveObjWhenMove : public engine::Behaviour {
    RW_COMPONENT(AcitveObjWhenMove, engine::Behaviour)
    engine::Ref<engine::GameObject> moveObj;
    engine::Ref<engine::GameObject> activeObj;
    // The last world position of moveObj that was seen.
    engine::Vector3 previousPosition;

    // Below this squared distance moveObj counts as standing still.
    static constexpr float kStillSqrDistance = 1e-10f;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;
};

// A car ornament's spin: ornament 10 turns about its up axis once every 0.8 s while it is shown.
class ShiPinTool : public engine::Behaviour {
    RW_COMPONENT(ShiPinTool, engine::Behaviour)
    int32_t shiPinId = 10;
    proptools::OwnTweenList allTweens;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// One of two ad-point variants: with the remote switch "isOpenAdPoint_Level_5" this one stays and its siblings
// go; without it this one goes and its siblings stay.
class AdPointLevel_5 : public engine::Behaviour {
    RW_COMPONENT(AdPointLevel_5, engine::Behaviour)

protected:
    void Start() override;
};

// A lipstick tool shows its lipstick colour on the lipstick make-up layouts.
class ShowKouHongToolColor : public engine::Behaviour {
    RW_COMPONENT(ShowKouHongToolColor, engine::Behaviour)

    // The layouts whose make-up table paints lipstick.
    static bool IsLipstickLayout(int32_t localLevelNum);

protected:
    void OnEnable() override;
};

// Switches a bone-physics component on, except in a browser player.
class ActiveDynamianBone : public engine::Behaviour {
    RW_COMPONENT(ActiveDynamianBone, engine::Behaviour)
    engine::Ref<BonePhysics> bonePhysics;
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
};

// The dancing passer-by of the car levels.
class CarLevel_LuRen : public engine::Behaviour {
    RW_COMPONENT(CarLevel_LuRen, engine::Behaviour)
    int32_t id = 1;
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
};
