#pragma once
// Small behaviours the content attaches to scene objects: press feedback for buttons, looping fades, the
// tutorial hand, an emission glint, two world-pose locks, a spin, and two that show the right children.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "foundation/MyTool.h"

enum class ButtonEffectEnum { darken = 0, scale = 1 };

// Press feedback: the targets scale or darken while the pointer is down.
class ButtonEffect : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    RW_COMPONENT(ButtonEffect, engine::Behaviour)
    ButtonEffectEnum buttonEffectEnum = ButtonEffectEnum::darken;
    engine::Vector3 downScale{1.1f, 1.1f, 1};
    engine::Vector3 upScale{1, 1, 1};
    std::vector<engine::Ref<engine::GameObject>> transObjs;
    // Run on every press (the start screen puts its Play handler here).
    std::function<void()> onDownHandle;

    ButtonEffect() = default;
    // A copy takes the settings; the press handler belongs to the code that set it.
    ButtonEffect(const ButtonEffect& o)
        : Behaviour(o), buttonEffectEnum(o.buttonEffectEnum), downScale(o.downScale), upScale(o.upScale),
          transObjs(o.transObjs) {}
    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("buttonEffectEnum", buttonEffectEnum);
        v("downScale", downScale);
        v("upScale", upScale);
        v("transObjs", transObjs);
    }
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Show(bool pressed);
};

enum class ImageEffectEnum { Empty = 0, ColorFadeAni = 1 };

// A looping alpha fade of images and sprites.
class ImageEffect : public engine::Behaviour {
    RW_COMPONENT(ImageEffect, engine::Behaviour)
    std::vector<engine::Ref<engine::Image>> targetImages;
    std::vector<engine::Ref<engine::SpriteRenderer>> targetSprites;
    // The alpha the fade goes to (0 to 1) and, in doFadeVal, the seconds of one fade: the names are swapped
    // against their meaning, as the content sets them.
    float doFadeTime = 0.5f;
    float doFadeVal = 0.5f;
    ImageEffectEnum imageEffectEnum = ImageEffectEnum::ColorFadeAni;
    TweenList allTweens;

    ImageEffect() = default;
    ImageEffect(const ImageEffect& o)
        : Behaviour(o),
          targetImages(o.targetImages),
          targetSprites(o.targetSprites),
          doFadeTime(o.doFadeTime),
          doFadeVal(o.doFadeVal),
          imageEffectEnum(o.imageEffectEnum) {}
    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("targetImages", targetImages);
        v("targetSprites", targetSprites);
        v("doFadeTime", doFadeTime);
        v("doFadeVal", doFadeVal);
        v("imageEffectEnum", imageEffectEnum);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The sliding hand of the tutorial tip.
class TipOreapeater : public engine::Behaviour {
    RW_COMPONENT(TipOreapeater, engine::Behaviour)
    engine::Ref<engine::GameObject> hand;
    engine::Vector3 handLocalPos;
    TweenList allTweens;

    TipOreapeater() = default;
    TipOreapeater(const TipOreapeater& o) : Behaviour(o), hand(o.hand), handLocalPos(o.handLocalPos) {}
    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("hand", hand);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

// A glint of a skinned mesh's emission colour: its brightness runs up and down between two bounds.
class Tarve_Glinting : public engine::Behaviour {
    RW_COMPONENT(Tarve_Glinting, engine::Behaviour)
    engine::Color color{0.23921569f, 0.8862745f, 0, 1};
    float minBrightness = 0;
    float maxBrightness = 0.5f;
    // Full rises (or falls) per second, 0.2 to 30.
    float rate = 1;
    bool isGlinting = false;
    bool _autoStart = false;
    float _h = 0, _s = 0, _v = 0;
    float _deltaBrightness = 0;
    engine::Ref<engine::SkinnedMeshRenderer> _renderer;
    std::vector<engine::Ref<engine::Material>> _materials;
    std::string _keyword = "_EMISSION";
    std::string _colorName = "_EmissionColor";
    engine::RoutineHandle _glinting;

    Tarve_Glinting() = default;
    Tarve_Glinting(const Tarve_Glinting& o)
        : Behaviour(o),
          color(o.color),
          minBrightness(o.minBrightness),
          maxBrightness(o.maxBrightness),
          rate(o.rate),
          _autoStart(o._autoStart),
          _keyword(o._keyword),
          _colorName(o._colorName) {}
    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("color", color);
        v("minBrightness", minBrightness);
        v("maxBrightness", maxBrightness);
        v("rate", rate);
        v("_autoStart", _autoStart);
        v("_keyword", _keyword);
        v("_colorName", _colorName);
    }

    void StartGlinting();
    void StopGlinting();
    // The settings check of the authoring editor: out-of-range settings are reset with an error.
    void OnValidate();

protected:
    void OnEnable() override;

private:
    engine::Routine Glint();
};

// Keeps the world pose it had when activated while its parents move.
class LockPosAndRota : public engine::Behaviour {
    RW_COMPONENT(LockPosAndRota, engine::Behaviour)
    engine::Vector3 worldPos;
    engine::Vector3 worldAngle;

protected:
    void OnEnable() override;
    void Update() override;
};

// Keeps the world rotation it had before its first frame; its position follows the parent.
class LockWrldAngle : public engine::Behaviour {
    RW_COMPONENT(LockWrldAngle, engine::Behaviour)
    engine::Vector3 worldAngle;

protected:
    void Start() override;
    void Update() override;
};

// Spins about an axis of its own frame.
class Rotation : public engine::Behaviour {
    RW_COMPONENT(Rotation, engine::Behaviour)
    // Degrees per second.
    float speed = 10;
    engine::Vector3 axis;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("speed", speed);
        v("axis", axis);
    }

protected:
    void Update() override;
};

// Shows the current language's objects when activated.
class ShowLanguageObj : public engine::Behaviour {
    RW_COMPONENT(ShowLanguageObj, engine::Behaviour)
    std::vector<engine::Ref<engine::GameObject>> cnObjs;
    std::vector<engine::Ref<engine::GameObject>> enObjs;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("cnObjs", cnObjs);
        v("enObjs", enObjs);
    }

protected:
    void OnEnable() override;
};

// Before its first frame, shows only the direct child named tarObjName.
class ShowTargetSonObj : public engine::Behaviour {
    RW_COMPONENT(ShowTargetSonObj, engine::Behaviour)
    std::string tarObjName;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("tarObjName", tarObjName);
    }

protected:
    void Start() override;
};
