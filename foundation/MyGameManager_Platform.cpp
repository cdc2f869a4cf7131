// Branching by platform and the rewarded-video entry.
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/platform/Application.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "foundation/ScreenHooks.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellAdManager.h"
#include "sdk/VellUtils.h"

using namespace engine;

// Picks one callback by platform and language, and wraps a rewarded video in muting, tips and
// result callbacks. On Android or with isPackIos set, the language decides, and a language other
// than Chinese or English runs nothing; elsewhere testPlatform decides, in debug mode only. Empty
// callbacks are skipped in this choice. The video goes to the ad manager or to a timed simulation,
// and both report through the same pair of callbacks.
void MyGameManager::RunFun_EachPlatform(const Action& fun_Android_Home, const Action& fun_Android_Overseas,
                                        const Action& fun_WeChatMiniGame, const Action& fun_OppoMiniGame,
                                        const Action& fun_pc) {
    auto run = [](const Action& a) {
        if (a) a();
    };
    if (Application::platform() == RuntimePlatform::Android || isPackIos) {
        if (language == MyLanguage::Chinese)
            run(fun_Android_Home);
        else if (language == MyLanguage::English)
            run(fun_Android_Overseas);
    } else if (PlatUtils::isDebug()) {
        switch (testPlatform) {
            case RunningPlatform::Android_Home: run(fun_Android_Home); break;
            case RunningPlatform::Android_Overseas: run(fun_Android_Overseas); break;
            case RunningPlatform::WeChatMiniGame: run(fun_WeChatMiniGame); break;
            case RunningPlatform::OppoMiniGame: run(fun_OppoMiniGame); break;
            case RunningPlatform::Pc: run(fun_pc); break;
            case RunningPlatform::Ios: break;
        }
    }
}

namespace {

void RestoreListenerVolume() {
    // The volume comes from the sound setting, not from its value before the ad, so a player who
    // turned sound off stays muted.
    AudioListener::volume = ProjectStart::Instance->saveManager->IsOpenSound() ? 1.0f : 0.0f;
}

void ShowTip(bool isGood, const std::string& text) {
    if (ScreenHooks::showCommonTip) ScreenHooks::showCommonTip(isGood, text);
}

}  // namespace

// With ads off, the reward is granted at once, inside the call and without a tip.
// showVideoSuccussCallBack must be set, as it is called without a check; onFail may be empty.
void MyGameManager::ShowVideoAd(const Action& showVideoSuccussCallBack, const std::string& SucceedMsg_CN,
                                const std::string& SucceedMsg_EN, const Action& onFail, bool isWait) {
    if (!VellUtils::openAd) {
        showVideoSuccussCallBack();
        return;
    }
    AudioListener::volume = 0;
    // Captures copies, because the result can arrive after this call has returned and its
    // reference parameters are gone.
    auto onSuccess = [showVideoSuccussCallBack, SucceedMsg_CN, SucceedMsg_EN] {
        Debug::Log("执行成功回调");
        RestoreListenerVolume();
        // The reward runs before the tip, and openAd is read again afterwards, so a reward that
        // turns ads off also suppresses the tip.
        showVideoSuccussCallBack();
        if (VellUtils::openAd) {
            std::string msg;
            if (language == MyLanguage::Chinese)
                msg = SucceedMsg_CN;
            else if (language == MyLanguage::English)
                msg = SucceedMsg_EN;
            if (!msg.empty()) ShowTip(true, msg);
        }
    };
    auto onFailure = [onFail](const std::string& message) {
        Debug::Log("执行失败回调");
        RestoreListenerVolume();
        if (VellUtils::openAd) ShowTip(false, message);
        if (onFail) onFail();
    };
    RewardVideoCallBack callback(onSuccess, onFailure);
    if (!isTest_Simulate_watchVedioTime) {
        if (!VellUtils::adManager) throw NullReferenceError("ShowVideoAd: the SDK's ad manager is not up");
        VellUtils::adManager->showReardVideoAd(callback, isWait);
        return;
    }
    ShowTip(true, "广告加载中...");
    // No tween list is passed, so no owner's list can cancel the simulated result.
    // isTest_watchVedioFail is read when the 3 seconds end, not when the ad is requested.
    MyTool::DelayToDo(
        [callback] {
            if (isTest_watchVedioFail)
                callback.onFail("激励视频加载失败");
            else
                callback.onSuccess();
        },
        3.0f, nullptr);
}
