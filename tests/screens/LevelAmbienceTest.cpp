// The screens that cover a running level silence its ambient sounds, and those the level goes on behind give
// them back when they close.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "content/screens/MiniGameContent.h"
#include "engine/audio/Audio.h"
#include "screens/KO_DaPaoUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_QiCheCaCuUI.h"
#include "screens/KO_ResultUI.h"
#include "tests/screens/LevelFlowWorld.h"

using namespace engine;

namespace {

struct CoverCase {
    const char* screen;
    void (*open)(ProjectStart& root);
    void (*close)(ProjectStart& root);  // null: the level is left for good
    bool playsAfterClose;
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.screen; }

void Show(Component* screen, bool on) { screen->gameObject()->SetActive(on); }

class LevelAmbience : public screenstest::LevelFlowWorld, public ::testing::WithParamInterface<CoverCase> {
protected:
    // Layout 5, started, with one ambient object of two looping sources in the level, collected as the loader
    // collects the level's sounding props.
    void SetUp() override {
        LevelFlowWorld::SetUp();
        BootAt(5);
        ambience = GameObject::Create("ambience");
        ambience->transform()->SetParent(mainUI->levelObj->transform(), false);
        for (const char* clip : {"wind", "waves"}) {
            auto* source = ambience->AddComponent<AudioSource>();
            source->clip(AudioClip::Create(clip, 5));
            source->loop(true);
        }
        mainUI->otherLevelAudioSource.emplace_back(ambience);
        PressPlay();
        Seconds(0.6f);  // the second source joins half a second after the first
    }
    int Playing() const {
        int n = 0;
        for (AudioSource* s : ambience->GetComponents<AudioSource>()) n += s->isPlaying() ? 1 : 0;
        return n;
    }

    GameObject* ambience = nullptr;
};

TEST_P(LevelAmbience, OpeningSilencesTheLevelAndClosingGivesItsSoundBackWhereTheLevelGoesOn) {
    const CoverCase& c = GetParam();
    ASSERT_EQ(Playing(), 2);
    c.open(*root);
    EXPECT_EQ(Playing(), 0) << "open";
    if (!c.close) return;
    c.close(*root);
    Seconds(0.6f);
    EXPECT_EQ(Playing(), c.playsAfterClose ? 2 : 0) << "closed";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LevelAmbience,
    ::testing::Values(
        CoverCase{"result",
                  [](ProjectStart& r) {
                      r.levelResultUI->isWin = false;
                      Show(r.levelResultUI.get(), true);
                  },
                  [](ProjectStart& r) { Show(r.levelResultUI.get(), false); }, false},
        CoverCase{"catwalk", [](ProjectStart& r) { Show(r.matchUI.get(), true); },
                  [](ProjectStart& r) { Show(r.matchUI.get(), false); }, false},
        CoverCase{"dance party", [](ProjectStart& r) { Show(r.huDongUI.get(), true); },
                  [](ProjectStart& r) { Show(r.huDongUI.get(), false); }, false},
        CoverCase{"make-up",
                  [](ProjectStart& r) {
                      r.huaZhuangUI->HuazhuangtaiSunObj = Instantiate(minigamecontent::BuildMakeupTable(nullptr));
                      Show(r.huaZhuangUI.get(), true);
                  },
                  [](ProjectStart& r) { Show(r.huaZhuangUI.get(), false); }, true},
        // Its wheel is the set piece's; the sounds stop without one too.
        CoverCase{"cannon", [](ProjectStart& r) { Show(r.daPaoUI.get(), true); },
                  [](ProjectStart& r) { Show(r.daPaoUI.get(), false); }, true},
        CoverCase{"car wash", [](ProjectStart& r) { Show(r.qiCheCaCuUI.get(), true); },
                  [](ProjectStart& r) { Show(r.qiCheCaCuUI.get(), false); }, true},
        CoverCase{"HUD restart", [](ProjectStart& r) { r.gameUI->ResStartGame(); }, nullptr, false}),
    [](const ::testing::TestParamInfo<CoverCase>& info) {
        std::string name;
        for (const char* ch = info.param.screen; *ch; ++ch) name += (*ch == ' ' || *ch == '-') ? '_' : *ch;
        return name;
    });

}  // namespace
