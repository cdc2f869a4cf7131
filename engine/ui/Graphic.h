#pragma once
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

// A font by name; text is not rasterised, so a font is only what content and code refer to.
class Font : public Asset {
    RW_ASSET(Font, Asset)
    Font() = default;
    void VisitFields(FieldVisitor& v) override { v("fontNames", fontNames); }
    std::vector<std::string> fontNames;
};

// Something drawn on a canvas. Graphics are the targets of UI ray casts when raycastTarget is on; the topmost
// is the one drawn last (later in the hierarchy, or on a canvas sorted above).
class Graphic : public Behaviour {
public:
    Graphic() = default;
    Graphic(const Graphic& other) = default;
    static constexpr const char* TypeName = "Graphic";
    const char* GetTypeName() const override { return TypeName; }
    RW_TYPE_TAG(Graphic, Behaviour)
    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    // The canvases keep their drawn lists: a graphic tells them when it starts or stops being drawn.
    // Types below that override these call them.
    void OnEnable() override;
    void OnDisable() override;

    Color color() const { return color_; }
    void color(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void raycastTarget(bool r);
    Material* material() const { return material_.get(); }
    void material(Material* m) { material_ = Ref<Material>(m); }

    RectTransform* rectTransform() const { return ComponentCast<RectTransform>(transform()); }
    // The nearest enabled canvas at or above this object.
    Canvas* canvas() const;
    // Whether a screen point lands on this graphic's rectangle as seen by the camera (null: overlay).
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;
    virtual void SetNativeSize() {}

protected:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    Ref<Material> material_;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
    RW_COMPONENT(Image, Graphic)
    Image() = default;
    void VisitFields(FieldVisitor& v) override;

    Sprite* sprite() const { return sprite_.get(); }
    void sprite(Sprite* s) { sprite_ = Ref<Sprite>(s); }
    ImageType type() const { return type_; }
    void type(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void fillMethod(FillMethod m) { fillMethod_ = m; }
    // Kept within 0..1.
    float fillAmount() const { return fillAmount_; }
    void fillAmount(float f) { fillAmount_ = Mathf::Clamp01(f); }
    int fillOrigin() const { return fillOrigin_; }
    void fillOrigin(int o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void fillClockwise(bool c) { fillClockwise_ = c; }
    bool preserveAspect() const { return preserveAspect_; }
    void preserveAspect(bool p) { preserveAspect_ = p; }
    // The rectangle takes the sprite's size in canvas units.
    void SetNativeSize() override;

private:
    Ref<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

class RawImage : public Graphic {
    RW_COMPONENT(RawImage, Graphic)
    RawImage() = default;
    void VisitFields(FieldVisitor& v) override;

    Texture* texture() const { return texture_.get(); }
    void texture(Texture* t) { texture_ = Ref<Texture>(t); }
    // The part of the texture shown (x, y, width, height in texture coordinates).
    Rect uvRect() const { return {uvRect_.x, uvRect_.y, uvRect_.z, uvRect_.w}; }
    void uvRect(Rect r) { uvRect_ = {r.x, r.y, r.width, r.height}; }
    void SetNativeSize() override;

private:
    Ref<Texture> texture_;
    Vector4 uvRect_ = {0, 0, 1, 1};
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
    RW_COMPONENT(Text, Graphic)
    Text() = default;
    void VisitFields(FieldVisitor& v) override;

    const std::string& text() const { return text_; }
    void text(const std::string& t) { text_ = t; }
    Font* font() const { return font_.get(); }
    void font(Font* f) { font_ = Ref<Font>(f); }
    int fontSize() const { return fontSize_; }
    void fontSize(int s) { fontSize_ = s; }
    FontStyle fontStyle() const { return fontStyle_; }
    void fontStyle(FontStyle s) { fontStyle_ = s; }
    TextAnchor alignment() const { return alignment_; }
    void alignment(TextAnchor a) { alignment_ = a; }
    float lineSpacing() const { return lineSpacing_; }
    void lineSpacing(float l) { lineSpacing_ = l; }
    bool supportRichText() const { return supportRichText_; }
    void supportRichText(bool r) { supportRichText_ = r; }
    bool resizeTextForBestFit() const { return resizeTextForBestFit_; }
    void resizeTextForBestFit(bool r) { resizeTextForBestFit_ = r; }

private:
    std::string text_;
    Ref<Font> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
    bool supportRichText_ = true;
    bool resizeTextForBestFit_ = false;
};

enum class TextAlignment { Left, Center, Right };

// Text shown in the 3D scene (not on a canvas).
class TextMesh : public Component {
    RW_COMPONENT(TextMesh, Component)
    TextMesh() = default;
    void VisitFields(FieldVisitor& v) override;

    const std::string& text() const { return text_; }
    void text(const std::string& t) { text_ = t; }
    Font* font() const { return font_.get(); }
    void font(Font* f) { font_ = Ref<Font>(f); }
    int fontSize() const { return fontSize_; }
    void fontSize(int s) { fontSize_ = s; }
    float characterSize() const { return characterSize_; }
    void characterSize(float s) { characterSize_ = s; }
    Color color() const { return color_; }
    void color(Color c) { color_ = c; }
    TextAnchor anchor() const { return anchor_; }
    void anchor(TextAnchor a) { anchor_ = a; }
    TextAlignment alignment() const { return alignment_; }
    void alignment(TextAlignment a) { alignment_ = a; }

private:
    std::string text_;
    Ref<Font> font_;
    int fontSize_ = 0;
    float characterSize_ = 1.0f;
    Color color_ = Color::white();
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    TextAlignment alignment_ = TextAlignment::Left;
};

}  // namespace engine
