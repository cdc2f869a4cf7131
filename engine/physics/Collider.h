#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Ray.h"

namespace engine {

class Rigidbody;
struct RaycastHit;

namespace detail {
using Pose = WorldPose;
struct WorldShape;
struct PhysicsAccess;
}  // namespace detail

// A 3D collision shape in the local space of its transform: scaled by the lossy scale, turned by the world
// rotation. Trigger contacts and collisions need a Rigidbody on this object, on an ancestor, or on the other side.
class Collider : public Component {
public:
    using Super = Component;
    static constexpr const char* TypeName = "Collider";
    const char* GetTypeName() const override { return TypeName; }
    Collider();
    Collider(const Collider& other);
    ~Collider() override;
    void VisitFields(FieldVisitor& v) override;

    bool isTrigger = false;
    // Offset of the shape in local space (mesh colliders ignore it).
    Vector3 center() const { return center_; }
    void center(Vector3 value) { SetShapeField(center_, value); }

    // The nearest Rigidbody on this object or an ancestor, or null.
    Rigidbody* attachedRigidbody() const;
    // World axis-aligned bounds; empty while the collider is disabled or inactive.
    Bounds bounds() const;
    // The point of the shape nearest to the given one (the point itself when inside).
    Vector3 ClosestPoint(Vector3 position) const;
    // Casts against this collider only, whatever its layer and trigger flag.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

protected:
    void OnEnabledChanged() override;
    // Deactivation forgets the contacts like switching off does, so activation reports enter again.
    void OnHierarchyActiveChanged(bool active) override;
    // Fills the world shape for the given world pose of the transform.
    virtual void BuildShape(const detail::Pose& pose, detail::WorldShape& out) const = 0;
    // Writes the numbers that define the local shape (at most 8); a change rebuilds the cached world shape.
    virtual int ShapeKey(float* out) const = 0;
    // Whether the shape depends on data outside the collider's own fields (a mesh source), so the scene
    // compares its shape key at every sync instead of waiting to be told.
    virtual bool ShapeFromOutside() const { return false; }
    // The shape fields are written only here: a write that changes a field (bit for bit) marks the collider
    // for a rebuild at the next sync, so nothing has to compare the fields of colliders that did not change.
    template <class T>
    void SetShapeField(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        ShapeChanged();
    }
    // Marks the collider for a rebuild (after fields were written through VisitFields, say).
    void ShapeChanged();

private:
    friend struct detail::PhysicsAccess;
    Vector3 center_;
    uint32_t slot_ = UINT32_MAX;
    uint32_t serial_ = 0;
};

class BoxCollider : public Collider {
    RW_COMPONENT(BoxCollider, Collider)
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("size", size_);
    }
    Vector3 size() const { return size_; }
    void size(Vector3 value) { SetShapeField(size_, value); }

protected:
    void BuildShape(const detail::Pose& pose, detail::WorldShape& out) const override;
    int ShapeKey(float* out) const override;

private:
    Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
    RW_COMPONENT(SphereCollider, Collider)
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("radius", radius_);
    }
    // Scaled by the largest axis of the lossy scale.
    float radius() const { return radius_; }
    void radius(float value) { SetShapeField(radius_, value); }

protected:
    void BuildShape(const detail::Pose& pose, detail::WorldShape& out) const override;
    int ShapeKey(float* out) const override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
    RW_COMPONENT(CapsuleCollider, Collider)
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("radius", radius_);
        v("height", height_);
        v("direction", direction_);
    }
    // The radius scales with the larger of the two cross axes, the height with the capsule's own axis.
    float radius() const { return radius_; }
    void radius(float value) { SetShapeField(radius_, value); }
    // Total length, caps included; never shorter than the diameter.
    float height() const { return height_; }
    void height(float value) { SetShapeField(height_, value); }
    // Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void direction(int value) { SetShapeField(direction_, value); }

protected:
    void BuildShape(const detail::Pose& pose, detail::WorldShape& out) const override;
    int ShapeKey(float* out) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Triangles seen from outside the owner's storage (no copy).
struct MeshView {
    std::span<const Vector3> vertices;
    std::span<const Vector2> uv;
    std::span<const int> triangles;  // three vertex indices per triangle
};

// Triangle data a mesh collider owns.
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    MeshView view() const { return {vertices, uv, triangles}; }
    void VisitFields(FieldVisitor& v) {
        v("vertices", vertices);
        v("uv", uv);
        v("triangles", triangles);
    }
};

// A triangle mesh for ray casts (with texture coordinates). Front faces are wound clockwise as seen from
// outside; rays hit back faces only when Physics::queriesHitBackfaces is set. For contacts the mesh counts as
// its oriented local bounding box. Its triangles may live anywhere (a source), so while it takes part the
// scene compares their local bounds at every sync.
class MeshCollider : public Collider {
    RW_COMPONENT(MeshCollider, Collider)
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("meshData", meshData);
    }
    // The collider's own triangles.
    MeshData meshData;
    // When set, supplies the triangles instead of meshData (a renderer's shared mesh, say). The view must stay
    // valid until the next call; it is asked again at every use.
    std::function<MeshView()> sharedMeshSource;
    // Asked when a collider has neither its own triangles nor a source of its own (a module that owns meshes
    // can answer the mesh of the collider's object).
    static inline std::function<MeshView(const MeshCollider&)> defaultMeshSource;

    void SetMesh(std::vector<Vector3> vertices, std::vector<Vector2> uv, std::vector<int> triangles);
    // The triangles in effect.
    MeshView mesh() const;

protected:
    void BuildShape(const detail::Pose& pose, detail::WorldShape& out) const override;
    int ShapeKey(float* out) const override;
    bool ShapeFromOutside() const override { return true; }
};

}  // namespace engine
