// The facade's configuration: where it comes from, its settings, and the typed getters.
#include <set>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/net/Url.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellAESUtils.h"
#include "sdk/VellConfig.h"
#include "sdk/VellFormat.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace {

// Resolves the SDK's settings and configuration and answers the typed getters from them.
// ApplySettings stores the run's own values, which loadConfig overlays on the resource's "other"
// section before it returns the configuration for the running platform. loadConfig only returns
// that data; within this code it is replaceConfig that puts data into configJsonData, where the
// getters look. Each getter goes through the same steps: the openAd switch, checkConfigHashKey,
// ConfigValue, then a conversion. The address checks share the settings state too, because it
// remembers which refusals were already logged.
constexpr const char* kConfigResource = "VellConfig/configs";

// The applied values are kept apart from the effective ones so that ResolveSettings can rebuild
// the result from scratch whenever the resource is read, without resource values from an earlier
// round passing for applied ones.
struct SettingsState {
    VellSettings applied;    // given by the app (command line)
    VellSettings effective;  // resource values with the applied ones on top
    std::set<std::pair<std::string, std::string>> refused;  // (use, address) already warned of
};

SettingsState& Settings() {
    static SettingsState s;
    return s;
}

// An applied text wins even when it is empty, and the resource is then not loaded at all. None
// comes back only when neither source exists.
std::optional<std::string> ResourceText() {
    if (Settings().applied.configText) return Settings().applied.configText;
    if (auto* text = Resources::Load<TextAsset>(kConfigResource)) return text->text;
    return std::nullopt;
}

// The "other" section's settings, overlaid by the applied ones; also configures the AES utility.
void ResolveSettings(const JsonValue& other) {
    const VellSettings& applied = Settings().applied;
    VellSettings s = applied;
    auto pick = [&other](std::optional<std::string>& field, const char* key) {
        // Only an unset field is filled. An applied empty string counts as set: with mainUrl given
        // as "", a "main_url" in the resource is ignored and the address stays empty.
        if (!field && other.IsObject() && other.ContainsKey(key)) field = other[key].Text();
    };
    pick(s.mainUrl, "main_url");
    pick(s.privacyImgPath, "privacy_img_path");
    pick(s.companySubject, "company_subject");
    pick(s.companyContact, "company_contact");
    pick(s.aesPassword, "aes_password");
    pick(s.aesIv, "aes_iv");
    pick(s.aesSalt, "aes_salt");
    // Clearing comes first, so a round that lacks one of the three values does not go on with
    // those of an earlier round. A missing value is passed over silently; only values that
    // Configure rejects are logged.
    VellAESUtils::Clear();
    if (s.aesPassword && s.aesIv && s.aesSalt && !VellAESUtils::Configure(*s.aesPassword, *s.aesIv, *s.aesSalt))
        VellUtils::showLog("AES IV or salt is not 16 bytes of Base64; the AES utility stays off", VellLogType::Error);
    Settings().effective = std::move(s);
}

// The first matching platform wins, and whatever matches none of the three reads the "test"
// section.
const char* SectionName() {
    if (PlatUtils::isWechat()) return "wechat";
    if (PlatUtils::isOppoKyx()) return "oppo";
    if (PlatUtils::isKwaiKyx()) return "kwai";
    return "test";
}

// A parsed configuration text, or none (logged) when it is not JSON.
JsonValue ParseConfig(const std::string& text, const char* what) {
    std::string error;
    auto parsed = JsonValue::TryParse(text, &error);
    if (!parsed) {
        VellUtils::showLog(std::string(what) + " is not JSON: " + error, VellLogType::Error);
        return {};
    }
    return *parsed;
}

// What a getter reads for a key the configuration holds: the run's own value first (a text), then the live
// configuration's.
JsonValue ConfigValue(const std::string& key) {
    // Getters call this only after checkConfigHashKey has said yes. A run value is wrapped as a
    // text, so "true" or "12" still has to pass the getter's own conversion.
    const std::map<std::string, std::string>& given = Settings().applied.configValues;
    if (auto it = given.find(key); it != given.end()) return JsonValue(it->second);
    return VellUtils::configJsonData[key];
}

void LogMissing(const std::string& key) { VellUtils::showLog("配置中没有" + key + "参数！"); }

void LogFound(const std::string& key, const std::string& answer) {
    VellUtils::showLog("服务器包含字段: " + key + "，返回值: " + answer);
}

// A warning rather than information: the key is there, but its value does not convert to the type
// asked for.
void LogUnreadable(const std::string& key, const std::string& defaultText) {
    VellUtils::showLog("配置字段: " + key + " 的值无法读取，返回本地默认值: " + defaultText, VellLogType::Warn);
}

}  // namespace

// Replaces the earlier applied settings as a whole instead of merging into them, and lets refused
// addresses be warned of again. Resolving against an empty section makes settings() usable at
// once; the resource's values join when loadConfig runs.
void VellUtils::ApplySettings(const VellSettings& settings) {
    Settings().applied = settings;
    Settings().refused.clear();
    ResolveSettings({});
}

namespace {

// The first refusal of an address for a use: a warning the player always sees, as what was asked for does not happen.
void WarnRefused(const std::string& url, const char* use, const std::string& why) {
    // emplace reports false in second when the pair is already in the set, so a repeat ends here.
    // The same address refused for another use is a new pair and is logged.
    if (!Settings().refused.emplace(use, url).second) return;
    Debug::LogWarning("[VellCommon]:" + std::string(use) + " off: the address " + url + " " + why);
}

}  // namespace

bool VellUtils::isSecureAddress(const std::string& url, const char* use) {
    if (url.empty()) return false;
    std::string why;
    const std::optional<Url> parsed = Url::Parse(url, &why);
    if (parsed && parsed->IsSecureOrLoopback()) return true;
    // When parsing failed, why already holds the parser's reason; this text replaces it only for
    // an address that parsed but is not secure.
    if (parsed)
        why = "is plain http to a host other than this machine; only https is taken for it, or http to 127.0.0.1, ::1 "
              "or localhost";
    WarnRefused(url, use, why);
    return false;
}

std::string VellUtils::secureBaseAddress(const std::string& url, std::initializer_list<const char*> paths,
                                         const char* use) {
    if (!isSecureAddress(url, use)) return {};
    // Paths are appended to the base, so the base ends in "/": without it "http://localhost" + "as/login" would
    // be sent to the host "localhostas".
    std::string base = url;
    // A query or a fragment would swallow every path appended after it.
    if (base.find_first_of("?#") != std::string::npos) {
        WarnRefused(url, use, "has a query or a fragment, after which no path can be appended");
        return {};
    }
    // back() needs a non-empty string, which holds because isSecureAddress refuses an empty url
    // above.
    if (base.back() != '/') base += '/';
    const std::optional<Url> checked = Url::Parse(base);
    for (const char* path : paths) {
        // Joined exactly as a plain append would do it, then parsed again, so the comparison is
        // made on the address a request would really use. One path that changes scheme, host or
        // port refuses the whole base.
        const std::optional<Url> joined = Url::Parse(base + path);
        if (!checked || !joined || joined->scheme != checked->scheme || joined->host != checked->host ||
            joined->port != checked->port) {
            WarnRefused(url, use, std::string("would send '") + path + "' to another host than the one checked");
            return {};
        }
    }
    return base;
}

const VellSettings& VellUtils::settings() { return Settings().effective; }

// An unset address and an empty one both come back as "", which isSecureAddress refuses without a
// warning.
std::string VellUtils::mainUrl() { return Settings().effective.mainUrl.value_or(""); }

JsonValue VellUtils::loadConfig() {
    // otherConfig is written further down, so the object must exist; one that is already there is
    // kept.
    if (!config) config = std::make_shared<VellCommonConfig>();
    // The settings come from the resource on every platform.
    const std::optional<std::string> resource = ResourceText();
    const JsonValue resourceDoc = resource ? JsonValue::Parse(*resource) : JsonValue();
    // Must come before the Android branch, which returns early: the settings are read from the
    // resource there too, although the configuration itself is not.
    ResolveSettings(resourceDoc["other"]);

    if (PlatUtils::isAndroid()) {
        // The native text is taken as the whole configuration: no platform section is picked from
        // it, and dorn_app_id is not looked for. A missing or empty text gives an empty value.
        const std::optional<std::string> text = AndroidJavaClassHelper::CallStaticString("getLocalConfig");
        showLog("获取到原生端服务器配置:" + text.value_or(""));
        if (!text || text->empty()) return {};
        return ParseConfig(*text, "native configuration");
    }
    if (!resource) {
        showLog(std::string("configuration resource ") + kConfigResource + " not found", VellLogType::Error);
        return {};
    }
    const JsonValue doc = ParseConfig(*resource, kConfigResource);
    const JsonValue other = doc["other"];
    // Without this id nothing is returned, even if the platform's section is present, so callers
    // see the same empty value as for a missing resource.
    if (!other.IsObject() || !other.ContainsKey("dorn_app_id")) {
        Debug::LogError("dorn_app_id 未配置！组件不执行初始化！");
        return {};
    }
    config->otherConfig.dorn_app_id = other["dorn_app_id"].Text();
    return doc[SectionName()];
}

bool VellUtils::replaceConfig(const JsonValue& data) {
    if (!data.IsObject()) {
        showLog("登录返回的app_data不是JSON对象，保留当前配置", VellLogType::Error);
        return false;
    }
    // Validate on a copy, so a failed check leaves the sections as they were.
    VellCommonConfig probe = config ? *config : VellCommonConfig{};
    // data must pass here before anything live is touched; on failure the probe is simply dropped.
    if (!probe.init_local_config(data)) {
        showLog("登录返回的app_data验证失败，保留当前配置", VellLogType::Error);
        return false;
    }
    // Assigning through the pointer keeps the same object, so whoever shares config sees the new
    // sections.
    if (config)
        *config = std::move(probe);
    else
        config = std::make_shared<VellCommonConfig>(std::move(probe));
    // Set only after validation, so the raw values the getters read and the typed sections change
    // together.
    configJsonData = data;
    return true;
}

// A run value counts as present even while no configuration is loaded. IsObject is tested first so
// that ContainsKey is asked only of an object.
bool VellUtils::checkConfigHashKey(const std::string& key) {
    if (Settings().applied.configValues.count(key) > 0) return true;
    return configJsonData.IsObject() && configJsonData.ContainsKey(key);
}

std::string VellUtils::getConfigStrValue(const std::string& key, const std::string& defaultValue) {
    // With the SDK switched off the default is returned without a log line, and run values are not
    // consulted either. The other getters start the same way.
    if (!openAd) return defaultValue;
    if (!checkConfigHashKey(key)) {
        showLog("服务器不包含字段: " + key + "，返回本地默认值: " + defaultValue);
        return defaultValue;
    }
    const std::string answer = ConfigValue(key).Text();
    LogFound(key, answer);
    return answer;
}

int32_t VellUtils::getConfigIntValue(const std::string& key, int32_t defaultValue) {
    if (!openAd) return defaultValue;
    if (!checkConfigHashKey(key)) {
        LogMissing(key);
        return defaultValue;
    }
    // The result is optional, so a stored 0 is returned as 0, while a value that is not readable
    // as an integer gives the default and a warning.
    const auto value = ConfigValue(key).ToInt();
    if (!value) {
        LogUnreadable(key, std::to_string(defaultValue));
        return defaultValue;
    }
    LogFound(key, std::to_string(*value));
    return *value;
}

float VellUtils::getConfigFloatValue(const std::string& key, float defaultValue) {
    if (!openAd) return defaultValue;
    if (!checkConfigHashKey(key)) {
        LogMissing(key);
        return defaultValue;
    }
    // Same rule as the integer getter: a failed conversion falls back to the default, never to 0.
    const auto value = ConfigValue(key).ToFloat();
    if (!value) {
        LogUnreadable(key, vell::FloatText(defaultValue));
        return defaultValue;
    }
    LogFound(key, vell::FloatText(*value));
    return *value;
}

bool VellUtils::getConfigBooleanValue(const std::string& key, bool defaultValue) {
    if (!openAd) return defaultValue;
    if (!checkConfigHashKey(key)) {
        LogMissing(key);
        return defaultValue;
    }
    // A stored false is a valid answer and beats a default of true; only an unreadable value
    // brings the default back.
    const auto value = ConfigValue(key).ToBool();
    if (!value) {
        LogUnreadable(key, vell::BoolText(defaultValue));
        return defaultValue;
    }
    LogFound(key, vell::BoolText(*value));
    return *value;
}

JsonValue VellUtils::getConfigJsonArryValue(const std::string& key) {
    // There is no default here: switched off and missing key both give an empty value. A found
    // value is returned whatever its kind, and one given for this run is a text, so callers must
    // check what they got.
    if (!openAd) return {};
    if (!checkConfigHashKey(key)) {
        LogMissing(key);
        return {};
    }
    JsonValue value = ConfigValue(key);
    LogFound(key, value.Text());
    return value;
}
