/*
 * Keeps a per-method script in three maps beside a log of calls, and CallStatic consults the maps
 * anew on each call, so a changed script counts from the next call on. Each setter replaces only
 * its own map's entry: a failure set earlier still wins over a handler or answer set later, until
 * ClearMethod drops it. The log is separate and survives ClearMethod.
 */
#include "engine/platform/ScriptedNativeLayer.h"

#include <algorithm>

namespace engine {

void ScriptedNativeLayer::SetClasses(std::vector<std::string> classNames) {
    // Replaces the whole set, so an empty list lets every class exist again.
    classes_ = std::set<std::string>(classNames.begin(), classNames.end());
}

void ScriptedNativeLayer::SetResult(const std::string& method, std::optional<std::string> text) {
    results_[method] = std::move(text);
}

void ScriptedNativeLayer::SetThrow(const std::string& method, std::string message) {
    throws_[method] = std::move(message);
}

void ScriptedNativeLayer::SetHandler(const std::string& method, Handler handler) {
    handlers_[method] = std::move(handler);
}

void ScriptedNativeLayer::ClearMethod(const std::string& method) {
    results_.erase(method);
    throws_.erase(method);
    handlers_.erase(method);
}

std::vector<NativeCall> ScriptedNativeLayer::CallsTo(const std::string& method) const {
    std::vector<NativeCall> out;
    for (const auto& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

int ScriptedNativeLayer::CallCount(const std::string& method) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [&](const NativeCall& c) { return c.method == method; }));
}

bool ScriptedNativeLayer::HasClass(const std::string& className) {
    return classes_.empty() || classes_.count(className) != 0;
}

std::optional<std::string> ScriptedNativeLayer::CallStatic(const NativeCall& call) {
    // Recorded first: a call that fails was still made.
    calls_.push_back(call);
    if (auto t = throws_.find(call.method); t != throws_.end()) throw NativeError(t->second);
    if (auto h = handlers_.find(call.method); h != handlers_.end()) {
        Handler fn = h->second;  // the handler may rescript its own method
        // A handler's empty answer is final; the fixed answer in results_ is not tried after it.
        return fn(call);
    }
    if (auto r = results_.find(call.method); r != results_.end()) return r->second;
    return std::nullopt;
}

}  // namespace engine
