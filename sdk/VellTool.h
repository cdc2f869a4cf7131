#pragma once
// The platform tool: what differs between Android and everywhere else outside the ads.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/json/Json.h"

class VellTool {
public:
    using DeviceInfoCallBack = std::function<void(bool ok, const std::string& message)>;
    virtual ~VellTool() = default;
    virtual void init(const engine::JsonValue& configJsonData) = 0;
    virtual void jumpMoreGame() = 0;
    virtual void jumpPravicy() = 0;
    virtual void exitGame() = 0;
    virtual void getDeviceInfo(engine::JsonValue& deviceInfo, DeviceInfoCallBack callBack) = 0;
    virtual void showVellRealNameAuthPanel() = 0;
    virtual void vibrateToTime(int32_t time) = 0;
    virtual void showGoodReview() = 0;
    virtual void ReportLevel(const std::string& levelStatus, int32_t level) = 0;
    virtual void sendEvent(const std::string&) {}
};

// Android: calls on the native layer; ready at once.
class VellToolNativeAndroid : public VellTool {
public:
    void init(const engine::JsonValue& configJsonData) override;
    void jumpMoreGame() override;
    void jumpPravicy() override;
    void exitGame() override;
    // The native side has no device information: this never calls back.
    void getDeviceInfo(engine::JsonValue& deviceInfo, DeviceInfoCallBack callBack) override;
    void showVellRealNameAuthPanel() override;
    void vibrateToTime(int32_t time) override;
    void showGoodReview() override;
    void ReportLevel(const std::string& levelStatus, int32_t level) override;
};

// Everywhere else: the analytics login makes the SDK ready; the rest only logs.
class VellToolDebug : public VellTool {
public:
    void init(const engine::JsonValue& configJsonData) override;
    void jumpMoreGame() override;
    void jumpPravicy() override;
    void exitGame() override;
    void getDeviceInfo(engine::JsonValue& deviceInfo, DeviceInfoCallBack callBack) override;
    void showVellRealNameAuthPanel() override {}
    void vibrateToTime(int32_t) override {}
    void showGoodReview() override {}
    void ReportLevel(const std::string& levelStatus, int32_t level) override;
};
