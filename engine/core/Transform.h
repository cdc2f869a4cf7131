#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class Space { World, Self };

// A transform's pose in the world: the local-to-world map (its linear part as columns, the images of the local
// axes with their scale) and the world rotation and lossy scale.
struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    Vector3 linear[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 TransformPoint(Vector3 p) const { return position + linear[0] * p.x + linear[1] * p.y + linear[2] * p.z; }
    Vector3 TransformVector(Vector3 v) const { return linear[0] * v.x + linear[1] * v.y + linear[2] * v.z; }
};

class Transform : public Component {
    RW_COMPONENT(Transform, Component)
    Transform() = default;
    Transform(const Transform& other);
    ~Transform() override = default;
    void VisitFields(FieldVisitor& v) override;

    // Local pose, stored. A write that changes a value is noted for the modules watching this transform (see
    // TransformChanges); writing the value already there is not a change.
    Vector3 localPosition() const { return localPosition_; }
    void localPosition(Vector3 p) { Store(localPosition_, p); }
    Quaternion localRotation() const { return localRotation_; }
    void localRotation(Quaternion q) { Store(localRotation_, q.normalized()); }
    Vector3 localScale() const { return localScale_; }
    void localScale(Vector3 s) { Store(localScale_, s); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void localEulerAngles(Vector3 e) { Store(localRotation_, Quaternion::Euler(e)); }

    // World pose, derived through the parents and kept: a change of the local pose or the parent marks this
    // transform and those below it, and the next query composes the pose from the parent's, from the root down,
    // so a query of a transform that did not move is a read. A change is seen by the next query.
    const WorldPose& worldPose() const { return worldDirty_ ? RefreshWorld() : world_; }
    Vector3 position() const { return worldPose().position; }
    void position(Vector3 p);
    Quaternion rotation() const { return worldPose().rotation; }
    void rotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void eulerAngles(Vector3 e) { rotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        position(p);
        rotation(q);
    }
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
        localPosition(p);
        localRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void forward(Vector3 f) { rotation(Quaternion::LookRotation(f)); }
    void up(Vector3 u) { rotation(Quaternion::FromToRotation(Vector3::up(), u)); }
    void right(Vector3 r) { rotation(Quaternion::FromToRotation(Vector3::right(), r)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return worldPose().TransformPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return worldPose().TransformVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const;

    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up());
    // Inline: a behaviour turning its object every frame is the common case, and a turn about Y alone in its own
    // space skips the zero terms of the product.
    void Rotate(float x, float y, float z, Space space = Space::Self) {
        if (space != Space::Self) return RotateInWorld(Quaternion::Euler(x, y, z));
        if (x == 0 && z == 0) {
            float s, c;
            ::sincosf(y * Mathf::Deg2Rad * 0.5f, &s, &c);
            return localRotation(Quaternion::TurnedY(localRotation_, s, c));
        }
        localRotation(localRotation_ * Quaternion::Euler(x, y, z));
    }
    void Rotate(Vector3 eulers, Space space = Space::Self) { Rotate(eulers.x, eulers.y, eulers.z, space); }
    void Rotate(Vector3 axis, float angle, Space space);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void Translate(Vector3 v, Space space = Space::Self);
    void Translate(float x, float y, float z, Space space = Space::Self) { Translate(Vector3(x, y, z), space); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void parent(Transform* p) { SetParent(p, true); }
    void SetParent(Transform* p, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    // Out of range answers null.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by "a/b/c" path, inactive children included.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* p) const;
    void DetachChildren();
    // Counts every reparenting and sibling reorder anywhere, so modules caching a walk of a hierarchy (the
    // UI's draw order) know when to walk it again.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }

private:
    friend class GameObject;
    friend class World;
    friend class TransformChanges;
    template <class V>
    void Store(V& field, const V& value) {
        if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
        field = value;
        Changed();
    }
    // The local pose or the parent changed: the world poses below are stale, and this transform is listed for the
    // channels watching it.
    void Changed() {
        if (!worldDirty_) InvalidateWorld();
        if (uint8_t fresh = watched_ & ~listed_) List(fresh);
    }
    void List(uint8_t channels);
    // Marks this transform and its subtree. A marked transform's subtree is all marked, so the walk stops there.
    void InvalidateWorld();
    const WorldPose& RefreshWorld() const;
    void RotateInWorld(Quaternion q) { rotation(q * rotation()); }
    uint8_t watched_ = 0, listed_ = 0;  // channel bits
    static inline uint64_t hierarchyVersion_ = 0;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable bool worldDirty_ = true;
    mutable WorldPose world_;
};

// Change notices for engine modules that cache what depends on transforms (physics keeps world shapes). A
// module opens one of eight channels, watches the transforms it depends on, and takes the list of those whose
// local pose or parent changed since it last took it; each is listed once until taken. A listed transform may
// have been destroyed since: compare its address, and test its handle before touching it.
class TransformChanges {
public:
    struct Entry {
        const Transform* transform;
        RefBase handle;
    };
    // A free channel, or -1 when all eight are taken.
    static int OpenChannel();
    static void Watch(Transform& t, int channel, bool on);
    static bool Watched(const Transform& t, int channel) { return (t.watched_ >> channel) & 1u; }
    // Moves the channel's list into out (which is cleared first).
    static void Take(int channel, std::vector<Entry>& out);
};

}  // namespace engine
