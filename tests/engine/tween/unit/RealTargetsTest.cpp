// The property shortcuts on the engine's own UI, render, animation and audio classes.
#include "TweenFixture.h"
#include "engine/anim/Anim.h"
#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

using namespace engine;
using tweentest::TweenTest;

namespace {

void ExpectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-5f);
    EXPECT_NEAR(got.g, want.g, 1e-5f);
    EXPECT_NEAR(got.b, want.b, 1e-5f);
    EXPECT_NEAR(got.a, want.a, 1e-5f);
}

// Joins the parent before the size is set. A null parent leaves the rect without one, as for the
// panel that holds the others.
RectTransform* NewRect(const char* name, Transform* parent, Vector2 size) {
    auto* rt = GameObject::Create(name)->AddComponent<RectTransform>();
    if (parent) rt->SetParent(parent, false);
    rt->sizeDelta(size);
    return rt;
}

}  // namespace

TEST_F(TweenTest, ShortcutsDriveTheEngineClasses) {
    RectTransform* panel = NewRect("panel", nullptr, {400, 200});
    RectTransform* bar = NewRect("bar", panel, {100, 40});
    bar->anchorMin({1, 1});
    bar->anchorMax({1, 1});
    bar->anchoredPosition({-50, -20});
    auto* image = bar->gameObject()->AddComponent<Image>();
    image->color({1, 0, 0, 0.2f});
    auto* text = NewRect("label", panel, {100, 40})->gameObject()->AddComponent<Text>();
    auto* sprite = GameObject::Create("sprite")->AddComponent<SpriteRenderer>();
    auto* skeleton = GameObject::Create("dancer")->AddComponent<UISkeletonPlayer>();
    auto* source = GameObject::Create("music")->AddComponent<AudioSource>();
    auto* camera = GameObject::Create("cam")->AddComponent<Camera>();
    Material* shared = Material::New("glow", "Unlit");
    shared->SetColor("_Color", {0, 0, 0, 1});
    auto* mesh = GameObject::Create("car")->AddComponent<MeshRenderer>();
    mesh->sharedMaterial(shared);
    Material* own = mesh->material();  // the renderer's copy: tweening it leaves the shared one alone

    // The start values differ but the ease is Linear throughout, so after 0.5 s of 1 s each
    // property must stand at the mean of its start and end.
    tw::DOFade(image, 1.0f, 1.0f).SetEase(Ease::Linear);
    tw::DOColor(text, Color(0, 0, 1, 1), 1.0f).SetEase(Ease::Linear);
    tw::DOColor(sprite, Color(0, 1, 0, 0), 1.0f).SetEase(Ease::Linear);
    tw::DOFade(skeleton, 0.0f, 1.0f).SetEase(Ease::Linear);
    tw::DOFade(source, 0.0f, 1.0f).SetEase(Ease::Linear);
    tw::DOPitch(source, 0.6f, 1.0f).SetEase(Ease::Linear);
    tw::DOFieldOfView(camera, 40.0f, 1.0f).SetEase(Ease::Linear);
    tw::DOColor(own, Color(1, 1, 1, 1), "_Color", 1.0f).SetEase(Ease::Linear);
    tw::DOFloat(own, 2.0f, "_Cutoff", 1.0f).SetEase(Ease::Linear);
    tw::DOAnchorPos(bar, {-100, -40}, 1.0f).SetEase(Ease::Linear);
    World::RunFrames(2, 0.25f);
    ExpectColor(image->color(), {1, 0, 0, 0.6f});
    ExpectColor(text->color(), {0.5f, 0.5f, 1, 1});
    ExpectColor(sprite->color(), {0.5f, 1, 0.5f, 0.5f});
    ExpectColor(skeleton->color(), {1, 1, 1, 0.5f});
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    // The pitch starts at 1, so half of the way to 0.6 is 0.8.
    EXPECT_FLOAT_EQ(source->pitch(), 0.8f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 50.0f);
    ExpectColor(own->GetColor("_Color"), {0.5f, 0.5f, 0.5f, 1});
    // _Cutoff was not set beforehand. Reading 1.0 half-way to 2.0 shows that the tween started
    // from 0.
    EXPECT_FLOAT_EQ(own->GetFloat("_Cutoff"), 1.0f);
    ExpectColor(shared->GetColor("_Color"), {0, 0, 0, 1});
    // From (-50, -20) to (-100, -40), half-way is (-75, -30).
    EXPECT_EQ(bar->anchoredPosition(), Vector2(-75, -30));
    World::RunFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    // The anchored position is laid out in the parent's rectangle: the top-right corner (200, 100) of the panel.
    EXPECT_EQ(bar->anchoredPosition(), Vector2(-100, -40));
    // The corner plus the anchored position gives the local one: 200 - 100 = 100 and 100 - 40 =
    // 60.
    EXPECT_EQ(bar->localPosition(), Vector3(100, 60, 0));
    EXPECT_EQ(tw::ActiveCount(), 0);

    // The main colour of a material, and a transform tween on a rect that moves its anchored position.
    tw::DOFade(own, 0.0f, 1.0f).SetEase(Ease::Linear);
    // The local y goes from 60 to 0. That shift of -60 takes the anchored y from -40 to -100,
    // while x keeps its -100.
    tw::DOLocalMoveY(bar, 0.0f, 1.0f).SetEase(Ease::Linear);
    World::RunFrames(4, 0.25f);
    // The earlier tween left this material white, so fading to 0 must change alpha and keep the
    // other three channels at 1.
    ExpectColor(own->color(), {1, 1, 1, 0});
    EXPECT_EQ(bar->anchoredPosition(), Vector2(-100, -100));

    // A destroyed source or image ends its tweens silently.
    int completes = 0;
    tw::DOFade(source, 1.0f, 1.0f).OnComplete([&] { ++completes; });
    tw::DOFade(image, 0.0f, 1.0f).OnComplete([&] { ++completes; });
    // One step lets both tweens start, so the objects are destroyed while the fades are running
    // and not before they begin.
    World::Step(0.25f);
    DestroyImmediate(source->gameObject());
    DestroyImmediate(bar->gameObject());
    World::RunFrames(4, 0.25f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(tw::ActiveCount(), 0);
}
