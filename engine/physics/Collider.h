#pragma once
#include <cstdint>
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
struct Pose;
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
    Vector3 center;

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

private:
    friend struct detail::PhysicsAccess;
    uint32_t slot_ = UINT32_MAX;
    uint32_t serial_ = 0;
};

class BoxCollider : public Collider {
    RW_COMPONENT(BoxCollider, Collider)
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("size", size);
    }
    Vector3 size = Vector3::one();

protected:
    void BuildShape(const detail::Pose& pose, detail::WorldShape& out) const override;
    int ShapeKey(float* out) const override;
};

class SphereCollider : public Collider {
    RW_COMPONENT(SphereCollider, Collider)
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("radius", radius);
    }
    // Scaled by the largest axis of the lossy scale.
    float radius = 0.5f;

protected:
    void BuildShape(const detail::Pose& pose, detail::WorldShape& out) const override;
    int ShapeKey(float* out) const override;
};

class CapsuleCollider : public Collider {
    RW_COMPONENT(CapsuleCollider, Collider)
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("radius", radius);
        v("height", height);
        v("direction", direction);
    }
    // The radius scales with the larger of the two cross axes, the height with the capsule's own axis.
    float radius = 0.5f;
    // Total length, caps included; never shorter than the diameter.
    float height = 2.0f;
    // Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction = 1;

protected:
    void BuildShape(const detail::Pose& pose, detail::WorldShape& out) const override;
    int ShapeKey(float* out) const override;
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
// its oriented local bounding box.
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
};

}  // namespace engine
