/*
 * Carries calls from the game to a replaceable NativeLayer, and messages from the native side back
 * to scene objects. Outgoing calls meet in Invoke, which checks the class and runs the method;
 * Guarded wraps it to turn exceptions into log lines, while the OrThrow forms and NativeClass let
 * them through. Incoming messages wait in a queue that the Input-phase hook counts down and
 * delivers once a frame. The mutex covers that queue alone, so the layer and the log memory belong
 * to the main thread.
 */
#include "engine/platform/NativeBridge.h"

#include <atomic>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// No native side: there are no classes, and nothing to call.
class NoNativeLayer : public NativeLayer {
public:
    // Guarded reads this to log quietly and return, where a missing class on a real layer is
    // logged as an error.
    bool available() const override { return false; }
    bool HasClass(const std::string&) override { return false; }
    // Invoke stops at HasClass before getting here, so this is reached only by calling the layer
    // directly through NativeBridge::layer().
    std::optional<std::string> CallStatic(const NativeCall& call) override {
        throw NativeError("no native layer on this platform (" + call.className + "." + call.method + ")");
    }
};

struct Message {
    std::string object, method, text;
    // Delivery passes still to go; the message is due when this reaches 0.
    int framesLeft;
};

struct BridgeState {
    std::shared_ptr<NativeLayer> layer = std::make_shared<NoNativeLayer>();
    std::set<std::string> loggedUnavailable;  // "class.method" already logged as going nowhere
    std::mutex queueMutex;
    std::vector<Message> queue;
    std::atomic<bool> hooked{false};
};

BridgeState& B() {
    static BridgeState* s = new BridgeState();
    return *s;
}

// Throws NativeError for a missing class and passes on whatever the layer throws.
std::optional<std::string> Invoke(const std::string& className, const std::string& method, const NativeArgs& args,
                                  bool wantsText) {
    // A plain reference, which does not keep the layer alive: the layer must stay installed until
    // the call returns.
    NativeLayer& layer = *B().layer;
    if (!layer.HasClass(className)) {
        std::string why = layer.available() ? "" : " (no native layer on this platform)";
        throw NativeError("native class not found: " + className + why);
    }
    NativeCall call{className, method, args, wantsText, Time::frameCount};
    return layer.CallStatic(call);
}

// *ok tells success apart from an empty answer: a method that returns no text still sets it to
// true.
std::optional<std::string> Guarded(const std::string& className, const std::string& method, const NativeArgs& args,
                                   bool wantsText, bool* ok) {
    NativeBridge::EnsureHooked();
    *ok = false;
    BridgeState& s = B();
    if (!s.layer->available()) {
        // insert().second is true only the first time a "class.method" is seen, so a call made
        // every frame logs one line.
        if (s.loggedUnavailable.insert(className + "." + method).second)
            Debug::Log("NativeBridge: no native layer on this platform; " + className + "." + method +
                       " does nothing");
        return std::nullopt;
    }
    try {
        auto result = Invoke(className, method, args, wantsText);
        *ok = true;
        // Text the caller did not ask for is dropped.
        return wantsText ? result : std::nullopt;
    } catch (const std::exception& e) {
        Debug::LogError("NativeBridge: " + className + "." + method + " failed: " + e.what());
    } catch (...) {
        // A layer may throw anything, including types not derived from std::exception.
        Debug::LogError("NativeBridge: " + className + "." + method + " failed");
    }
    return std::nullopt;
}

}  // namespace

std::string NativeArg::ToString() const {
    std::ostringstream out;
    switch (kind()) {
        case Kind::Int: out << "int " << asInt(); break;
        case Kind::Bool: out << "bool " << (asBool() ? "true" : "false"); break;
        case Kind::Float: out << "float " << asFloat(); break;
        case Kind::Long: out << "long " << asLong(); break;
        case Kind::Text: out << "text \"" << asText() << "\""; break;
    }
    return out.str();
}

// ---- class handles ----

NativeClass::NativeClass(std::string className) : name_(std::move(className)) {
    NativeBridge::EnsureHooked();
    NativeLayer& layer = NativeBridge::layer();
    // Checks early so that a bad name fails at construction. The handle keeps only the name, and
    // Invoke checks again on each call against the layer installed by then.
    if (!layer.HasClass(name_)) {
        std::string why = layer.available() ? "" : " (no native layer on this platform)";
        throw NativeError("native class not found: " + name_ + why);
    }
}

void NativeClass::CallStatic(const std::string& method, const NativeArgs& args) const {
    Invoke(name_, method, args, false);
}

std::optional<std::string> NativeClass::CallStaticString(const std::string& method, const NativeArgs& args) const {
    return Invoke(name_, method, args, true);
}

// ---- bridge ----

void NativeBridge::SetLayer(std::shared_ptr<NativeLayer> layer) {
    EnsureHooked();
    B().layer = layer ? std::move(layer) : std::make_shared<NoNativeLayer>();
}

NativeLayer& NativeBridge::layer() { return *B().layer; }

bool NativeBridge::CallStatic(const std::string& className, const std::string& method, const NativeArgs& args) {
    bool ok = false;
    Guarded(className, method, args, false, &ok);
    return ok;
}

std::optional<std::string> NativeBridge::CallStaticString(const std::string& className, const std::string& method,
                                                          const NativeArgs& args) {
    bool ok = false;
    return Guarded(className, method, args, true, &ok);
}

void NativeBridge::CallStaticOrThrow(const std::string& className, const std::string& method,
                                     const NativeArgs& args) {
    EnsureHooked();
    Invoke(className, method, args, false);
}

std::optional<std::string> NativeBridge::CallStaticStringOrThrow(const std::string& className,
                                                                 const std::string& method, const NativeArgs& args) {
    EnsureHooked();
    return Invoke(className, method, args, true);
}

void NativeBridge::PostMessage(const std::string& objectName, const std::string& method, const std::string& text,
                               int afterFrames) {
    EnsureHooked();
    BridgeState& s = B();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    // Anything below 1 is raised to 1, so afterFrames of 0 or -2 still waits for the next delivery
    // pass.
    s.queue.push_back({objectName, method, text, afterFrames < 1 ? 1 : afterFrames});
}

size_t NativeBridge::pendingMessages() {
    BridgeState& s = B();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    return s.queue.size();
}

void NativeBridge::DeliverMessages() {
    BridgeState& s = B();
    std::vector<Message> due;
    {
        // The lock ends with this block, before any handler runs: a handler that posts takes the
        // same non-recursive mutex and would deadlock.
        std::lock_guard<std::mutex> lock(s.queueMutex);
        // With afterFrames 2, the first pass leaves 1 and the second reaches 0 and delivers.
        for (auto& m : s.queue) --m.framesLeft;
        // Due messages leave in posting order. Moving one out empties its strings but leaves
        // framesLeft readable, which the erase below depends on.
        for (auto& m : s.queue)
            if (m.framesLeft <= 0) due.push_back(std::move(m));
        std::erase_if(s.queue, [](const Message& m) { return m.framesLeft <= 0; });
    }
    // Handlers may post again: those go to the queue and wait for a later frame.
    for (const auto& m : due) {
        // Looked up at delivery, not at posting, so the object may be created in between, even by
        // the handler of an earlier message in this batch.
        GameObject* go = GameObject::Find(m.object);
        if (!go) {
            Debug::LogWarning("NativeBridge: message " + m.method + " for \"" + m.object +
                              "\" dropped: no active object of that name");
            continue;
        }
        if (!go->SendMessage(m.method, MethodArg::Text(m.text)))
            Debug::LogWarning("NativeBridge: message " + m.method + " for \"" + m.object +
                              "\" dropped: the object has no such method");
    }
}

void NativeBridge::EnsureHooked() {
    // exchange returns the previous value, so only one caller sees false and adds the hook, even
    // with several threads arriving together.
    if (!B().hooked.exchange(true)) World::AddHook(FramePhase::Input, [] { NativeBridge::DeliverMessages(); });
}

// The hook stays registered and hooked stays true, so later use does not add a second one and
// count frames down twice.
void NativeBridge::Reset() {
    BridgeState& s = B();
    s.layer = std::make_shared<NoNativeLayer>();
    s.loggedUnavailable.clear();
    std::lock_guard<std::mutex> lock(s.queueMutex);
    s.queue.clear();
}

}  // namespace engine
