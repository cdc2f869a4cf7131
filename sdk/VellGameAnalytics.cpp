/*
 * Reports logins, level results, custom events and ad events, either to the analytics server or,
 * for level and custom events on Android, to native code. Server documents get their common fields
 * from getStaticParame and leave through connect. Level and custom events go out at once, while ad
 * events gather in eventAdList until a timer sends them as one batch. That timer starts only after
 * a login reply with code 0, which also stores the uid that later documents carry. Nothing here is
 * sent while VellUtils::openAd is off.
 */
#include "sdk/VellGameAnalytics.h"

#include <algorithm>

#include "engine/math/Wrap.h"

#include "sdk/PlatUtils.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellConfig.h"
#include "sdk/VellFormat.h"
#include "sdk/VellLocalStorage.h"
#include "sdk/VellTimer.h"
#include "sdk/VellTool.h"

using namespace engine;

namespace {

// Replies to an earlier run's batch (before ResetStatics) must not touch this run's queue.
int g_generation = 0;

bool ReplyCodeIsZero(const std::string& body) {
    const JsonValue reply = JsonValue::Parse(body);
    // ToInt yields no value when the code is not an integer, and that does not compare equal to 0.
    // A missing code, a non-integer code or a body that is not an object therefore all count as
    // failure.
    return reply.IsObject() && reply.ContainsKey("code") && reply["code"].ToInt() == 0;
}

// The document as logged: the device id is not written to the log.
std::string ForLog(const JsonValue& data) {
    if (!data.IsObject() || !data.ContainsKey("uuid")) return data.ToJson();
    JsonValue copy = data;
    copy.Set("uuid", "***");
    return copy.ToJson();
}

void ReportLevelNative(int32_t level, const char* status, const std::string& gameName) {
    NativeArgs args{level, std::string(status)};
    // The name is added only when there is one, so the native method is called with two or three
    // arguments.
    if (!gameName.empty()) args.emplace_back(gameName);
    AndroidJavaClassHelper::CallStatic("eventLevel", args);
}

// Writes the level's own keys first, then the common fields, and posts the result. The reply is
// only logged: a level event that fails is neither kept nor sent again.
void PostLevel(int32_t level, const char* status) {
    JsonValue doc = EventLevelInfo(level, status).toJsonData();
    VellGameAnalytics::getStaticParame(doc);
    VellGameAnalytics::connect(VellGameAnalytics::EVENT_LEVEL_URL, doc, [](bool ok, const std::string& text) {
        VellGameAnalytics::showLog((ok ? "上报关卡事件成功:" : "上报关卡事件失败:") + text);
    });
}

// A named-event document: the event's keys, then the common fields.
void PostEvent(const std::string& name, const JsonValue* value, int valueType) {
    JsonValue doc = JsonValue::Object();
    doc.Set("event_key", name);
    doc.Set("event_type", 2);
    // A null value leaves event_value out altogether. The callers pair it with type 0, and use 1
    // for a number, 2 for a string and 3 for JSON text.
    if (value) doc.Set("event_value", *value);
    doc.Set("event_value_type", valueType);
    VellGameAnalytics::getStaticParame(doc);
    VellGameAnalytics::connect(VellGameAnalytics::EVENT_URL, doc, [](bool ok, const std::string& text) {
        VellGameAnalytics::showLog((ok ? "上报自定义事件成功:" : "上报自定义事件失败:") + text);
    });
}

std::string LevelLine(const char* what, int32_t level, const std::string& gameName) {
    // Level 5 without a game name gives "GameWin #level=5".
    if (gameName.empty()) return std::string(what) + " #level=" + std::to_string(level);
    return std::string(what) + " 游戏名: " + gameName + ", 关卡数：" + std::to_string(level);
}

}  // namespace

// ---- records ----

EventLevelInfo::EventLevelInfo(int32_t level, std::string status)
    : levelID(level), levelStatus(std::move(status)), time(VellUtils::ConvertDateTimeToLong()) {}

JsonValue EventLevelInfo::toJsonData() const {
    JsonValue json = JsonValue::Object();
    json.Set("level_id", levelID);
    int status = 0;
    if (levelStatus == LevelStatus::GameStart) status = 1;
    else if (levelStatus == LevelStatus::GameWin) status = 2;
    else if (levelStatus == LevelStatus::GameFail) status = 3;
    else if (levelStatus == LevelStatus::GameSkip) status = 4;
    // A status text that matches none of the four leaves the number at 0, and the key is then
    // omitted.
    if (status != 0) json.Set("status", status);
    json.Set("time", time);
    return json;
}

JsonValue AdEventParameter::toJsonData() const {
    JsonValue json = JsonValue::Object();
    json.Set("adId", adId);
    // -999 stands for "no code" and is not written. Empty msg and tag texts are left out too,
    // whereas adId is written even when empty.
    if (code != -999) json.Set("code", code);
    if (!msg.empty()) json.Set("msg", msg);
    if (!tag.empty()) json.Set("tag", tag);
    return json;
}

// The time is taken when the event is created, not when it is sent, so an event that waits in the
// queue keeps the moment it happened.
EventAdInfo::EventAdInfo(DornAdType type, DornAdStatus status, std::optional<AdEventParameter> parameter)
    : adType(type), adStatus(status), adEventParameter(std::move(parameter)),
      time(VellUtils::ConvertDateTimeToLong()) {}

JsonValue EventAdInfo::toJsonData() const {
    JsonValue json = JsonValue::Object();
    json.Set("ad_type", static_cast<int32_t>(adType));
    json.Set("ad_status", static_cast<int32_t>(adStatus));
    // A non-empty ad id appears twice: here at the top level and again as adId inside ad_info.
    if (adEventParameter && !adEventParameter->adId.empty()) json.Set("ad_id", adEventParameter->adId);
    if (adEventParameter) json.Set("ad_info", adEventParameter->toJsonData());
    json.Set("time", time);
    return json;
}

// ---- transport ----

std::string VellGameAnalytics::MAIN_URL() {
    // The four paths are those that this code posts to; connect appends one of them to the
    // returned base. An empty base is a valid result, which connect answers as a failure.
    return VellUtils::secureBaseAddress(VellUtils::mainUrl(), {LOGIN_URL, EVENT_LEVEL_URL, EVENT_URL, EVENT_AD_URL},
                                        "analytics");
}

void VellGameAnalytics::showLog(const std::string& message) {
    if (VellUtils::openAd) VellUtils::showLog("[DornAnalytics] --- " + message);
}

// Adds the common fields to data in place. Callers run it just before connect, so each document
// carries the stored ids and configuration of that moment.
void VellGameAnalytics::getStaticParame(JsonValue& data) {
    if (!VellUtils::openAd) return;
    data.Set("app_id", VellUtils::config ? VellUtils::config->otherConfig.dorn_app_id : std::string());
    data.Set("sdk_version", VellUtils::version);
    data.Set("app_type", 3);
    data.Set("country", "CN");
    std::string uuid = VellLocalStorage::getStringItem(VellConstant::ST_KEY_UUID, "");
    // The id is generated once and stored, so later documents and later runs with the same storage
    // reuse it.
    if (uuid.empty()) {
        uuid = VellUtils::agenerteUUID();
        VellLocalStorage::setStringItem(VellConstant::ST_KEY_UUID, uuid);
    }
    data.Set("uuid", uuid);
    // The uid is -1 until a successful login has stored one.
    data.Set("uid", VellLocalStorage::getIntItem(VellConstant::ST_KEY_UID, -1));
    data.Set("is_aes", false);
    // The configuration may still be null here; the version and app id then become empty texts.
    const VellCommonConfig* config = VellUtils::config.get();
    if (PlatUtils::isWechat()) {
        data.Set("channel", "wechat");
        data.Set("app_version", config ? config->wechatConfig.version : "");
        data.Set("kyx_app_id", config ? config->wechatConfig.appId : "");
    } else if (PlatUtils::isOppoKyx()) {
        data.Set("channel", "oppo");
        data.Set("app_version", config ? config->oppoKyxConfig.version : "");
        data.Set("kyx_app_id", config ? config->oppoKyxConfig.appId : "");
    } else if (PlatUtils::isKwaiKyx()) {
        // There is no kyx_app_id on this channel, because ReadKyx skips app_id there and the
        // section's appId stays empty.
        data.Set("channel", "kuaishou");
        data.Set("app_version", config ? config->kwaiKyxConfig.version : "");
    } else if (PlatUtils::isDebug()) {
        data.Set("channel", "test");
        data.Set("app_version", "1.0.0");
        data.Set("kyx_app_id", "test");
    }
}

// Posts data to the base address plus path and reports the result through callBack, which may be
// empty. With openAd off it returns without calling callBack at all, so callers check openAd
// first.
void VellGameAnalytics::connect(const std::string& path, const JsonValue& data, CallBack callBack) {
    if (!VellUtils::openAd) return;
    const std::string base = MAIN_URL();
    const std::string url = base + path;
    showLog("connect: #url" + url + " #paramer:" + ForLog(data));
    if (base.empty()) {
        // This answer comes before connect returns. Any state the callback changes must be set up
        // before connect is called.
        if (callBack) callBack(false, "analytics server address is not set");
        return;
    }
    // The engine's transport time-out bounds every request; running out is a failure like any other.
    VellUtils::sendPostRequest(url, {{"data", data.ToJson()}},
                               HttpRequestCallBack(
                                   [callBack](const std::string& body) {
                                       if (callBack) callBack(true, body);
                                   },
                                   [callBack](const std::string& error) {
                                       if (callBack) callBack(false, error);
                                   }));
}

// Lets vellTool add the device's fields to data and answers once they are in. Failures get one
// fixed message in place of the tool's own text. callBack is called without a check, so it must
// not be empty.
void VellGameAnalytics::getDeviceInfo(JsonValue& data, CallBack callBack) {
    if (!VellUtils::vellTool) {
        callBack(false, "获取设备信息失败");
        return;
    }
    VellUtils::vellTool->getDeviceInfo(data, [callBack](bool ok, const std::string& text) {
        if (ok) {
            showLog("获取设备信息完成！" + text);
            callBack(true, text);
        } else {
            callBack(false, "获取设备信息失败");
        }
    });
}

// Collects the common fields, then the device information, then posts the document; each step
// starts from the callback of the one before. In debug mode it succeeds at once with an empty text
// and starts no timer, which fits checkSwitch refusing ad events there. With openAd off,
// callBackFunc is not called.
void VellGameAnalytics::login(CallBack callBackFunc) {
    if (!VellUtils::openAd) return;
    showLog("调用登录接口");
    if (PlatUtils::isDebug()) {
        if (callBackFunc) callBackFunc(true, "");
        return;
    }
    // Shared ownership keeps the document alive after login returns, since the device information
    // may arrive later and is written into it.
    auto data = std::make_shared<JsonValue>(JsonValue::Object());
    getStaticParame(*data);
    getDeviceInfo(*data, [data, callBackFunc](bool ok, const std::string& text) {
        if (!ok) {
            showLog(text);
            // Answered as a failed login, so the SDK still becomes ready.
            if (callBackFunc) callBackFunc(false, text);
            return;
        }
        connect(LOGIN_URL, *data, [callBackFunc](bool ok, const std::string& body) {
            if (ok) {
                const JsonValue reply = JsonValue::Parse(body);
                // Only a reply with code 0 may store the uid, replace the configuration and start
                // the ad event timer.
                if (ReplyCodeIsZero(body)) {
                    const JsonValue replyData = reply["data"];
                    showLog("登录成功! >>result:" + body + " #uid=" + replyData["uid"].Text());
                    if (replyData.ContainsKey("uid")) {
                        // This tests whether an integer is present, not whether it is non-zero, so
                        // a uid of 0 is stored as well.
                        if (auto uid = replyData["uid"].ToInt())
                            VellLocalStorage::setIntItem(VellConstant::ST_KEY_UID, *uid);
                        else
                            showLog("login reply uid is not an integer; kept the stored one");
                    }
                    // The flag is a copy of a configuration value, so it has to be read again once
                    // the reply has replaced the configuration.
                    if (reply.ContainsKey("app_data") && VellUtils::replaceConfig(reply["app_data"]))
                        VellUtils::show_log_to_console = VellUtils::getConfigBooleanValue("show_log_to_console", false);
                    // Started after the uid is stored, so that the batches carry the new uid and
                    // not -1.
                    startEventAdTask();
                }
            } else {
                showLog("登录失败!");
            }
            if (callBackFunc) callBackFunc(ok, body);
        });
    });
}

void VellGameAnalytics::startEventAdTask() {
    if (!VellUtils::openAd) return;
    // A repeated login must not start a second timer. The id alone is not enough: if VellTimer no
    // longer knows it, a new timer is started.
    if (eventAdTimer != -1 && VellTimer::GetTimer(eventAdTimer)) return;
    eventAdTimer = VellTimer::SetInterval(10, &VellGameAnalytics::processEventAdQueue, -1);
}

// Sends the queued ad events as one batch. isProcessQueue allows one batch in flight at a time;
// without it, a tick during a slow request would send the same events again.
void VellGameAnalytics::processEventAdQueue() {
    if (!VellUtils::openAd) return;
    showLog("处理广告事件队列：#length=" + std::to_string(eventAdList.size()) +
            " #isProcessQueue=" + vell::BoolText(isProcessQueue));
    if (isProcessQueue || eventAdList.empty()) return;
    // Set before connect, because connect can fail at once and its callback clears the flag. Set
    // afterwards, the flag would stay true and block later batches.
    isProcessQueue = true;
    // The batch covers the events present now. New ones are appended behind them, so the first
    // count entries remain the ones that were sent.
    const size_t count = eventAdList.size();
    JsonValue data = JsonValue::Object();
    getStaticParame(data);
    JsonValue events = JsonValue::Array();
    for (size_t i = 0; i < count; ++i) events.Add(eventAdList[i].toJsonData());
    // The array is stored as JSON text, so inside the document ad_data is a string and not a
    // nested array.
    data.Set("ad_data", events.ToJson());
    const int generation = g_generation;
    connect(EVENT_AD_URL, data, [count, generation](bool ok, const std::string& body) {
        // A reply from before a reset leaves at once, without touching the queue or
        // isProcessQueue, which may now belong to a newer batch.
        if (generation != g_generation) return;
        // With 5 events sent and 2 added meanwhile, success removes the first 5 and keeps 2. On
        // failure all 7 stay, and the next tick sends them together.
        if (ok && ReplyCodeIsZero(body)) {
            // Events queued while the batch was in flight stay.
            eventAdList.erase(eventAdList.begin(),
                              eventAdList.begin() + static_cast<std::ptrdiff_t>(std::min(count, eventAdList.size())));
            showLog("上报广告事件队列成功!");
        } else {
            showLog("上报广告事件队列失败！");
        }
        isProcessQueue = false;
    });
}

// isProcessQueue must be cleared here: the reply to a batch still in flight is ignored after the
// generation changes and would not clear it.
void VellGameAnalytics::ResetStatics() {
    eventAdList.clear();
    isProcessQueue = false;
    eventAdTimer = -1;
    ++g_generation;
}

// ---- events ----

bool VellGameAnalytics::checkSwitch() {
    if (!VellUtils::openAd) return false;
    if (PlatUtils::isDebug()) {
        showLog("测试模式下，不进行服务器上报！");
        return false;
    }
    // Android is accepted before the app id check, so it needs neither a loaded configuration nor
    // a dorn_app_id.
    if (PlatUtils::isAndroid()) return true;
    if (!VellUtils::config || VellUtils::config->otherConfig.dorn_app_id.empty()) {
        showLog("dorn_app_id 未配置，不进行上报！");
        return false;
    }
    return true;
}

// Logs the start even when checkSwitch then refuses the report, so debug runs still show the line.
void VellGameAnalytics::GameStart(int32_t level, const std::string& gameName) {
    if (!VellUtils::openAd) return;
    VellUtils::showLog(LevelLine("GameStart", level, gameName));
    if (!checkSwitch()) return;
    if (PlatUtils::isAndroid())
        ReportLevelNative(level, LevelStatus::GameStart, gameName);
    else
        PostLevel(level, LevelStatus::GameStart);
}

void VellGameAnalytics::GameWin(int32_t level, bool showAd, const std::string& gameName) {
    if (!VellUtils::openAd) return;
    // Counted before any platform check, so wins in debug mode count too. WrapAdd makes the
    // counter wrap round at the integer limit, where a plain addition would overflow.
    VellLocalStorage::setIntItem("levelComplateCount", engine::WrapAdd(VellLocalStorage::getIntItem("levelComplateCount", 0), 1));
    VellUtils::showLog(LevelLine("GameWin", level, gameName));
    // The game-over ad is asked for before the report goes out.
    if (showAd) showGameOverAd(LevelStatus::GameWin, level);
    if (PlatUtils::isAndroid())
        ReportLevelNative(level, LevelStatus::GameWin, gameName);
    else if (checkSwitch())
        PostLevel(level, LevelStatus::GameWin);
}

// Works like GameWin, but leaves the stored win counter alone.
void VellGameAnalytics::GameFail(int32_t level, bool showAd, const std::string& gameName) {
    if (!VellUtils::openAd) return;
    VellUtils::showLog(LevelLine("GameFail", level, gameName));
    if (showAd) showGameOverAd(LevelStatus::GameFail, level);
    if (PlatUtils::isAndroid())
        ReportLevelNative(level, LevelStatus::GameFail, gameName);
    else if (checkSwitch())
        PostLevel(level, LevelStatus::GameFail);
}

// Chooses the ad at the end of a level: a video when the level is a multiple of the interval and
// the result fits the show type, otherwise a plain interstitial. With interval 3 and type
// "success", winning level 6 gives a video, while winning level 7 or failing level 6 gives the
// interstitial.
void VellGameAnalytics::showGameOverAd(const std::string& levelStatus, int32_t level) {
    const int32_t interval = VellUtils::getConfigIntValue("auto_video_interval", -1);
    const std::string showType = VellUtils::getConfigStrValue("auto_video_show_type", "all");
    const std::string videoType = VellUtils::getConfigStrValue("auto_video_type", "full_video");
    const bool typeMatches = showType == "all" || (showType == "success" && levelStatus == LevelStatus::GameWin) ||
                             (showType == "fail" && levelStatus == LevelStatus::GameFail);
    // Testing interval > 0 first keeps the default -1 from matching and avoids a division by zero.
    // Level 0 counts as a multiple of any interval.
    const bool video = interval > 0 && level % interval == 0 && typeMatches;
    // The manager may be null; the choice is then logged but no ad is asked for.
    VellAdManager* manager = VellUtils::adManager.get();
    if (video && videoType == "reward_video") {
        VellUtils::showLog("结算显示激励视频广告！");
        if (manager) manager->showReardVideoAd(std::nullopt, false);
    } else if (video) {
        VellUtils::showLog("结算显示插屏视频广告！");
        if (manager) manager->showIntersitialVideoAd();
    } else {
        VellUtils::showLog("结算显示插屏广告！");
        if (manager) manager->showIntersititialAd(VellAdLocation::Over);
    }
}

void VellGameAnalytics::EventWithName(const std::string& name) {
    if (!VellUtils::openAd) return;
    VellUtils::showLog("上报自定义事件:" + name);
    if (!checkSwitch()) return;
    if (PlatUtils::isAndroid())
        AndroidJavaClassHelper::CallStatic("eventWithName", {name});
    else
        PostEvent(name, nullptr, 0);
}

void VellGameAnalytics::EventWithNameAndstringValue(const std::string& name, const std::string& value) {
    if (!checkSwitch()) return;
    VellUtils::showLog("上报带字符串参数自定义事件:#name=" + name + " #value=" + value);
    if (PlatUtils::isAndroid()) {
        AndroidJavaClassHelper::CallStatic("eventWithNameAndstringValue", {name, value});
        return;
    }
    const JsonValue v(value);
    PostEvent(name, &v, 2);
}

// The value is a float in spite of the name, so fractions are kept: 2.5 is logged as "2.5". Whole
// numbers are exact only up to 16777216; 16777217 already becomes 16777216.
void VellGameAnalytics::EventWithNameAndIntValue(const std::string& name, float value) {
    if (!checkSwitch()) return;
    VellUtils::showLog("上报带数字参数自定义事件:#name=" + name + " #value=" + vell::FloatText(value));
    if (PlatUtils::isAndroid()) {
        AndroidJavaClassHelper::CallStatic("eventWithNameAndIntValue", {name, value});
        return;
    }
    const JsonValue v(value);
    PostEvent(name, &v, 1);
}

void VellGameAnalytics::EventWithNameAndJsonValue(const std::string& name, const JsonValue& value) {
    if (!checkSwitch()) return;
    const std::string text = value.ToJson();
    VellUtils::showLog("上报带JSON对象参数自定义事件:#name=" + name + " #value=" + text);
    if (PlatUtils::isAndroid()) {
        AndroidJavaClassHelper::CallStatic("eventWithNameAndJsonValue", {name, text});
        return;
    }
    // The object is sent as a string holding its JSON, the same text that Android receives, and
    // type 3 tells it from an ordinary string.
    const JsonValue v(text);
    PostEvent(name, &v, 3);
}

// Only queues the event; processEventAdQueue sends it later. Events queued before login wait in
// the list until the timer runs. Without a parameter the record has neither ad_id nor ad_info.
void VellGameAnalytics::EventAd(DornAdType adType, DornAdStatus adStatus) {
    if (!checkSwitch()) return;
    eventAdList.emplace_back(adType, adStatus, std::nullopt);
}

// Queues like EventAd, but keeps the parameter with the event, so its document also gets an
// ad_info object.
void VellGameAnalytics::EventAdWithObj(DornAdType adType, DornAdStatus adStatus, const AdEventParameter& parameter) {
    if (!checkSwitch()) return;
    eventAdList.emplace_back(adType, adStatus, parameter);
}
