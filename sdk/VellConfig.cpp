/*
 * Checks a JSON configuration for the running platform and copies it into that platform's section
 * of VellCommonConfig. init_local_config picks one platform, resets its section to the defaults
 * and, on a quick-game channel, lets ReadKyx fill it; the other sections are left alone. The
 * Android and debug branches accept non-empty data whatever keys are absent.
 */
#include "sdk/VellConfig.h"

#include "sdk/PlatUtils.h"
#include "sdk/VellUtils.h"

using engine::JsonValue;

namespace {

// Reads the quick-game keys in order; the first missing key fails the validation.
bool ReadKyx(const JsonValue& data, VellKyxConfig& out, bool kwai) {
    // kwaiNeeds marks the keys read on the kwai channel. The others are skipped there even when
    // present, so appId stays empty in that section.
    struct Key {
        const char* name;
        bool kwaiNeeds;
    };
    const Key keys[] = {{"app_id", false},
                        {"banner_configs", false},
                        {"version", true},
                        {"reward_video_pos_id", true},
                        {"interstitial_configs", false}};
    for (const Key& key : keys) {
        if (kwai && !key.kwaiNeeds) continue;
        if (!data.ContainsKey(key.name)) {
            VellUtils::showLog(std::string("本地配置数据不包含‘") + key.name + "’字段，联系运营获取并配置",
                               VellLogType::Error);
            // Fields read before the missing key stay filled: on wechat, data without version
            // still leaves appId and bannerAdConfigs set.
            return false;
        }
        const JsonValue value = data[key.name];
        const std::string name = key.name;
        if (name == "app_id") out.appId = value.Text();
        else if (name == "banner_configs") out.bannerAdConfigs = value;
        else if (name == "version") out.version = value.Text();
        else if (name == "reward_video_pos_id") out.reward_video_pos_id = value.Text();
        else out.intersitialAdConfigs = value;
    }
    return true;
}

}  // namespace

bool VellCommonConfig::init_local_config(const JsonValue& data) {
    if (data.IsEmpty() || data.IsNull()) {
        VellUtils::showLog("本地配置为空，验证失败！", VellLogType::Error);
        return false;
    }
    if (PlatUtils::isWechat()) {
        wechatConfig = VellWechatConfig{};
        return ReadKyx(data, wechatConfig, false);
    }
    if (PlatUtils::isOppoKyx()) {
        oppoKyxConfig = VellOppoKyxConfig{};
        return ReadKyx(data, oppoKyxConfig, false);
    }
    if (PlatUtils::isKwaiKyx()) {
        kwaiKyxConfig = VellKwaiKyxConfig{};
        return ReadKyx(data, kwaiKyxConfig, true);
    }
    if (PlatUtils::isAndroid()) {
        androidConfig = VellNativeAndroidConfig{};
        if (data.ContainsKey("app_id")) androidConfig.appId = data["app_id"].Text();
        if (data.ContainsKey("version")) androidConfig.version = data["version"].Text();
        if (data.ContainsKey("channel")) {
            androidConfig.channel = data["channel"].Text();
            // PlatUtils gets the channel only when the data names one; otherwise native_channel
            // keeps its earlier value.
            PlatUtils::native_channel = androidConfig.channel;
        }
        return true;
    }
    debugConfig = VellDebugConfig{};
    return true;
}
