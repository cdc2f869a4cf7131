#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

// Thrown when game code dereferences an empty or dead handle. The engine catches it at the hook that
// started the call and logs it, so the frame goes on.
struct NullReferenceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Generation-checked slots: a handle is (slot, generation); a destroyed object's slot changes generation.
class HandleTable {
public:
    struct Entry {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    static void Register(Object* o, uint32_t& slot, uint32_t& generation);
    static void Unregister(uint32_t slot);
    // Inline: every handle read resolves here.
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        return slot < size_ && base_[slot].generation == generation ? base_[slot].object : nullptr;
    }
    static size_t LiveCount();

private:
    static std::vector<Entry>& entries();
    // The table's storage as of its last growth.
    static inline const Entry* base_ = nullptr;
    static inline size_t size_ = 0;
};

class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object& other);
    virtual ~Object();

    std::string name;

    int GetInstanceID() const { return static_cast<int>(slot_); }
    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }
    // True once Destroy was asked for (the object lives on until the end of the frame).
    bool destroyRequested() const { return destroyRequested_; }
    virtual const char* GetTypeName() const { return "Object"; }

private:
    friend class World;
    uint32_t slot_ = 0, generation_ = 0;
    bool destroyRequested_ = false;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) {
        if (o) {
            slot_ = o->handleSlot();
            generation_ = o->handleGeneration();
        }
    }
    Object* getObject() const { return slot_ ? HandleTable::Resolve(slot_, generation_) : nullptr; }
    void setObject(const Object* o) { *this = RefBase(o); }
    bool alive() const { return getObject() != nullptr; }
    bool sameHandle(const RefBase& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }

protected:
    uint32_t slot_ = 0, generation_ = 0;
};

std::string NullRefMessage(const std::type_info& type);
// A C++ type's name as it is written, for log lines ("KO_MainUI", "GameObject": the engine's namespace left out).
std::string ReadableTypeName(const std::type_info& type);

// A handle to an engine object that reads as empty once the object is destroyed.
template <class T>
class Ref : public RefBase {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) : RefBase(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : RefBase(o.get()) {}

    T* get() const { return static_cast<T*>(getObject()); }
    T* operator->() const {
        T* p = get();
        if (!p) throw NullReferenceError(NullRefMessage(typeid(T)));
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // Cast to a related type; empty when the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
};

}  // namespace engine
