/*
 * Runs the calls and listeners attached to UI events. Invoking an event copies both of its lists,
 * runs the stored calls first and then the code listeners. A stored call turns its argument
 * setting into a MethodArg, finds its method by name in MethodRegistry and calls it on the
 * matching components of its target. The text event works the same way but also hands its value to
 * both kinds.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Shared by both event classes, so an id from one event does not match a listener of another.
int nextListenerId = 1;
}  // namespace

void PersistentCall::VisitFields(FieldVisitor& v) {
    v("target", target);
    v("component", component);
    v("method", method);
    v("argument", argument);
    v("intArgument", intArgument);
    v("floatArgument", floatArgument);
    v("textArgument", textArgument);
    v("objectArgument", objectArgument);
    v("boolArgument", boolArgument);
}

// Bool travels as an int, so true becomes Int(1). Dynamic without an event value, as when a
// UiEvent invokes the call, gives None.
MethodArg PersistentCall::Argument(const MethodArg* eventValue) const {
    switch (argument) {
        case CallArgument::Int: return MethodArg::Int(intArgument);
        case CallArgument::Float: return MethodArg::Float(floatArgument);
        case CallArgument::Text: return MethodArg::Text(textArgument);
        case CallArgument::Object: return MethodArg::Obj(objectArgument.get());
        case CallArgument::Bool: return MethodArg::Int(boolArgument ? 1 : 0);
        case CallArgument::Dynamic: return eventValue ? *eventValue : MethodArg::None();
        default: return MethodArg::None();
    }
}

void PersistentCall::Invoke(const MethodArg* eventValue) const {
    GameObject* go = target.get();
    if (!go) {
        Debug::LogWarning("UI event: the target of '" + method + "' is missing");
        return;
    }
    MethodArg arg = Argument(eventValue);
    // The one method of the object itself that content binds to: showing or hiding it.
    if (component == GameObject::TypeName && method == "SetActive") {
        // An int argument decides by being non-zero: Int 0 hides the target and a Bool of true
        // arrives as 1 and shows it. Other kinds, such as None or Text, fall back to the stored
        // boolArgument.
        go->SetActive(arg.kind == MethodArg::Kind::Int ? arg.intValue != 0 : boolArgument);
        return;
    }
    // Handles are collected before the first call because a called method may add or destroy
    // components; each one is looked up again when its turn comes.
    std::vector<Ref<Component>> comps;
    for (const auto& c : go->components()) comps.emplace_back(c.get());
    bool found = false;
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || c->destroyRequested()) continue;
        if (!component.empty() && component != c->GetTypeName()) continue;
        if (const auto* fn = MethodRegistry::Find(c->GetTypeName(), method)) {
            // Set before the call, so the error below reports only a method that was not found,
            // not one that failed.
            found = true;
            World::Guard("UI event", [&] { (*fn)(c, arg); });
        }
    }
    if (!found) Debug::LogError("UI event: no method '" + method + "' on '" + go->name + "'");
}

int UiEvent::AddListener(std::function<void()> fn) {
    int id = nextListenerId++;
    listeners_.push_back({id, std::move(fn)});
    return id;
}

void UiEvent::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// The component name stays empty, so the call reaches every component with the method unless the
// caller fills it in. The returned reference points into the vector and is invalid once another
// call is added.
PersistentCall& UiEvent::AddPersistentCall(GameObject* target, const std::string& method, CallArgument argument) {
    PersistentCall call;
    call.target = Ref<GameObject>(target);
    call.method = method;
    call.argument = argument;
    persistentCalls.push_back(call);
    return persistentCalls.back();
}

void UiEvent::Invoke() const {
    // Copies: a handler may change the event (or destroy its owner) while it runs.
    std::vector<PersistentCall> calls = persistentCalls;
    std::vector<Listener> listeners = listeners_;
    for (const auto& c : calls) c.Invoke();
    for (const auto& l : listeners)
        if (l.fn) World::Guard("UI event", l.fn);
}

int UiTextEvent::AddListener(std::function<void(const std::string&)> fn) {
    int id = nextListenerId++;
    listeners_.push_back({id, std::move(fn)});
    return id;
}

void UiTextEvent::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

PersistentCall& UiTextEvent::AddPersistentCall(GameObject* target, const std::string& method, CallArgument argument) {
    PersistentCall call;
    call.target = Ref<GameObject>(target);
    call.method = method;
    call.argument = argument;
    persistentCalls.push_back(call);
    return persistentCalls.back();
}

void UiTextEvent::Invoke(const std::string& value) const {
    std::vector<PersistentCall> calls = persistentCalls;
    std::vector<Listener> listeners = listeners_;
    // One MethodArg serves all stored calls; those set to Dynamic receive it and the others keep
    // their fixed argument.
    MethodArg eventValue = MethodArg::Text(value);
    for (const auto& c : calls) c.Invoke(&eventValue);
    for (const auto& l : listeners)
        if (l.fn) World::Guard("UI event", [&] { l.fn(value); });
}

}  // namespace engine
