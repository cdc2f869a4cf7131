/*
 * Serves ad requests with widgets made by VellUtils instead of native calls. initAdConfig fills
 * the location switches that the banner and interstitial requests look up; until it has run, a
 * lookup falls back to an entry that allows both kinds. Banner and icon each hold the id of their
 * own refresh timer, with -1 for no timer, and showing or hiding clears the running one so that
 * refreshes do not pile up.
 */
#include "sdk/VellAdAgentDebug.h"

#include "sdk/VellAdAgentNativeAndroid.h"
#include "sdk/VellFormat.h"
#include "sdk/VellTimer.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace {
void Log(const std::string& message) { VellUtils::showLog(message); }
}  // namespace

void VellAdAgentDebug::initAdConfig() {
    adConfigs.clear();
    const JsonValue value = VellUtils::getConfigJsonArryValue("ad_location_configs");
    // Without switches there is no periodic interstitial either.
    if (value.ToJson().empty()) return;
    adConfigs = ReadAdLocationConfigs(value);
    const float interval = VellUtils::getConfigFloatValue("interval_time_show_cp", -1);
    if (interval > 0) {
        // The tick goes through the manager and not straight to this agent, so the start-up grace
        // and the interstitial spacing can still refuse it.
        VellTimer::SetInterval(interval, [] {
            Log("定时调用插屏广告！");
            if (VellUtils::adManager) VellUtils::adManager->showIntersititialAd(99999);
        }, -1);
    }
}

void VellAdAgentDebug::showBannerAd(const VellAdParame& placement) {
    if (!LookupAdConfig(adConfigs, placement.location, true).show_banner_ad) {
        Log("当前位置不显示Banner！");
        // A banner left over from an earlier location is removed here together with its timer,
        // which would otherwise bring it back.
        hideBannerAd();
        return;
    }
    VellUtils::createNativeBanner();
    if (refreshBannerTimer != -1) {
        VellTimer::ClearTimer(refreshBannerTimer);
        refreshBannerTimer = -1;
    }
    const int32_t refresh = VellUtils::getConfigIntValue("banner_refresh_time", -1);
    Log("服务器Banner 配置：#refreshBannerTime:" + std::to_string(refresh));
    // Zero, a negative value or the fallback -1 leaves the banner as it was created, without
    // refreshes.
    if (refresh > 0) {
        refreshBannerTimer = VellTimer::SetInterval(static_cast<float>(refresh), [refresh] {
            Log("定时" + std::to_string(refresh) + "秒刷新Banner！");
            VellUtils::createNativeBanner();
        }, -1);
    }
}

void VellAdAgentDebug::hideBannerAd() {
    if (refreshBannerTimer != -1) {
        VellTimer::ClearTimer(refreshBannerTimer);
        refreshBannerTimer = -1;
    }
    VellUtils::destroyBanner();
}

void VellAdAgentDebug::showIntersititialAd(const VellAdParame& placement) {
    if (!LookupAdConfig(adConfigs, placement.location, false).show_intersitial_ad) {
        Log("当前位置不显示插屏！");
        return;
    }
    VellUtils::createNativeIntersitial();
}

void VellAdAgentDebug::showReardVideo(const RewardVideoCallBack* request, bool) {
    // The reward is granted at once, through the manager so that the stored request is ended like a report.
    if (!request) return;
    // The manager stores a copy of the request before it calls the agent, so finishRewardVideo
    // finds it. The direct call below serves an agent that has no manager set.
    if (manager)
        manager->finishRewardVideo(1, "");
    else if (request->onSuccess)
        World::Guard("reward", [&] { request->onSuccess(); });
}

GameObject* VellAdAgentDebug::showNativeIcon(VellAdParame& placement) {
    VellUtils::createNativeIcon(placement);
    if (refreshIconTimer != -1) {
        VellTimer::ClearTimer(refreshIconTimer);
        refreshIconTimer = -1;
    }
    int32_t refresh = VellUtils::getConfigIntValue("native_icon_refresh_time", 15);
    Log("服务器原生悬浮ICON 配置：#native_icon_refresh_time=" + std::to_string(refresh));
    // The limit itself is replaced too: 3 becomes 15, while 4 stays 4.
    if (refresh <= 3) {
        Log("悬浮ICON必须大于3秒，当前默认为15秒刷新");
        refresh = 15;
    }
    // The timer needs its own copy, because the caller's placement may be gone by the time it
    // fires.
    VellAdParame kept = placement;
    refreshIconTimer = VellTimer::SetInterval(static_cast<float>(refresh), [refresh, kept]() mutable {
        Log("定时" + std::to_string(refresh) + "秒刷新ICON！");
        VellUtils::createNativeIcon(kept);
    }, -1);
    return nullptr;
}

void VellAdAgentDebug::hideNativeIcon() {
    if (refreshIconTimer != -1) {
        VellTimer::ClearTimer(refreshIconTimer);
        refreshIconTimer = -1;
    }
    VellUtils::destroyNativeIcon();
}
