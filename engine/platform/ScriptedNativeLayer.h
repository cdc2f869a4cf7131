#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/NativeBridge.h"

namespace engine {

// A native layer for tests: records every call with its arguments and answers from a script.
// Per method, in order of precedence: a scripted failure (thrown as NativeError), a handler, a fixed answer;
// a method with none of these answers nothing.
class ScriptedNativeLayer : public NativeLayer {
public:
    using Handler = std::function<std::optional<std::string>(const NativeCall&)>;

    // Only these classes exist (the default, an empty list, lets every class exist).
    void SetClasses(std::vector<std::string> classNames);
    void SetResult(const std::string& method, std::optional<std::string> text);
    void SetThrow(const std::string& method, std::string message);
    // A handler may post messages, look at the arguments, or throw.
    void SetHandler(const std::string& method, Handler handler);
    // Forgets the script of one method.
    void ClearMethod(const std::string& method);

    // A message from the native side, delivered at the Input phase afterFrames frames from now.
    void PostMessage(const std::string& objectName, const std::string& method, const std::string& text,
                     int afterFrames = 1) {
        NativeBridge::PostMessage(objectName, method, text, afterFrames);
    }

    const std::vector<NativeCall>& calls() const { return calls_; }
    std::vector<NativeCall> CallsTo(const std::string& method) const;
    int CallCount(const std::string& method) const;
    void ClearCalls() { calls_.clear(); }

    bool HasClass(const std::string& className) override;
    std::optional<std::string> CallStatic(const NativeCall& call) override;

private:
    std::set<std::string> classes_;
    std::map<std::string, std::optional<std::string>> results_;
    std::map<std::string, std::string> throws_;
    std::map<std::string, Handler> handlers_;
    std::vector<NativeCall> calls_;
};

}  // namespace engine
