/*
 * Checks how VellUtils reads, overrides, loads and replaces its configuration, which lives in
 * static state. Getter tests put JSON straight into VellUtils::configJsonData, then compare
 * answers and log lines. Loading tests supply a resource text or a native answer, call
 * VellUtils::loadConfig, and look at both the returned value and what was filled into
 * VellUtils::config and the settings. ApplySettings therefore has to come before the load that
 * uses it, and a LogCapture before the calls whose messages are checked. The closing tests take
 * the text from vellcontent::BuildConfigText, check its keys and start the SDK from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellConfig.h"
#include "sdk/VellContent.h"
#include "sdk/VellUtils.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace engine;

namespace {

// The tests change statics such as openAd, configJsonData and PlatUtils::channel without putting
// them back, so they rely on the SdkTest base for a fresh start each time.
class ConfigTest : public sdktest::SdkTest {
protected:
    // Assigns the parsed JSON directly, bypassing loadConfig and its checks. VellUtils::config
    // stays as it was, so a test that needs that object has to create it.
    void Live(const std::string& json) { VellUtils::configJsonData = JsonValue::Parse(json); }
};

// Strings and numbers with the same text are indistinguishable here: "15" and 15 both answer "15".
// Booleans come out capitalised, and objects and arrays answer a fixed phrase instead of their
// content.
TEST_F(ConfigTest, TextGetterReadsTheTextFormOfEachKind) {
    Live(R"({"s":"15","i":15,"f":2.5,"t":true,"F":false,"o":{"a":1},"a":[1]})");
    struct Case {
        const char* key;
        const char* text;
    };
    for (const Case c : {Case{"s", "15"}, Case{"i", "15"}, Case{"f", "2.5"}, Case{"t", "True"}, Case{"F", "False"},
                         Case{"o", "JSON object"}, Case{"a", "JSON array"}}) {
        EXPECT_EQ(VellUtils::getConfigStrValue(c.key, "dflt"), c.text) << c.key;
    }
    EXPECT_EQ(VellUtils::getConfigStrValue("missing", "green"), "green");
}

// The typed getters parse the text form, so the JSON kind does not matter as long as the text
// reads as the wanted type.
TEST_F(ConfigTest, TypedGettersConvertTheTextForm) {
    Live(R"({"digits":"15","n":15,"half":"2.5","yes":true,"YES":"TRUE","no":"false","word":"maybe","frac":2.5})");
    EXPECT_EQ(VellUtils::getConfigIntValue("digits", -1), 15);
    EXPECT_EQ(VellUtils::getConfigIntValue("n", -1), 15);
    EXPECT_FLOAT_EQ(VellUtils::getConfigFloatValue("half", 0), 2.5f);
    EXPECT_TRUE(VellUtils::getConfigBooleanValue("yes", false));
    EXPECT_TRUE(VellUtils::getConfigBooleanValue("YES", false));
    // The default is the opposite of the expected answer, so false can only have come from the
    // stored "false". The checks above do the same with true.
    EXPECT_FALSE(VellUtils::getConfigBooleanValue("no", true));
    // Values that do not read as the type answer the caller's default, with a warning.
    LogCapture log;
    EXPECT_TRUE(VellUtils::getConfigBooleanValue("word", true));
    // A fraction is not truncated: 2.5 does not read as an integer, so the answer is the default 7
    // and not 2.
    EXPECT_EQ(VellUtils::getConfigIntValue("frac", 7), 7);
    EXPECT_FLOAT_EQ(VellUtils::getConfigFloatValue("word", 1.5f), 1.5f);
    // The warning prints the default in its text form, so a boolean default appears as True and a
    // float default as 1.5.
    EXPECT_TRUE(log.Contains("[VellCommon]:配置字段: word 的值无法读取，返回本地默认值: True"));
    EXPECT_TRUE(log.Contains("[VellCommon]:配置字段: frac 的值无法读取，返回本地默认值: 7"));
    EXPECT_TRUE(log.Contains("[VellCommon]:配置字段: word 的值无法读取，返回本地默认值: 1.5"));
    // Absent keys answer the default.
    EXPECT_EQ(VellUtils::getConfigIntValue("native_icon_refresh_time", -1), -1);
    EXPECT_FLOAT_EQ(VellUtils::getConfigFloatValue("first_show_ad_time", 0), 0);
}

// A JSON true has the text "True", so code that compares the string getter's answer with "true"
// sees the switch as off. The boolean getter ignores case and sees it as on. A switch compared as
// text must therefore be stored as the string "true".
TEST_F(ConfigTest, AJsonBooleanSwitchReadsAsOffToTheGame) {
    Live(R"({"showMakeup":true})");
    EXPECT_NE(VellUtils::getConfigStrValue("showMakeup", "false"), "true");
    EXPECT_TRUE(VellUtils::getConfigBooleanValue("showMakeup", false));
}

// A present key logs the same line whichever getter reads it. For an absent key the string getter
// logs the default it returns, while the integer, float, boolean and JSON getters only log that
// the parameter is missing.
TEST_F(ConfigTest, GettersLogWhatTheyAnswer) {
    Live(R"({"banner_refresh_time":30,"t":true,"isShowMakeup":"true","f":2.5,"a":[1]})");
    LogCapture log;
    VellUtils::getConfigStrValue("rightDoorColor", "green");
    VellUtils::getConfigStrValue("isShowMakeup", "false");
    VellUtils::getConfigIntValue("banner_refresh_time", -1);
    VellUtils::getConfigIntValue("absent", -1);
    VellUtils::getConfigFloatValue("absentFloat", 0);
    VellUtils::getConfigBooleanValue("absentSwitch", false);
    VellUtils::getConfigJsonArryValue("absentList");
    VellUtils::getConfigBooleanValue("t", false);
    VellUtils::getConfigFloatValue("f", 0);
    VellUtils::getConfigJsonArryValue("a");
    EXPECT_TRUE(log.Contains("[VellCommon]:服务器不包含字段: rightDoorColor，返回本地默认值: green"));
    EXPECT_TRUE(log.Contains("[VellCommon]:服务器包含字段: isShowMakeup，返回值: true"));
    EXPECT_TRUE(log.Contains("[VellCommon]:服务器包含字段: f，返回值: 2.5"));
    EXPECT_TRUE(log.Contains("[VellCommon]:服务器包含字段: a，返回值: JSON array"));
    EXPECT_TRUE(log.Contains("[VellCommon]:服务器包含字段: banner_refresh_time，返回值: 30"));
    EXPECT_TRUE(log.Contains("[VellCommon]:配置中没有absent参数！"));
    EXPECT_TRUE(log.Contains("[VellCommon]:配置中没有absentFloat参数！"));
    EXPECT_TRUE(log.Contains("[VellCommon]:配置中没有absentSwitch参数！"));
    EXPECT_TRUE(log.Contains("[VellCommon]:配置中没有absentList参数！"));
    EXPECT_TRUE(log.Contains("[VellCommon]:服务器包含字段: t，返回值: True"));
}

// Turning openAd off bypasses the stored values even though the keys exist: "blue" is ignored for
// "green" and 3 for -1. The JSON getter takes no default, so it answers an empty value.
TEST_F(ConfigTest, WithAdsOffEveryGetterAnswersItsDefaultSilently) {
    Live(R"({"rightDoorColor":"blue","n":3,"a":[1]})");
    VellUtils::openAd = false;
    LogCapture log;
    EXPECT_EQ(VellUtils::getConfigStrValue("rightDoorColor", "green"), "green");
    EXPECT_EQ(VellUtils::getConfigIntValue("n", -1), -1);
    EXPECT_TRUE(VellUtils::getConfigJsonArryValue("a").IsEmpty());
    // The capture begins after the setup, so an empty list means that none of the three getters
    // logged anything.
    EXPECT_TRUE(log.lines().empty());
}

// The values given for one run come before the configuration, which keeps its own; with ads off they are not read.
TEST_F(ConfigTest, ARunsOwnValuesComeFirstAndLeaveTheConfigurationAlone) {
    Live(R"({"showMakeup":"false","rightDoorColor":"green","n":3})");
    VellSettings s;
    // The run's values are strings whatever the type they stand for, and the getters convert them
    // like configured text: "7" answers the integer 7 although the configuration holds 3.
    s.configValues = {{"showMakeup", "true"}, {"rightDoorColor", "blue"}, {"n", "7"}, {"absent", "2.5"}};
    VellUtils::ApplySettings(s);
    EXPECT_EQ(VellUtils::getConfigStrValue("showMakeup", "false"), "true");
    EXPECT_EQ(VellUtils::getConfigStrValue("rightDoorColor", "green"), "blue");
    EXPECT_EQ(VellUtils::getConfigIntValue("n", -1), 7);
    EXPECT_FLOAT_EQ(VellUtils::getConfigFloatValue("absent", 0), 2.5f);
    EXPECT_TRUE(VellUtils::getConfigBooleanValue("showMakeup", false));
    // A key given only for the run counts as present, although the configuration itself has no
    // "absent".
    EXPECT_TRUE(VellUtils::checkConfigHashKey("absent"));
    // Comparing the serialised form shows that the overrides are looked up separately and not
    // merged in: n is still the number 3, and no key was added.
    EXPECT_EQ(VellUtils::configJsonData.ToJson(), R"({"showMakeup":"false","rightDoorColor":"green","n":3})");
    // A later configuration (the login's) does not take them away.
    Live(R"({"showMakeup":"false"})");
    EXPECT_EQ(VellUtils::getConfigStrValue("showMakeup", "false"), "true");
    VellUtils::openAd = false;
    EXPECT_EQ(VellUtils::getConfigStrValue("showMakeup", "false"), "false");
}

// A missing key gives a value that can be used without a null check: it counts zero entries and
// serialises to no text, so a loop over it simply does not run.
TEST_F(ConfigTest, AMissingJsonKeyAnswersAnEmptyValue) {
    Live(R"({"ad_location_configs":[{"location":2}]})");
    const JsonValue missing = VellUtils::getConfigJsonArryValue("nope");
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_EQ(missing.Count(), 0);
    EXPECT_EQ(missing.ToJson(), "");
    EXPECT_EQ(VellUtils::getConfigJsonArryValue("ad_location_configs").Count(), 1);
    EXPECT_TRUE(VellUtils::checkConfigHashKey("ad_location_configs"));
    // The key lookup must also cope with having no configuration at all, where it answers false.
    VellUtils::configJsonData = JsonValue();
    EXPECT_FALSE(VellUtils::checkConfigHashKey("ad_location_configs"));
}

TEST_F(ConfigTest, TheResourceGivesTheTestSectionAndTheAppId) {
    UseConfig(R"({"banner_refresh_time":10})", "dorn-42");
    // loadConfig returns the test section but does not store it as the live configuration here;
    // the app id arrives by another way, in the otherConfig part of VellUtils::config.
    const JsonValue live = VellUtils::loadConfig();
    EXPECT_EQ(live.ToJson(), R"({"banner_refresh_time":10})");
    EXPECT_EQ(VellUtils::config->otherConfig.dorn_app_id, "dorn-42");
}

// An app id and a "test" section are both required. The second and third cases have the section
// but no id, the fourth has the id but no section, and the last is not JSON; each one gives an
// empty value.
TEST_F(ConfigTest, AResourceWithoutAppIdOrSectionGivesNoConfiguration) {
    struct Case {
        const char* text;  // none: no configuration resource at all
        const char* log;
    };
    for (const Case c : {Case{nullptr, "[VellCommon]:configuration resource VellConfig/configs not found"},
                         Case{R"({"test":{}})", "dorn_app_id 未配置！组件不执行初始化！"},
                         Case{R"({"other":{},"test":{}})", "dorn_app_id 未配置！组件不执行初始化！"},
                         Case{R"({"other":{"dorn_app_id":"a"}})", ""}, Case{"not json", "not JSON"}}) {
        const std::string name = c.text ? c.text : "no resource";
        // Clearing the content and leaving configText unset removes both sources of the text,
        // which is what the not-found message needs.
        if (!c.text) UseContent({});
        VellSettings s;
        if (c.text) s.configText = c.text;
        VellUtils::ApplySettings(s);
        LogCapture log;
        EXPECT_TRUE(VellUtils::loadConfig().IsEmpty()) << name;
        // Looks at the first character, so a case whose expected text is empty checks only the
        // returned value.
        if (*c.log) {
            EXPECT_TRUE(log.Contains(c.log)) << name;
        }
    }
}

TEST_F(ConfigTest, SettingsComeFromOtherAndTheCommandLineWins) {
    VellSettings s;
    s.configText = R"({"other":{"dorn_app_id":"a","main_url":"http://resource/","privacy_img_path":"http://img/",
                       "company_subject":"Maker"},"test":{}})";
    // The resource names "Maker" for the same setting, so the later answer "Given" shows that a
    // value given to the run is not overwritten by the load.
    s.companySubject = "Given";
    VellUtils::ApplySettings(s);
    // The load copies the keys of "other" into the settings, so they can be read only after it.
    // The returned value is not needed here.
    VellUtils::loadConfig();
    EXPECT_EQ(VellUtils::mainUrl(), "http://resource/");
    EXPECT_EQ(VellUtils::settings().privacyImgPath.value_or(""), "http://img/");
    EXPECT_EQ(VellUtils::settings().companySubject.value_or(""), "Given");
    // A setting found neither in the run's values nor in the resource stays unset, which callers
    // can tell apart from an empty text.
    EXPECT_FALSE(VellUtils::settings().companyContact.has_value());
    // Without given values the panel's company lines come from the resource.
    VellSettings none;
    // This text has no "test" section, so the load yields no configuration, yet the keys of
    // "other" still reach the settings. Applying fresh settings also drops the earlier "Given", or
    // "Maker" could not come through.
    none.configText = R"({"other":{"dorn_app_id":"a","company_subject":"Maker","company_contact":"m@example.invalid"}})";
    VellUtils::ApplySettings(none);
    VellUtils::loadConfig();
    EXPECT_EQ(VellUtils::settings().companySubject.value_or(""), "Maker");
    EXPECT_EQ(VellUtils::settings().companyContact.value_or(""), "m@example.invalid");
}

TEST_F(ConfigTest, OnAndroidTheNativeTextIsTheWholeConfiguration) {
    UsePlatform(RuntimePlatform::Android);
    // The canned answer replaces the native call. Its text is the configuration itself, with no
    // "other" or "test" sections around it.
    native->SetResult("getLocalConfig", R"({"app_id":"x1","version":"2.0","channel":"huawei","is_privacy":true})");
    VellUtils::directShowLog = true;
    LogCapture log;
    const JsonValue live = VellUtils::loadConfig();
    EXPECT_TRUE(log.Contains(
        R"([VellCommon]:获取到原生端服务器配置:{"app_id":"x1","version":"2.0","channel":"huawei","is_privacy":true})"));
    ASSERT_TRUE(live.IsObject());
    // Loading only returns the value; init_local_config validates it and copies the fields into
    // androidConfig. It also writes the channel to the static PlatUtils::native_channel, so the
    // effect reaches beyond this object.
    EXPECT_TRUE(VellUtils::config->init_local_config(live));
    EXPECT_EQ(VellUtils::config->androidConfig.appId, "x1");
    EXPECT_EQ(VellUtils::config->androidConfig.version, "2.0");
    EXPECT_EQ(PlatUtils::native_channel, "huawei");
    native->SetResult("getLocalConfig", "");
    EXPECT_TRUE(VellUtils::loadConfig().IsEmpty());
}

// PlatUtils::channel decides which keys are required and which section is filled, so it is set
// before each group of calls on the same object.
TEST_F(ConfigTest, QuickGameSectionsNeedTheirKeysInOrder) {
    VellCommonConfig config;
    const JsonValue full = JsonValue::Parse(
        R"({"app_id":"w","banner_configs":[1],"version":"3","reward_video_pos_id":"r","interstitial_configs":[2]})");
    PlatUtils::channel = VellChannel::Wechat;
    EXPECT_TRUE(config.init_local_config(full));
    EXPECT_EQ(config.wechatConfig.version, "3");
    EXPECT_EQ(config.wechatConfig.intersitialAdConfigs.ToJson(), "[2]");
    LogCapture log;
    PlatUtils::channel = VellChannel::OppoKyx;
    // Both app_id and version are present, so the message names banner_configs, although
    // reward_video_pos_id and interstitial_configs are absent too.
    EXPECT_FALSE(config.init_local_config(JsonValue::Parse(R"({"app_id":"w","version":"3"})")));
    EXPECT_TRUE(log.Contains("本地配置数据不包含‘banner_configs’字段，联系运营获取并配置"));
    PlatUtils::channel = VellChannel::KwaiKyx;
    // This channel has a shorter list: version and reward_video_pos_id are enough, and a missing
    // app_id is accepted.
    EXPECT_TRUE(config.init_local_config(JsonValue::Parse(R"({"version":"3","reward_video_pos_id":"r"})")));
    EXPECT_FALSE(config.init_local_config(JsonValue::Parse(R"({"version":"3"})")));
    EXPECT_TRUE(log.Contains("本地配置数据不包含‘reward_video_pos_id’字段"));
    PlatUtils::channel = VellChannel::None;
    // An empty value is refused even on the None channel, which has no required keys of its own as
    // the replacement test below shows.
    EXPECT_FALSE(config.init_local_config(JsonValue()));
    EXPECT_TRUE(log.Contains("本地配置为空，验证失败！"));
}

TEST_F(ConfigTest, AReplacementMustBeAnObjectThatPassesValidation) {
    VellUtils::config = std::make_shared<VellCommonConfig>();
    Live(R"({"first_show_ad_time":0})");
    EXPECT_FALSE(VellUtils::replaceConfig(JsonValue::Parse("[1,2]")));
    EXPECT_FALSE(VellUtils::replaceConfig(JsonValue::Parse("\"text\"")));
    // The stored 0 differs from the default -1, so this would fail if a refused replacement had
    // cleared the configuration.
    EXPECT_EQ(VellUtils::getConfigIntValue("first_show_ad_time", -1), 0);
    PlatUtils::channel = VellChannel::Wechat;
    LogCapture log;
    // The value is an object, but it lacks the keys the Wechat channel requires, so validation
    // refuses it. The same JSON is accepted below once the channel is None.
    EXPECT_FALSE(VellUtils::replaceConfig(JsonValue::Parse(R"({"first_show_ad_time":60})")));
    EXPECT_TRUE(log.Contains("[VellCommon]:登录返回的app_data验证失败，保留当前配置"));
    PlatUtils::channel = VellChannel::None;
    EXPECT_TRUE(VellUtils::replaceConfig(JsonValue::Parse(R"({"first_show_ad_time":60})")));
    EXPECT_EQ(VellUtils::getConfigIntValue("first_show_ad_time", -1), 60);
    // A login that answers before any configuration was loaded makes one.
    VellUtils::config = nullptr;
    EXPECT_TRUE(VellUtils::replaceConfig(JsonValue::Parse(R"({"first_show_ad_time":30})")));
    ASSERT_NE(VellUtils::config, nullptr);
    EXPECT_EQ(VellUtils::getConfigIntValue("first_show_ad_time", -1), 30);
}

}  // namespace

namespace {

using ShippedConfigTest = sdktest::SdkTest;

// The resource the build ships: the game's analytics id, the settings' keys left empty, no secret, and a "test"
// section with every key the SDK and the game read ("company" comes from the settings).
TEST_F(ShippedConfigTest, CarriesEveryKeyReadAndNoSecret) {
    const JsonValue doc = JsonValue::Parse(vellcontent::BuildConfigText());
    const JsonValue other = doc["other"];
    EXPECT_FALSE(other["dorn_app_id"].Text().empty());
    for (const char* key : {"main_url", "privacy_img_path", "company_subject", "company_contact"}) {
        EXPECT_TRUE(other.ContainsKey(key)) << key;
        EXPECT_EQ(other[key].Text(), "") << key;
    }
    for (const char* key : {"aes_password", "aes_iv", "aes_salt"}) EXPECT_FALSE(other.ContainsKey(key)) << key;

    const JsonValue test = doc["test"];
    // Only the presence of these keys is checked, so their values can be changed freely. The
    // spelling must match the text used by the readers exactly, odd as some of it is.
    for (const char* key :
         {"show_log_to_console", "is_privacy", "is_more_game", "vell_game_real_name", "show_good_review_interval",
          "ad_location_configs", "interval_time_show_cp", "banner_refresh_time", "native_icon_refresh_time",
          "first_show_ad_time", "interstitial_show_interval_time", "interstitial_delay_show_time",
          "move_btn_banner_show_interval", "move_btn_banner_start_count", "move_btn_banner_max_count",
          "move_btn_banner_delay_time", "auto_video_interval", "auto_video_show_type", "auto_video_type",
          "showGirlTip", "showMakeup", "showVedioGetTargetClothes", "isShowIntersititial_houseUI",
          "isShowIntersititial_shopUI", "isShowIntersiti_restartGame", "isShowBanner_gameUI",
          "isShowBanner_huDongUI", "isShowBanner_jieSuanUI", "isShowBanner_matchUI", "autoFinishMakeup",
          "showDanceMoneyVal", "minEnterHouseLevel", "isDirectEndLevel", "rightDoorColor", "isAutoEnterLevel_1",
          "isUseNiBaRen", "isOpenAdPoint_Level_5", "isOpenLevelGuide", "isAutoEnterHouse"})
        EXPECT_TRUE(test.ContainsKey(key)) << key;
    // Every per-location entry carries its three keys.
    const JsonValue locations = test["ad_location_configs"];
    // Stops here on an empty list, since the loop below would otherwise pass without checking a
    // single entry.
    ASSERT_GT(locations.Count(), 0);
    for (int i = 0; i < locations.Count(); ++i)
        for (const char* key : {"location", "show_banner_ad", "show_intersitial_ad"})
            EXPECT_TRUE(locations[i].ContainsKey(key)) << i << " " << key;
}

// Uses the shipped text unchanged, so a shipped configuration that loading refuses shows up as an
// SDK that did not initialise. The settings are applied before Launch so that start-up finds the
// text.
TEST_F(ShippedConfigTest, StartsTheSdkOnTheDesktop) {
    UsePlatform(RuntimePlatform::WindowsPlayer);
    VellSettings settings;
    settings.configText = vellcontent::BuildConfigText();
    VellUtils::ApplySettings(settings);
    Launch();
    EXPECT_TRUE(VellUtils::checkCommonIsInit());
}

}  // namespace
