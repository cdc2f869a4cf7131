#pragma once
// The ad steps of the catwalk and the dance party: a banner at the pause location on activation, and on the
// WeChat mini game two custom ads that are hidden again (queued) on deactivation.
#include <cstdint>

namespace screens {

void ShowEndLevelAd(const char* bannerSwitchKey, int32_t customAd1, int32_t customAd2);
void HideEndLevelAd(int32_t customAd1, int32_t customAd2);

}  // namespace screens
