#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree. A root canvas in screen space drives its own rectangle: its size is the screen's
// in canvas units (pixels / scale factor). An overlay canvas sits at (width / 2, height / 2, 0) with the scale
// factor as its scale, so UI world positions are screen pixels; a camera canvas sits planeDistance in front
// of its camera, scaled so canvas units cover the camera's view. World-space canvases are placed by hand.
// Canvases refit at the start of every frame, when the screen size changes, and on ForceUpdateCanvases().
class Canvas : public Behaviour {
    RW_COMPONENT(Canvas, Behaviour)
    Canvas() = default;
    Canvas(const Canvas& other) = default;
    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    RenderMode renderMode() const { return renderMode_; }
    void renderMode(RenderMode m);
    int sortingOrder() const { return sortingOrder_; }
    void sortingOrder(int o);
    // A nested canvas sorts by its own order only when it overrides its parent's.
    bool overrideSorting() const { return overrideSorting_; }
    void overrideSorting(bool o);
    Camera* worldCamera() const { return worldCamera_.get(); }
    void worldCamera(Camera* c);
    float planeDistance() const { return planeDistance_; }
    void planeDistance(float d) { planeDistance_ = d; }
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void referencePixelsPerUnit(float r) { referencePixelsPerUnit_ = r; }
    // Canvas units to pixels: the scaler's factor on a root canvas, the root's on a nested one.
    float scaleFactor() const;
    void scaleFactor(float f);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Sorting order used for what this canvas draws (its own when root or overriding, else its parent's).
    int effectiveSortingOrder() const;
    // Order in which live root canvases were enabled (later ones draw over earlier ones of equal order).
    int renderOrder() const { return renderOrder_; }
    // The camera UI ray casts on this canvas use: none for overlay, else the canvas camera (or the main one).
    Camera* eventCamera() const;
    RectTransform* rectTransform() const { return ComponentCast<RectTransform>(transform()); }

    // Refits this canvas to the screen (root screen-space canvases only).
    void Refit();
    static void ForceUpdateCanvases();
    // Enabled, active root canvases, in render order.
    static std::vector<Canvas*> liveRootCanvases();

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    float referencePixelsPerUnit_ = 100.0f;
    float scaleFactor_ = 1.0f;
    int renderOrder_ = 0;
    // What the last refit fitted to, and the UI's hit version after it.
    struct Fit {
        bool valid = false;
        int width = 0, height = 0;
        float scale = 0;
        uint64_t version = 0;
    };
    Fit fitted_;
};

// Sets a root canvas's scale factor from the screen size.
class CanvasScaler : public Behaviour {
    RW_COMPONENT(CanvasScaler, Behaviour)
    CanvasScaler() = default;
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override { Canvas::ForceUpdateCanvases(); }
    void OnDisable() override { Canvas::ForceUpdateCanvases(); }

    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // constant pixel size
    Vector2 referenceResolution = {800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 matches width, 1 height
    float referencePixelsPerUnit = 100.0f;
    float fallbackScreenDPI = 96.0f;
    float defaultSpriteDPI = 96.0f;

    // The factor for a screen of this size in pixels.
    float ComputeScaleFactor(Vector2 screenSize) const;
};

}  // namespace engine
