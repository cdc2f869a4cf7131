#include "sdk/VellTool.h"

#include <exception>

#include "engine/core/Log.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellGameAnalytics.h"
#include "sdk/VellUtils.h"

void VellToolNativeAndroid::init(const engine::JsonValue&) {
    if (!VellUtils::openAd) return;
    // The ready queue guards each listener; this catches what escapes it (a missing facade). Written as an error:
    // on a phone an information line would not be written at all.
    try {
        if (!VellUtils::instance) throw std::runtime_error("no facade");
        VellUtils::emitServerInit();
    } catch (const std::exception& e) {
        VellUtils::showLog(std::string("erro 初始化安卓端工具类异常！ #msg=") + e.what(), VellLogType::Error);
    } catch (...) {
        VellUtils::showLog("erro 初始化安卓端工具类异常！ #msg=", VellLogType::Error);
    }
}

void VellToolNativeAndroid::jumpMoreGame() {
    VellUtils::showLog("点击了更多游戏挂件");
    AndroidJavaClassHelper::CallStatic("showNativeMoreGame");
}

void VellToolNativeAndroid::jumpPravicy() {
    VellUtils::showLog("点击了隐私协议挂件");
    AndroidJavaClassHelper::CallStatic("showPrivacyAgreement");
}

void VellToolNativeAndroid::exitGame() {
    VellUtils::showLog("调用退出游戏功能");
    AndroidJavaClassHelper::CallStatic("gameExit");
}

void VellToolNativeAndroid::getDeviceInfo(engine::JsonValue&, DeviceInfoCallBack) {}

void VellToolNativeAndroid::showVellRealNameAuthPanel() {
    VellUtils::showLog("调用原生实名制认证弹窗");
    AndroidJavaClassHelper::CallStatic("showRealNameAuthPanel", {std::string()});
}

void VellToolNativeAndroid::vibrateToTime(int32_t time) {
    VellUtils::showLog("震动:" + std::to_string(time) + "毫秒");
    AndroidJavaClassHelper::CallStatic("vibrateToTime", {time});
}

void VellToolNativeAndroid::showGoodReview() {
    VellUtils::showLog("展示好评弹窗");
    AndroidJavaClassHelper::CallStatic("jumpToHp");
}

void VellToolNativeAndroid::ReportLevel(const std::string& levelStatus, int32_t level) {
    VellUtils::showLog("关卡上报：#levelStatus=" + levelStatus + " #level=" + std::to_string(level));
    AndroidJavaClassHelper::CallStatic("eventLevel", {level, levelStatus});
}

void VellToolDebug::init(const engine::JsonValue&) {
    if (!VellUtils::openAd) return;
    // Without a server address (our setting, empty by default), or with one refused (its warning is given), a login
    // could not be sent: say so once and go on as after a failed login. The editor's login sends nothing and
    // answers at once. The line is the run's own news, so it goes to the game's log whatever the platform; the
    // SDK's own information lines show only in the editor or with directShowLog.
    if (!PlatUtils::isDebug() && VellGameAnalytics::MAIN_URL().empty()) {
        if (VellUtils::mainUrl().empty())
            engine::Debug::Log(
                "[VellCommon]:analytics off: no analytics server address is set; starting without a login");
        VellUtils::emitServerInit();
        return;
    }
    VellGameAnalytics::login([](bool ok, const std::string&) {
        if (ok)
            VellUtils::showLog("测试模式拉取配置成功");
        else
            VellUtils::showLog("测试模式拉取配置失败", VellLogType::Error);
        VellUtils::emitServerInit();
    });
}

void VellToolDebug::jumpMoreGame() { VellUtils::showLog("点击了更多游戏挂件"); }

void VellToolDebug::jumpPravicy() { VellUtils::showLog("点击了隐私协议挂件"); }

void VellToolDebug::exitGame() { VellUtils::showLog("调用退出游戏功能"); }

void VellToolDebug::getDeviceInfo(engine::JsonValue&, DeviceInfoCallBack callBack) {
    if (callBack) callBack(true, "微信获取设备信息完成");
}

void VellToolDebug::ReportLevel(const std::string& levelStatus, int32_t level) {
    VellUtils::showLog("关卡上报：#levelStatus=" + levelStatus + " #level=" + std::to_string(level) + "，成功！");
}
