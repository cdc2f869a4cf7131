#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ray.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    // Interpolated from the mesh's texture coordinates on mesh colliders; zero on other shapes.
    Vector2 textureCoord;
    // The hit triangle on mesh colliders, else -1.
    int triangleIndex = -1;
    Vector3 barycentricCoordinate;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // from the other collider towards this one
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// What OnCollisionEnter/OnCollisionExit receive: the other side of the contact.
struct Collision {
    Ref<Collider> collider;
    Ref<GameObject> gameObject;  // the other collider's object
    Ref<Rigidbody> rigidbody;    // the other collider's body, if any
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;

    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int index) const {
        return index >= 0 && index < contactCount() ? contacts[index] : ContactPoint{};
    }
};

// The 3D physics scene: settings, the step and queries.
struct Physics {
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    // Queries hit triggers unless told otherwise.
    static inline bool queriesHitTriggers = true;
    static inline bool queriesHitBackfaces = false;
    // Each query first brings the scene up to date with the transforms (one cheap pass over the colliders).
    // Off: queries see the poses of the last physics step or SyncTransforms call.
    static inline bool autoSyncTransforms = true;
    // Off: the frame loop's physics phase does nothing; call Simulate by hand.
    static inline bool autoSimulation = true;
    // A body collider whose shape moved at most this far since the last step is swept along its motion, so a
    // trigger it crossed within the step is reported; one that moved farther was placed there, not moved.
    static inline float maxSweepDistance = 20.0f;

    // Nearest hit along the ray within maxDistance; the ray's origin inside a box, sphere or capsule does not hit it.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray (its nearest hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    // Pairs of layers whose colliders never touch.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Brings the cached world shapes and the broad phase up to date with the transforms.
    static void SyncTransforms();
    // One physics step: moves the bodies, then finds and reports trigger contacts and collisions (3D and 2D).
    // The frame loop calls it in every fixed step with Time::fixedDeltaTime.
    static void Simulate(float step);
};

}  // namespace engine
