#pragma once
// What stands in for the SDK's native Android layer in `runway play --platform android`, installed through the
// engine's native bridge as a phone's would be: the SDK's one native class answers its configuration text (the
// configuration resource's test section with the Android fields), grants every rewarded video it is asked to show
// by its message to the SDK's object on the next frame, as the desktop's simulated videos are granted at once, and
// takes the other calls (banners, interstitials, icons, analytics, the store's review page, vibration) as the
// native side would, with nothing for a player to close. Any other class or method does not exist.
#include <map>
#include <optional>
#include <string>

#include "engine/platform/NativeBridge.h"

namespace autoplay {

class AndroidLayer : public engine::NativeLayer {
public:
    bool HasClass(const std::string& className) override;
    std::optional<std::string> CallStatic(const engine::NativeCall& call) override;

    // How often each method was called, for tests and the trace.
    int calls(const std::string& method) const;

    // The configuration text answered for "getLocalConfig": the section a desktop run reads, with the Android
    // configuration's "app_id", "version" and "channel"; empty without the resource.
    static std::string ConfigText();

private:
    std::map<std::string, int> calls_;
};

}  // namespace autoplay
