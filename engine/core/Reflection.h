#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Component;
class GameObject;
class FieldVisitor;

// What a Ref field points at, for loaders that resolve references by path or resource name.
struct RefType {
    const std::type_info* type = nullptr;
    // Scene references: the object (or its component of the field's type) found at a path.
    Object* (*fromGameObject)(GameObject*) = nullptr;
    // True for assets loaded by resource path (materials, clips, prefabs).
    bool isAsset = false;
    // Whether an object can fill the field (it is a T or derives from T).
    bool (*accepts)(const Object*) = nullptr;
};

// Type-erased access to a std::vector field.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t size() const = 0;
    virtual void resize(size_t n) = 0;
    virtual void VisitElement(size_t i, FieldVisitor& v) = 0;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
concept HasFields = requires(T t, FieldVisitor& v) { t.VisitFields(v); };

template <class T>
RefType RefTypeOf();

// Components declare their fields once; content loading, cloning and tools walk them with a visitor.
// Default behaviour descends into lists and nested structs, so a visitor that only cares about
// references (the clone remapper) sees every reference.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char*, int&) {}
    virtual void Visit(const char*, float&) {}
    virtual void Visit(const char*, double&) {}
    virtual void Visit(const char*, bool&) {}
    virtual void Visit(const char*, std::string&) {}
    virtual void Visit(const char*, Vector2&) {}
    virtual void Visit(const char*, Vector3&) {}
    virtual void Visit(const char*, Vector4&) {}
    virtual void Visit(const char*, Quaternion&) {}
    virtual void Visit(const char*, Color&) {}
    virtual void VisitRef(const char*, RefBase&, const RefType&) {}
    virtual void VisitList(const char*, ListAccess& list) {
        for (size_t i = 0; i < list.size(); ++i) list.VisitElement(i, *this);
    }
    virtual void VisitStruct(const char*, const std::function<void(FieldVisitor&)>& fields) { fields(*this); }

    template <class T>
    void operator()(const char* name, T& value) {
        if constexpr (std::is_enum_v<T>) {
            int v = static_cast<int>(value);
            Visit(name, v);
            value = static_cast<T>(v);
        } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint8_t>) {
            int v = static_cast<int>(value);
            Visit(name, v);
            value = static_cast<T>(v);
        } else if constexpr (IsRef<T>::value) {
            VisitRef(name, value, RefTypeOf<typename T::element_type>());
        } else if constexpr (HasFields<T>) {
            VisitStruct(name, [&value](FieldVisitor& v) { value.VisitFields(v); });
        } else {
            Visit(name, value);
        }
    }
    template <class T>
    void operator()(const char* name, std::vector<T>& list);
};

template <class T>
class VectorAccess : public ListAccess {
public:
    explicit VectorAccess(std::vector<T>& v) : v_(v) {}
    size_t size() const override { return v_.size(); }
    void resize(size_t n) override { v_.resize(n); }
    void VisitElement(size_t i, FieldVisitor& visitor) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = v_[i];
            visitor("", b);
            v_[i] = b;
        } else {
            visitor("", v_[i]);
        }
    }

private:
    std::vector<T>& v_;
};

template <class T>
void FieldVisitor::operator()(const char* name, std::vector<T>& list) {
    VectorAccess<T> access(list);
    VisitList(name, access);
}

// A component type's place among the declared types: its base and, by depth, every type above it, so that
// "is this component a T" is one comparison. Each type's tag is one object; its address is the type's id.
struct TypeTag {
    static constexpr int kMaxDepth = 16;
    const char* name;
    const TypeTag* base;
    int depth;
    const TypeTag* ancestors[kMaxDepth] = {};
    // A root type, and a type below b. (References: the sanitizer build cannot test addresses at compile time.)
    constexpr explicit TypeTag(const char* n) : name(n), base(nullptr), depth(0) {}
    constexpr TypeTag(const char* n, const TypeTag& b) : name(n), base(&b), depth(b.depth + 1) {
        for (int i = 0; i < b.depth; ++i) ancestors[i] = b.ancestors[i];
        ancestors[b.depth] = &b;
    }
    // A type's own slot and those below its depth are empty, so a deeper or unrelated type never matches there.
    constexpr bool IsA(const TypeTag& t) const { return this == &t || ancestors[t.depth] == &t; }
    // Matches no type: the mark of a component whose destruction was asked for.
    static const TypeTag none;
};
inline constexpr TypeTag TypeTag::none{"(none)"};

// Component types by name, for content loading.
class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    template <class T>
    static void Add() {
        factories()[T::TypeName] = [] { return std::unique_ptr<Component>(new T()); };
    }
    static std::unique_ptr<Component> Create(const std::string& typeName);
    static bool Has(const std::string& typeName) { return factories().count(typeName) != 0; }

private:
    static std::map<std::string, Factory>& factories();
};

// The argument of a method called by name (buttons, messages from the native side).
struct MethodArg {
    enum class Kind { None, Int, Float, Text, Object } kind = Kind::None;
    int intValue = 0;
    float floatValue = 0;
    std::string text;
    RefBase object;
    static MethodArg None() { return {}; }
    static MethodArg Int(int v) {
        MethodArg a;
        a.kind = Kind::Int;
        a.intValue = v;
        return a;
    }
    static MethodArg Float(float v) {
        MethodArg a;
        a.kind = Kind::Float;
        a.floatValue = v;
        return a;
    }
    static MethodArg Text(std::string v) {
        MethodArg a;
        a.kind = Kind::Text;
        a.text = std::move(v);
        return a;
    }
    static MethodArg Obj(const Object* o) {
        MethodArg a;
        a.kind = Kind::Object;
        a.object.setObject(o);
        return a;
    }
};

// Methods callable by name on components of a type.
class MethodRegistry {
public:
    using Method = std::function<void(Component*, const MethodArg&)>;
    static void Add(const std::string& typeName, const std::string& method, Method fn);
    // Methods are looked up on the component's type and then on its registered base types.
    static void AddBase(const std::string& typeName, const std::string& baseName);
    static const Method* Find(const std::string& typeName, const std::string& method);

    template <class T>
    static void Add(const std::string& method, void (T::*fn)()) {
        Add(T::TypeName, method, [fn](Component* c, const MethodArg&) { (static_cast<T*>(c)->*fn)(); });
    }
    template <class T>
    static void Add(const std::string& method, void (T::*fn)(int)) {
        Add(T::TypeName, method, [fn](Component* c, const MethodArg& a) { (static_cast<T*>(c)->*fn)(a.intValue); });
    }
    template <class T>
    static void Add(const std::string& method, void (T::*fn)(float)) {
        Add(T::TypeName, method,
            [fn](Component* c, const MethodArg& a) { (static_cast<T*>(c)->*fn)(a.floatValue); });
    }
    template <class T>
    static void Add(const std::string& method, void (T::*fn)(std::string)) {
        Add(T::TypeName, method, [fn](Component* c, const MethodArg& a) { (static_cast<T*>(c)->*fn)(a.text); });
    }
    template <class T>
    static void Add(const std::string& method, void (T::*fn)(const std::string&)) {
        Add(T::TypeName, method, [fn](Component* c, const MethodArg& a) { (static_cast<T*>(c)->*fn)(a.text); });
    }
    // Handlers that take an object: the argument's object when it is of the parameter's type, else null.
    template <class T, class O>
        requires std::is_base_of_v<Object, O>
    static void Add(const std::string& method, void (T::*fn)(O*)) {
        Add(T::TypeName, method, [fn](Component* c, const MethodArg& a) {
            (static_cast<T*>(c)->*fn)(dynamic_cast<O*>(a.object.getObject()));
        });
    }
};

}  // namespace engine

// Declares a type's tag (for types without RW_COMPONENT: abstract bases). Base is the type's declared base.
#define RW_TYPE_TAG(T, Base)                                                                 \
public:                                                                                      \
    using TypeTagOwner = T;                                                                  \
    static constexpr engine::TypeTag kTypeTag{#T, Base::kTypeTag};                           \
    const engine::TypeTag& GetTypeTag() const override {                                     \
        static_assert(std::is_base_of_v<Base, T>, #T " must derive from " #Base);            \
        static_assert(kTypeTag.depth < engine::TypeTag::kMaxDepth, "type hierarchy too deep");\
        return kTypeTag;                                                                     \
    }

// Declares a component type: its name, its base, its tag and how it is copied by Instantiate.
#define RW_COMPONENT(T, Base)                                                                \
    RW_TYPE_TAG(T, Base)                                                                     \
public:                                                                                      \
    using Super = Base;                                                                      \
    static constexpr const char* TypeName = #T;                                              \
    const char* GetTypeName() const override { return #T; }                                  \
    template <class Self = T>                                                                \
    static uint8_t DeclaredFrameHooks(const engine::Component* self) {                       \
        if constexpr (!std::is_base_of_v<engine::Behaviour, Self>) {                         \
            return 0;                                                                        \
        } else {                                                                             \
            /* An undeclared class below T may override any of them. */                      \
            if (typeid(*self) != typeid(Self)) return engine::Behaviour::kAllFrameHooks;     \
            using Hook = void (engine::Behaviour::*)();                                      \
            return (std::is_same_v<decltype(&Self::FixedUpdate), Hook>                       \
                        ? 0 : engine::Behaviour::kFixedUpdateHook) |                         \
                   (std::is_same_v<decltype(&Self::Update), Hook>                            \
                        ? 0 : engine::Behaviour::kUpdateHook) |                              \
                   (std::is_same_v<decltype(&Self::LateUpdate), Hook>                        \
                        ? 0 : engine::Behaviour::kLateUpdateHook);                           \
        }                                                                                    \
    }                                                                                        \
    /* The frame passes the type overrides: a hook still named from Behaviour is not. */     \
    uint8_t FrameHooks() const override { return DeclaredFrameHooks(this); }                 \
    std::unique_ptr<engine::Component> CloneComponent() const override {                     \
        return std::unique_ptr<engine::Component>(new T(*this));                             \
    }
