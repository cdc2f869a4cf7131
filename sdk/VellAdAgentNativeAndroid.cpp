/*
 * Turns ad requests into static calls on a Java class and repeats banner and icon calls on timers.
 * init opens the class handle that Call uses, and initAdConfig loads the location switches checked
 * before a banner or interstitial is sent. Timer callbacks hold the agent weakly, so a pending
 * refresh neither keeps it alive nor touches it after it is gone. The two free functions for
 * reading and looking up switches serve the debug agent as well.
 */
#include "sdk/VellAdAgentNativeAndroid.h"

#include "sdk/PlatUtils.h"
#include "sdk/VellFormat.h"
#include "sdk/VellTimer.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace {
void Log(const std::string& message) { VellUtils::showLog(message); }
}  // namespace

std::map<int32_t, VellAdConfig> ReadAdLocationConfigs(const JsonValue& value) {
    std::map<int32_t, VellAdConfig> configs;
    for (const JsonValue& element : value.Elements()) {
        const auto location = element["location"].ToInt();
        const auto banner = element["show_banner_ad"].ToBool();
        const auto interstitial = element["show_intersitial_ad"].ToBool();
        // These tests ask whether a value could be read, not whether it is true. An entry with
        // show_banner_ad set to false is kept and blocks banners, while one lacking that field is
        // skipped whole, so its location falls back to allowing both kinds unless another entry
        // covers it.
        if (!element.IsObject() || !location || !banner || !interstitial) {
            VellUtils::showLog("ad_location_configs entry skipped: " + element.ToJson(), VellLogType::Warn);
            continue;
        }
        VellAdConfig config;
        config.location = *location;
        config.show_banner_ad = *banner;
        config.show_intersitial_ad = *interstitial;
        configs[config.location] = config;
    }
    return configs;
}

// The banner flag picks the wording of the log line and nothing else; the caller reads the switch
// it needs from the returned copy. For an unlisted location the log shows #location=-1, the
// default of the record, and not the number asked for.
VellAdConfig LookupAdConfig(const std::map<int32_t, VellAdConfig>& configs, int32_t location, bool banner) {
    auto it = configs.find(location);
    const VellAdConfig entry = it != configs.end() ? it->second : VellAdConfig{};
    Log(std::string(banner ? "当前位置服务器Banner的配置：" : "当前位置服务器插屏的配置：") + entry.ToString());
    return entry;
}

void VellAdAgentNativeAndroid::init() {
    try {
        androidJavaClass = std::make_unique<NativeClass>(VellConstant::JniClassName);
    } catch (const std::exception& e) {
        // The handle is static, so one opened by an earlier agent could still be here when the
        // constructor throws. Dropping it makes Call report the missing class.
        androidJavaClass.reset();
        // An error, so that a phone writes it (information lines are written only in the editor).
        VellUtils::showLog(std::string("erro JNI类没有找到！ #msg=") + e.what(), VellLogType::Error);
    }
}

void VellAdAgentNativeAndroid::Call(const std::string& method, const NativeArgs& args) {
    if (!androidJavaClass) {
        VellUtils::showLog("JNI Call Error: no native class for " + method, VellLogType::Error);
        return;
    }
    // The exception stops here, so a failing Java call does not unwind into the manager or into a
    // timer callback.
    try {
        androidJavaClass->CallStatic(method, args);
    } catch (const std::exception& e) {
        VellUtils::showLog("JNI Call Error: " + method + ": " + e.what(), VellLogType::Error);
    }
}

void VellAdAgentNativeAndroid::initAdConfig() {
    // Cleared before reading, so switches from an earlier configuration do not survive when the
    // setting is now absent.
    adConfigs.clear();
    const JsonValue value = VellUtils::getConfigJsonArryValue("ad_location_configs");
    const std::string text = value.ToJson();
    Debug::Log("ad_location_configs:" + (text.empty() ? std::string("no value") : text));
    if (!text.empty()) adConfigs = ReadAdLocationConfigs(value);
    // Read outside the check on the switches: here the periodic interstitial runs even when no
    // location entries were delivered, unlike in the debug agent.
    const int32_t interval = VellUtils::getConfigIntValue("interval_time_show_cp", -1);
    if (interval > 0) {
        VellTimer::SetInterval(static_cast<float>(interval), [] {
            Log("定时调用插屏广告！");
            if (VellUtils::adManager) VellUtils::adManager->showIntersititialAd(99999);
        }, -1);
    }
}

void VellAdAgentNativeAndroid::showBannerAd(const VellAdParame& placement) {
    const int32_t location = placement.location;
    if (!LookupAdConfig(adConfigs, location, true).show_banner_ad) {
        Log("当前位置不显示Banner！");
        hideBannerAd();
        return;
    }
    // A fresh record: margins, scale and window size are the defaults of the moment.
    Call("showBanner", {VellAdParame(location, false).ToJsonText()});
    if (refreshBannerTimer != -1) {
        VellTimer::ClearTimer(refreshBannerTimer);
        refreshBannerTimer = -1;
    }
    const int32_t refresh = VellUtils::getConfigIntValue("banner_refresh_time", -1);
    Log("服务器Banner 配置：#refreshBannerTime" + std::to_string(refresh));
    if (refresh > 0) {
        // weak_from_this works because the manager creates the agent with make_shared. It yields
        // the base type AdAgent, hence the cast inside the callback before Call can be used.
        std::weak_ptr<AdAgent> self = weak_from_this();
        refreshBannerTimer = VellTimer::SetInterval(static_cast<float>(refresh), [self, refresh, location] {
            auto agent = std::dynamic_pointer_cast<VellAdAgentNativeAndroid>(self.lock());
            if (!agent) return;
            Log("定时" + std::to_string(refresh) + "秒刷新Banner！");
            // The record is rebuilt on each tick, so it carries the current screen size, and its
            // true flag marks the call as a timed refresh. The first call sends false.
            agent->Call("showBanner", {VellAdParame(location, true).ToJsonText()});
        }, -1);
    }
}

void VellAdAgentNativeAndroid::hideBannerAd() {
    if (refreshBannerTimer != -1) {
        VellTimer::ClearTimer(refreshBannerTimer);
        refreshBannerTimer = -1;
    }
    Call("hideBanner", {std::string()});
}

void VellAdAgentNativeAndroid::showIntersititialAd(const VellAdParame& placement) {
    if (!LookupAdConfig(adConfigs, placement.location, false).show_intersitial_ad) {
        Log("当前位置不显示插屏！");
        return;
    }
    Call("showInterstitial");
}

// The request is not passed to Java. The manager has already stored it, and the later report
// reaches it through rewardVideoAdCallBack.
void VellAdAgentNativeAndroid::showReardVideo(const RewardVideoCallBack*, bool isWait) {
    Call("showVideoV2", {isWait});
}

GameObject* VellAdAgentNativeAndroid::showNativeIcon(VellAdParame& placement) {
    // These writes change the caller's own record: the size is brought up to date in case the
    // placement was made earlier, and the parent is cleared.
    placement.winSizeWidth = vell::ScreenWidth();
    placement.winSizeHeight = vell::ScreenHeight();
    placement.parent = nullptr;
    // The text is made once and captured by the timer, so refreshes repeat this exact placement
    // even if the caller changes the record or the screen size changes later.
    const std::string json = placement.ToJsonText();
    Call("showNativeIcon", {json});
    if (refreshIconTimer != -1) {
        VellTimer::ClearTimer(refreshIconTimer);
        refreshIconTimer = -1;
    }
    int32_t refresh = VellUtils::getConfigIntValue("native_icon_refresh_time", 15);
    Log("服务器原生悬浮ICON 配置：#native_icon_refresh_time=" + std::to_string(refresh));
    // A setting of 3 or less is replaced and not raised to the limit: 2 gives a refresh every 15
    // seconds, 5 stays 5.
    if (refresh <= 3) {
        Log("悬浮ICON必须大于3秒，当前默认为15秒刷新");
        refresh = 15;
    }
    std::weak_ptr<AdAgent> self = weak_from_this();
    refreshIconTimer = VellTimer::SetInterval(static_cast<float>(refresh), [self, refresh, json] {
        auto agent = std::dynamic_pointer_cast<VellAdAgentNativeAndroid>(self.lock());
        if (!agent) return;
        Log("定时" + std::to_string(refresh) + "秒刷新ICON！");
        agent->Call("showNativeIcon", {json});
    }, -1);
    return nullptr;
}

void VellAdAgentNativeAndroid::hideNativeIcon() {
    if (refreshIconTimer != -1) {
        VellTimer::ClearTimer(refreshIconTimer);
        refreshIconTimer = -1;
    }
    Call("hideNativeIcon");
}

// No location is involved, so the switches in adConfigs are not consulted for this kind.
void VellAdAgentNativeAndroid::showIntersititialVideoAd() { Call("showFullScreenVideo"); }
