#pragma once
// Helpers of the set-piece and prop tests: the SDK ready (or not) with a configuration, a rewarded-video agent
// that answers when the test says so, animators with named states, and small object trees.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "tests/runner/ContactWorld.h"
#include "engine/core/Core.h"
#include "sdk/VellAdManager.h"

namespace setpiecetest {

// The SDK up and ready with this configuration text (JSON object), so queued routines run at once.
void SdkReady(const std::string& configJson = "{}");
// The SDK up but not ready yet: queued routines wait; EmitReady runs them.
void SdkNotReady(const std::string& configJson = "{}");
void EmitReady();
// Every SDK static back to its start.
void SdkReset();

// A rewarded-video agent that keeps the request it is given; the test answers it (or never does).
class HeldVideoAgent : public AdAgent {
public:
    void init() override {}
    void showBannerAd(const VellAdParame&) override {}
    void hideBannerAd() override {}
    void showIntersititialAd(const VellAdParame&) override {}
    void showReardVideo(const RewardVideoCallBack* request, bool) override { ++asked; (void)request; }
    engine::GameObject* showNativeIcon(VellAdParame&) override { return nullptr; }
    void hideNativeIcon() override {}
    void showIntersititialVideoAd() override {}
    void initAdConfig() override {}
    void showCustomAd(const VellAdParame&) override {}
    void hideCustomAd(int32_t) override {}
    int asked = 0;
};
// Installs a held agent behind a ready SDK with ads on; answer through Grant / Refuse.
std::shared_ptr<HeldVideoAgent> HoldVideos();
void GrantVideo();
void RefuseVideo();

// An object under parent (a root when parent is null), in the world.
engine::GameObject* Node(engine::GameObject* parent, const std::string& name);
// An animator on go whose layer 0 has these states (one second each).
engine::Animator* AnimatorWith(engine::GameObject* go, std::initializer_list<const char*> states);
// The state the animator plays on layer 0 ("" when none of the names given to AnimatorWith).
std::string StateOf(engine::Animator* animator);

// A loaded level with both runners started (a contact test's fixture), the SDK reset before and after, and the
// set pieces built into its rows.
class SetPieceTest : public contacttest::ContactTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads and starts a level of that kind (the rival too when asked).
    void Start(int32_t localLevelNum, LevelType kind, bool withRival = true);
    // Frames of dt until `seconds` after the last Mark().
    void Mark() { clock = 0; }
    void RunTo(float seconds);
    // Runs to `at`, destroys the level mid-step and runs `runOn` seconds further in coarse frames.
    void DestroyAtAndRunOn(float at, float runOn);
    engine::GameObject* PlayerRow(int32_t row = 3) { return Row("playerLine", row); }
    engine::Transform* Body(LevelCharacter* r) const { return r->player->transform(); }
    float dt = 0.01f;
    float clock = 0;
};

// The girl's model of a runner plays this state on its base layer; an animator plays it on layer 0.
bool Plays(const engine::GameObject* charaMode, const std::string& state);
bool InState(const engine::Animator* animator, const std::string& state);

}  // namespace setpiecetest
