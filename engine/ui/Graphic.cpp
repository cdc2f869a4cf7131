/*
 * Implements how drawable UI components pass their fields to a visitor, find their canvas, answer
 * screen hits and take their native size. Changes to the draw state or the ray cast flag are
 * announced through ui_detail, so new code that writes these fields directly has to announce them
 * too. Native sizing depends on the anchors being joined before the size is written.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiHooks.h"

namespace engine {

void Graphic::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v("color", color_);
    v("raycastTarget", raycastTarget_);
    v("material", material_);
    ui_detail::HitChanged();  // a visitor may have written the ray cast target
}

void Graphic::Awake() {
    // A graphic needs a rectangle; a plain transform gives way to one, keeping pose and hierarchy.
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() { ui_detail::DrawnChanged(); }
void Graphic::OnDisable() { ui_detail::DrawnChanged(); }

void Graphic::raycastTarget(bool r) {
    // Setting the same value again returns here, so hit testing is not told of a change.
    if (r == raycastTarget_) return;
    raycastTarget_ = r;
    ui_detail::HitChanged();
}

Canvas* Graphic::canvas() const {
    // The walk starts at this object, and a disabled canvas does not end it: an enabled one
    // further up is still found.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

// ---- Image ----

void Image::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("sprite", sprite_);
    v("type", type_);
    v("fillMethod", fillMethod_);
    v("fillAmount", fillAmount_);
    v("fillOrigin", fillOrigin_);
    v("fillClockwise", fillClockwise_);
    v("preserveAspect", preserveAspect_);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    const Canvas* c = canvas();
    float ref = c ? c->referencePixelsPerUnit() : 100.0f;
    // A sprite 200 pixels wide at 200 pixels per unit, with a reference of 100, gives a ppu of 2
    // and so a width of 100.
    float ppu = sprite_->pixelsPerUnit() / ref;
    Rect r = sprite_->rect();
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the full
    // size.
    rt->anchorMax(rt->anchorMin());
    rt->sizeDelta({r.width / ppu, r.height / ppu});
}

// ---- RawImage ----

void RawImage::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("texture", texture_);
    v("uvRect", uvRect_);
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt) return;
    rt->anchorMax(rt->anchorMin());
    // z and w are the shown width and height: a texture 256 pixels wide with z at 0.5 becomes 128
    // wide.
    rt->sizeDelta({texture_->width() * uvRect_.z, texture_->height() * uvRect_.w});
}

// ---- Text ----

void Text::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("text", text_);
    v("font", font_);
    v("fontSize", fontSize_);
    v("fontStyle", fontStyle_);
    v("alignment", alignment_);
    v("lineSpacing", lineSpacing_);
    v("supportRichText", supportRichText_);
    v("resizeTextForBestFit", resizeTextForBestFit_);
}

// ---- TextMesh ----

void TextMesh::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("text", text_);
    v("font", font_);
    v("fontSize", fontSize_);
    v("characterSize", characterSize_);
    v("color", color_);
    v("anchor", anchor_);
    v("alignment", alignment_);
}

}  // namespace engine
