#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A camera looks along its transform's forward (+Z), up is +Y, right is +X. Screen points are pixels from the
// lower-left corner of the screen (or of its target texture); a screen point's z is the distance in front of
// the camera along its forward axis. Viewport points run 0..1 over the camera's rectangle.
class Camera : public Behaviour {
    RW_COMPONENT(Camera, Behaviour)
    Camera() = default;
    Camera(const Camera& other) = default;
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    float fieldOfView() const { return fieldOfView_; }
    void fieldOfView(float f) { fieldOfView_ = Mathf::Clamp(f, 1e-5f, 179.0f); }
    float nearClipPlane() const { return near_; }
    void nearClipPlane(float n) { near_ = n; }
    float farClipPlane() const { return far_; }
    void farClipPlane(float f) { far_ = f; }
    bool orthographic() const { return orthographic_; }
    void orthographic(bool o) { orthographic_ = o; }
    float orthographicSize() const { return orthographicSize_; }
    void orthographicSize(float s) { orthographicSize_ = s; }
    float depth() const { return depth_; }
    void depth(float d) { depth_ = d; }
    int cullingMask() const { return cullingMask_; }
    void cullingMask(int m) { cullingMask_ = m; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void clearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return backgroundColor_; }
    void backgroundColor(Color c) { backgroundColor_ = c; }
    RenderTexture* targetTexture() const { return targetTexture_.get(); }
    void targetTexture(RenderTexture* rt) { targetTexture_ = Ref<RenderTexture>(rt); }

    // The normalised viewport rectangle on the screen (or target).
    Rect rect() const { return {rect_.x, rect_.y, rect_.z, rect_.w}; }
    void rect(Rect r) { rect_ = {r.x, r.y, r.width, r.height}; }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the pixel rectangle, unless set.
    float aspect() const;
    void aspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0; }

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // Rays start on the near plane and point away from the camera through the point.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

private:
    // Camera-space point (x right, y up, z forward) to viewport, and back.
    Vector3 CameraToViewport(Vector3 c) const;
    Vector3 ViewportToCamera(Vector3 vp) const;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f, far_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float depth_ = 0;
    float aspect_ = 0;
    int cullingMask_ = -1;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_ = Color(0.19215687f, 0.3019608f, 0.4745098f, 0);
    Ref<RenderTexture> targetTexture_;
    Vector4 rect_ = {0, 0, 1, 1};
};

// Frustum planes and box tests.
struct GeometryUtility {
    // Left, right, bottom, top, near and far planes, normals pointing inwards.
    static FrustumPlanes CalculateFrustumPlanes(const Camera* camera);
    // True when the box is at least partly inside every plane.
    static bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);
};

enum class LightType { Spot, Directional, Point, Area };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
    RW_COMPONENT(Light, Behaviour)
    Light() = default;
    void VisitFields(FieldVisitor& v) override;

    LightType type() const { return type_; }
    void type(LightType t) { type_ = t; }
    Color color() const { return color_; }
    void color(Color c) { color_ = c; }
    float intensity() const { return intensity_; }
    void intensity(float i) { intensity_ = i < 0 ? 0 : i; }
    float range() const { return range_; }
    void range(float r) { range_ = r; }
    float spotAngle() const { return spotAngle_; }
    void spotAngle(float a) { spotAngle_ = a; }
    LightShadows shadows() const { return shadows_; }
    void shadows(LightShadows s) { shadows_ = s; }
    float shadowStrength() const { return shadowStrength_; }
    void shadowStrength(float s) { shadowStrength_ = Mathf::Clamp01(s); }
    int cullingMask() const { return cullingMask_; }
    void cullingMask(int m) { cullingMask_ = m; }

private:
    LightType type_ = LightType::Directional;
    Color color_ = Color::white();
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
    LightShadows shadows_ = LightShadows::None;
    float shadowStrength_ = 1.0f;
    int cullingMask_ = -1;
};

}  // namespace engine
