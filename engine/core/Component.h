#pragma once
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
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    // Declares the fields content sets and Instantiate remaps; call the base's first.
    virtual void VisitFields(FieldVisitor&) {}

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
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

    bool isActiveAndEnabled() const;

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
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;          // OnEnable ran and OnDisable has not
    bool startQueued_ = false;
    bool destroyedHook_ = false;
    uint32_t liveSerial_ = 0;
};

}  // namespace engine
