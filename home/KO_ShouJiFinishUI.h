#pragma once
// The collection-complete screen, on "GameCanvas/shouJiFinishUI": it empties the collection count, advances the
// collection stage and shows the new stage's animal on its stand in the show-model scene.
#include "engine/core/Core.h"

class KO_ShouJiFinishUI : public engine::Behaviour {
    RW_COMPONENT(KO_ShouJiFinishUI, engine::Behaviour)
    // The stand the animal is put on.
    engine::Ref<engine::GameObject> showModePar;
    // The animal shown; destroyed when the screen closes.
    engine::Ref<engine::GameObject> showMode;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("showModePar", showModePar);
        v("showMode", showMode);
    }

    // The stage animal's resource path (stage 1 or 2; empty for any other).
    static const char* StageAnimalPath(int32_t stage);

    void Btn_Back();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
