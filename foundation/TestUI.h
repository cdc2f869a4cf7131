#pragma once
// The hidden developer panel for testers on phones, its hold-to-open touch area, the frame-rate display,
// and the components of the test scene.
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

class TestUI : public engine::Behaviour {
    RW_COMPONENT(TestUI, engine::Behaviour)
    // The panel's body is expanded.
    bool isOpen = true;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Text> zhanKaiText;
    engine::Ref<engine::InputField> inputField_SetLevel;
    engine::Ref<engine::Text> fpsText;
    float frames = 0;
    float timeElapsed = 0;
    engine::Ref<engine::Text> platmText;
    // "加速:关" or "加速:开".
    engine::Ref<engine::Text> fastSpeedText;
    // The player's runner's normal forward speed, written by the runner when it is set up.
    float playerOriginSpeed = 1;

    void VisitFields(engine::FieldVisitor& v) override;

    void Btn_zhanKaiShouQi();
    // Stores the field's number as the saved level counter and reloads "Main".
    void Btn_SetLevel();
    void Btn_addLevelNum();
    // Below 1 wraps to the last level.
    void Btn_subLevelNum();
    // Erases every saved entry, the SDK's included.
    void Btn_ClearGameData();
    // Five times the runner's speed, or back.
    void Btn_AppPlayerSpeed();
    // Puts the player's runner at the active finish platform's quick-finish point.
    void Btn_GuoGuan();

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
};

// The hidden touch area: held for 10 s it opens the developer panel (for the rest of the process).
class CheckOpenTestUI : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    RW_COMPONENT(CheckOpenTestUI, engine::Behaviour)
    bool canCheck = false;
    float pressTime = 0;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    void FixedUpdate() override;
};

// The frame-rate display.
class FpsUI : public engine::Behaviour {
    RW_COMPONENT(FpsUI, engine::Behaviour)
    float updateFrequency = 1;
    engine::Ref<engine::Text> text;
    float timer = 0;
    int frameCount = 0;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("updateFrequency", updateFrequency);
        v("text", text);
    }

protected:
    void Update() override;
};

// ---- components of the test scene ----

class TestScene : public engine::Behaviour {
    RW_COMPONENT(TestScene, engine::Behaviour)
    engine::Ref<engine::GameObject> haoPingUI;
    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("haoPingUI", haoPingUI);
    }
    void Btn_ZhenDong_1();
    void Btn_ZhenDong_2();
    void Btn_ZhenDong_3();
    void Btn_HaoPing();

protected:
    void Start() override;
};

// Logs its own world height minus that of its target.
class TestScript : public engine::Behaviour {
    RW_COMPONENT(TestScript, engine::Behaviour)
    engine::Ref<engine::Transform> target;
    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("target", target);
    }

protected:
    void Start() override;
};

// Moves forward while the pointer is held; logs what it collides with.
class TestTrigger : public engine::Behaviour {
    RW_COMPONENT(TestTrigger, engine::Behaviour)

protected:
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

class ShowObjLocalAngle : public engine::Behaviour {
    RW_COMPONENT(ShowObjLocalAngle, engine::Behaviour)

protected:
    void Update() override;
};

class StringConversionTest : public engine::Behaviour {
    RW_COMPONENT(StringConversionTest, engine::Behaviour)
    // The result of the last Test: 2.55, or 0.5 when the parse failed.
    float result = 0;
    void Test();
};

// A texture-size tool of the authoring editor; it has nothing to do in the game.
class SetMaxSizeForFolder : public engine::Behaviour {
    RW_COMPONENT(SetMaxSizeForFolder, engine::Behaviour)
};
