#pragma once
// The drag area of the home screen: a joystick base appears where the finger lands and a knob follows the finger
// within a radius. It only shows the joystick and tells the home screen whether it is held; the home character
// walks by the pointer's movement since the press.
#include "engine/core/Core.h"
#include "engine/ui/EventSystem.h"

class KO_HomeUI;

class HomeUI_ScrenImg : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
    RW_COMPONENT(HomeUI_ScrenImg, engine::Behaviour)
    engine::Ref<KO_HomeUI> homeUI;
    // The knob's radius in pixels: 200 on the 1080-pixel-wide reference screen.
    float maxDis = 200;

    void VisitFields(engine::FieldVisitor& v) override;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    void Start() override;
};
