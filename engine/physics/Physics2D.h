#pragma once
#include <cstdint>

#include "engine/core/Core.h"

namespace engine {

class Rigidbody2D;

namespace detail {
struct PhysicsAccess;
}

// A 2D shape for UI objects: placed by the transform's world position and lossy scale in x and y (rotation is
// not applied). Trigger contacts need a Rigidbody2D on one side.
class Collider2D : public Component {
public:
    using Super = Component;
    static constexpr const char* TypeName = "Collider2D";
    const char* GetTypeName() const override { return TypeName; }
    Collider2D();
    Collider2D(const Collider2D& other);
    ~Collider2D() override;
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("isTrigger", isTrigger);
        v("offset", offset);
    }

    bool isTrigger = false;
    Vector2 offset;

    // The nearest Rigidbody2D on this object or an ancestor, or null.
    Rigidbody2D* attachedRigidbody() const;
    // World rectangle (empty while disabled or inactive).
    virtual Rect worldRect() const = 0;
    bool OverlapPoint(Vector2 point) const;

protected:
    void OnEnabledChanged() override;
    // Deactivation forgets the contacts like switching off does, so activation reports enter again.
    void OnHierarchyActiveChanged(bool active) override;

private:
    friend struct detail::PhysicsAccess;
    uint32_t slot_ = UINT32_MAX;
    uint32_t serial_ = 0;
};

class BoxCollider2D : public Collider2D {
    RW_COMPONENT(BoxCollider2D, Collider2D)
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("size", size);
    }
    Vector2 size = Vector2::one();
    Rect worldRect() const override;
};

// A 2D body. Each physics step moves it by its velocity; a dynamic (non-kinematic) body also falls with
// Physics2D::gravity times gravityScale.
class Rigidbody2D : public Component {
    RW_COMPONENT(Rigidbody2D, Component)
    Rigidbody2D();
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("isKinematic", isKinematic);
        v("velocity", velocity);
        v("gravityScale", gravityScale);
    }
    bool isKinematic = false;
    Vector2 velocity;
    float gravityScale = 1.0f;

    // The transform's world x and y.
    Vector2 position() const;
    void position(Vector2 p);

private:
    friend struct detail::PhysicsAccess;
    uint32_t slot_ = UINT32_MAX;
};

struct Physics2D {
    static inline Vector2 gravity{0.0f, -9.81f};
};

}  // namespace engine
