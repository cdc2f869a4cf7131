#pragma once
// The ad agent where there is no native layer: banners, interstitials and icons become UI widgets made from
// the facade's templates, rewarded videos succeed at once.
#include <map>

#include "sdk/VellAdManager.h"

class VellAdAgentDebug : public AdAgent {
public:
    std::map<int32_t, VellAdConfig> adConfigs;
    int32_t refreshBannerTimer = -1;
    int32_t refreshIconTimer = -1;

    void init() override {}
    void showBannerAd(const VellAdParame& placement) override;
    void hideBannerAd() override;
    void showIntersititialAd(const VellAdParame& placement) override;
    void showReardVideo(const RewardVideoCallBack* request, bool isWait) override;
    engine::GameObject* showNativeIcon(VellAdParame& placement) override;
    void hideNativeIcon() override;
    void showIntersititialVideoAd() override {}
    void initAdConfig() override;
    void showCustomAd(const VellAdParame&) override {}
    void hideCustomAd(int32_t) override {}
};
