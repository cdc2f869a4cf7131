#pragma once
// The car-wash screen, on "GameCanvas/qiCheCaCuUI": counters, a hint sliding to and fro and the progress bar
// over the car being wiped; the wiping itself is its tool's (ErasedMaterialMapTool), which the car-wash trigger
// fills with the car's dirt before activating the screen.
#include <cstdint>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "foundation/MyTool.h"
#include "screens/ErasedMaterialMapTool.h"

class KO_QiCheCaCuUI : public engine::Behaviour {
    RW_COMPONENT(KO_QiCheCaCuUI, engine::Behaviour)
    engine::Ref<engine::GameObject> upUIPanel;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> coinPanel;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> keyText;
    // The bar (filled 0..1 by wiped check cubes) and its percentage.
    engine::Ref<engine::Image> progreessImg;
    engine::Ref<engine::Text> progreessText;
    TweenList allTweens;
    // The hint that slides to and fro until the finger first wipes.
    engine::Ref<engine::GameObject> tipAni;
    engine::Ref<ErasedMaterialMapTool> erasedMaterialMapTool;

    KO_QiCheCaCuUI() = default;
    // A copy takes the settings, not the running tweens.
    KO_QiCheCaCuUI(const KO_QiCheCaCuUI& o);
    void VisitFields(engine::FieldVisitor& v) override;

    // The bar at a progress 0..1 and its text.
    void ShowProgress(float progress);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
