/*
 * Both functions stop at once when ads are off and otherwise pass one callback per market to
 * MyGameManager::RunFun_EachPlatform. Showing runs the caller's report before any ad and goes on
 * without ads if no manager exists. Hiding is left to the SDK's init event.
 */
#include "screens/LevelAds.h"

#include <vector>

#include "engine/math/Wrap.h"
#include "foundation/MyGameManager.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellUtils.h"

namespace levelads {

// Ids beyond the last level keep rising one by one: with maxLevel 120, level 130 gives 10009.
int32_t AnalyticsLevelId(int32_t showLevelNum, int32_t maxLevel) {
    return showLevelNum <= maxLevel ? showLevelNum : engine::WrapSub(engine::WrapAdd(showLevelNum, 9999), maxLevel);
}

void ShowLevelAds(const std::function<void()>& report, int32_t bannerLocation, const char* bannerSwitch,
                  std::initializer_list<int32_t> nativeLocations) {
    if (!VellUtils::openAd) return;
    std::vector<int32_t> natives(nativeLocations);
    // The lambdas capture locals by reference, so they must run before this function returns and
    // cannot be queued.
    auto android = [&] {
        report();
        if (auto ads = VellUtils::adManager) ads->showBannerAd(bannerLocation);
    };
    auto wechat = [&] {
        report();
        auto ads = VellUtils::adManager;
        if (!ads) return;
        if (VellUtils::getConfigStrValue(bannerSwitch, "true") == "true") ads->showBannerAd(bannerLocation);
        for (int32_t location : natives) ads->showCustomAd(VellAdParame(location, false));
    };
    MyGameManager::RunFun_EachPlatform(android, android, wechat, android, nullptr);
}

void HideLevelAds(std::initializer_list<int32_t> nativeLocations) {
    if (!VellUtils::openAd) return;
    // Copied into a vector and captured by value, since the queued callback can run after the
    // initializer list's storage has ended.
    std::vector<int32_t> natives(nativeLocations);
    MyGameManager::RunFun_EachPlatform(nullptr, nullptr,
                                       [natives] {
                                           VellUtils::registerServerInitEvent([natives] {
                                               // The manager is read when the event fires, as it
                                               // may not exist yet when the callback is queued.
                                               auto ads = VellUtils::adManager;
                                               if (!ads) return;
                                               for (int32_t location : natives) ads->hideCustomAd(location);
                                               ads->hideBannerAd();
                                           });
                                       },
                                       nullptr, nullptr);
}

}  // namespace levelads
