#pragma once
// Secondary-bone (spring) physics on a chain of bones, such as hair or a skirt. Headless, it only carries its
// switch and its root bone; model parents and track props switch it.
#include "engine/core/Core.h"

class BonePhysics : public engine::Behaviour {
    RW_COMPONENT(BonePhysics, engine::Behaviour)
    engine::Ref<engine::Transform> root;
    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("root", root);
    }
};
