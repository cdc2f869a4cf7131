/*
 * Turns a language setting into its name and puts the static build settings back to fixed values.
 * The settings are shared by the whole program, so a reset takes effect for every reader at once.
 */
#include "foundation/MyGameManager.h"

const char* ToString(MyLanguage language) {
    switch (language) {
        case MyLanguage::Chinese: return "Chinese";
        case MyLanguage::English: return "English";
        case MyLanguage::empty: return "empty";
    }
    // Reached only by a number outside the enumerators, such as a cast 7, so the result is never
    // null.
    return "empty";
}

// These values repeat the initialisers in the class, so change both together. Calling this after
// start-up also discards the language chosen there.
void MyGameManager::ResetToBuildDefaults() {
    mandatoryLanguage = MyLanguage::English;
    isPackIos = false;
    loadAssestMode = LoadAssestMode::Resource;
    isUseFormalRemoteRes = false;
    locationVersionNum = "1.0.9";
    isClearGameData = false;
    isShowFps = false;
    isHideLogo = false;
    curLogoName = LogoName::duoLiWen;
    testPlatform = RunningPlatform::Android_Overseas;
    language = MyLanguage::Chinese;
    test_HeavyOperation = -1;
    test_setLevel = -1;
    test_setMoney = -1;
    test_setKey = -1;
    test_fastMove_finishLevel = false;
    test_directLoadUseSceneLevel = -1;
    maxLevel = 120;
    test_setCar = -1;
    test_setCarColor = -1;
    test_isOpenTestUI = false;
    test_setShouJiPinJinDu = -1;
    test_setShouJiPinJinDuSum = -1;
    isTest_Own_XiaoNiao = false;
    isTest_Own_WuGui = false;
    isTest_Own_AllXiaoWuChongWus = false;
    isTest_Own_AllCar = false;
    isTest_Simulate_watchVedioTime = false;
    isTest_watchVedioFail = false;
    isFastLookLevelMode = false;
    test_justOpenAllMode = true;
    isHideXiaoWuMode = false;
    bundleServerAddress.clear();
}
