#include "app/BuildSwitches.h"

#include <charconv>
#include <cstdint>
#include <variant>

#include "foundation/MyGameManager.h"

namespace autoplay {
namespace {

// A whole number from `low` to `high`, or -1 (off).
struct Whole {
    int32_t* field;
    int32_t low, high;
};
struct Platform {
    RunningPlatform* field;
};
struct Setting {
    const char* key;
    std::variant<bool*, Whole, Platform> field;
};

// What runway can play with. Left out: the fast-look mode (no level reaches its result: it reloads the start
// screen 2 s into each one), the scene's test layouts (the scene carries none), the CPU load (it says nothing on a
// virtual clock), the hidden-home mode (nothing reads it), the car colour and the collection's count and stage
// (numbers whose range the game does not check) and the settings that are no test switch (language, logo, bundle
// mode, version, the last level).
const Setting kSettings[] = {
    {"testPlatform", Platform{&MyGameManager::testPlatform}},
    {"test_isOpenTestUI", &MyGameManager::test_isOpenTestUI},
    {"isTest_Simulate_watchVedioTime", &MyGameManager::isTest_Simulate_watchVedioTime},
    {"isTest_watchVedioFail", &MyGameManager::isTest_watchVedioFail},
    {"test_fastMove_finishLevel", &MyGameManager::test_fastMove_finishLevel},
    {"isTest_Own_XiaoNiao", &MyGameManager::isTest_Own_XiaoNiao},
    {"isTest_Own_WuGui", &MyGameManager::isTest_Own_WuGui},
    {"isTest_Own_AllXiaoWuChongWus", &MyGameManager::isTest_Own_AllXiaoWuChongWus},
    {"isTest_Own_AllCar", &MyGameManager::isTest_Own_AllCar},
    {"test_justOpenAllMode", &MyGameManager::test_justOpenAllMode},
    {"test_setLevel", Whole{&MyGameManager::test_setLevel, 1, 100000}},
    {"test_setMoney", Whole{&MyGameManager::test_setMoney, 0, 100000000}},
    {"test_setKey", Whole{&MyGameManager::test_setKey, 0, 100000}},
    {"test_setCar", Whole{&MyGameManager::test_setCar, 1, 11}},
};

struct PlatformName {
    const char* name;
    RunningPlatform value;
};
const PlatformName kPlatforms[] = {
    {"Android_Home", RunningPlatform::Android_Home},   {"Android_Overseas", RunningPlatform::Android_Overseas},
    {"Ios", RunningPlatform::Ios},                     {"WeChatMiniGame", RunningPlatform::WeChatMiniGame},
    {"OppoMiniGame", RunningPlatform::OppoMiniGame},   {"Pc", RunningPlatform::Pc},
};

std::string Set(bool* field, const std::string& value, bool apply) {
    if (value != "true" && value != "false") return "true or false";
    if (apply) *field = value == "true";
    return "";
}

std::string Set(const Whole& w, const std::string& value, bool apply) {
    int32_t v = 0;
    const char* end = value.data() + value.size();
    auto [p, ec] = std::from_chars(value.data(), end, v);
    if (value.empty() || ec != std::errc() || p != end || (v != -1 && (v < w.low || v > w.high)))
        return "a whole number from " + std::to_string(w.low) + " to " + std::to_string(w.high) + ", or -1 (off)";
    if (apply) *w.field = v;
    return "";
}

std::string Set(const Platform& f, const std::string& value, bool apply) {
    for (const PlatformName& p : kPlatforms)
        if (value == p.name) {
            if (apply) *f.field = p.value;
            return "";
        }
    std::string names;
    for (const PlatformName& p : kPlatforms) names += std::string(names.empty() ? "" : ", ") + p.name;
    return "one of " + names;
}

}  // namespace

std::string BuildSwitch(const std::string& keyValue, bool apply) {
    const size_t eq = keyValue.find('=');
    if (eq == std::string::npos) return "KEY=VALUE, such as isTest_watchVedioFail=true";
    const std::string key = keyValue.substr(0, eq), value = keyValue.substr(eq + 1);
    for (const Setting& s : kSettings) {
        if (key != s.key) continue;
        const std::string wanted = std::visit([&](const auto& f) { return Set(f, value, apply); }, s.field);
        return wanted.empty() ? "" : key + " takes " + wanted + ", not '" + value + "'";
    }
    std::string keys;
    for (const Setting& s : kSettings) keys += std::string(keys.empty() ? "" : ", ") + s.key;
    return "no build setting '" + key + "' a run can set (" + keys + ")";
}

}  // namespace autoplay
