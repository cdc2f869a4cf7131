// The property shortcuts work on any class with the accessors; these stand in for the UI, render and audio ones.
#include <map>
#include <string>

#include "TweenFixture.h"

using namespace engine;
using tweentest::NewObject;
using tweentest::TweenTest;

namespace {

// The pair of color overloads, one to read and one to write, is the whole interface that DOFade
// and DOColor use here.
struct FakeGraphic : Component {
    RW_COMPONENT(FakeGraphic, Component)
    Color value{1, 1, 1, 1};
    Color color() const { return value; }
    void color(Color c) { value = c; }
};

// DOFade on this class drives the volume, as there is no colour to fade. Both values start at 1.
struct FakeAudio : Component {
    RW_COMPONENT(FakeAudio, Component)
    float vol = 1, pit = 1;
    float volume() const { return vol; }
    void volume(float v) { vol = v; }
    float pitch() const { return pit; }
    void pitch(float v) { pit = v; }
};

struct FakeCamera : Component {
    RW_COMPONENT(FakeCamera, Component)
    float fov = 60;
    float fieldOfView() const { return fov; }
    void fieldOfView(float v) { fov = v; }
};

// Values are kept by property name. A name that was not set reads as white or 0, so a tween on it
// still has a start value.
struct FakeMaterial : Asset {
    RW_ASSET(FakeMaterial, Asset)
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    Color GetColor(const std::string& n) const { return colors.count(n) ? colors.at(n) : Color::white(); }
    void SetColor(const std::string& n, Color c) { colors[n] = c; }
    float GetFloat(const std::string& n) const { return floats.count(n) ? floats.at(n) : 0.0f; }
    void SetFloat(const std::string& n, float v) { floats[n] = v; }
};

// The anchored position is a plain field with no link to the transform's position, so the two
// kinds of tween can be checked apart on one object.
struct FakeRect : Transform {
    RW_COMPONENT(FakeRect, Transform)
    Vector2 anchored;
    Vector2 anchoredPosition() const { return anchored; }
    void anchoredPosition(Vector2 v) { anchored = v; }
};

}  // namespace

TEST_F(TweenTest, PropertyShortcuts) {
    GameObject* go = GameObject::Create("ui");
    auto* graphic = go->AddComponent<FakeGraphic>();
    auto* audio = go->AddComponent<FakeAudio>();
    auto* camera = go->AddComponent<FakeCamera>();
    auto* rect = go->AddComponent<FakeRect>();
    auto owned = std::make_unique<FakeMaterial>();
    FakeMaterial* material = owned.get();
    // The raw pointer is taken before this line because the move leaves the unique_ptr empty. From
    // here on the world owns the material.
    World::Adopt(std::move(owned));
    material->SetColor("_Color", {0, 0, 0, 1});

    graphic->value = {1, 0, 0, 100.0f / 255.0f};
    tw::DOFade(graphic, 1.0f, 1.0f).SetEase(Ease::Linear);
    tw::DOFade(audio, 0.0f, 1.0f).SetEase(Ease::Linear);
    tw::DOPitch(audio, 0.6f, 1.0f).SetEase(Ease::Linear);
    tw::DOFieldOfView(camera, 40.0f, 1.0f).SetEase(Ease::Linear);
    tw::DOColor(material, Color(1, 1, 1, 1), "_Color", 1.0f).SetEase(Ease::Linear);
    tw::DOFloat(material, 1.0f, "_Fill", 1.0f).SetEase(Ease::Linear);
    tw::DOAnchorPos(rect, {100, 300}, 1.0f).SetEase(Ease::Linear);
    Frames(2, 0.25f);
    // Half-way from 100/255 to 1 is the mean of the two. Red, green and blue must compare exactly
    // equal, since a fade writes them back as they were.
    EXPECT_EQ(graphic->value, Color(1, 0, 0, (100.0f / 255.0f + 1.0f) / 2.0f)) << "alpha only";
    EXPECT_FLOAT_EQ(audio->vol, 0.5f);
    EXPECT_FLOAT_EQ(audio->pit, 0.8f);
    EXPECT_FLOAT_EQ(camera->fov, 50.0f);
    EXPECT_EQ(material->GetColor("_Color"), Color(0.5f, 0.5f, 0.5f, 1));
    // _Fill was not set, so it starts at the getter's 0 and is 0.5 at half time.
    EXPECT_FLOAT_EQ(material->GetFloat("_Fill"), 0.5f);
    EXPECT_EQ(rect->anchored, Vector2(50, 150));
    Frames(2, 0.25f);
    EXPECT_EQ(graphic->value, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(audio->vol, 0.0f);
    EXPECT_EQ(rect->anchored, Vector2(100, 300));

    // Per axis, snapping, and the transform tweens on a class derived from Transform.
    tw::DOAnchorPosY(rect, 10.5f, 1.0f, true).SetEase(Ease::Linear);
    tw::DOAnchorPosX(rect, 0.0f, 1.0f).SetEase(Ease::Linear);
    tw::DOColor(graphic, Color(0, 0, 1, 1), 1.0f).SetEase(Ease::Linear);
    tw::DOLocalMove(rect, {0, 300, 0}, 1.0f);
    Frames(5, 0.25f);
    // With snapping the end value 10.5 becomes 10, as the half is rounded to the even number. Here
    // y came down from 300.
    EXPECT_EQ(rect->anchored, Vector2(0, 10));
    EXPECT_EQ(graphic->value, Color(0, 0, 1, 1));
    // The move on the Transform base ran beside the anchored ones and left its result in the local
    // position alone.
    EXPECT_EQ(rect->localPosition(), Vector3(0, 300, 0));
}

TEST_F(TweenTest, PropertyShortcutOnADestroyedTargetDiesSilently) {
    GameObject* go = GameObject::Create("sprite");
    auto* graphic = go->AddComponent<FakeGraphic>();
    int completes = 0;
    Tween fade = tw::DOFade(graphic, 0.0f, 1.0f).OnComplete([&] { ++completes; });
    // The target counts as tweened as soon as the tween is made, before any update.
    EXPECT_TRUE(tw::IsTweening(graphic));
    Frames(1, 0.25f);
    DestroyImmediate(go);
    Frames(10, 0.25f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(completes, 0);
    // The cast gives the template a class to work with, which a bare nullptr would not. A null
    // target yields an inactive handle.
    EXPECT_FALSE(tw::DOFade(static_cast<FakeGraphic*>(nullptr), 0.0f, 1.0f).IsActive());
}
