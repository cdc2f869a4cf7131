/*
 * Decides whether an ad request may go ahead and hands accepted ones to the agent chosen in init.
 * Showing a banner, interstitial or icon normally needs ads switched on, the common setup finished
 * and the start-up grace over; hiding skips the grace. A rewarded video's request is stored first,
 * and the result ends it through finishRewardVideo. Banner reports arriving in adShowListener feed
 * the count and height that ShowMoveBtnBanner and moveBannerAdButton use to lift a button clear of
 * the banner.
 */
#include "sdk/VellAdManager.h"

#include "engine/math/Wrap.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellAdAgentDebug.h"
#include "sdk/VellAdAgentNativeAndroid.h"
#include "sdk/VellFormat.h"
#include "sdk/VellTimer.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace {

void Log(const std::string& message) { VellUtils::showLog(message); }

// Milliseconds in, whole seconds out, with the fraction dropped: 2999 ms counts as 2 seconds, so a
// limit of 3 is not yet met.
int64_t WholeSecondsSince(int64_t then) { return (VellUtils::ConvertDateTimeToLong() - then) / 1000; }

}  // namespace

VellAdManager::VellAdManager() {
    bannerHeight = 315;
    // No shared_ptr owns the manager during construction, so weak_from_this would be empty here.
    // init therefore gives the agent a plain pointer.
    if (VellUtils::openAd) init();
}

void VellAdManager::init() {
    Log("VellAdManager init!");
    // On the platforms excluded below adAgent stays null. Requests there still run through the
    // gates and then stop at the null check before the agent call.
    if (PlatUtils::isAndroid())
        adAgent = std::make_shared<VellAdAgentNativeAndroid>();
    else if (!PlatUtils::isWechat() && !PlatUtils::isOppoKyx() && !PlatUtils::isKwaiKyx())
        adAgent = std::make_shared<VellAdAgentDebug>();
    if (adAgent) {
        adAgent->manager = this;
        adAgent->init();
    }
}

bool VellAdManager::checkShowAdTime() {
    if (!VellUtils::checkCommonIsInit()) return false;
    const int64_t elapsed = WholeSecondsSince(VellUtils::luanch_time);
    // A missing or negative setting means no grace. With 30 configured, a request 29.9 seconds
    // after launch counts as 29 and is refused, and one at 30 passes.
    const float configured = VellUtils::getConfigFloatValue("first_show_ad_time", 0);
    const float grace = configured > 0 ? configured : 0;
    Log("验证当前广告显示时间：#showAdTime=" + vell::FloatText(grace) + " #interval=" + std::to_string(elapsed));
    // Compared as double because a float cannot hold large second counts exactly.
    return static_cast<double>(grace) <= static_cast<double>(elapsed);
}

// Asking has a side effect: a true answer restarts the spacing clock, so call this once per
// request and as the last gate.
bool VellAdManager::checkInsertAdTime() {
    if (!VellUtils::checkCommonIsInit()) return false;
    const float configured = VellUtils::getConfigFloatValue("interstitial_show_interval_time", 0);
    // With no spacing configured, -1 lets a request pass even when 0 seconds have gone by.
    const float spacing = configured > 0 ? configured : -1;
    // _insertLastShowTime starts at 0, so the first request sees a huge interval and passes any
    // ordinary spacing.
    const int64_t elapsed = WholeSecondsSince(_insertLastShowTime);
    Log("验证当前插屏广告显示时间：#showAdTime=" + vell::FloatText(spacing) + " #interval=" + std::to_string(elapsed));
    if (static_cast<double>(spacing) > static_cast<double>(elapsed)) return false;
    // Stamped when the request is accepted, before any delay and before the agent checks its
    // location switch. A refusal leaves the stamp alone: with a spacing of 30, a try at 20 seconds
    // fails and one at 30 still passes.
    _insertLastShowTime = VellUtils::ConvertDateTimeToLong();
    return true;
}

void VellAdManager::showBannerAd(int32_t location) {
    if (!VellUtils::openAd) return;
    Log("展示Banner广告 #location=" + std::to_string(location));
    if (!VellUtils::checkCommonIsInit() || !checkShowAdTime()) return;
    if (adAgent) adAgent->showBannerAd(VellAdParame(location, false));
}

void VellAdManager::hideBannerAd() {
    if (!VellUtils::openAd || !VellUtils::checkCommonIsInit()) return;
    Log("隐藏Banner广告");
    if (adAgent) adAgent->hideBannerAd();
}

void VellAdManager::showIntersititialAd(int32_t location) {
    if (!VellUtils::openAd) return;
    Log("展示插屏广告 #location=" + std::to_string(location));
    // The order matters. checkInsertAdTime comes last so that a request refused by the start-up
    // grace does not restart the spacing clock.
    if (!VellUtils::checkCommonIsInit() || !checkShowAdTime() || !checkInsertAdTime()) return;
    const VellAdParame placement(location, false);
    const float delay = VellUtils::getConfigFloatValue("interstitial_delay_show_time", 0);
    if (delay > 0) {
        Log("延迟：" + vell::FloatText(delay) + "秒，展示插屏广告 #location=" + std::to_string(location));
        // Not gated again when it fires.
        std::weak_ptr<AdAgent> agent = adAgent;
        // If the agent is gone when the delay ends, the ad is dropped quietly.
        VellTimer::SetTimeout(delay, [agent, placement] {
            if (auto a = agent.lock()) a->showIntersititialAd(placement);
        });
    } else if (adAgent) {
        adAgent->showIntersititialAd(placement);
    }
}

void VellAdManager::showIntersitialVideoAd() {
    if (!VellUtils::openAd) return;
    Log("展示插屏视频广告");
    if (!VellUtils::checkCommonIsInit() || !checkShowAdTime()) return;
    if (adAgent) adAgent->showIntersititialVideoAd();
}

GameObject* VellAdManager::showNativeIconAd(VellAdParame& placement) {
    if (!VellUtils::openAd) return nullptr;
    Log("展示原生悬浮ICON广告");
    // Debug runs skip the gates and the server switch. Elsewhere the refresh time doubles as that
    // switch: 0 or a missing value turns the icon off, while 2 passes here and the agent then
    // refreshes every 15 seconds.
    if (!PlatUtils::isDebug()) {
        if (!VellUtils::checkCommonIsInit() || !checkShowAdTime()) return nullptr;
        if (VellUtils::getConfigIntValue("native_icon_refresh_time", -1) <= 0) {
            Log("服务器未开启原生悬浮ICON");
            return nullptr;
        }
    }
    if (adAgent) adAgent->showNativeIcon(placement);
    return nullptr;
}

void VellAdManager::hideNativeIcon() {
    if (!VellUtils::openAd || !VellUtils::checkCommonIsInit()) return;
    Log("隐藏原生悬浮ICON广告");
    if (adAgent) adAgent->hideNativeIcon();
}

void VellAdManager::showCustomAd(const VellAdParame& placement) {
    if (!VellUtils::openAd) return;
    if (!VellUtils::checkCommonIsInit() || !checkShowAdTime()) return;
    Log("显示原生模版广告: " + std::to_string(placement.location));
    if (adAgent) adAgent->showCustomAd(placement);
}

void VellAdManager::hideCustomAd(int32_t location) {
    if (!VellUtils::openAd || !VellUtils::checkCommonIsInit()) return;
    Log("隐藏原生模版广告: " + std::to_string(location));
    if (adAgent) adAgent->hideCustomAd(location);
}

// There is no start-up grace for rewarded videos. With ads switched off the reward is granted
// without a video; before the common setup is finished the request fails at once, and neither case
// touches the stored request.
void VellAdManager::showReardVideoAd(std::optional<RewardVideoCallBack> request, bool isWait) {
    if (!VellUtils::openAd) {
        if (request && request->onSuccess) World::Guard("reward", [&] { request->onSuccess(); });
        return;
    }
    Log("展示激励视频广告");
    if (!VellUtils::checkCommonIsInit()) {
        if (request && request->onFail) World::Guard("reward", [&] { request->onFail("激励视频加载失败！"); });
        return;
    }
    // The stored request is the one this video answers; a video without a request of its own leaves
    // nothing stored, so its report cannot grant an older request's reward.
    rewardVideoCallBackObj = request;
    // The agent gets a pointer to this function's own copy, which is valid during the call only.
    // finishRewardVideo may empty the stored one meanwhile without disturbing it.
    if (adAgent) adAgent->showReardVideo(request ? &*request : nullptr, isWait);
}

void VellAdManager::initAdConfig() {
    if (adAgent) adAgent->initAdConfig();
}

void VellAdManager::rewardVideoAdCallBack(const std::string& result) {
    const JsonValue doc = JsonValue::Parse(result);
    // A report that does not say "granted" in the agreed form grants nothing.
    const int32_t code = doc.IsObject() ? doc["code"].ToInt(-1) : -1;
    const std::string msg = doc.IsObject() ? doc["msg"].Text() : std::string();
    Log("rewardVideoAdCallBack #code=" + std::to_string(code) + " #msg=" + msg);
    finishRewardVideo(code, msg);
}

void VellAdManager::finishRewardVideo(int32_t code, const std::string& msg) {
    // A second report for the same request finds nothing stored and is ignored, so one request
    // cannot be rewarded twice.
    if (!rewardVideoCallBackObj) return;
    // Cleared first: an action that starts another video keeps that video's request.
    RewardVideoCallBack request = std::move(*rewardVideoCallBackObj);
    rewardVideoCallBackObj.reset();
    if (code == 1) {
        if (request.onSuccess) World::Guard("reward", [&] { request.onSuccess(); });
    } else if (request.onFail) {
        World::Guard("reward", [&] { request.onFail(msg); });
    }
}

void VellAdManager::adShowListener(int32_t adType, int32_t adStatus, const JsonValue* data) {
    Log("AdManager adShowListener #type=" + std::to_string(adType) + " #status=" + std::to_string(adStatus));
    const bool bannerKind = adType == static_cast<int32_t>(DornAdType::BANNER) ||
                            adType == static_cast<int32_t>(DornAdType::NATIVE_BANNER) ||
                            adType == static_cast<int32_t>(DornAdType::NATIVE_TEMPLATE_BANNER);
    // Other ad kinds and other states are logged and nothing more.
    if (!bannerKind || adStatus != static_cast<int32_t>(DornAdStatus::SHOW_SUCCESS)) return;
    ++bannerShowCount;
    // The height must be set before the move below, which reads it. A report without data or
    // without a height falls back to 315.
    bannerHeight = (data && data->ContainsKey("height")) ? (*data)["height"].ToFloat(315) : 315;
    if (isMoveBtnBanner) moveBannerAdButton();
}

// Lifts the stored button above the banner. The flag is cleared even when the button no longer
// exists, so a later banner report does not try again.
void VellAdManager::moveBannerAdButton() {
    isMoveBtnBanner = false;
    GameObject* button = moveButton.get();
    if (!button) return;
    // With a reported height of 100 the button rises by 110, from y = -500 to y = -390. Debug runs
    // use a fixed lift whatever the height.
    const float offset = PlatUtils::isDebug() ? 170.0f : bannerHeight + 10;
    bannerHeight = offset;
    Vector3 p = button->transform()->localPosition();
    p.y += offset;
    button->transform()->localPosition(p);
}

// Shows a banner and moves the button out of its way in one of two orders. The usual path moves
// the button now and then asks for the banner. The delayed path leaves the button where it is,
// asks for the banner later, and lets adShowListener move the button once the banner is reported
// as shown.
void VellAdManager::ShowMoveBtnBanner(int32_t location, GameObject* button) {
    // Kept in a member because the delayed path needs it after this call has returned.
    moveButton = button;
    if (PlatUtils::isWechat()) {
        const int32_t interval = VellUtils::getConfigIntValue("move_btn_banner_show_interval", -1);
        const int32_t start = VellUtils::getConfigIntValue("move_btn_banner_start_count", -1);
        const int32_t max = VellUtils::getConfigIntValue("move_btn_banner_max_count", -1);
        const float delay = VellUtils::getConfigFloatValue("move_btn_banner_delay_time", -1);
        Log("展示移动按钮的Banner广告： #bannerShowCount:" + std::to_string(bannerShowCount) +
            " #moveBtnBannerShowCount:" + std::to_string(moveBtnBannerShowCount) +
            " #moveBtnBannerRequestCount:" + std::to_string(moveBtnBannerRequestCount) +
            " #move_btn_banner_show_interval:" + std::to_string(interval) +
            " #move_btn_banner_start_count:" + std::to_string(start) +
            " #move_btn_banner_max_count:" + std::to_string(max) +
            " #move_btn_banner_delay_time:" + vell::FloatText(delay));
        // A start of 0 passes even before any banner was shown; a start of 2 needs at least 3
        // shown. A missing delay is -1 and rules out the delayed path.
        if (delay > 0 && (start == 0 || start < bannerShowCount)) {
            ++moveBtnBannerRequestCount;
            Log("moveBtnBannerRequestCount: " + std::to_string(moveBtnBannerRequestCount));
            // "A multiple of 0" is 0 alone: with the interval at -1 only the first request qualifies.
            const int32_t step = engine::WrapAdd(interval, 1);  // the server's interval, wrapping as on the platform
            const int32_t since = moveBtnBannerRequestCount - 1;
            // An interval of 2 gives a step of 3, so requests 1, 4 and 7 qualify. The test for 0
            // also keeps the remainder from dividing by zero.
            const bool onStep = step == 0 ? since == 0 : since % step == 0;
            // The maximum must exceed the shown count, so the fallback -1 turns the delayed path
            // off.
            if (moveBtnBannerShowCount < max && onStep) {
                // Any banner already up is taken down first, so the button is uncovered during the
                // delay.
                hideBannerAd();
                Log("触发移动Banner的按钮策略！");
                std::weak_ptr<VellAdManager> self = weak_from_this();
                VellTimer::SetTimeout(delay, [self, location] {
                    auto manager = self.lock();
                    if (!manager) return;
                    Log("达到延迟出发展示Banner广告");
                    // Set before the request, because the shown report looks at this flag and
                    // could arrive while showBannerAd is still running.
                    manager->isMoveBtnBanner = true;
                    manager->showBannerAd(location);
                });
                return;
            }
        }
    }
    // Cleared so that the report of the banner requested below does not lift the button a second
    // time.
    isMoveBtnBanner = false;
    Log("Banner按钮被直接移动上去了");
    moveBannerAdButton();
    showBannerAd(location);
}

// Until a later init opens the handle again, an Android agent still in use logs its calls and
// drops them.
void VellAdManager::ResetStatics() { VellAdAgentNativeAndroid::ResetStatics(); }

void bannerad::OnEnable() {
    if (VellUtils::adManager) VellUtils::adManager->showBannerAd(pos);
}

// The hide request carries no location, so it takes down the current banner even if another object
// asked for it.
void bannerad::OnDisable() {
    if (VellUtils::adManager) VellUtils::adManager->hideBannerAd();
}

// Each activation asks again; how often an ad really follows is left to the manager's gates.
void insterad::OnEnable() {
    if (VellUtils::adManager) VellUtils::adManager->showIntersititialAd(pos);
}
