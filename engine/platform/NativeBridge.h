#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One argument of a native static call: a 32-bit int, a bool, a 32-bit float, a 64-bit int or a text.
class NativeArg {
public:
    enum class Kind { Int, Bool, Float, Long, Text };

    NativeArg(int32_t v) : value_(v) {}
    NativeArg(bool v) : value_(v) {}
    NativeArg(float v) : value_(v) {}
    NativeArg(int64_t v) : value_(v) {}
    NativeArg(std::string v) : value_(std::move(v)) {}
    NativeArg(const char* v) : value_(std::string(v ? v : "")) {}
    // A double would have to pick between float and the integers silently; say which.
    NativeArg(double) = delete;

    static NativeArg Int(int32_t v) { return NativeArg(v); }
    static NativeArg Bool(bool v) { return NativeArg(v); }
    static NativeArg Float(float v) { return NativeArg(v); }
    static NativeArg Long(int64_t v) { return NativeArg(v); }
    static NativeArg Text(std::string v) { return NativeArg(std::move(v)); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    // The value when it is of that kind, else the fallback.
    int32_t asInt(int32_t fallback = 0) const { return Get(fallback); }
    bool asBool(bool fallback = false) const { return Get(fallback); }
    float asFloat(float fallback = 0) const { return Get(fallback); }
    int64_t asLong(int64_t fallback = 0) const { return Get(fallback); }
    std::string asText(const std::string& fallback = "") const { return Get(fallback); }
    // For logs: int 3, bool true, float 2.5, long 1000, text "abc".
    std::string ToString() const;

    friend bool operator==(const NativeArg& a, const NativeArg& b) { return a.value_ == b.value_; }

private:
    template <class T>
    T Get(const T& fallback) const {
        const T* p = std::get_if<T>(&value_);
        return p ? *p : fallback;
    }
    std::variant<int32_t, bool, float, int64_t, std::string> value_;
};

using NativeArgs = std::vector<NativeArg>;

// A native call as the layer sees it (and as the scripted layer records it).
struct NativeCall {
    std::string className;
    std::string method;
    NativeArgs args;
    bool wantsText = false;  // the caller reads a text answer
    int frame = 0;           // Time::frameCount when it was made
};

// Raised by a native layer (no such class or method, an error on the native side).
struct NativeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What stands in for the native side. Called on the main thread only.
class NativeLayer {
public:
    virtual ~NativeLayer() = default;
    // False for the stand-in of a platform with no native side at all.
    virtual bool available() const { return true; }
    virtual bool HasClass(const std::string& className) = 0;
    // Runs a static method; answers its text result, if any. Failures throw (NativeError or any exception).
    virtual std::optional<std::string> CallStatic(const NativeCall& call) = 0;
};

// A handle on a native class. Making it fails (NativeError) when the layer has no such class; its calls
// are unguarded: whatever the native side raises reaches the caller.
class NativeClass {
public:
    explicit NativeClass(std::string className);
    const std::string& name() const { return name_; }
    void CallStatic(const std::string& method, const NativeArgs& args = {}) const;
    std::optional<std::string> CallStaticString(const std::string& method, const NativeArgs& args = {}) const;

private:
    std::string name_;
};

// Static calls by method name on named native classes, and messages from the native side to scene objects.
class NativeBridge {
public:
    // Installs the native layer (nullptr: none, as on the desktop). Calls reach the installed layer whatever
    // the platform identity says.
    static void SetLayer(std::shared_ptr<NativeLayer> layer);
    static NativeLayer& layer();

    // Guarded calls: they never throw. A failure (missing class, an error raised by the layer) is logged as an
    // error and answers nothing. With no native layer, the first call of each method is logged and every call
    // answers nothing. CallStatic answers whether the call went through.
    static bool CallStatic(const std::string& className, const std::string& method, const NativeArgs& args = {});
    static std::optional<std::string> CallStaticString(const std::string& className, const std::string& method,
                                                       const NativeArgs& args = {});

    // Unguarded calls: failures reach the caller as exceptions (NativeError when there is no such class).
    static void CallStaticOrThrow(const std::string& className, const std::string& method,
                                  const NativeArgs& args = {});
    static std::optional<std::string> CallStaticStringOrThrow(const std::string& className, const std::string& method,
                                                              const NativeArgs& args = {});

    // Queues a message for the scene object named objectName (name or path, active objects only): its method
    // is called with the text on the main thread, at the Input phase of the afterFrames-th frame that starts
    // after this call (at least the next one). Safe from any thread once the module is registered.
    static void PostMessage(const std::string& objectName, const std::string& method, const std::string& text,
                            int afterFrames = 1);
    static size_t pendingMessages();
    // Delivers the messages that are due; the Input-phase hook calls this once per frame.
    static void DeliverMessages();

    // Registers the Input-phase hook once (safe to call again).
    static void EnsureHooked();
    // Back to no layer; queued messages and the once-per-method log memory are dropped.
    static void Reset();
};

}  // namespace engine
