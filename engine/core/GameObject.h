#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject : public Object {
public:
    // A new active root object in the world (or, with inWorld false, an inert asset object such as a prefab).
    static GameObject* Create(const std::string& name = "New Game Object", bool inWorld = true);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    static constexpr const char* TypeName = "GameObject";
    const char* GetTypeName() const override { return TypeName; }

    std::string tag = "Untagged";
    int layer = 0;
    bool isStatic = false;

    Transform* transform() const { return static_cast<Transform*>(components_[0].get()); }
    GameObject* gameObject() { return this; }
    bool activeSelf() const { return activeSelf_; }
    // Kept: SetActive and reparenting clear it for the subtree, and the next query works it out from the parent's.
    bool activeInHierarchy() const { return activeCache_ >= 0 ? activeCache_ != 0 : RefreshActive(); }
    // Fires OnEnable/OnDisable in the subtree only when active-in-hierarchy changes.
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    // False for prefabs and other asset objects, which never run hooks.
    bool inWorld() const { return inWorld_; }

    template <class T>
    T* AddComponent();
    Component* AddComponent(const std::string& typeName);
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        if constexpr (TaggedType<T>) {
            for (size_t i = 0, n = tags_.size(); i < n; ++i)
                if (tags_[i]->IsA(T::kTypeTag)) return static_cast<T*>(components_[i].get());
        } else {
            for (const auto& c : components_)
                if (!c->destroyRequested())
                    if (auto* p = dynamic_cast<T*>(c.get())) return p;
        }
        return nullptr;
    }
    Component* GetComponent(const std::string& typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (size_t i = 0, n = components_.size(); i < n; ++i)
            if (tags_[i] != &TypeTag::none)
                if (auto* p = ComponentCast<T>(components_[i].get())) out.push_back(p);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named method on every component of this object that has it; false when none had it.
    bool SendMessage(const std::string& method, const MethodArg& arg = MethodArg::None());

    // An active object by name anywhere in the world, or by "root/child/..." path.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class World;
    friend class Transform;
    friend struct CloneAccess;
    explicit GameObject(bool withTransform = true);
    // Beside each component, its type tag, or TypeTag::none once its destruction was asked for: queries by type
    // read this array only.
    void Insert(std::unique_ptr<Component> c);
    void Remove(const Component* c);
    void TagDestroyed(const Component* c);
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<const TypeTag*> tags_;
    bool RefreshActive() const;
    // The subtree's activeInHierarchy must be worked out again. An unknown one's subtree is all unknown.
    void ForgetActive();
    bool activeSelf_ = true;
    mutable int8_t activeCache_ = -1;  // activeInHierarchy: 1, 0, or -1 when unknown
    bool inWorld_ = true;
    bool dontDestroyOnLoad_ = false;
    bool destroying_ = false;
};

// Named layers (0 to 31).
struct LayerMask {
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, const std::string& name);
    template <class... N>
    static int GetMask(const N&... names) {
        int mask = 0;
        ((mask |= Bit(NameToLayer(names))), ...);
        return mask;
    }

private:
    static int Bit(int layer) { return layer >= 0 && layer < 32 ? (1 << layer) : 0; }
};

// ---- templates ----

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy() && inWorld_) return nullptr;
    if (T* p = GetComponent<T>()) return p;
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        if (!includeInactive && !go->activeSelf()) continue;
        if (T* p = go->GetComponentInChildren<T>(includeInactive)) return p;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy() && inWorld_) return out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        for (T* p : go->GetComponents<T>()) out.push_back(p);
        const auto& ch = go->transform()->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) {
            GameObject* c = (*it)->gameObject();
            if (includeInactive || c->activeSelf()) stack.push_back(c);
        }
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform(); t; t = t->parent())
        if (T* p = t->gameObject()->template GetComponent<T>()) return p;
    return nullptr;
}

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T())));
}

template <class T>
Object* RefFromGameObject(GameObject* go) {
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return go;
    else if constexpr (std::is_base_of_v<Component, T>)
        return go->GetComponent<T>();
    else
        return nullptr;
}

template <class T>
bool RefAccepts(const Object* o) {
    return dynamic_cast<const T*>(o) != nullptr;
}

template <class T>
RefType RefTypeOf() {
    RefType t;
    t.type = &typeid(T);
    t.accepts = &RefAccepts<T>;
    if constexpr (std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>) {
        t.fromGameObject = &RefFromGameObject<T>;
        // A GameObject field may also name a prefab by resource path.
        t.isAsset = std::is_same_v<T, GameObject>;
    } else {
        t.isAsset = true;
    }
    return t;
}

}  // namespace engine
