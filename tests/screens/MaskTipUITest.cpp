/*
 * Checks the mask-tip overlay in two ways: the pure functions that fit its start and end points to
 * a screen ratio, and the running overlay in a booted world. For the second, the fixture builds a
 * small level with a target at z = 50 and a separate runner, and hands both to the main screen.
 * Each scenario then arranges the scene, activates the overlay and steps a frame before reading
 * where the circle is or whether the overlay is still active.
 */
#include <gtest/gtest.h>

#include "engine/render/Render.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_MaskTipUI.h"
#include "tests/screens/EndLevelWorld.h"

using namespace engine;

namespace {

struct FitCase {
    int width, height;
    Vector2 start, end;
};

class ScreenFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFit, StartAndEndFollowTheScreenRatio) {
    const FitCase& c = GetParam();
    // Height over width, so 1080x1920 gives about 1.78 and 1080x2400 about 2.22; without the
    // casts, integer division would turn these into 1 and 2.
    float ratio = static_cast<float>(c.height) / static_cast<float>(c.width);
    Vector2 s = KO_MaskTipUI::FitStart(ratio), e = KO_MaskTipUI::FitEnd(ratio);
    EXPECT_NEAR(s.x, c.start.x, 1);
    EXPECT_NEAR(s.y, c.start.y, 1);
    EXPECT_NEAR(e.x, c.end.x, 1);
    EXPECT_NEAR(e.y, c.end.y, 1);
}

INSTANTIATE_TEST_SUITE_P(ReferenceScreens, ScreenFit,
                         ::testing::Values(FitCase{1080, 1920, {-126, 279}, {-272, 121}},
                                           FitCase{1080, 2400, {-155, 377}, {-304, 155}}));

class Spotlight : public screenstest::EndLevelWorld {
protected:
    void SetUp() override {
        // Must come first: root, used on the next line, is set up by the base world.
        EndLevelWorld::SetUp();
        KO_MainUI* mainUI = root->mainUI.get();
        level = GameObject::Create("level");
        GameObject* at = level;
        // Each node becomes the parent of the next, so the loop ends with the full nested path and
        // `at` on "adIcon", the target.
        for (const char* part : {"GameTools", "GameTools_1", "playerLine", "4", "changeRoad_1", "adIcon"}) {
            GameObject* child = GameObject::Create(part);
            child->transform()->SetParent(at->transform(), false);
            at = child;
        }
        target = at;
        target->transform()->position({0, 0, 50});
        runner = GameObject::Create("player");
        mainUI->levelObj = level;
        // Any component stands for the runner: the overlay only reads its position.
        mainUI->levelPlayer.setObject(runner->AddComponent<Camera>());
        tip = root->maskTipUI.get();
    }
    void RunnerAt(float z) { runner->transform()->position({0, 0, z}); }

    GameObject* level = nullptr;
    GameObject* target = nullptr;
    GameObject* runner = nullptr;
    KO_MaskTipUI* tip = nullptr;
};

TEST_F(Spotlight, SlidesFromStartToEndOverTheApproachAndHidesAtTheTarget) {
    RunnerAt(50 - 9.143f);
    tip->gameObject()->SetActive(true);
    Steps(1);
    Vector3 start = tip->quanStartPos, end = tip->quanEndPos;
    EXPECT_NEAR(tip->quan->transform()->localPosition().x, start.x, 1e-2);

    // Half of the 9.143 approach remains, so the circle should be midway between start and end on
    // both axes.
    RunnerAt(50 - 4.5715f);
    Steps(1);
    Vector3 p = tip->quan->transform()->localPosition();
    EXPECT_NEAR(p.x, (start.x + end.x) / 2, 1e-2);
    EXPECT_NEAR(p.y, (start.y + end.y) / 2, 1e-2);
    EXPECT_NEAR((tip->tipText->transform()->position() - tip->quan->transform()->position()).x,
                tip->tipTextOffset.x, 1e-3);

    RunnerAt(50);  // level with the target
    Steps(1);
    EXPECT_FALSE(tip->gameObject()->activeSelf());
}

TEST_F(Spotlight, FartherAwayTheCircleLiesBeyondItsStart) {
    // Twice the approach distance puts progress at -1: the position is extrapolated, not clamped
    // to the start. With x running from -155 to -304, that gives -155 + 149 = -6.
    RunnerAt(50 - 2 * 9.143f);
    tip->gameObject()->SetActive(true);
    Steps(1);
    Vector3 start = tip->quanStartPos, end = tip->quanEndPos;
    EXPECT_NEAR(tip->quan->transform()->localPosition().x, start.x - (end.x - start.x), 1e-2);
}

// Without the target the overlay hides at once; the circle is back at its start for the next showing.
TEST_F(Spotlight, ALayoutWithoutTheTargetHidesTheOverlay) {
    DestroyImmediate(target);
    // Moved off its start on purpose, so the final comparison can only pass if the overlay puts
    // the circle back.
    tip->quan->transform()->localPosition({400, -300, 0});
    tip->gameObject()->SetActive(true);
    Steps(1);
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    EXPECT_EQ(tip->quan->transform()->localPosition(), tip->quanStartPos);
}

}  // namespace
