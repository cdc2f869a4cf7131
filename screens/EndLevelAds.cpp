#include "screens/EndLevelAds.h"

#include "screens/LevelAds.h"
#include "sdk/VellAdParame.h"

namespace screens {

void ShowEndLevelAd(const char* bannerSwitchKey, int32_t customAd1, int32_t customAd2) {
    // These screens report nothing; their banner is the pause location's.
    levelads::ShowLevelAds([] {}, VellAdLocation::Pause, bannerSwitchKey, {customAd1, customAd2});
}

void HideEndLevelAd(int32_t customAd1, int32_t customAd2) { levelads::HideLevelAds({customAd1, customAd2}); }

}  // namespace screens
