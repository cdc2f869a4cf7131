#pragma once
// The ad agent of an Android player: calls on the native class, plus banner and icon refresh timers and the
// periodic interstitial.
#include <map>
#include <memory>

#include "engine/platform/NativeBridge.h"
#include "sdk/VellAdManager.h"

class VellAdAgentNativeAndroid : public AdAgent {
public:
    // The agent's own handle on the native class, opened by init.
    static inline std::unique_ptr<engine::NativeClass> androidJavaClass;
    std::map<int32_t, VellAdConfig> adConfigs;
    int32_t refreshBannerTimer = -1;
    int32_t refreshIconTimer = -1;

    void init() override;
    void showBannerAd(const VellAdParame& placement) override;
    void hideBannerAd() override;
    void showIntersititialAd(const VellAdParame& placement) override;
    void showReardVideo(const RewardVideoCallBack* request, bool isWait) override;
    engine::GameObject* showNativeIcon(VellAdParame& placement) override;
    void hideNativeIcon() override;
    void showIntersititialVideoAd() override;
    void initAdConfig() override;
    void showCustomAd(const VellAdParame&) override {}
    void hideCustomAd(int32_t) override {}

    static void ResetStatics() { androidJavaClass.reset(); }

private:
    // A native call through the agent's handle; with no handle, or when the call fails, it is logged and dropped.
    void Call(const std::string& method, const engine::NativeArgs& args = {});
};

// Reads "ad_location_configs" into a map by location (shared by both agents). Entries that cannot be read are
// logged and skipped; a repeated location keeps the last entry.
std::map<int32_t, VellAdConfig> ReadAdLocationConfigs(const engine::JsonValue& value);
// The switch entry for a location (the default allows both) and its log line.
VellAdConfig LookupAdConfig(const std::map<int32_t, VellAdConfig>& configs, int32_t location, bool banner);
