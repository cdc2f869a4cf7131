// What a run hands the game before its start-up, seen by RunPlay's caller: the start-up's forced language hides
// the system language from everything a run prints.
#include <gtest/gtest.h>

#include <string>

#include "app/PlayOptions.h"
#include "engine/platform/Application.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace {

// --language is the system language the game's start-up reads; it is set before the saved state is opened, so a
// run refused at an unusable save folder has set it already.
TEST(RunPlay, GivesTheGameTheSystemLanguageAsked) {
    PlayOptions o;
    o.language = "zh_CN";
    o.contentDir = RUNWAY_BINARY_DIR "/content/data";
    o.saveDir = "/dev/null/save";
    testing::internal::CaptureStderr();
    const int status = RunPlay(o);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, kExitUsage);
    EXPECT_NE(err.find("runway: cannot use the save folder /dev/null/save"), std::string::npos) << err;
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::ChineseSimplified);
    Application::ResetToDefaults();
    VellUtils::clockOverride = {};
}

}  // namespace
