#pragma once
// The SDK configuration's typed sections and their validation.
#include <string>

#include "engine/json/Json.h"

struct VellOtherConfig {
    std::string dorn_app_id;  // the analytics application id
};

struct VellNativeAndroidConfig {
    std::string appId;
    std::string version = "1.0.0";
    std::string channel;
};

struct VellDebugConfig {
    std::string appId;
    std::string version = "1.0.0";
};

// The quick-game sections share one shape.
struct VellKyxConfig {
    std::string appId;
    std::string version = "1.0.0";
    std::string reward_video_pos_id;
    engine::JsonValue bannerAdConfigs;
    engine::JsonValue intersitialAdConfigs;
};
struct VellWechatConfig : VellKyxConfig {};
struct VellOppoKyxConfig : VellKyxConfig {};
struct VellKwaiKyxConfig : VellKyxConfig {};

// Declared with the configuration; nothing makes or reads them.
struct LocalConfigModel {
    std::string app_id, package_name, banner_id, intersititial_id, reward_video_id;
};
struct LocalConfigJsonArryModel {
    LocalConfigModel wechat, test;
};

class VellCommonConfig {
public:
    VellOtherConfig otherConfig;
    VellNativeAndroidConfig androidConfig;
    VellDebugConfig debugConfig;
    VellWechatConfig wechatConfig;
    VellOppoKyxConfig oppoKyxConfig;
    VellKwaiKyxConfig kwaiKyxConfig;

    // Validates a configuration for the running platform and fills the platform's section; false when
    // there is no data (or, on a quick-game channel, a required key is missing).
    bool init_local_config(const engine::JsonValue& data);
};
