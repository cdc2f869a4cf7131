/*
 * Answers which platform is running and passes static calls to the native class through Guarded,
 * which shares one lazily made handle and turns exceptions into a log line and an empty result.
 */
#include "sdk/PlatUtils.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

using namespace engine;

bool PlatUtils::isAndroid() { return Application::platform() == RuntimePlatform::Android; }

bool PlatUtils::isDebug() {
    const RuntimePlatform p = Application::platform();
    return p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::OSXEditor;
}

namespace {

// Makes the handle on first use; a failed one is not kept, so the next call tries again.
template <class F>
auto Guarded(std::optional<NativeClass>& handle, F&& call) -> decltype(call(std::declval<NativeClass&>())) {
    try {
        if (!handle) handle.emplace(VellConstant::JniClassName);
        // When the call itself throws, the handle already made stays for the next call.
        return call(*handle);
    } catch (...) {
        Debug::LogError("JNI Call Error");
        // Value-initialises the callable's return type: no text for CallStaticString, 0 for
        // CallStatic.
        return {};
    }
}

}  // namespace

void AndroidJavaClassHelper::CallStatic(const std::string& methodName, const NativeArgs& args) {
    Guarded(_instance, [&](NativeClass& c) {
        c.CallStatic(methodName, args);
        // A dummy result, since Guarded's "return {}" would not compile for a void callable.
        return 0;
    });
}

std::optional<std::string> AndroidJavaClassHelper::CallStaticString(const std::string& methodName,
                                                                    const NativeArgs& args) {
    return Guarded(_instance, [&](NativeClass& c) { return c.CallStaticString(methodName, args); });
}

void AndroidJavaClassHelper::ResetStatics() { _instance.reset(); }
