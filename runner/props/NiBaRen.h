#pragma once
// The mud man: a slot on the track holds him (or, with the remote switch off, his alternatives); touched, he
// chases the girl with a warning sign over his head and blows up in mud 6 s later, wherever he is.
#include "engine/core/Core.h"
#include "runner/props/PropTools.h"

namespace engine {
class Animator;
}

class NiBaRen : public engine::Behaviour {
    RW_COMPONENT(NiBaRen, engine::Behaviour)
    engine::Ref<engine::GameObject> warnImgObj;
    engine::Ref<engine::Animator> animator;
    proptools::OwnTweenList allTweens;
    bool canChase = false;
    bool canLastCheck = true;
    // Units per second.
    float chaseSpeed = 1.5f;

    void VisitFields(engine::FieldVisitor& v) override;

    // The chase starts; 6 s later he blows up.
    void StartChasePlayer();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void BlowUp();
};
