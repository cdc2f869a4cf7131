#include "UiFixture.h"

namespace uitest {
namespace {

// What the game's touch test asks: is any object under the point on the UI layer?
bool TouchesUi(Vector2 p) {
    for (const RaycastResult& r : EventSystem::current()->RaycastAll(p))
        if (r.layer() == 5) return true;
    return false;
}

TEST_F(UiTest, UiRayCastAnswersEveryHitWithItsLayerTopmostFirst) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    Image* back = MakeImage("clickBgDang", canvas->transform(), {}, {1080, 2400});
    back->color(Color(0, 0, 0, 0));
    Image* front = MakeImage("btn", canvas->transform(), {0, 0}, {200, 200});
    MakeImage("label", front->transform(), {0, 0}, {50, 50})->raycastTarget(false);
    // A scene ray caster reporting a 3D object on the default layer under the screen's upper half.
    GameObject* cube = GameObject::Create("cube");
    int id = EventSystem::AddRaycaster([cube](const PointerEventData& d, std::vector<RaycastResult>& out) {
        if (d.position.y < 1200) return;
        RaycastResult r;
        r.gameObject = Ref<GameObject>(cube);
        r.distance = 5;
        out.push_back(r);
    });

    auto hits = EventSystem::current()->RaycastAll(Vector2(540, 1250));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject.get(), front->gameObject());
    EXPECT_EQ(hits[1].gameObject.get(), back->gameObject());
    EXPECT_EQ(hits[2].gameObject.get(), cube);
    EXPECT_EQ(hits[0].layer(), 5);
    EXPECT_EQ(hits[2].layer(), 0);
    EXPECT_EQ(hits[0].canvas.get(), canvas);
    EXPECT_GT(hits[0].depth, hits[1].depth);
    EXPECT_TRUE(TouchesUi({540, 1250}));

    // Without the UI only the scene object is hit, and it is not on the UI layer.
    canvas->gameObject()->SetActive(false);
    EXPECT_FALSE(TouchesUi({540, 1250}));
    EXPECT_EQ(EventSystem::current()->RaycastAll(Vector2(540, 1250)).size(), 1u);
    EventSystem::RemoveRaycaster(id);
    EXPECT_TRUE(EventSystem::current()->RaycastAll(Vector2(540, 1250)).empty());
}

TEST_F(UiTest, WorldSpaceCanvasIsHitThroughItsCamera) {
    MakeEventSystem();
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>();
    Canvas* canvas = MakeCanvas("WorldCanvas");
    canvas->renderMode(RenderMode::WorldSpace);
    canvas->transform()->position({0, 0, 10});
    canvas->transform()->localScale({0.01f, 0.01f, 0.01f});
    Image* img = MakeImage("sign", canvas->transform(), {}, {200, 200});  // 2 x 2 units at depth 10
    Camera* cam = Camera::main();
    Vector3 s = cam->WorldToScreenPoint({0.5f, 0.5f, 10});
    auto hits = EventSystem::current()->RaycastAll(Vector2(s));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.get(), img->gameObject());
    ExpectNear(hits[0].worldPosition, {0.5f, 0.5f, 10}, 1e-3f);
    // Measured along the ray from the camera's near plane.
    EXPECT_NEAR(hits[0].distance, (hits[0].worldPosition - cam->ScreenPointToRay(s).origin).magnitude(), 1e-3f);
    Vector3 off = cam->WorldToScreenPoint({1.5f, 0, 10});
    EXPECT_TRUE(EventSystem::current()->RaycastAll(Vector2(off)).empty());
}

TEST_F(UiTest, ScreenCaptureShowsOverlayImages) {
    Screen::SetSize(40, 20);
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>()->backgroundColor(Color::blue());
    Canvas* canvas = MakeCanvas();
    Image* bar = MakeImage("bar", canvas->transform(), {0, 0}, {20, 10});
    bar->color(Color::red());
    bar->type(ImageType::Filled);
    bar->fillMethod(FillMethod::Horizontal);
    bar->fillAmount(0.5f);
    MakeImage("hidden", canvas->transform(), {15, 0}, {4, 4})->gameObject()->SetActive(false);
    Texture2D* shot = ScreenCapture::CaptureScreenshotAsTexture();
    // The bar covers x 10..30 and y 5..15; half filled, it shows x 10..20.
    EXPECT_EQ(shot->GetPixel(12, 10), Color::red());
    EXPECT_EQ(shot->GetPixel(25, 10), Color::blue());
    EXPECT_EQ(shot->GetPixel(12, 2), Color::blue());
    EXPECT_EQ(shot->GetPixel(35, 10), Color::blue());
}

// Textured overlay graphics are painted upright: a raw image's texture, and an image's sprite (its rectangle of
// the texture), tinted by the graphic's colour.
TEST_F(UiTest, ScreenCapturePaintsTexturesUpright) {
    Screen::SetSize(40, 20);
    Canvas* canvas = MakeCanvas();
    // Row 0 is the bottom: green below, red above; the right column is blue.
    Texture2D* tex = Texture2D::New(2, 2);
    tex->SetPixels({Color::green(), Color::blue(), Color::red(), Color::blue()});
    tex->Apply();
    auto* raw = MakeRect("photo", canvas->transform(), {-10, 0}, {10, 10})->gameObject()->AddComponent<RawImage>();
    raw->texture(tex);
    raw->uvRect(Rect(0, 0, 0.5f, 1));  // the left column only
    Image* icon = MakeImage("icon", canvas->transform(), {10, 0}, {10, 10});
    icon->sprite(Sprite::Create(tex, Rect(1, 0, 1, 2)));
    icon->color(Color(0.5f, 0.5f, 0.5f, 1));
    Texture2D* shot = ScreenCapture::CaptureScreenshotAsTexture();
    // The photo covers x 5..15, y 5..15; the icon x 25..35.
    EXPECT_EQ(shot->GetPixel(10, 7), Color::green());
    EXPECT_EQ(shot->GetPixel(10, 13), Color::red());
    Color tinted = shot->GetPixel(30, 10);  // the sprite's blue column at half brightness
    EXPECT_EQ(tinted.r + tinted.g, 0.0f);
    EXPECT_NEAR(tinted.b, 0.5f, 1.0f / 255);
    EXPECT_EQ(shot->GetPixel(20, 10), Color::black());  // no camera: a black frame
}

// Overlay canvases are painted as the hit test ranks them: the higher sorting order on top, whatever was made
// first; at one sorting order the later enabled on top.
TEST_F(UiTest, ScreenCapturePaintsOverlayCanvasesAsTheHitTestRanksThem) {
    Screen::SetSize(40, 20);
    MakeEventSystem();
    Canvas* front = MakeCanvas("front", 100);
    Image* curtain = MakeImage("curtain", front->transform(), {0, 0}, {40, 20});
    curtain->color(Color::red());
    Canvas* back = MakeCanvas("back");
    Image* dim = MakeImage("dim", back->transform(), {0, 0}, {40, 20});
    dim->color(Color::green());
    EXPECT_EQ(ScreenCapture::CaptureScreenshotAsTexture()->GetPixel(20, 10), Color::red());
    EXPECT_EQ(EventSystem::current()->RaycastAll(Vector2(20, 10))[0].gameObject.get(), curtain->gameObject());
    back->sortingOrder(100);
    EXPECT_EQ(ScreenCapture::CaptureScreenshotAsTexture()->GetPixel(20, 10), Color::green());
    EXPECT_EQ(EventSystem::current()->RaycastAll(Vector2(20, 10))[0].gameObject.get(), dim->gameObject());
}

}  // namespace
}  // namespace uitest
