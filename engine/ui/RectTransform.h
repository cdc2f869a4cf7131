#pragma once
#include <array>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Geometry.h"

namespace engine {

// A transform with a rectangle laid out in its parent's rectangle. The local position stays the one truth of
// where the pivot is (tweens and game code move it); the anchored position is the pivot's offset from the
// anchor reference point in the parent's rectangle. Changing a rectangle (size, anchors, pivot) keeps the
// anchored positions of the rectangle itself and of its rect children, so anchored layouts follow the resize.
// Add it with go->AddComponent<RectTransform>(), which takes the plain transform's place.
class RectTransform : public Transform {
    RW_COMPONENT(RectTransform, Transform)
    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;
    void VisitFields(FieldVisitor& v) override;

    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return anchorMin_; }
    void anchorMin(Vector2 a);
    Vector2 anchorMax() const { return anchorMax_; }
    void anchorMax(Vector2 a);
    Vector2 pivot() const { return pivot_; }
    void pivot(Vector2 p);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void sizeDelta(Vector2 s);
    Vector2 anchoredPosition() const;
    void anchoredPosition(Vector2 p);
    Vector3 anchoredPosition3D() const;
    void anchoredPosition3D(Vector3 p);
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }
    void offsetMin(Vector2 v);
    Vector2 offsetMax() const { return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_); }
    void offsetMax(Vector2 v);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    void GetWorldCorners(Vector3 corners[4]) const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // The parent's rectangle, or none when the parent is no rect transform.
    const RectTransform* parentRect() const;

private:
    Vector2 ParentSize() const;
    Vector2 AnchorReference() const;
    void ChangeGeometry(const std::function<void()>& change);
    Vector2 anchorMin_ = {0.5f, 0.5f};
    Vector2 anchorMax_ = {0.5f, 0.5f};
    Vector2 pivot_ = {0.5f, 0.5f};
    Vector2 sizeDelta_ = {100, 100};
};

// Screen points and rectangles. A null camera means a screen-space overlay, where world x and y are pixels.
struct RectTransformUtility {
    static Ray ScreenPointToRay(const Camera* cam, Vector2 screenPoint);
    static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                   Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                   Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam = nullptr);
};

}  // namespace engine
