// The SDK's outside input: its configuration text and the analytics server's login reply. The first byte picks
// which, and the quick-game channel whose section is read; the rest is the text. A configuration goes the way of
// the SDK's start-up (the settings and the AES utility from its "other" section, then the channel's section
// validated); a login reply the way of a successful login (its code, its uid, its replacement configuration).
// Then everything the game and the ads read from the configuration is read: the remote switches as text,
// integer, float and flag, and the ad placements.
#include <cstdint>
#include <string>

#include "engine/core/Core.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzWorld.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellAdAgentNativeAndroid.h"
#include "sdk/VellConfig.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace {

const char* const kSwitches[] = {"rightDoorColor", "isAutoEnterLevel_1", "isUseNiBaRen", "isOpenAdPoint_Level_5",
                                 "isOpenLevelGuide", "isAutoEnterHouse", "minEnterHouseLevel", "isDirectEndLevel",
                                 "interval_time_show_cp", "banner_refresh_time", "show_log_to_console",
                                 "isShowIntersititial_houseUI", "isShowBanner_jieSuanUI"};
constexpr VellChannel kChannels[] = {VellChannel::None, VellChannel::Wechat, VellChannel::OppoKyx,
                                     VellChannel::KwaiKyx};

void ReadEverything() {
    for (const char* key : kSwitches) {
        (void)VellUtils::getConfigStrValue(key, "false");
        (void)VellUtils::getConfigIntValue(key, -1);
        (void)VellUtils::getConfigFloatValue(key, -1);
        (void)VellUtils::getConfigBooleanValue(key, false);
    }
    const auto placements = ReadAdLocationConfigs(VellUtils::getConfigJsonArryValue("ad_location_configs"));
    for (int32_t location = -1; location <= 13; ++location) LookupAdConfig(placements, location, location % 2 == 0);
}

void Configuration(const std::string& text) {
    VellUtils::ApplySettings(VellSettings{.configText = text});
    VellUtils::config = std::make_shared<VellCommonConfig>();
    VellUtils::configJsonData = VellUtils::loadConfig();
    if (!VellUtils::configJsonData.IsEmpty() && VellUtils::config->init_local_config(VellUtils::configJsonData))
        ReadEverything();
}

void LoginReply(const std::string& body) {
    VellUtils::config = std::make_shared<VellCommonConfig>();
    const JsonValue reply = JsonValue::Parse(body);
    if (!reply.IsObject() || !reply.ContainsKey("code") || reply["code"].ToInt() != 0) return;
    const JsonValue data = reply["data"];
    (void)data["uid"].Text();
    (void)data["uid"].ToInt();
    if (reply.ContainsKey("app_data") && VellUtils::replaceConfig(reply["app_data"]))
        (void)VellUtils::getConfigBooleanValue("show_log_to_console", false);
    ReadEverything();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzworld::Silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    VellUtils::ResetStatics();
    PlatUtils::channel = kChannels[data[0] % 4];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 4)
        LoginReply(text);
    else
        Configuration(text);
    VellUtils::ResetStatics();
    return 0;
}
