#pragma once
// The build settings, fixed per build in static fields, and the two operations through which the game
// branches by platform and shows rewarded videos.
#include <cstdint>
#include <functional>
#include <string>

enum class MyLanguage { Chinese = 0, English = 1, empty = 2 };
enum class LoadAssestMode { Resource = 0, AssestBundle_Remote = 1 };
// Which title logo the loading screen shows.
enum class LogoName { duoLiWen = 0, suoMiKeLa = 1, fenGuLuoTa = 2, empty = 3 };
enum class RunningPlatform { Android_Home = 0, Android_Overseas = 1, Ios = 2, WeChatMiniGame = 3, OppoMiniGame = 4, Pc = 5 };

const char* ToString(MyLanguage language);

class MyGameManager {
public:
    using Action = std::function<void()>;

    // ---- build settings (the values of this build) ----
    static inline MyLanguage mandatoryLanguage = MyLanguage::English;
    static inline bool isPackIos = false;
    static inline LoadAssestMode loadAssestMode = LoadAssestMode::Resource;
    static inline bool isUseFormalRemoteRes = false;
    static inline std::string locationVersionNum = "1.0.9";
    static inline bool isClearGameData = false;
    static inline bool isShowFps = false;
    static inline bool isHideLogo = false;
    static inline LogoName curLogoName = LogoName::duoLiWen;
    static inline RunningPlatform testPlatform = RunningPlatform::Android_Overseas;
    // Rewritten at start-up from the system language and mandatoryLanguage.
    static inline MyLanguage language = MyLanguage::Chinese;
    static inline int32_t test_HeavyOperation = -1;
    static inline int32_t test_setLevel = -1;
    static inline int32_t test_setMoney = -1;
    static inline int32_t test_setKey = -1;
    static inline bool test_fastMove_finishLevel = false;
    static inline int32_t test_directLoadUseSceneLevel = -1;
    static inline int32_t maxLevel = 120;
    static inline int32_t test_setCar = -1;
    static inline int32_t test_setCarColor = -1;
    // Also set by holding the developer panel's hidden touch area for 10 s.
    static inline bool test_isOpenTestUI = false;
    static inline int32_t test_setShouJiPinJinDu = -1;
    static inline int32_t test_setShouJiPinJinDuSum = -1;
    static inline bool isTest_Own_XiaoNiao = false;
    static inline bool isTest_Own_WuGui = false;
    static inline bool isTest_Own_AllXiaoWuChongWus = false;
    static inline bool isTest_Own_AllCar = false;
    static inline bool isTest_Simulate_watchVedioTime = false;
    static inline bool isTest_watchVedioFail = false;
    static inline bool isFastLookLevelMode = false;
    static inline bool test_justOpenAllMode = true;
    static inline bool isHideXiaoWuMode = false;

    // Scheme and host of the remote asset-bundle server (empty: none configured); the fixed folder paths of
    // the bundle manager are appended to it.
    static inline std::string bundleServerAddress;

    // Puts every setting back to the value of this build (start of a test, or of a fresh run).
    static void ResetToBuildDefaults();

    // Runs at most one of the actions: on the Android player (or with isPackIos) by language, in the editor by
    // testPlatform; a null action is skipped.
    static void RunFun_EachPlatform(const Action& fun_Android_Home, const Action& fun_Android_Overseas,
                                    const Action& fun_WeChatMiniGame, const Action& fun_OppoMiniGame,
                                    const Action& fun_pc);

    // The one entry for every rewarded video. With ads off the success action runs inside the call.
    static void ShowVideoAd(const Action& showVideoSuccussCallBack, const std::string& SucceedMsg_CN,
                            const std::string& SucceedMsg_EN, const Action& onFail, bool isWait);
};
