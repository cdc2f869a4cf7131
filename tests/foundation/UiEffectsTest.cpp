/*
 * Drives the button, fade, glint, lock, spin and visibility components frame by frame and checks
 * the colours, poses and active flags they leave. The fixture resets the world, the tweens and the
 * game manager's settings around each test, because all three are shared by the whole process.
 * Components that act on activation are mostly added to an inactive object, given their fields and
 * then switched on. Frames of a known length follow, so the expected values can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "engine/core/Core.h"
#include "engine/render/Render.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "foundation/MyGameManager.h"
#include "foundation/UiEffects.h"

using namespace engine;

namespace {

class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        tw::Clear();
        MyGameManager::ResetToBuildDefaults();
    }
    void TearDown() override {
        tw::Clear();
        World::Reset();
        MyGameManager::ResetToBuildDefaults();
    }
    // An inactive object, so that components get their fields before their hooks run.
    static GameObject* Inactive(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return go;
    }
};

TEST_F(Effects, ButtonPressScalesOrDarkensItsTargets) {
    GameObject* go = Inactive("btn");
    GameObject* scaled = GameObject::Create("scaled");
    // A target with nothing to tint must simply be passed over when its neighbour in the list is
    // darkened.
    GameObject* plain = GameObject::Create("plain");  // neither image nor skeleton
    GameObject* tinted = GameObject::Create("tinted");
    Image* image = tinted->AddComponent<Image>();
    image->color(Color(1, 0, 0, 0.5f));
    auto* skeleton = tinted->AddComponent<UISkeletonPlayer>();
    auto* effect = go->AddComponent<ButtonEffect>();
    effect->buttonEffectEnum = ButtonEffectEnum::darken;
    effect->transObjs = {tinted, plain};
    int presses = 0;
    effect->onDownHandle = [&] { ++presses; };
    go->SetActive(true);
    EXPECT_EQ(image->color(), Color::white());  // the released state replaces the tint
    PointerEventData data;
    effect->OnPointerDown(data);
    // Pressed means white at an alpha of 200/255, about 0.78. The red set at the beginning plays
    // no part, since the released state has already replaced it.
    EXPECT_EQ(image->color(), Color(1, 1, 1, 200.0f / 255.0f));
    EXPECT_EQ(skeleton->color(), Color(1, 1, 1, 200.0f / 255.0f));
    EXPECT_EQ(presses, 1);
    effect->OnPointerUp(data);
    EXPECT_EQ(skeleton->color(), Color::white());

    // The mode and the targets are read at each press, so both can change while the component
    // stays active. The press callback fires in either mode, which brings the count to 2.
    effect->buttonEffectEnum = ButtonEffectEnum::scale;
    effect->transObjs = {scaled};
    effect->OnPointerDown(data);
    EXPECT_EQ(scaled->transform()->localScale(), Vector3(1.1f, 1.1f, 1));
    effect->OnPointerUp(data);
    EXPECT_EQ(scaled->transform()->localScale(), Vector3::one());
    EXPECT_EQ(presses, 2);
}

TEST_F(Effects, ImagesFadeToTheirAlphaAndBackForEver) {
    GameObject* go = Inactive("fader");
    Image* image = GameObject::Create("img")->AddComponent<Image>();
    // Both targets begin at alpha 0.3 so that the 1.0 found right after activation shows that the
    // effect sets its own starting alpha.
    image->color(Color(0.2f, 0.4f, 0.6f, 0.3f));
    auto* sprite = GameObject::Create("spr")->AddComponent<SpriteRenderer>();
    sprite->color(Color(0.8f, 0.1f, 0.2f, 0.3f));
    auto* effect = go->AddComponent<ImageEffect>();
    effect->targetImages = {image};
    effect->targetSprites = {sprite};
    go->SetActive(true);
    EXPECT_EQ(image->color().a, 1.0f);  // from full alpha, colour kept
    EXPECT_NEAR(image->color().g, 0.4f, 1.0f / 255);
    EXPECT_EQ(sprite->color().a, 1.0f);
    EXPECT_NEAR(sprite->color().r, 0.8f, 1.0f / 255);
    // Five frames of 0.1 s take the alpha from 1.0 down to 0.5 and five more bring it back, so a
    // full round lasts one second.
    World::RunFrames(5, 0.1f);
    EXPECT_NEAR(image->color().a, 0.5f, 1e-4);
    EXPECT_NEAR(sprite->color().a, 0.5f, 1e-4);
    World::RunFrames(5, 0.1f);
    EXPECT_NEAR(image->color().a, 1.0f, 1e-4);
    EXPECT_NEAR(sprite->color().a, 1.0f, 1e-4);
    // Stops 0.2 s into the next round, between the two ends, so that a tween left running would
    // visibly change the kept values.
    World::RunFrames(2, 0.1f);
    float kept = image->color().a, keptSprite = sprite->color().a;
    go->SetActive(false);
    EXPECT_TRUE(effect->allTweens.empty());
    World::RunFrames(3, 0.1f);
    EXPECT_EQ(image->color().a, kept);
    EXPECT_EQ(sprite->color().a, keptSprite);
    go->SetActive(true);
    // Activation starts a new fade from full alpha instead of carrying on from the value at which
    // the last one was cut off.
    EXPECT_EQ(image->color().a, 1.0f);
    EXPECT_EQ(sprite->color().a, 1.0f);

    GameObject* off = Inactive("off");
    Image* still = GameObject::Create("still")->AddComponent<Image>();
    still->color(Color(1, 1, 1, 0.3f));
    auto* none = off->AddComponent<ImageEffect>();
    // In the Empty mode the targets are left alone, so even the starting alpha of 1.0 must not be
    // applied.
    none->imageEffectEnum = ImageEffectEnum::Empty;
    none->targetImages = {still};
    off->SetActive(true);
    World::RunFrames(3, 0.1f);
    EXPECT_EQ(still->color().a, 0.3f);
}

TEST_F(Effects, TheTutorialHandNeverDrifts) {
    GameObject* go = Inactive("tip");
    GameObject* hand = GameObject::Create("hand");
    hand->transform()->SetParent(go->transform(), false);
    hand->transform()->localPosition(Vector3(-100, 20, 0));
    go->AddComponent<TipOreapeater>()->hand = hand;
    // The second round is the real check: a start taken from wherever the hand stood at switch-off
    // could shift its path a little each time.
    for (int round = 0; round < 2; ++round) {
        go->SetActive(true);
        EXPECT_EQ(hand->transform()->localPosition(), Vector3(-100, 20, 0));
        // One second takes the hand from x = -100 to x = 240. The four frames after the check
        // carry the time past that end before the object is switched off.
        World::RunFrames(10, 0.1f);
        EXPECT_NEAR(hand->transform()->localPosition().x, 240, 1e-3);
        World::RunFrames(4, 0.1f);
        go->SetActive(false);
    }
}

TEST_F(Effects, GlintRunsUpAndDownBetweenItsBrightnesses) {
    GameObject* go = Inactive("car");
    auto* renderer = go->AddComponent<SkinnedMeshRenderer>();
    Material* m = Material::New("body");
    renderer->sharedMaterials({m});
    auto* glint = go->AddComponent<Tarve_Glinting>();
    // A rate of 2 means two half runs a second: 25 frames of 0.02 s up, then 25 down.
    glint->rate = 2;
    glint->_autoStart = true;
    go->SetActive(true);
    ASSERT_EQ(glint->_materials.size(), 1u);
    Material* own = glint->_materials[0].get();
    EXPECT_NE(own, m);  // the renderer's own copy
    EXPECT_TRUE(own->IsKeywordEnabled("_EMISSION"));
    float h, s, v;
    // Up to half brightness in 0.5 s, then back down in the next 0.5 s, in the hue of its colour.
    World::RunFrames(25, 0.02f);
    // Brightness is the V of the emission colour in HSV. It moves 0.5 in 25 frames, or 0.02 a
    // frame, so the tolerance of 0.03 leaves room for one frame of difference.
    ColorUtility::RGBToHSV(own->GetColor("_EmissionColor"), h, s, v);
    EXPECT_NEAR(v, 0.5f, 0.03f);
    float hue, saturation, value;
    ColorUtility::RGBToHSV(glint->color, hue, saturation, value);
    EXPECT_NEAR(h, hue, 1e-3f);
    EXPECT_NEAR(s, saturation, 1e-3f);
    World::RunFrames(25, 0.02f);
    ColorUtility::RGBToHSV(own->GetColor("_EmissionColor"), h, s, v);
    EXPECT_NEAR(v, 0.0f, 0.03f);
    // A colour edited in the editor while it glints takes over from the next frame.
    glint->color = Color(1, 0, 0, 1);
    // Setting a field from code runs no hook, so the test calls OnValidate itself, as the editor
    // would after an edit.
    glint->OnValidate();
    World::RunFrames(10, 0.02f);
    Color red = own->GetColor("_EmissionColor");
    // Ten frames from near dark reach a brightness of about 0.2, well over this limit. Pure red
    // has no green or blue, so the zeros below show that nothing of the old hue is mixed in.
    EXPECT_GT(red.r, 0.1f);
    EXPECT_EQ(red.g, 0.0f);
    EXPECT_EQ(red.b, 0.0f);
    glint->StopGlinting();
    EXPECT_FALSE(glint->isGlinting);
    EXPECT_FALSE(own->IsKeywordEnabled("_EMISSION"));
    Color last = own->GetColor("_EmissionColor");
    // The keyword alone could hide a routine that is still running, so the colour has to stay
    // unchanged over several frames too.
    World::RunFrames(5, 0.02f);
    EXPECT_EQ(own->GetColor("_EmissionColor"), last);
}

TEST_F(Effects, StartingTheGlintAgainRestartsItsSingleRoutine) {
    GameObject* go = Inactive("car");
    go->AddComponent<SkinnedMeshRenderer>()->sharedMaterials({Material::New("body")});
    auto* glint = go->AddComponent<Tarve_Glinting>();
    glint->rate = 2;
    glint->_autoStart = true;
    go->SetActive(true);
    World::RunFrames(10, 0.02f);
    // Called 0.2 s into a rise. If the first routine ran on beside the new one, the brightness
    // would move two steps a frame; if the old brightness of about 0.2 were kept, it would already
    // be falling again after 25 frames. Either way the check for 0.5 would fail.
    glint->StartGlinting();
    // From dark again, at one step a frame: half brightness 0.5 s later.
    World::RunFrames(25, 0.02f);
    float h, s, v;
    ColorUtility::RGBToHSV(glint->_materials[0]->GetColor("_EmissionColor"), h, s, v);
    EXPECT_NEAR(v, 0.5f, 0.03f);
}

TEST_F(Effects, GlintWithoutMaterialsOnlyRaisesItsFlag) {
    GameObject* go = GameObject::Create("bare");
    auto* glint = go->AddComponent<Tarve_Glinting>();
    glint->StartGlinting();
    EXPECT_TRUE(glint->isGlinting);
    // Without a renderer there is no material to animate, so no routine is started although the
    // flag is up.
    EXPECT_FALSE(glint->_glinting);
}

TEST_F(Effects, GlintSettingsAreCheckedAsTheEditorDoes) {
    auto* glint = GameObject::Create("g")->AddComponent<Tarve_Glinting>();
    LogCapture capture;
    // Each value is outside its own range and is reset by itself: 2 to 0, -1 to 1 and 50 to 1. The
    // second round uses 0.6 and 0.4, which are both in range but in the wrong order, so there only
    // the comparison of the two can catch them.
    glint->minBrightness = 2;
    glint->maxBrightness = -1;
    glint->rate = 50;
    glint->OnValidate();
    EXPECT_EQ(glint->minBrightness, 0.0f);
    EXPECT_EQ(glint->maxBrightness, 1.0f);
    EXPECT_EQ(glint->rate, 1.0f);
    EXPECT_TRUE(capture.Contains("最低亮度超出取值范围[0, 1]，已重置为0。"));
    EXPECT_TRUE(capture.Contains("最高亮度超出取值范围[0, 1]，已重置为1。"));
    EXPECT_TRUE(capture.Contains("闪烁频率超出取值范围[0.2, 30.0]，已重置为1.0。"));
    glint->minBrightness = 0.6f;
    glint->maxBrightness = 0.4f;
    glint->OnValidate();
    EXPECT_EQ(glint->minBrightness, 0.0f);
    EXPECT_EQ(glint->maxBrightness, 1.0f);
    EXPECT_TRUE(capture.Contains("最低亮度[MinBrightness]必须低于最高亮度[MaxBrightness]，已分别重置为0/1！"));
    // The span is worked out after the corrections: 1 - 0 = 1, not 0.4 - 0.6.
    EXPECT_EQ(glint->_deltaBrightness, 1.0f);
}

TEST_F(Effects, LocksKeepTheWorldPoseWhileTheParentMoves) {
    GameObject* parent = GameObject::Create("car");
    GameObject* locked = Inactive("sign");
    locked->transform()->SetParent(parent->transform(), false);
    locked->transform()->localPosition(Vector3(0, 1, 0));
    locked->AddComponent<LockPosAndRota>();
    GameObject* angle = GameObject::Create("flag");
    angle->transform()->SetParent(parent->transform(), false);
    angle->AddComponent<LockWrldAngle>();
    // Activated only after it has its parent and its local position, so the pose that gets locked
    // is (0, 1, 0).
    locked->SetActive(true);
    World::Step(0.02f);
    // Without the lock the sign would follow its parent to (5, 1, 0) and turn by 90 degrees with
    // it.
    parent->transform()->position(Vector3(5, 0, 0));
    parent->transform()->eulerAngles(Vector3(0, 90, 0));
    World::Step(0.02f);
    EXPECT_EQ(locked->transform()->position(), Vector3(0, 1, 0));
    EXPECT_LT(Quaternion::Angle(locked->transform()->rotation(), Quaternion::identity()), 1e-3f);
    EXPECT_EQ(angle->transform()->rotation(), Quaternion::identity());
    EXPECT_EQ(angle->transform()->position(), Vector3(5, 0, 0));  // its position follows the parent
}

TEST_F(Effects, RotationSpinsAboutItsAxis) {
    auto* spin = GameObject::Create("wheel")->AddComponent<Rotation>();
    World::Step(0.5f);
    EXPECT_EQ(spin->transform()->localRotation(), Quaternion::identity());  // a zero axis stays still
    spin->axis = Vector3(0, 1, 0);
    spin->speed = 90;
    // Four frames of 0.25 s make one second, and a speed of 90 degrees a second turns the wheel by
    // 90.
    World::RunFrames(4, 0.25f);
    EXPECT_NEAR(spin->transform()->localEulerAngles().y, 90, 1e-2);
}

TEST_F(Effects, LanguageAndChildSwitches) {
    GameObject* go = Inactive("labels");
    GameObject* cn = GameObject::Create("cn");
    GameObject* en = GameObject::Create("en");
    auto* lang = go->AddComponent<ShowLanguageObj>();
    lang->cnObjs = {cn};
    lang->enObjs = {en};
    // Set before the activation, since the component picks the group to show at that moment, as
    // the checks without a frame between them prove.
    MyGameManager::language = MyLanguage::Chinese;
    go->SetActive(true);
    EXPECT_TRUE(cn->activeSelf());
    EXPECT_FALSE(en->activeSelf());

    GameObject* group = Inactive("group");
    for (const char* n : {"a", "b", "c"}) GameObject::Create(n)->transform()->SetParent(group->transform(), false);
    group->AddComponent<ShowTargetSonObj>()->tarObjName = "b";
    group->SetActive(true);
    // Unlike the language switch, this one is checked after a frame has run, so don't count on the
    // children being hidden right after activation.
    World::Step(0.02f);
    EXPECT_FALSE(group->transform()->Find("a")->gameObject()->activeSelf());
    EXPECT_TRUE(group->transform()->Find("b")->gameObject()->activeSelf());
    EXPECT_FALSE(group->transform()->Find("c")->gameObject()->activeSelf());
}

}  // namespace
