/*
 * Brings up the SDK's facade, keeps its shared state in statics and offers the services built on
 * it. With ads on, LaunchAdCompent activates the scene object, init loads the configuration and
 * picks the ad manager and platform tool, and the tool calls emitServerInit, at once or after the
 * login's answer. That sets commonIsInit and runs the routines waiting in serverInitEvents; from
 * then on registerServerInitEvent runs a routine directly. Services such as vibration and exit
 * pass their work to vellTool, which can be null, and web requests run as coroutines on the
 * facade.
 */
#include "sdk/VellUtils.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/crypto/Crypto.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeBridge.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellConfig.h"
#include "sdk/VellGameAnalytics.h"
#include "sdk/VellLocalStorage.h"
#include "sdk/VellTimer.h"
#include "sdk/VellTool.h"

using namespace engine;

void VellUtils::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("privacyPanelPrefab", privacyPanelPrefab);
    v("privacyWidgetPrefab", privacyWidgetPrefab);
    v("moreGamesWidgetPrefab", moreGamesWidgetPrefab);
    v("nativeBannerPrefab", nativeBannerPrefab);
    v("nativeIntersititialPrefab", nativeIntersititialPrefab);
    v("nativeIconPrefab", nativeIconPrefab);
}

namespace {

// Runs one routine of the ready queue; a failing one is logged and the others still run.
void RunReadyListener(const std::function<void()>& action) {
    // Calling an empty std::function would throw and be logged as a failure, so it is passed over
    // quietly.
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        VellUtils::showLog(std::string("就绪回调执行异常！ #msg=") + e.what(), VellLogType::Error);
    } catch (...) {
        VellUtils::showLog("就绪回调执行异常！", VellLogType::Error);
    }
}

// The tool of a facade that will not become ready: native on Android, simulated off the quick-game channels.
std::shared_ptr<VellTool> MakeIdleTool() {
    if (PlatUtils::isAndroid()) return std::make_shared<VellToolNativeAndroid>();
    if (!PlatUtils::isWechat() && !PlatUtils::isOppoKyx() && !PlatUtils::isKwaiKyx())
        return std::make_shared<VellToolDebug>();
    return nullptr;
}

}  // namespace

// ---- start-up and readiness ----

void VellUtils::LaunchAdCompent() {
    GameObject* par = GameObject::Find("VellUtilsPar");
    Transform* child = par ? par->transform()->Find("VellUtils") : nullptr;
    if (!par || !child) {
        Debug::LogError("[VellCommon]:VellUtilsPar/VellUtils not found in the scene");
        return;
    }
    const bool noFacade = !instance;
    if (noFacade) {
        DontDestroyOnLoad(par);
        // The new name frees the old one: after a later scene load, Find("VellUtilsPar") reaches
        // that scene's copy, which is destroyed at the end, and not the object kept here.
        par->name = "VellUtilsPar_Instance";
    }
    if (openAd && noFacade) {
        // Creating the facade runs init before this returns.
        child->gameObject()->SetActive(true);
        return;
    }
    // With ads off the child is not activated here, so instance is set by hand. No configuration
    // is loaded and commonIsInit stays false on this path.
    if (!openAd && noFacade) {
        instance = child->gameObject()->GetComponent<VellUtils>();
        adManager = std::make_shared<VellAdManager>();
        Debug::Log("广告已关闭，启动关闭广告模式");
        vellTool = MakeIdleTool();
        DontDestroyOnLoad(par);
        return;
    }
    // A facade exists already: this scene load's copy goes.
    Destroy(par);
}

void VellUtils::init() {
    luanch_time = ConvertDateTimeToLong();
    // A second component stops here, before it can replace the configuration, ad manager or tool
    // of the first.
    if (instance && instance.get() != this) return;
    showLog("维尔广告组件， 版本：" + version + " init");
    instance = this;
    config = std::make_shared<VellCommonConfig>();
    configJsonData = loadConfig();
    // The order matters: an empty document is rejected without reaching init_local_config.
    const bool valid = !configJsonData.IsEmpty() && config->init_local_config(configJsonData);
    if (valid) {
        showLog("本地配置文件：" + configJsonData.ToJson());
        adManager = std::make_shared<VellAdManager>();
        if (PlatUtils::isAndroid()) {
            showLog("当前平台为：Android");
            vellTool = std::make_shared<VellToolNativeAndroid>();
        } else if (PlatUtils::isWechat()) {
            showLog("当前平台为：微信小游戏");
            // With no tool, registerServerInitEvent turns away even OwnReadyListener and the tool
            // start below is skipped, so init alone does not make the SDK ready on this channel.
            vellTool = nullptr;
        } else if (PlatUtils::isOppoKyx()) {
            showLog("当前平台为：Oppo快游戏");
            vellTool = nullptr;
        } else if (PlatUtils::isKwaiKyx()) {
            vellTool = nullptr;
        } else {
            showLog("当前平台为：编辑器");
            vellTool = std::make_shared<VellToolDebug>();
        }
        // Queued first, so it runs before any listener of the game.
        registerServerInitEvent(&VellUtils::OwnReadyListener);
        DontDestroyOnLoad(gameObject());
        // The Android tool calls emitServerInit inside this call, so the ad manager, the tool and
        // the queued OwnReadyListener must all be in place before it.
        if (vellTool) vellTool->init(configJsonData);
    } else {
        // A manager is still made, and a tool where the platform has one, so later calls find
        // them. The tool's init is not called, though: listeners registered now are queued, and
        // nothing here runs them.
        adManager = std::make_shared<VellAdManager>();
        showLog("本地配置验证失败，请先检查本地配置！", VellLogType::Error);
        vellTool = MakeIdleTool();
        DontDestroyOnLoad(gameObject());
    }
}

// Waits for readiness so that the flag and the ad configuration are read after the tool's
// start-up, which off Android can include the login.
void VellUtils::OwnReadyListener() {
    show_log_to_console = getConfigBooleanValue("show_log_to_console", false);
    showLog("组件配置初始化完成，执行广告配置初始化！");
    if (adManager) adManager->initAdConfig();
}

// Before readiness the action is queued; afterwards it runs inside this call. A listener that
// registers another one while the queue is being run therefore sees the new one run at once, ahead
// of those still waiting.
void VellUtils::registerServerInitEvent(std::function<void()> action) {
    if (!openAd) return;
    if (!vellTool) {
        showLog("组件未完成基础初始化，不执行回调监听");
        return;
    }
    if (commonIsInit) {
        RunReadyListener(action);
        return;
    }
    serverInitEvents.push_back(std::move(action));
}

bool VellUtils::checkCommonIsInit() {
    if (!commonIsInit) showLog("组件未初始化成功！");
    return commonIsInit;
}

void VellUtils::emitServerInit() {
    showLog("组件初始化成功！");
    // Set before the listeners run, so that they already pass checkCommonIsInit and their own
    // registrations run directly.
    commonIsInit = true;
    std::vector<std::function<void()>> queued;
    // Taking the queue away first makes each routine run once: a repeated emit, even from inside a
    // listener, finds it empty. The loop walks a local list that no listener can change.
    queued.swap(serverInitEvents);
    for (const auto& action : queued) RunReadyListener(action);
}

void VellUtils::showLog(const std::string& message, VellLogType logType) {
    if (!openAd) return;
    // Errors pass on every platform; other types need the debug platform or directShowLog. With
    // openAd false even errors are dropped by the test above.
    if (logType != VellLogType::Error && !PlatUtils::isDebug() && !directShowLog) return;
    const std::string line = "[VellCommon]:" + message;
    if (logType == VellLogType::Info)
        Debug::Log(line);
    else
        Debug::LogError(line);
}

void VellUtils::ResetStatics() {
    openAd = true;
    directShowLog = false;
    // Only the reference is forgotten; the facade's scene object is not destroyed here.
    instance = nullptr;
    adManager.reset();
    vellTool.reset();
    commonIsInit = false;
    config.reset();
    configJsonData = JsonValue();
    show_log_to_console = false;
    luanch_time = 0;
    serverInitEvents.clear();
    nativeBanner = nullptr;
    nativeIntersititial = nullptr;
    nativeIcon = nullptr;
    privacyPanel = nullptr;
    privacyWidget = nullptr;
    moreGamesWidget = nullptr;
    privacyPanelCloseEvents.clear();
    // An empty override puts ConvertDateTimeToLong back on the system clock.
    clockOverride = {};
    PlatUtils::channel = VellChannel::None;
    PlatUtils::native_channel.clear();
    ApplySettings({});
    VellTimer::ResetStatics();
    VellGameAnalytics::ResetStatics();
    AndroidJavaClassHelper::ResetStatics();
    VellAdManager::ResetStatics();
}

// ---- services ----

void VellUtils::Vibrate(int64_t milliseconds) {
    // The tool takes 32 bits; longer requests are held at the longest it can take.
    const auto clamped = static_cast<int32_t>(
        std::clamp<int64_t>(milliseconds, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    // A request of 3000000000 reaches the tool as 2147483647, while the direct call below passes
    // it whole. With ads off outside Android nothing happens.
    if (openAd) {
        if (vellTool) vellTool->vibrateToTime(clamped);
    } else if (PlatUtils::isAndroid()) {
        // The activity's "vibrator" system service, called directly with 64-bit milliseconds.
        NativeBridge::CallStatic("android.os.Vibrator", "vibrate", {NativeArg::Long(milliseconds)});
    }
}

// Asking changes the answer: the first true stores a flag, and while that flag is kept every later
// call gives false. With an interval of 5, a count of 4 gives false and stores nothing, a count of
// 5 gives true, and a count of 6 after that gives false. A missing, zero or negative interval
// turns the prompt off.
bool VellUtils::isShowGoodReview() {
    if (!openAd || !PlatUtils::isAndroid()) return false;
    const int32_t interval = getConfigIntValue("show_good_review_interval", -1);
    if (interval <= 0) return false;
    const int32_t count = VellLocalStorage::getIntItem("levelComplateCount", 0);
    const std::string flag = VellLocalStorage::getStringItem("can_show_good_review", "");
    if (count < interval || !flag.empty()) return false;
    VellLocalStorage::setStringItem("can_show_good_review", "show_good_review");
    return true;
}

void VellUtils::GoToAppShopGoodReview() {
    if (openAd && PlatUtils::isAndroid() && vellTool) vellTool->showGoodReview();
}

void VellUtils::exitGame() {
    if (openAd && vellTool) vellTool->exitGame();
}

void VellUtils::showVellRealNameAuthPanel() {
    if (!openAd) return;
    if (!PlatUtils::isAndroid()) {
        showLog("当前平台不显示实名弹窗！");
        return;
    }
    // Only a negative value hides the panel; a missing key reads as 0 and shows it.
    if (getConfigIntValue("vell_game_real_name", 0) < 0) {
        showLog("服务器配置不显示实名弹窗！");
        return;
    }
    if (vellTool) vellTool->showVellRealNameAuthPanel();
}

// False can also mean "not ready yet", so a caller that asks before readiness has to ask again
// later.
bool VellUtils::isShowPrivacyWidget() {
    if (!checkCommonIsInit()) return false;
    if (getConfigBooleanValue("is_privacy", false)) return true;
    showLog("warn:用户协议挂件组件不显示！");
    return false;
}

bool VellUtils::isShowMoreGamesWidget() {
    if (!checkCommonIsInit()) return false;
    if (getConfigBooleanValue("is_more_game", false)) return true;
    showLog("warn:更多游戏挂件组件不显示！");
    return false;
}

namespace {

// The address, form and callbacks are taken by value because the coroutine outlives the call that
// started it; references would dangle after the first suspension.
Routine HttpTask(bool post, std::string url, HttpForm form, HttpRequestCallBack callBack) {
    const char* kind = post ? "PostRequest" : "GetRequest";
    if (!post) VellUtils::showLog("GetRequest #url=" + url);
    std::shared_ptr<HttpRequest> request = post ? Http::PostForm(url, form) : Http::Get(url);
    // Polled each frame: no capturing temporaries live across the suspension.
    while (!request->isDone()) co_await NextFrame();
    // The error text alone decides the outcome, so an empty reply without an error still counts as
    // success.
    if (request->error().empty()) {
        VellUtils::showLog(std::string(kind) + " success result:" + request->text());
        if (callBack.onSuccess) World::Guard(kind, [&] { callBack.onSuccess(request->text()); });
    } else {
        VellUtils::showLog(std::string(kind) + " #url=" + url + " #erro:" + request->error());
        if (callBack.onFail) World::Guard(kind, [&] { callBack.onFail(request->error()); });
    }
}

// The request tasks are coroutines of the facade, so it must exist and be active and enabled to
// step them.
bool FacadeCanRunTasks() { return VellUtils::instance && VellUtils::instance->isActiveAndEnabled(); }

}  // namespace

void VellUtils::sendPostRequest(const std::string& url, const HttpForm& form, HttpRequestCallBack callBack) {
    if (!FacadeCanRunTasks()) {
        // This failure is reported before the function returns, unlike those of a started request,
        // so callers must be ready for onFail during the call itself.
        if (callBack.onFail) callBack.onFail("SDK object is not running");
        return;
    }
    instance->StartCoroutine(HttpTask(true, url, form, std::move(callBack)));
}

void VellUtils::sendGetRequest(const std::string& url, HttpRequestCallBack callBack) {
    if (!FacadeCanRunTasks()) {
        if (callBack.onFail) callBack.onFail("SDK object is not running");
        return;
    }
    instance->StartCoroutine(HttpTask(false, url, {}, std::move(callBack)));
}

int64_t VellUtils::ConvertDateTimeToLong() {
    if (clockOverride) return clockOverride();
    using namespace std::chrono;
    // Milliseconds since the Unix epoch from the wall clock, which can jump back when the device's
    // time is changed; differences between two stamps may be negative.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string VellUtils::agenerteUUID() {
    auto bytes = crypto::RandomBytes(16);
    // Without bytes from the crypto source, the engine's general random generator fills all 16, so
    // an id is produced either way.
    if (!bytes) {
        bytes = crypto::Bytes(16);
        for (auto& b : *bytes) b = static_cast<uint8_t>(Random::Range(0, 256));
    }
    // A version-4 GUID: the version and variant bits as a GUID generator sets them.
    (*bytes)[6] = static_cast<uint8_t>(((*bytes)[6] & 0x0f) | 0x40);
    (*bytes)[8] = static_cast<uint8_t>(((*bytes)[8] & 0x3f) | 0x80);
    // For example, a byte 6 of 0xab has become 0x4b and a byte 8 of 0xff has become 0xbf; the
    // other fourteen stay as drawn.
    return crypto::ToHex(*bytes);
}

float VellUtils::GetSystemTotalMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf answers -1 when it cannot tell; 0 then stands for an unknown size.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Converting to double before multiplying avoids overflow where long has 32 bits.
    const double megabytes = static_cast<double>(pages) * static_cast<double>(pageSize) / (1024.0 * 1024.0);
    // The result is in units of 1024 MB, rounded to two decimals: 2000000 pages of 4096 bytes are
    // 7812.5 MB, which gives 7.63.
    return static_cast<float>(std::round(megabytes / 1024.0 * 100.0) / 100.0);
}

void VellUtils::PreserveAndroidPhoneVibrationPermission() { Handheld::Vibrate(); }

void VellUtils::showLoadPageWechatInterstitialAd(const std::string& id, std::function<void()> closeAdOrLoadFailAction) {
    Debug::Log("showLoadPageWechatInterstitialAd: " + id);
    // No ad is shown here; the action runs at once so that a caller waiting for the ad to close
    // can go on.
    if (closeAdOrLoadFailAction) closeAdOrLoadFailAction();
}

void VellUtils::goMiniGame(const std::string& gameId) { showLog("跳转到小游戏 #gameId：" + gameId); }

void VellUtils::rewardVideoAdCallBack(const std::string& result) {
    showLog("rewardVideoAdCallBack result：" + result);
    // The text is handed on uninterpreted; while there is no ad manager it is only logged.
    if (adManager) adManager->rewardVideoAdCallBack(result);
}
