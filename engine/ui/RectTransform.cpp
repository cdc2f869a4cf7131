/*
 * Lays rectangles out inside their parents' rectangles and maps screen points onto them. Only the
 * local position is stored; rect() and the anchored position are worked out on demand from the
 * anchors, pivot, size and parent chain. Geometry setters therefore go through ChangeGeometry,
 * which keeps anchored positions steady while the local ones move. The utility functions build on
 * each other, from ray to plane hit to local point to containment test.
 */
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "engine/ui/UiHooks.h"

namespace engine {

void RectTransform::VisitFields(FieldVisitor& v) {
    // The anchored position is derived from the local position, so it is not a field of its own.
    Super::VisitFields(v);
    // These writes go past ChangeGeometry, so the local position stays put and the anchored
    // position follows from the new values.
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("pivot", pivot_);
    v("sizeDelta", sizeDelta_);
    ui_detail::HitChanged();  // a visitor may have written them
}

const RectTransform* RectTransform::parentRect() const { return ComponentCast<RectTransform>(parent()); }

Vector2 RectTransform::ParentSize() const {
    const RectTransform* p = parentRect();
    // Without a rect parent the anchors have nothing to stretch over, and the size is sizeDelta
    // alone.
    return p ? p->rect().size() : Vector2::zero();
}

Rect RectTransform::rect() const {
    // In a parent 400 wide, anchors 0 to 1 with a sizeDelta of -20 give a width of 380; a pivot of
    // 0.5 then puts the left edge at -190.
    Vector2 size = Vector2::Scale(ParentSize(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return Vector2::zero();
    Rect pr = p->rect();
    // The reference lies between the anchors at the pivot's fraction. With anchors 0.25 and 0.75
    // and pivot 0, a is 0.25; in a parent running from -200 to 200 that is -100.
    Vector2 a = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return pr.position() + Vector2::Scale(pr.size(), a);
}

Vector2 RectTransform::anchoredPosition() const { return Vector2(localPosition()) - AnchorReference(); }

void RectTransform::anchoredPosition(Vector2 p) {
    Vector2 ref = AnchorReference();
    localPosition(Vector3(ref.x + p.x, ref.y + p.y, localPosition().z));
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

void RectTransform::anchoredPosition3D(Vector3 p) {
    Vector2 ref = AnchorReference();
    localPosition(Vector3(ref.x + p.x, ref.y + p.y, p.z));
}

// Anchored positions are derived from the parent's rectangle, so they are read before the change
// and written back after it. If the parent grows from 400 to 600 wide around a centred pivot, a
// child anchored at the right edge with offset -10 moves from local 190 to 290.
void RectTransform::ChangeGeometry(const std::function<void()>& change) {
    // Remember the anchored positions of this rectangle and every rectangle laid out inside it.
    std::vector<std::pair<RectTransform*, Vector2>> keep;
    std::vector<RectTransform*> stack{this};
    while (!stack.empty()) {
        RectTransform* r = stack.back();
        stack.pop_back();
        keep.emplace_back(r, r->anchoredPosition());
        // A plain transform ends its branch, because rectangles below it do not take their size or
        // reference from this one.
        for (Transform* c : r->children())
            if (auto* rc = ComponentCast<RectTransform>(c)) stack.push_back(rc);
    }
    change();
    // The order of writing back does not matter: a reference point depends on the parent's
    // rectangle, not on where the parent is.
    for (auto& [r, a] : keep) r->anchoredPosition(a);
    ui_detail::HitChanged();  // the rectangles of this one and those inside it changed
}

namespace {
// The comparison is exact, so repeating a value skips the walk over the children, while even a
// tiny difference goes through.
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

void RectTransform::anchorMin(Vector2 a) {
    if (!Same(a, anchorMin_)) ChangeGeometry([&] { anchorMin_ = a; });
}
void RectTransform::anchorMax(Vector2 a) {
    if (!Same(a, anchorMax_)) ChangeGeometry([&] { anchorMax_ = a; });
}
void RectTransform::pivot(Vector2 p) {
    if (!Same(p, pivot_)) ChangeGeometry([&] { pivot_ = p; });
}
void RectTransform::sizeDelta(Vector2 s) {
    if (!Same(s, sizeDelta_)) ChangeGeometry([&] { sizeDelta_ = s; });
}

void RectTransform::offsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    // The pivot shifts by just enough to leave the upper-right corner in place. With size 100,
    // pivot 0.5 and position 0, moving offsetMin from -50 to -30 gives size 80 and position 10, so
    // offsetMax stays 50.
    Vector2 a = anchoredPosition() + Vector2::Scale(offset, Vector2::one() - pivot_);
    sizeDelta(sizeDelta_ - offset);
    anchoredPosition(a);
}

void RectTransform::offsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    // The mirror case: the pivot moves by its own fraction of the offset, which leaves offsetMin
    // unchanged.
    Vector2 a = anchoredPosition() + Vector2::Scale(offset, pivot_);
    sizeDelta(sizeDelta_ + offset);
    anchoredPosition(a);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 s = sizeDelta_;
    // This is rect() solved for sizeDelta: for a size of 300 in a parent of 400 with anchors 0 and
    // 0.5, the result is 100.
    s[i] = size - ParentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    sizeDelta(s);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Vector2 mn = anchorMin_, mx = anchorMax_, s = sizeDelta_;
    mn[i] = anchor;
    mx[i] = anchor;
    s[i] = size;
    Vector2 a = anchoredPosition();
    // Measured from the chosen edge to the pivot. For the right edge with inset 10, size 100 and
    // pivot 0.5 this is -60; the other axis keeps its value.
    a[i] = end ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
    ChangeGeometry([&] {
        anchorMin_ = mn;
        anchorMax_ = mx;
        sizeDelta_ = s;
    });
    // ChangeGeometry has just put the old anchored position back, so the new one must be set after
    // it.
    anchoredPosition(a);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> c = GetLocalCorners();
    for (Vector3& p : c) p = TransformPoint(p);
    return c;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    std::array<Vector3, 4> c = GetWorldCorners();
    // The caller must provide room for four corners.
    for (int i = 0; i < 4; ++i) corners[i] = c[size_t(i)];
}

// ---- RectTransformUtility ----

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, Vector2 p) {
    if (cam) return cam->ScreenPointToRay(Vector3(p.x, p.y, 0));
    return Ray(Vector3(p.x, p.y, -100.0f), Vector3::forward());
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 w) {
    if (cam) return Vector2(cam->WorldToScreenPoint(w));
    return {w.x, w.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 p, const Camera* cam,
                                                              Vector3& world) {
    // Cleared first, so a failed call leaves zero in the output and not an old point.
    world = Vector3::zero();
    if (!rect) return false;
    Ray ray = ScreenPointToRay(cam, p);
    // The plane passes through the pivot and has no bounds, so a hit may lie outside the
    // rectangle.
    Plane plane(rect->rotation() * Vector3::back(), rect->position());
    float enter;
    if (!plane.Raycast(ray, enter)) return false;
    world = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 p, const Camera* cam,
                                                              Vector2& local) {
    local = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, p, cam, world)) return false;
    // A rectangle scaled flat has no inside.
    Vector3 s = rect->lossyScale();
    if (Mathf::Abs(s.x) < 1e-8f || Mathf::Abs(s.y) < 1e-8f) return false;
    local = Vector2(rect->InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 p, const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, p, cam, local)) return false;
    // The local point and rect() are both measured from the pivot, so they compare directly.
    return rect->rect().Contains(local);
}

}  // namespace engine
