/*
 * Keeps root canvases fitted to the screen or to a camera's view, and works out which canvas,
 * camera, sorting order and scale apply to a nested one. Enabled canvases register in a shared
 * list, and changes to mode, camera or order are announced through ui_detail so that what is drawn
 * can follow. Refit is the centre: it takes the scale from scaleFactor(), which may ask a
 * CanvasScaler on the same object, then writes size, pose and local scale to the RectTransform.
 * Nested canvases are never refitted; they defer to the outermost enabled canvas above them.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiHooks.h"

namespace engine {

namespace {
std::vector<Ref<Canvas>>& live() {
    static std::vector<Ref<Canvas>> l;
    return l;
}
// Only ever grows, so a canvas that is disabled and enabled again moves behind all the others in
// render order.
int nextRenderOrder = 1;
}  // namespace

void Canvas::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("renderMode", renderMode_);
    v("sortingOrder", sortingOrder_);
    v("overrideSorting", overrideSorting_);
    v("worldCamera", worldCamera_);
    v("planeDistance", planeDistance_);
    v("referencePixelsPerUnit", referencePixelsPerUnit_);
    v("scaleFactor", scaleFactor_);
    ui_detail::DrawnChanged();  // a visitor may have written them
}

void Canvas::Awake() {
    // A canvas needs a rectangle; a plain transform gives way to one, keeping pose and hierarchy.
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    ui_detail::EnsureHooks();
    // Removing this canvas before adding it keeps it listed once; dead references are swept out in
    // the same pass.
    std::erase_if(live(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
    live().emplace_back(this);
    renderOrder_ = nextRenderOrder++;
    ui_detail::DrawnChanged();
    Refit();
}

void Canvas::OnDisable() {
    std::erase_if(live(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
    ui_detail::DrawnChanged();
}

void Canvas::renderMode(RenderMode m) {
    renderMode_ = m;
    ui_detail::DrawnChanged();
    Refit();
}

void Canvas::worldCamera(Camera* c) {
    worldCamera_ = Ref<Camera>(c);
    ui_detail::DrawnChanged();
    Refit();
}

void Canvas::sortingOrder(int o) {
    if (o == sortingOrder_) return;
    sortingOrder_ = o;
    ui_detail::DrawnChanged();
}

void Canvas::overrideSorting(bool o) {
    if (o == overrideSorting_) return;
    overrideSorting_ = o;
    ui_detail::DrawnChanged();
}

bool Canvas::isRootCanvas() const {
    const Transform* t = transform();
    // A disabled canvas on an ancestor does not count, so disabling a parent canvas can turn a
    // nested one into a root.
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (Canvas* c = p->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* p = transform() ? transform()->parent() : nullptr; p; p = p->parent())
        if (Canvas* c = p->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

int Canvas::effectiveSortingOrder() const {
    if (overrideSorting_ || isRootCanvas()) return sortingOrder_;
    for (const Transform* p = transform()->parent(); p; p = p->parent())
        if (Canvas* c = p->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c->effectiveSortingOrder();
    return sortingOrder_;
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    // In world space the scaler is ignored and the stored factor applies.
    if (renderMode_ != RenderMode::WorldSpace)
        if (const CanvasScaler* s = GetComponent<CanvasScaler>(); s && s->enabled())
            return s->ComputeScaleFactor({static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
    return scaleFactor_;
}

void Canvas::scaleFactor(float f) {
    // Refit divides the screen size by this factor, so zero, negative values and NaN become 1.
    scaleFactor_ = f > 0 ? f : 1.0f;
    Refit();
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (root->renderMode_ == RenderMode::ScreenSpaceCamera) return root->worldCamera_.get();
    // Only world space falls back to the main camera; a camera canvas without a camera returns
    // null, as an overlay does.
    return root->worldCamera_ ? root->worldCamera_.get() : Camera::main();
}

void Canvas::Refit() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    float s = scaleFactor();
    // Refitted every frame, but a canvas that has not moved on the same screen at the same scale already fits:
    // anything that moves it (or what holds it, or changes its mode) changes the UI's hit version.
    // A camera canvas follows its camera, so it is always placed again.
    const bool overlay = renderMode_ != RenderMode::ScreenSpaceCamera || !worldCamera_;
    if (overlay && fitted_.valid && fitted_.width == Screen::width && fitted_.height == Screen::height &&
        fitted_.scale == s && fitted_.version == ui_detail::HitVersion())
        return;
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    rt->anchorMin(Vector2::zero());
    rt->anchorMax(Vector2::zero());
    rt->pivot({0.5f, 0.5f});
    // Both anchors sit on one point, so sizeDelta is the full size: 1920 pixels at scale 2 give
    // 960 units.
    rt->sizeDelta({w / s, h / s});
    Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.get() : nullptr;
    Vector3 position;
    Quaternion rotation;
    float worldScale = s;
    if (cam && cam->transform()) {
        // Canvas units cover the camera's view at planeDistance.
        const Transform* ct = cam->transform();
        float d = planeDistance_;
        float viewHeight = cam->orthographic() ? 2.0f * cam->orthographicSize()
                                               : 2.0f * d * std::tan(cam->fieldOfView() * 0.5f * Mathf::Deg2Rad);
        float ph = static_cast<float>(cam->pixelHeight());
        // World units per canvas unit. Orthographic size 5 on 1080 pixels at scale 2 gives 10 /
        // 1080 * 2; the canvas is 540 units high, which spans the view height of 10.
        worldScale = ph > 0 ? viewHeight / ph * s : s;
        position = ct->position() + ct->forward() * d;
        rotation = ct->rotation();
    } else {
        position = Vector3(w * 0.5f, h * 0.5f, 0);
        rotation = Quaternion::identity();
    }
    rt->rotation(rotation);
    rt->position(position);
    Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    // The parent's scale is divided out to reach the wanted world scale: 2 under a parent scaled
    // by 4 becomes 0.5. A parent axis of zero gives 0 rather than infinity.
    rt->localScale({div(worldScale, parentScale.x), div(worldScale, parentScale.y), div(worldScale, parentScale.z)});
    // The version is read after the writes above, since moving the rectangle can itself change it;
    // an earlier reading would make the next call fit again.
    fitted_ = {true, Screen::width, Screen::height, s, ui_detail::HitVersion()};
}

void Canvas::ForceUpdateCanvases() {
    // By index: the lists may be rebuilt meanwhile.
    const std::vector<ui_detail::DrawnCanvas>& roots = ui_detail::Drawn();
    for (size_t i = 0; i < roots.size(); ++i)
        if (Canvas* c = roots[i].canvas.get()) c->Refit();
}

std::vector<Canvas*> Canvas::liveRootCanvases() {
    std::vector<Canvas*> out;
    for (auto& r : live())
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Sorted by the order in which they were enabled, not by sortingOrder.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->renderOrder_ < b->renderOrder_; });
    return out;
}

// ---- CanvasScaler ----

void CanvasScaler::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("uiScaleMode", uiScaleMode);
    v("scaleFactor", scaleFactor);
    v("referenceResolution", referenceResolution);
    v("screenMatchMode", screenMatchMode);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("referencePixelsPerUnit", referencePixelsPerUnit);
    v("fallbackScreenDPI", fallbackScreenDPI);
    v("defaultSpriteDPI", defaultSpriteDPI);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    float f = 1.0f;
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize: f = scaleFactor; break;
        case ScaleMode::ScaleWithScreenSize: {
            float rw = referenceResolution.x > 0 ? referenceResolution.x : 1.0f;
            float rh = referenceResolution.y > 0 ? referenceResolution.y : 1.0f;
            if (screenMatchMode == ScreenMatchMode::Expand) {
                // The smaller ratio keeps the whole reference area visible: 1920x1080 against
                // 800x600 gives min(2.4, 1.8) = 1.8, a canvas of about 1067x600.
                f = Mathf::Min(screen.x / rw, screen.y / rh);
            } else if (screenMatchMode == ScreenMatchMode::Shrink) {
                // The larger ratio keeps the canvas within the reference: the same screen gives
                // 2.4, so 800x450.
                f = Mathf::Max(screen.x / rw, screen.y / rh);
            } else {
                // Interpolated in log space, so doubling one side and halving the other balance out.
                float lw = std::log2(screen.x / rw), lh = std::log2(screen.y / rh);
                // Match 0 follows the width, 1 the height. Ratios 2 and 0.5 at match 0.5 have logs
                // 1 and -1, which meet at 0 and give a factor of 1.
                f = std::pow(2.0f, Mathf::Lerp(lw, lh, matchWidthOrHeight));
            }
            break;
        }
        case ScaleMode::ConstantPhysicalSize: {
            float dpi = Screen::dpi > 0 ? Screen::dpi : fallbackScreenDPI;
            f = dpi / (defaultSpriteDPI > 0 ? defaultSpriteDPI : 96.0f);
            break;
        }
    }
    // A screen side of zero can bring the factor to 0 or to a non-finite value; 1 is returned
    // then, so callers can divide by the result.
    return f > 0 && std::isfinite(f) ? f : 1.0f;
}

}  // namespace engine
