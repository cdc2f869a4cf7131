// The build settings a run may set (runway play --build KEY=VALUE): what is taken, what is refused and why.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/BuildSwitches.h"
#include "foundation/MyGameManager.h"

namespace {

// Feeds KEY=VALUE strings to autoplay::BuildSwitch and reads the answer two ways: the returned
// text, empty when the pair is taken, and the static settings of MyGameManager it may write. The
// second argument decides whether a taken pair is also stored. Those statics are shared by the
// whole process, so they go back to the build defaults before and after each test, and no test
// depends on what ran earlier.
class BuildSwitches : public ::testing::Test {
protected:
    void SetUp() override { MyGameManager::ResetToBuildDefaults(); }
    void TearDown() override { MyGameManager::ResetToBuildDefaults(); }
};

TEST_F(BuildSwitches, AcceptedValuesSetTheSettingOnlyWhenApplied) {
    struct Case {
        const char* keyValue;
        // A function rather than a value, since the same setting is read twice, before and after
        // it is applied.
        std::function<bool()> set;
    } cases[] = {
        {"testPlatform=WeChatMiniGame", [] { return MyGameManager::testPlatform == RunningPlatform::WeChatMiniGame; }},
        {"testPlatform=OppoMiniGame", [] { return MyGameManager::testPlatform == RunningPlatform::OppoMiniGame; }},
        {"testPlatform=Pc", [] { return MyGameManager::testPlatform == RunningPlatform::Pc; }},
        {"test_isOpenTestUI=true", [] { return MyGameManager::test_isOpenTestUI; }},
        {"isTest_watchVedioFail=true", [] { return MyGameManager::isTest_watchVedioFail; }},
        {"test_setCar=11", [] { return MyGameManager::test_setCar == 11; }},
        {"test_setMoney=0", [] { return MyGameManager::test_setMoney == 0; }},
        {"test_justOpenAllMode=false", [] { return !MyGameManager::test_justOpenAllMode; }},
    };
    for (const Case& c : cases) {
        // Without this a value applied by an earlier row could still stand when the next row
        // expects its setting untouched.
        MyGameManager::ResetToBuildDefaults();
        EXPECT_EQ(autoplay::BuildSwitch(c.keyValue, false), "") << c.keyValue;
        // This holds only for a value that differs from the build default, so a new row must name
        // one: test_justOpenAllMode=false works because the default is true.
        EXPECT_FALSE(c.set()) << c.keyValue << ": checking alone sets nothing";
        EXPECT_EQ(autoplay::BuildSwitch(c.keyValue, true), "") << c.keyValue;
        EXPECT_TRUE(c.set()) << c.keyValue;
    }
    // A setting given twice keeps the last value, -1 turns a number off, false turns a switch off.
    autoplay::BuildSwitch("test_setKey=7", true);
    // The 7 goes in first so that -1 has a number to replace.
    autoplay::BuildSwitch("test_setKey=-1", true);
    EXPECT_EQ(MyGameManager::test_setKey, -1);
    autoplay::BuildSwitch("isTest_Own_AllCar=true", true);
    autoplay::BuildSwitch("isTest_Own_AllCar=false", true);
    EXPECT_FALSE(MyGameManager::isTest_Own_AllCar);
}

// Pairs are passed with applying on, so a refusal has to hold back the write as well as return its
// text.
TEST_F(BuildSwitches, RefusedPairsSayWhatIsExpectedAndChangeNothing) {
    struct Case {
        const char* keyValue;
        const char* says;
    } cases[] = {
        {"test_isOpenTestUI", "KEY=VALUE"},
        {"testPlatform=wechat", "testPlatform takes one of Android_Home, Android_Overseas, Ios, WeChatMiniGame, "
                                "OppoMiniGame, Pc, not 'wechat'"},
        {"isTest_watchVedioFail=1", "isTest_watchVedioFail takes true or false, not '1'"},
        {"isTest_watchVedioFail=True", "isTest_watchVedioFail takes true or false"},
        {"test_setCar=12", "test_setCar takes a whole number from 1 to 11, or -1 (off), not '12'"},
        {"test_setCar=0", "test_setCar takes a whole number from 1 to 11"},
        {"test_setLevel=3x", "test_setLevel takes a whole number"},
        {"test_setMoney=", "test_setMoney takes a whole number"},
        {"test_setMoney=99999999999", "test_setMoney takes a whole number"},
        // Left out: no level of the fast-look mode reaches its result; the others are no test switch.
        {"isFastLookLevelMode=true", "no build setting 'isFastLookLevelMode' a run can set (testPlatform, "},
        {"isHideXiaoWuMode=true", "no build setting 'isHideXiaoWuMode'"},
        {"maxLevel=10", "no build setting 'maxLevel'"},
        {"=true", "no build setting ''"},
    };
    for (const Case& c : cases) {
        const std::string said = autoplay::BuildSwitch(c.keyValue, true);
        // rfind from position 0 matches only at the start, so a row may give just the beginning:
        // "test_setLevel takes a whole number" is enough for a longer message. An accepted pair
        // returns an empty text and fails here.
        EXPECT_EQ(said.rfind(c.says, 0), 0u) << c.keyValue << ": " << said;
    }
    // Nothing is reset between the rows, so a value let through by any of them for these four
    // settings would still show here.
    EXPECT_EQ(MyGameManager::testPlatform, RunningPlatform::Android_Overseas);
    EXPECT_FALSE(MyGameManager::isTest_watchVedioFail);
    EXPECT_EQ(MyGameManager::test_setCar, -1);
    EXPECT_EQ(MyGameManager::test_setMoney, -1);
}

}  // namespace
