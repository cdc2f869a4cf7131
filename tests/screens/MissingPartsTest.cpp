// No screen's hook or button brings the process down, or throws, when the global root or one of its screens is
// missing: delays, buttons and activations reach the screens in any state, and each logs what it lacks.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "foundation/ProjectStart.h"
#include "screens/ScreenCommon.h"
#include "sdk/VellUtils.h"
#include "tests/screens/LevelFlowWorld.h"

using namespace engine;

namespace {

struct Part {
    const char* name;
    RefBase& (*field)(ProjectStart& root);
};

#define PART(f) Part{#f, [](ProjectStart& r) -> RefBase& { return r.f; }}
// The screens, each opened, run, its buttons pressed and closed in turn.
const Part kScreens[] = {
    PART(mainUI), PART(main_Game_UI), PART(gameUI), PART(huaZhuangUI), PART(qiCheCaCuUI), PART(reviveUI),
    PART(matchUI), PART(homeUI), PART(shopUI), PART(huDongUI), PART(levelResultUI), PART(boxUI),
    PART(shouJiFinishUI), PART(tipUI), PART(guideUI), PART(daPaoUI), PART(maskTipUI), PART(haoPingUI),
};
// What can be missing besides the root: each screen, and the managers they share.
const Part kManagers[] = {PART(audioManager), PART(saveManager)};
#undef PART

std::vector<std::string> Cases() {
    std::vector<std::string> cases{"root"};
    for (const Part& p : kManagers) cases.push_back(p.name);
    for (const Part& p : kScreens) cases.push_back(p.name);
    return cases;
}

class ScreensWithout : public screenstest::LevelFlowWorld, public ::testing::WithParamInterface<std::string> {};

TEST_P(ScreensWithout, EveryScreenOpensRunsTakesItsButtonsAndClosesAndLogsWhatItLacks) {
    BootAt(3);
    VellUtils::openAd = false;  // videos answer at once
    std::vector<std::pair<const char*, Ref<GameObject>>> screens;
    for (const Part& s : kScreens) {
        Component* c = screens::AsComponent(s.field(*root));
        ASSERT_NE(c, nullptr) << s.name;
        screens.emplace_back(s.name, Ref<GameObject>(c->gameObject()));
    }
    if (GetParam() == "root") ProjectStart::Instance = {};
    for (const Part& p : kScreens)
        if (GetParam() == p.name) p.field(*root).setObject(nullptr);
    for (const Part& p : kManagers)
        if (GetParam() == p.name) p.field(*root).setObject(nullptr);
    bool rootNamed = false;
    for (auto& [name, screen] : screens) {
        SCOPED_TRACE(name);
        if (!screen) continue;  // gone with a scene the screens before left for
        LogCapture log;
        screen->SetActive(false);
        EXPECT_NO_THROW(screen->SetActive(true));
        Steps(3);
        std::vector<Ref<Button>> buttons;
        if (screen)
            for (Button* b : screen->GetComponentsInChildren<Button>()) buttons.emplace_back(b);
        for (const Ref<Button>& b : buttons) {
            if (!b) continue;
            EXPECT_NO_THROW(b->Press()) << b->gameObject()->name;
        }
        Steps(3);
        if (screen) screen->SetActive(false);
        Steps(1);
        // What is missing is named by the step that needed it; nothing is thrown at the frame.
        for (const LogCapture::Line& line : log.lines())
            EXPECT_TRUE(line.text.find("Exception") == std::string::npos) << line.text;
        rootNamed = rootNamed || log.Contains(": no global root");
    }
    EXPECT_EQ(rootNamed, GetParam() == "root");
}

INSTANTIATE_TEST_SUITE_P(Table, ScreensWithout, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
