#pragma once
// The ad steps the HUD and the result screen run at once on activation (not through the SDK's ready queue), and
// the level id they report to analytics.
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace levelads {

// The level id of analytics: the shown level up to maxLevel, beyond it shown + 9999 - maxLevel (121 gives 10000).
int32_t AnalyticsLevelId(int32_t showLevelNum, int32_t maxLevel);

// With ads on, by market: Android (home and overseas) and the OPPO mini game report, then show the banner at
// bannerLocation; the WeChat mini game reports, shows the banner when the remote switch bannerSwitch (default
// "true") is "true", and shows the native template ads at nativeLocations; the PC nothing.
void ShowLevelAds(const std::function<void()>& report, int32_t bannerLocation, const char* bannerSwitch,
                  std::initializer_list<int32_t> nativeLocations);
// With ads on, on the WeChat mini game only: queued until the SDK is ready, hides those native ads and the banner.
void HideLevelAds(std::initializer_list<int32_t> nativeLocations);

}  // namespace levelads
