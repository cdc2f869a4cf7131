/*
 * Checks how a canvas turns screen pixels into canvas units and where its elements then land,
 * first for scaled overlay canvases, then for one seen through a camera and one nested in another.
 * The scaler tests are tables: a row sets the screen and scaler, lets the canvas refit, then
 * compares the scale factor, the rectangle and an element's world position. Some tests read
 * results straight after a write, others step the world first, and that difference is part of what
 * they check. The screen and its density are static state shared between rows, so rows set or
 * restore them.
 */
#include "UiFixture.h"

namespace uitest {
namespace {

// One row of the scaler table: screen size and scaler settings in, fitted scale and canvas size
// out. The two expectations are tied together, since the canvas size is the screen size divided by
// the scale.
struct ScalerCase {
    const char* what;
    int width, height;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchWidthOrHeight;
    float scale;       // expected
    Vector2 canvasSize;  // expected, in canvas units
};

// The reference is 1080 x 2400, so a 1440 x 2400 screen has a width ratio of 1.3333 and a height
// ratio of 1. Expand takes the smaller ratio and Shrink the larger. Half way is the geometric
// mean, sqrt(1.3333 * 1) = 1.1547, not the arithmetic 1.1667; the canvas is then 1440 / 1.1547 =
// 1247.08 units wide.
const ScalerCase kScalerCases[] = {
    {"reference phone", 1080, 2400, CanvasScaler::ScaleMode::ScaleWithScreenSize,
     CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 1, {1080, 2400}},
    {"smaller phone, match width", 720, 1600, CanvasScaler::ScaleMode::ScaleWithScreenSize,
     CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 720.0f / 1080, {1080, 2400}},
    {"wider screen, match width", 1440, 2400, CanvasScaler::ScaleMode::ScaleWithScreenSize,
     CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 1440.0f / 1080, {1080, 1800}},
    {"wider screen, match height", 1440, 2400, CanvasScaler::ScaleMode::ScaleWithScreenSize,
     CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1, {1440, 2400}},
    {"wider screen, half way", 1440, 2400, CanvasScaler::ScaleMode::ScaleWithScreenSize,
     CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.1547005f, {1247.0766f, 2078.461f}},
    {"wider screen, expand", 1440, 2400, CanvasScaler::ScaleMode::ScaleWithScreenSize,
     CanvasScaler::ScreenMatchMode::Expand, 0, 1, {1440, 2400}},
    {"wider screen, shrink", 1440, 2400, CanvasScaler::ScaleMode::ScaleWithScreenSize,
     CanvasScaler::ScreenMatchMode::Shrink, 0, 1440.0f / 1080, {1080, 1800}},
    {"constant pixel size", 1080, 2400, CanvasScaler::ScaleMode::ConstantPixelSize,
     CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 2, {540, 1200}},
};

TEST_F(UiTest, CanvasScalerMapsCanvasUnitsToPixels) {
    for (const auto& c : kScalerCases) {
        SCOPED_TRACE(c.what);
        World::Reset();
        Screen::SetSize(c.width, c.height);
        Canvas* canvas = MakeCanvas();
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = c.mode;
        scaler->referenceResolution = {1080, 2400};
        scaler->screenMatchMode = c.match;
        scaler->matchWidthOrHeight = c.matchWidthOrHeight;
        // Set on every row, though just the constant pixel size row expects 2. The other rows
        // thereby show that this field has no say when scaling with the screen size.
        scaler->scaleFactor = 2;
        // Fits the canvas now, without stepping a frame, so the scale and rectangle below reflect
        // the fields just written.
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        Vector2 size = canvas->rectTransform()->rect().size();
        EXPECT_NEAR(size.x, c.canvasSize.x, 0.05f);
        EXPECT_NEAR(size.y, c.canvasSize.y, 0.05f);

        // An element's world position is its screen pixel.
        Image* img = MakeImage("img", canvas->transform(), {300, -100});
        Vector3 w = img->transform()->position();
        // The canvas centre sits at the screen centre and offsets grow with the scale. For the
        // smaller phone that is 360 + 300 * 0.6667 = 560 across and 800 - 100 * 0.6667 = 733.33
        // up.
        EXPECT_NEAR(w.x, c.width * 0.5f + 300 * c.scale, 0.05f);
        EXPECT_NEAR(w.y, c.height * 0.5f - 100 * c.scale, 0.05f);
        EXPECT_NEAR(w.z, 0, 1e-4f);
    }
}

TEST_F(UiTest, OverlayCanvasRefitsWhenTheScreenChanges) {
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 2400};
    scaler->matchWidthOrHeight = 1;
    // A top bar anchored to the canvas's top edge.
    RectTransform* bar = MakeRect("upUIPanel", canvas->transform(), {}, {1080, 200});
    // Both anchors and the pivot lie at the top centre, so the bar's position is the middle of its
    // top edge and can be compared directly with the screen height.
    bar->anchorMin({0.5f, 1});
    bar->anchorMax({0.5f, 1});
    bar->pivot({0.5f, 1});
    bar->anchoredPosition({0, 0});
    EXPECT_NEAR(bar->position().y, 2400, 1e-3f);
    Screen::SetSize(1080, 1920);
    // No frame is stepped after the resize, so the new fit has to be visible at once. Matching the
    // height gives 1920 / 2400 = 0.8, and the canvas stays 2400 units high, which is why the bar's
    // anchored position need not change.
    EXPECT_NEAR(canvas->scaleFactor(), 0.8f, 1e-5f);
    EXPECT_NEAR(bar->position().y, 1920, 1e-2f) << "still at the top";
    EXPECT_NEAR(bar->position().x, 540, 1e-2f);
    EXPECT_EQ(bar->anchoredPosition(), Vector2(0, 0));
    ExpectNear(canvas->transform()->localScale(), {0.8f, 0.8f, 0.8f});
}

// Refits that would write the same are skipped: whatever changes the fit is still caught at the next frame.
TEST_F(UiTest, AnOverlayCanvasIsRefittedAtTheNextFrameAfterWhatChangesItsFit) {
    struct Case {
        const char* what;
        std::function<void(Canvas*, CanvasScaler*)> change;
        float scale;  // expected scale factor; the canvas back at the screen centre
    };
    // A change may step frames itself; the loop steps one more before checking. With the 1440 x
    // 2400 reference on a 1440 x 1800 screen, matching the width gives 1, and switching the match
    // to height gives 1800 / 2400 = 0.75.
    const Case cases[] = {
        {"moved by code", [](Canvas* c, CanvasScaler*) { c->transform()->position({10, 20, 30}); }, 1},
        {"turned and resized by code",
         [](Canvas* c, CanvasScaler*) {
             // Rotation and size belong to the fit on an overlay canvas, so both writes are
             // expected to be overwritten: back to no rotation and 1440 x 1800 units.
             c->transform()->eulerAngles({0, 0, 30});
             c->rectTransform()->sizeDelta({10, 10});
         },
         1},
        {"a scaler field written", [](Canvas*, CanvasScaler* s) { s->matchWidthOrHeight = 1; }, 0.75f},
        {"the screen's density, at a constant physical size",
         [](Canvas*, CanvasScaler* s) {
             s->uiScaleMode = CanvasScaler::ScaleMode::ConstantPhysicalSize;
             Screen::dpi = 192;
         },
         2},
        {"put under a scaled, moved object",
         [](Canvas* c, CanvasScaler*) {
             auto* holder = GameObject::Create("holder");
             holder->transform()->localScale({2, 2, 2});
             holder->transform()->position({7, 7, 7});
             c->transform()->SetParent(holder->transform(), true);
             // Lets the canvas settle under its holder first. The move that follows then touches
             // nothing on the canvas itself, so the refit has to notice a change in an ancestor.
             World::Step(0.02f);
             holder->transform()->position({-50, 0, 0});
         },
         1},
    };
    // The density is static and one row changes it, so it is saved here and put back at the end of
    // each row. The ASSERT below can leave the test early, but it runs before the change does.
    const float dpi = Screen::dpi;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World::Reset();
        Screen::SetSize(1440, 1800);
        Canvas* canvas = MakeCanvas();
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1440, 2400};
        World::Step(0.02f);
        ASSERT_NEAR(canvas->scaleFactor(), 1, 1e-5f);
        c.change(canvas, scaler);
        World::Step(0.02f);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        ExpectNear(canvas->transform()->position(), {720, 900, 0});
        // World scale is compared, not local scale: under the holder scaled by 2, the canvas needs
        // a local scale of 0.5 to come out at 1.
        ExpectNear(canvas->transform()->lossyScale(), {c.scale, c.scale, c.scale});
        EXPECT_EQ(canvas->transform()->rotation(), Quaternion::identity());
        Vector2 size = canvas->rectTransform()->rect().size();
        EXPECT_NEAR(size.x, 1440 / c.scale, 0.05f);
        EXPECT_NEAR(size.y, 1800 / c.scale, 0.05f);
        Screen::dpi = dpi;
    }
}

TEST_F(UiTest, CameraCanvasCoversTheCameraView) {
    auto* camGo = GameObject::Create("UICamera");
    auto* cam = camGo->AddComponent<Camera>();
    // A shifted and turned camera makes the canvas take its pose from the camera; a canvas left at
    // the origin and facing along z would miss the expected pixels.
    camGo->transform()->position({0, 10, -20});
    camGo->transform()->eulerAngles({10, 30, 0});
    Canvas* canvas = MakeCanvas();
    canvas->worldCamera(cam);
    canvas->planeDistance(50);
    canvas->renderMode(RenderMode::ScreenSpaceCamera);
    Image* img = MakeImage("img", canvas->transform(), {100, -300});
    Vector3 s = cam->WorldToScreenPoint(img->transform()->position());
    // Without a scaler one canvas unit is one pixel, so the image projects to the screen centre
    // (540, 1200) plus its offset. The z of the screen point is the depth in front of the camera,
    // equal to the plane distance.
    EXPECT_NEAR(s.x, 540 + 100, 0.05f);
    EXPECT_NEAR(s.y, 1200 - 300, 0.05f);
    EXPECT_NEAR(s.z, 50, 1e-3f);
    // The canvas follows its camera at the start of the next frame.
    camGo->transform()->position({5, 0, 0});
    World::Step(0.02f);
    s = cam->WorldToScreenPoint(img->transform()->position());
    EXPECT_NEAR(s.x, 640, 0.05f);
}

TEST_F(UiTest, NestedCanvasesSortByTheirOwnOrderOnlyWhenOverriding) {
    Canvas* root = MakeCanvas("GameCanvas", 3);
    RectTransform* panel = MakeRect("panel", root->transform());
    auto* nested = panel->gameObject()->AddComponent<Canvas>();
    // The order is stored but has no effect yet: until overrideSorting is set, the effective order
    // is the root's 3.
    nested->sortingOrder(9);
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), root);
    EXPECT_EQ(nested->effectiveSortingOrder(), 3);
    nested->overrideSorting(true);
    EXPECT_EQ(nested->effectiveSortingOrder(), 9);
    EXPECT_FLOAT_EQ(nested->scaleFactor(), root->scaleFactor());
    // A nested canvas does not drive its rectangle.
    EXPECT_EQ(panel->sizeDelta(), Vector2(100, 100));
}

}  // namespace
}  // namespace uitest
