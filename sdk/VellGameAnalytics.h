#pragma once
// Analytics: level and named events, the game-over ad policy, and the transport to the analytics server
// (login, common fields, ad-event batches). On Android events go to the native layer instead; in the
// editor nothing is sent.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/net/Http.h"
#include "sdk/VellAdParame.h"
#include "sdk/VellUtils.h"

struct LevelStatus {
    static constexpr const char* GameStart = "start";
    static constexpr const char* GameWin = "complete";
    static constexpr const char* GameFail = "fail";
    static constexpr const char* GameSkip = "skip";
};

// One level event, stamped when made.
struct EventLevelInfo {
    int32_t levelID = 0;
    std::string levelStatus;
    int64_t time = 0;
    EventLevelInfo(int32_t level, std::string status);
    // "level_id", "status" (start 1, complete 2, fail 3, skip 4; left out otherwise), "time".
    engine::JsonValue toJsonData() const;
};

struct AdEventParameter {
    int32_t code = -999;  // -999: unset
    std::string msg;
    std::string tag;
    std::string adId;
    explicit AdEventParameter(std::string adId_) : adId(std::move(adId_)) {}
    AdEventParameter(std::string adId_, int32_t code_, std::string msg_)
        : code(code_), msg(std::move(msg_)), adId(std::move(adId_)) {}
    AdEventParameter(std::string adId_, int32_t code_, std::string msg_, std::string tag_)
        : code(code_), msg(std::move(msg_)), tag(std::move(tag_)), adId(std::move(adId_)) {}
    // "adId", then "code" unless unset, "msg" and "tag" when not empty.
    engine::JsonValue toJsonData() const;
};

// One queued ad event, stamped when made.
struct EventAdInfo {
    DornAdType adType;
    DornAdStatus adStatus;
    std::optional<AdEventParameter> adEventParameter;
    int64_t time = 0;
    EventAdInfo(DornAdType type, DornAdStatus status, std::optional<AdEventParameter> parameter);
    // "ad_type", "ad_status", "ad_id" (a parameter with an id), "ad_info" (a parameter), "time".
    engine::JsonValue toJsonData() const;
};

// The frame-stepped web request tasks; they run on the facade's object.
class VellHttpRequest {
public:
    static void PostRequest(const std::string& url, const engine::HttpForm& form, HttpRequestCallBack callBack) {
        VellUtils::sendPostRequest(url, form, std::move(callBack));
    }
    static void GetRequest(const std::string& url, HttpRequestCallBack callBack) {
        VellUtils::sendGetRequest(url, std::move(callBack));
    }
};

class VellGameAnalytics {
public:
    using CallBack = std::function<void(bool ok, const std::string& text)>;

    static constexpr const char* LOGIN_URL = "as/login/v2";
    static constexpr const char* EVENT_LEVEL_URL = "ae/glevel";
    static constexpr const char* EVENT_URL = "ae/event";
    static constexpr const char* EVENT_AD_URL = "ae/ad";

    static inline std::vector<EventAdInfo> eventAdList;
    static inline bool isProcessQueue = false;
    static inline int32_t eventAdTimer = -1;

    // The server's base address (a setting), ending in "/" (added where the setting lacks it); empty when none is
    // set or when it is refused (VellUtils::secureBaseAddress: the requests carry the device and user ids, and the
    // login's reply becomes the configuration, so the host every request goes to is the host checked), so nothing
    // is posted.
    static std::string MAIN_URL();

    static void showLog(const std::string& message);
    // Appends the common fields to an object.
    static void getStaticParame(engine::JsonValue& data);
    // Posts one document to the base address + path as the single form field "data".
    static void connect(const std::string& path, const engine::JsonValue& data, CallBack callBack);
    static void login(CallBack callBackFunc);
    static void getDeviceInfo(engine::JsonValue& data, CallBack callBack);
    static void startEventAdTask();
    static void processEventAdQueue();

    static bool checkSwitch();
    static void GameStart(int32_t level, const std::string& gameName = "");
    static void GameWin(int32_t level, bool showAd, const std::string& gameName = "");
    static void GameFail(int32_t level, bool showAd, const std::string& gameName = "");
    static void showGameOverAd(const std::string& levelStatus, int32_t level);
    static void EventWithName(const std::string& name);
    static void EventWithNameAndstringValue(const std::string& name, const std::string& value);
    static void EventWithNameAndIntValue(const std::string& name, float value);
    static void EventWithNameAndJsonValue(const std::string& name, const engine::JsonValue& value);
    static void EventAd(DornAdType adType, DornAdStatus adStatus);
    static void EventAdWithObj(DornAdType adType, DornAdStatus adStatus, const AdEventParameter& parameter);

    // Empties the queue and forgets the batch timer (a fresh run, for tests).
    static void ResetStatics();
};
