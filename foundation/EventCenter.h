#pragma once
// A process-wide bus of typed events. Listeners are compared by identity (the same method on the same object,
// or the same free function); a listener whose owner object has been destroyed is dropped, never called.
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

enum class MyEventType {
    stop = 0,  // the car level has reached its end trigger
};

const char* ToString(MyEventType type);

// The identity and liveness of a listener, independent of its argument types.
struct CallBackIdentity {
    const void* target = nullptr;      // the object, or null for a free function
    engine::RefBase owner;             // set when the object is an engine object
    bool ownerIsEngineObject = false;
    std::type_index method = typeid(void);
    unsigned char methodBytes[2 * sizeof(void*)] = {};

    bool Same(const CallBackIdentity& o) const {
        return target == o.target && method == o.method && std::memcmp(methodBytes, o.methodBytes, sizeof(methodBytes)) == 0;
    }
    // False once an engine object that owns the listener is destroyed.
    bool OwnerAlive() const { return !ownerIsEngineObject || owner.alive(); }
};

// A listener with the given argument types: a method of an object, or a free function.
template <class... Args>
class CallBackT {
public:
    CallBackT() = default;
    CallBackT(void (*fn)(Args...)) {
        if (!fn) return;
        id_.method = typeid(fn);
        static_assert(sizeof(fn) <= sizeof(id_.methodBytes));
        std::memcpy(id_.methodBytes, &fn, sizeof(fn));
        invoke_ = [fn](Args... a) { fn(a...); };
    }
    template <class T>
    CallBackT(T* object, void (T::*method)(Args...)) {
        if (!object || !method) return;
        id_.target = object;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            id_.owner = engine::RefBase(object);
            id_.ownerIsEngineObject = true;
        }
        id_.method = typeid(method);
        static_assert(sizeof(method) <= sizeof(id_.methodBytes));
        std::memcpy(id_.methodBytes, &method, sizeof(method));
        invoke_ = [object, method](Args... a) { (object->*method)(a...); };
    }

    explicit operator bool() const { return static_cast<bool>(invoke_); }
    void operator()(Args... a) const { invoke_(a...); }
    const CallBackIdentity& identity() const { return id_; }
    friend bool operator==(const CallBackT& x, const CallBackT& y) { return x.id_.Same(y.id_); }

private:
    CallBackIdentity id_;
    std::function<void(Args...)> invoke_;
};

// The parameterless listener the game uses.
using CallBack = CallBackT<>;

class EventCenter {
public:
    template <class... Args>
    static void AddListener(MyEventType eventType, CallBackT<Args...> callBack) {
        Listener l;
        l.kind = typeid(CallBackT<Args...>);
        l.id = callBack.identity();
        l.fn = std::make_shared<std::function<void(Args...)>>([callBack](Args... a) { callBack(a...); });
        m_EventTable[eventType].push_back(std::move(l));
    }

    // Removes the last listener equal to callBack; the type leaves the table with its last listener.
    template <class... Args>
    static void RemoveListener(MyEventType eventType, CallBackT<Args...> callBack) {
        auto it = m_EventTable.find(eventType);
        if (it == m_EventTable.end()) return;
        auto& list = it->second;
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i].kind == typeid(CallBackT<Args...>) && list[i].id.Same(callBack.identity())) {
                list.erase(list.begin() + static_cast<long>(i));
                break;
            }
        }
        if (list.empty()) m_EventTable.erase(it);
    }

    // Calls the type's listeners in the order they were added, over the set present when it starts.
    // A listener of other argument types logs the bus's error and is skipped.
    template <class... Args>
    static void Broadcast(MyEventType eventType, Args... args) {
        auto it = m_EventTable.find(eventType);
        if (it == m_EventTable.end()) return;
        std::vector<Listener> snapshot = it->second;
        for (const Listener& l : snapshot) {
            if (!l.id.OwnerAlive()) {
                DropDead(eventType);
                continue;
            }
            if (l.kind != typeid(CallBackT<std::decay_t<Args>...>)) {
                LogKindError(eventType);
                continue;
            }
            auto* fn = static_cast<std::function<void(std::decay_t<Args>...)>*>(l.fn.get());
            Invoke([&] { (*fn)(args...); });
        }
    }

    // Listeners per present type (for tests and tools).
    static size_t ListenerCount(MyEventType eventType);
    static bool HasEvent(MyEventType eventType) { return m_EventTable.count(eventType) != 0; }

private:
    struct Listener {
        std::type_index kind = typeid(void);
        CallBackIdentity id;
        std::shared_ptr<void> fn;
    };
    // The listeners of each present type, in the order they were added; lives for the process (never destroyed,
    // so that a listener removed while the program ends still finds it).
    static std::map<MyEventType, std::vector<Listener>>& m_EventTable;
    static void DropDead(MyEventType eventType);
    static void LogKindError(MyEventType eventType);
    static void Invoke(const std::function<void()>& call);
};

// Actions by name; the first registration of a name stays.
class MyEventManager {
public:
    static void AddFun(const std::string& funName, std::function<void()> fun);
    static void DoFun(const std::string& funName);

private:
    static std::map<std::string, std::function<void()>>& eventDic();
};
