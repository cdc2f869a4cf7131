#include "screens/EndLevelAds.h"

#include <string>

#include "foundation/MyGameManager.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellAdParame.h"
#include "sdk/VellUtils.h"

namespace screens {

namespace {

constexpr int32_t kPauseLocation = 5;  // VellAdLocation Pause

void Banner() {
    if (VellUtils::adManager) VellUtils::adManager->showBannerAd(kPauseLocation);
}

}  // namespace

void ShowEndLevelAd(const char* bannerSwitchKey, int32_t customAd1, int32_t customAd2) {
    if (!VellUtils::openAd) return;
    std::string key = bannerSwitchKey;
    MyGameManager::RunFun_EachPlatform(Banner, Banner,
                                       [key, customAd1, customAd2] {
                                           if (VellUtils::getConfigStrValue(key, "true") == "true") Banner();
                                           if (!VellUtils::adManager) return;
                                           VellUtils::adManager->showCustomAd(VellAdParame(customAd1, false));
                                           VellUtils::adManager->showCustomAd(VellAdParame(customAd2, false));
                                       },
                                       Banner, nullptr);
}

void HideEndLevelAd(int32_t customAd1, int32_t customAd2) {
    if (!VellUtils::openAd) return;
    MyGameManager::RunFun_EachPlatform(nullptr, nullptr,
                                       [customAd1, customAd2] {
                                           VellUtils::registerServerInitEvent([customAd1, customAd2] {
                                               if (!VellUtils::adManager) return;
                                               VellUtils::adManager->hideCustomAd(customAd1);
                                               VellUtils::adManager->hideCustomAd(customAd2);
                                               VellUtils::adManager->hideBannerAd();
                                           });
                                       },
                                       nullptr, nullptr);
}

}  // namespace screens
