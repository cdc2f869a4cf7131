#pragma once
// The small records that travel with ad requests.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "engine/json/Json.h"

// Placement of an ad or corner widget. Field order is the JSON order sent to the native layer.
struct VellAdParame {
    int32_t location = 0;
    bool isTimeRefresh = false;
    engine::Ref<engine::Transform> parent;  // none: the canvas object "Canvas"
    float left = -1;                        // margins; negative = unset
    float top = -1;
    float right = -1;
    float bottom = -1;
    float scale = 1;
    int32_t winSizeWidth = 0;   // the screen size when the record was made
    int32_t winSizeHeight = 0;

    VellAdParame();
    VellAdParame(int32_t location, bool isTimeRefresh);
    VellAdParame(engine::Transform* parent, float left, float top, float right, float bottom);
    VellAdParame(engine::Transform* parent, float left, float top, float right, float bottom, float scale);

    // "adParame: #location=2  #parent=... #left=-1 ..." for logs.
    std::string ToString() const;
    // The ten fields in declaration order; the parent is always null.
    engine::JsonValue ToJson() const;
    std::string ToJsonText() const { return ToJson().ToJson(); }
};

// Ad locations the game passes by number.
struct VellAdLocation {
    static constexpr int32_t None = 0;
    static constexpr int32_t Home = 1;
    static constexpr int32_t Level = 2;
    static constexpr int32_t Skin = 3;
    static constexpr int32_t Game = 4;
    static constexpr int32_t Pause = 5;
    static constexpr int32_t Over = 6;
};

// One entry of "ad_location_configs": the ad kinds allowed at a location.
struct VellAdConfig {
    int32_t location = -1;
    bool show_banner_ad = true;
    bool show_intersitial_ad = true;
    // "#location=2 #show_banner_ad=False #show_intersitial_ad=True"
    std::string ToString() const;
};

// One rewarded-video request: the success action and the failure action with its message.
struct RewardVideoCallBack {
    std::function<void()> onSuccess;
    std::function<void(const std::string&)> onFail;
    RewardVideoCallBack() = default;
    RewardVideoCallBack(std::function<void()> success, std::function<void(const std::string&)> fail)
        : onSuccess(std::move(success)), onFail(std::move(fail)) {}
};

enum class DornAdType : int32_t {
    BANNER = 1,
    INTERSTITIAL = 2,
    REWARD_VIDEO = 3,
    SPLASH = 4,
    NATIVE_BANNER = 5,
    NATIVE_INTERSTITIAL = 6,
    NATIVE_ICON = 7,
    INTERSTITIAL_VIDEO = 8,
    NATIVE = 9,
    NATIVE_TEMPLATE = 10,
    NATIVE_SPLASH = 11,
    NATIVE_TEMPLATE_SPLASH = 12,
    NATIVE_TEMPLATE_INTERSTITIAL = 13,
    NATIVE_TEMPLATE_BANNER = 14,
};

enum class DornAdStatus : int32_t {
    REQUEST = 0,
    REQUEST_SUCCESS = 1,
    REQUEST_FAIL = 2,
    SHOW_SUCCESS = 3,
    SHOW_FAIL = 4,
    CLICK = 5,
    REWARD_SUCCESS = 6,
    REWARD_FAIL = 7,
    AD_ID_REQUEST = 10,
    AD_ID_REQUEST_SUCCESS = 11,
    AD_ID_REQUEST_FAIL = 12,
};
