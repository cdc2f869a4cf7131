// The launch step that skips the splash screen: its background task stops the splash and touches nothing else;
// a boot of "Main" starts with the splash gone.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/SkipSplashLogo.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;

namespace {

class SkipSplash : public foundationtest::GameWorld {};

TEST_F(SkipSplash, ItsTaskStopsTheSplashScreenAndNothingElse) {
    ASSERT_TRUE(Application::isShowingSplashScreen());
    Application::platform(RuntimePlatform::Android);
    Application::systemLanguage(SystemLanguage::ChineseTraditional);
    PlayerPrefs::SetInt("kept", 7);
    GameObject* probe = GameObject::Create("probe");
    const size_t roots = World::roots().size();

    SkipSplashLogo::BeforeSplashScreen().wait();

    EXPECT_FALSE(Application::isShowingSplashScreen());
    EXPECT_EQ(World::roots().size(), roots);
    EXPECT_TRUE(probe->activeSelf());
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::ChineseTraditional);
    EXPECT_FALSE(Application::isPaused());
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(PlayerPrefs::GetInt("kept", 0), 7);
}

TEST_F(SkipSplash, ABootOfMainStartsWithTheSplashGone) {
    ASSERT_TRUE(Application::isShowingSplashScreen());
    Boot();
    EXPECT_FALSE(Application::isShowingSplashScreen());
}

}  // namespace
