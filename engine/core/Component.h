#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collider2D;
struct Collision;
class Routine;
class RoutineHandle;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    static constexpr const char* TypeName = "Component";
    const char* GetTypeName() const override { return TypeName; }
    using TypeTagOwner = Component;
    static constexpr TypeTag kTypeTag{"Component"};
    // The tag of the most derived type that declares one (RW_COMPONENT or RW_TYPE_TAG).
    virtual const TypeTag& GetTypeTag() const { return kTypeTag; }
    const TypeTag& typeTag() const { return tag_ ? *tag_ : *(tag_ = &GetTypeTag()); }
    // Which of the frame passes (FixedUpdate, Update, LateUpdate) the type overrides; see Behaviour.
    virtual uint8_t FrameHooks() const { return 0; }
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    // Declares the fields content sets and Instantiate remaps; call the base's first.
    virtual void VisitFields(FieldVisitor&) {}

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Behaviours, colliders and renderers can be switched off separately from their object's activation.
    bool enabled() const { return enabled_; }
    void enabled(bool value);

protected:
    // Called when the enabled flag changes.
    virtual void OnEnabledChanged() {}
    // Called on components that are not behaviours when their object becomes active or inactive in the world's
    // hierarchy (behaviours get OnEnable and OnDisable instead).
    virtual void OnHierarchyActiveChanged(bool /*active*/) {}

private:
    friend class GameObject;
    friend class World;
    friend struct CloneAccess;
    GameObject* gameObject_ = nullptr;
    // The object's transform, kept here because every behaviour reads it every frame.
    Transform* transform_ = nullptr;
    mutable const TypeTag* tag_ = nullptr;
    bool enabled_ = true;
};

// A component with lifecycle hooks. Hooks run only while its object is active in the hierarchy and it is enabled.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);
    ~Behaviour() override;
    static constexpr const char* TypeName = "Behaviour";
    const char* GetTypeName() const override { return TypeName; }
    RW_TYPE_TAG(Behaviour, Component)

    // OnEnable ran and OnDisable has not: the object is active in the world and the behaviour enabled.
    bool isActiveAndEnabled() const { return live_; }

    // The frame passes, as FrameHooks() bits. A behaviour is visited only by the passes its type overrides;
    // types declared with RW_COMPONENT know theirs, others are visited by all three.
    enum : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7 };
    uint8_t FrameHooks() const override { return kAllFrameHooks; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    // Resumable routines; they stop when this behaviour is disabled, deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    bool awoken() const { return awoken_; }
    uint32_t liveSerial() const { return liveSerial_; }
    bool started() const { return started_; }

protected:
    void OnEnabledChanged() override;

private:
    friend class World;
    friend class GameObject;
    friend struct PassAccess;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;          // OnEnable ran and OnDisable has not
    bool startQueued_ = false;
    bool destroyedHook_ = false;
    uint32_t liveSerial_ = 0;
    // Place in each frame pass's list while live, else -1.
    int32_t passIndex_[3] = {-1, -1, -1};
};

// A type with its own tag is tested by tag; any other (an interface mixed into components) by dynamic_cast.
template <class T>
concept TaggedType = requires { typename T::TypeTagOwner; } && std::is_same_v<typename T::TypeTagOwner, T>;

template <class T>
T* ComponentCast(Component* c) {
    if constexpr (TaggedType<T>)
        return c && c->typeTag().IsA(T::kTypeTag) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

}  // namespace engine
