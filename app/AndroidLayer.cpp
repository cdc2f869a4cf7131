/*
 * Answers static calls that come over the engine's native bridge from a fixed table pairing each
 * method name with a kind of answer. A call is checked for its class, then its method, then
 * counted, and only then does the kind pick the reply. An unknown class or method throws
 * NativeError before the count, so the counts hold table names only.
 */
#include "app/AndroidLayer.h"

#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/core/Core.h"
#include "engine/json/Json.h"
#include "sdk/PlatUtils.h"

using namespace engine;

namespace autoplay {

namespace {

// Config returns text to the caller; the other three return no value and differ in what they do
// besides: Video posts a message, Review logs a line, Quiet does nothing more.
enum class Answer { Config, Video, Review, Quiet };

struct Method {
    std::string_view name;
    Answer answer;
};

// Every method the SDK calls on its native class.
constexpr Method kMethods[] = {
    {"getLocalConfig", Answer::Config},
    {"showVideoV2", Answer::Video},
    {"jumpToHp", Answer::Review},
    {"showBanner", Answer::Quiet},
    {"hideBanner", Answer::Quiet},
    {"showInterstitial", Answer::Quiet},
    {"showFullScreenVideo", Answer::Quiet},
    {"showNativeIcon", Answer::Quiet},
    {"hideNativeIcon", Answer::Quiet},
    {"eventLevel", Answer::Quiet},
    {"eventWithName", Answer::Quiet},
    {"eventWithNameAndstringValue", Answer::Quiet},
    {"eventWithNameAndIntValue", Answer::Quiet},
    {"eventWithNameAndJsonValue", Answer::Quiet},
    {"showNativeMoreGame", Answer::Quiet},
    {"showPrivacyAgreement", Answer::Quiet},
    {"gameExit", Answer::Quiet},
    {"showRealNameAuthPanel", Answer::Quiet},
    {"vibrateToTime", Answer::Quiet},
};

// Matches the whole name, case included; null means the name is not in the table, which CallStatic
// turns into an error.
const Method* Find(const std::string& name) {
    for (const Method& m : kMethods)
        if (m.name == name) return &m;
    return nullptr;
}

}  // namespace

bool AndroidLayer::HasClass(const std::string& className) { return className == VellConstant::JniClassName; }

std::optional<std::string> AndroidLayer::CallStatic(const NativeCall& call) {
    if (!HasClass(call.className)) throw NativeError("no such class: " + call.className);
    const Method* method = Find(call.method);
    if (!method) throw NativeError("no such method: " + call.className + "." + call.method);
    ++calls_[call.method];
    switch (method->answer) {
        case Answer::Config:
            return ConfigText();
        case Answer::Video:
            // The video has been watched to its end by the time the game hears of it.
            NativeBridge::PostMessage("VellUtils", "rewardVideoAdCallBack", R"({"code":1,"msg":"video watched"})");
            return std::nullopt;
        case Answer::Review:
            Debug::Log("runway: the store's review page opened");
            return std::nullopt;
        case Answer::Quiet:
            return std::nullopt;
    }
    return std::nullopt;
}

// Looks up with find, since operator[] would add an entry for a method never called.
int AndroidLayer::calls(const std::string& method) const {
    auto it = calls_.find(method);
    return it == calls_.end() ? 0 : it->second;
}

std::string AndroidLayer::ConfigText() {
    const TextAsset* resource = Resources::Load<TextAsset>("VellConfig/configs");
    if (!resource) return "";
    const std::optional<JsonValue> doc = JsonValue::TryParse(resource->text);
    // Text that does not parse, or has no "test" object, gives the same empty answer as a missing
    // resource.
    if (!doc || !(*doc)["test"].IsObject()) return "";
    JsonValue config = (*doc)["test"];
    const JsonValue other = (*doc)["other"];
    // "runway" stands in only when "other" is not an object; an object lacking "dorn_app_id" still
    // goes through Text().
    config.Set("app_id", JsonValue(other.IsObject() ? other["dorn_app_id"].Text() : std::string("runway")));
    config.Set("version", JsonValue(std::string("1.0.0")));
    config.Set("channel", JsonValue(std::string("runway")));
    return config.ToJson();
}

}  // namespace autoplay
