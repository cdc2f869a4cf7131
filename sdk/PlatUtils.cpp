#include "sdk/PlatUtils.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

using namespace engine;

bool PlatUtils::isAndroid() { return Application::platform() == RuntimePlatform::Android; }

bool PlatUtils::isDebug() {
    const RuntimePlatform p = Application::platform();
    return p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::OSXEditor;
}

namespace {

std::unique_ptr<NativeClass>& Handle() {
    static std::unique_ptr<NativeClass> handle;
    return handle;
}

// Makes the handle on first use; a failed one is not kept, so the next call tries again.
template <class F>
auto Guarded(F&& call) -> decltype(call(std::declval<NativeClass&>())) {
    try {
        if (!Handle()) Handle() = std::make_unique<NativeClass>(VellConstant::JniClassName);
        return call(*Handle());
    } catch (...) {
        Debug::LogError("JNI Call Error");
        return {};
    }
}

}  // namespace

void AndroidJavaClassHelper::CallStatic(const std::string& methodName, const NativeArgs& args) {
    Guarded([&](NativeClass& c) {
        c.CallStatic(methodName, args);
        return 0;
    });
}

std::optional<std::string> AndroidJavaClassHelper::CallStaticString(const std::string& methodName,
                                                                    const NativeArgs& args) {
    return Guarded([&](NativeClass& c) { return c.CallStaticString(methodName, args); });
}

void AndroidJavaClassHelper::ResetStatics() { Handle().reset(); }
