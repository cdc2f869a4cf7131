#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {

// What a stored call passes to its method.
enum class CallArgument { None, Int, Float, Text, Object, Bool, Dynamic };

// A call stored in content: a method by name (see MethodRegistry) on the components of a target object,
// with no argument, a fixed int, float, text, object or bool (passed as the int 0 or 1), or the event's own
// value (Dynamic). An empty component name calls every component of the target that has the method; the
// component name "GameObject" with the method "SetActive" shows or hides the target itself.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    CallArgument argument = CallArgument::None;
    int intArgument = 0;
    float floatArgument = 0;
    std::string textArgument;
    Ref<GameObject> objectArgument;
    bool boolArgument = false;

    void VisitFields(FieldVisitor& v);
    // Calls the method; a missing target or method is logged and skipped.
    void Invoke(const MethodArg* eventValue = nullptr) const;
    MethodArg Argument(const MethodArg* eventValue) const;
};

// An event without a value (a button's click): stored calls first, then listeners added from code.
// A copy (Instantiate) keeps the stored calls only, as listeners belong to the code that added them.
class UiEvent {
public:
    UiEvent() = default;
    UiEvent(const UiEvent& other) : persistentCalls(other.persistentCalls) {}
    UiEvent& operator=(const UiEvent& other) {
        persistentCalls = other.persistentCalls;
        return *this;
    }

    std::vector<PersistentCall> persistentCalls;

    int AddListener(std::function<void()> fn);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    int GetPersistentEventCount() const { return static_cast<int>(persistentCalls.size()); }
    PersistentCall& AddPersistentCall(GameObject* target, const std::string& method,
                                      CallArgument argument = CallArgument::None);
    void Invoke() const;
    void VisitFields(FieldVisitor& v) { v("persistentCalls", persistentCalls); }

private:
    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
};

// An event carrying a text (an input field's end of editing).
class UiTextEvent {
public:
    UiTextEvent() = default;
    UiTextEvent(const UiTextEvent& other) : persistentCalls(other.persistentCalls) {}
    UiTextEvent& operator=(const UiTextEvent& other) {
        persistentCalls = other.persistentCalls;
        return *this;
    }

    std::vector<PersistentCall> persistentCalls;

    int AddListener(std::function<void(const std::string&)> fn);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    PersistentCall& AddPersistentCall(GameObject* target, const std::string& method,
                                      CallArgument argument = CallArgument::Dynamic);
    void Invoke(const std::string& value) const;
    void VisitFields(FieldVisitor& v) { v("persistentCalls", persistentCalls); }

private:
    struct Listener {
        int id;
        std::function<void(const std::string&)> fn;
    };
    std::vector<Listener> listeners_;
};

}  // namespace engine
