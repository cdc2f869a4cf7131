#pragma once
// The spotlight hint, on "GameCanvas/maskTipUI": a circle with a hint text slides across the screen as the
// player's runner nears the video icon of the road-change gate ahead, and the overlay hides once she reaches it.
#include "engine/core/Core.h"
#include "engine/math/Math.h"
#include "foundation/MyTool.h"

class KO_MaskTipUI : public engine::Behaviour {
    RW_COMPONENT(KO_MaskTipUI, engine::Behaviour)
    engine::Ref<engine::GameObject> quan;
    engine::Ref<engine::GameObject> tipText;
    // World position of the text minus that of the circle, taken on creation.
    engine::Vector3 tipTextOffset;
    engine::Ref<engine::GameObject> quanStartPosObj;
    engine::Ref<engine::GameObject> quanEndPosObj;
    engine::Vector3 quanStartPos;
    engine::Vector3 quanEndPos;
    engine::Vector3 quanNowPos;
    // The target on the track, looked up at each activation.
    engine::Ref<engine::GameObject> girl;
    TweenList allTweens;

    // Path of the target under the level object.
    static constexpr const char* kTargetPath = "GameTools/GameTools_1/playerLine/4/changeRoad_1/adIcon";
    // World units along z over which the circle slides from its start to its end.
    static constexpr float kApproachLength = 9.143f;

    KO_MaskTipUI() = default;
    KO_MaskTipUI(const KO_MaskTipUI& o)
        : Behaviour(o),
          quan(o.quan),
          tipText(o.tipText),
          tipTextOffset(o.tipTextOffset),
          quanStartPosObj(o.quanStartPosObj),
          quanEndPosObj(o.quanEndPosObj),
          quanStartPos(o.quanStartPos),
          quanEndPos(o.quanEndPos),
          quanNowPos(o.quanNowPos) {}

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("quan", quan);
        v("tipText", tipText);
        v("quanStartPosObj", quanStartPosObj);
        v("quanEndPosObj", quanEndPosObj);
    }

    // The circle's start and end (x, y) for a screen of ratio height / width, on the lines through the two
    // reference screens.
    static engine::Vector2 FitStart(float ratio);
    static engine::Vector2 FitEnd(float ratio);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
};
