#pragma once
// Where the SDK runs and how it reaches the native Android layer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/NativeBridge.h"

// The quick-game channel a build runs on. This build runs on none; the code behind the channels stays.
enum class VellChannel { None, Wechat, OppoKyx, KwaiKyx };

class PlatUtils {
public:
    static bool isAndroid();
    // Inside the editor on Windows or macOS.
    static bool isDebug();
    static bool isWechat() { return channel == VellChannel::Wechat; }
    static bool isOppoKyx() { return channel == VellChannel::OppoKyx; }
    static bool isKwaiKyx() { return channel == VellChannel::KwaiKyx; }

    // Fixed per build (none here); tests choose another to reach the channel code.
    static inline VellChannel channel = VellChannel::None;
    // The Android configuration's "channel"; nothing reads it.
    static inline std::string native_channel;
};

struct VellConstant {
    static constexpr const char* JniClassName = "aa.b.c.a";
    static constexpr const char* JniEmptyPackClassName = "com.runway.player.PlayerActivity";
    static constexpr const char* ST_KEY_UID = "st_key_uid";
    static constexpr const char* ST_KEY_UUID = "st_key_uuid";
    static constexpr const char* ST_KEY_PRIVACY_PANEL = "st_key_privacy_panel";
};

namespace QGMiniGame {
struct QG {
    static constexpr int SDK_VERSION = 5;
};
}  // namespace QGMiniGame

// Static calls by method name on the native class named by VellConstant::JniClassName.
// Guarded: a failure writes "JNI Call Error" to the error log and answers none.
class AndroidJavaClassHelper {
public:
    static void CallStatic(const std::string& methodName, const engine::NativeArgs& args = {});
    // The text-answering form; none when the call failed or the method answers nothing.
    static std::optional<std::string> CallStaticString(const std::string& methodName,
                                                       const engine::NativeArgs& args = {});
    // The kept handle on the native class, none until the first call makes it; replacing it changes the class the
    // next calls reach.
    static const std::optional<engine::NativeClass>& Instance() { return _instance; }
    static void Instance(std::optional<engine::NativeClass> handle) { _instance = std::move(handle); }
    // Drops the kept handle (a fresh run, for tests).
    static void ResetStatics();

private:
    // Made on first use and kept for the rest of the run; a failed one is not kept.
    static inline std::optional<engine::NativeClass> _instance;
};
