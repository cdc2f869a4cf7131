/*
 * Prepares the surroundings of the set-piece tests: SDK statics in a known state, small object
 * trees, animators with named states and a frame clock. SetPieceTest::SetUp resets the SDK, Start
 * loads and runs a level and marks time zero, and RunTo advances to times counted from that mark.
 * The SDK state is static and outlives a test, hence the second reset in TearDown.
 */
#include "tests/runner/AttractionWorld.h"

#include "engine/anim/AnimatorController.h"
#include "engine/json/Json.h"
#include "engine/tween/Tweens.h"
#include "sdk/VellTool.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace setpiecetest {

namespace {

std::vector<std::string>& KnownStates() {
    static std::vector<std::string> states;
    return states;
}

// Drops events still queued from before, so that a later EmitReady runs only those queued after
// this call.
void SdkUp(const std::string& configJson, bool ready) {
    VellUtils::openAd = true;
    VellUtils::vellTool = std::make_shared<VellToolDebug>();
    VellUtils::configJsonData = JsonValue::Parse(configJson);
    VellUtils::serverInitEvents.clear();
    VellUtils::commonIsInit = ready;
}

}  // namespace

void SdkReady(const std::string& configJson) { SdkUp(configJson, true); }
void SdkNotReady(const std::string& configJson) { SdkUp(configJson, false); }
void EmitReady() { VellUtils::emitServerInit(); }

void SdkReset() {
    VellUtils::ResetStatics();
    VellUtils::openAd = true;
}

// Must run before GrantVideo or RefuseVideo, which answer through the manager installed here.
std::shared_ptr<HeldVideoAgent> HoldVideos() {
    SdkReady();
    auto agent = std::make_shared<HeldVideoAgent>();
    VellUtils::adManager = std::make_shared<VellAdManager>();
    VellUtils::adManager->adAgent = agent;
    agent->manager = VellUtils::adManager.get();
    return agent;
}

void GrantVideo() { VellUtils::adManager->finishRewardVideo(1, ""); }
void RefuseVideo() { VellUtils::adManager->finishRewardVideo(0, "no video"); }

GameObject* Node(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// State names are remembered once each in a process-wide list, which StateOf later tries one by
// one.
Animator* AnimatorWith(GameObject* go, std::initializer_list<const char*> states) {
    AnimatorController* c = AnimatorController::Create(go->name + "_controller");
    c->AddLayer("Base Layer");
    for (const char* s : states) {
        c->AddState(0, s, 1, true);
        if (std::find(KnownStates().begin(), KnownStates().end(), s) == KnownStates().end())
            KnownStates().push_back(s);
    }
    auto* animator = go->AddComponent<Animator>();
    animator->runtimeAnimatorController(c);
    return animator;
}

std::string StateOf(Animator* animator) {
    if (!animator) return "";
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    for (const std::string& s : KnownStates()) {
        if (info.IsName(s)) return s;
    }
    return "";
}

void SetPieceTest::SetUp() {
    ContactTest::SetUp();
    SdkReset();
    // The tween clocks start with the first tween of the process; start them here, so that the first set piece
    // of a test binary is timed like every other.
    tw::DelayedCall(0, [] {});
    Frames(1, dt);
}

void SetPieceTest::TearDown() {
    SdkReset();
    ContactTest::TearDown();
}

// The mark comes after one played frame, so time 0 is not the instant of StartPlay.
void SetPieceTest::Start(int32_t localLevelNum, LevelType kind, bool withRival) {
    LoadLevel(localLevelNum, kind, withRival);
    Frames(1, dt);
    StartPlay();
    Frames(1, dt);
    Mark();
}

// Takes a time since the mark, not a duration, so successive calls need ascending times. Adding
// 0.5 rounds to the nearest whole frame: from 0 to 2.5 with dt 0.01 is 250 frames.
void SetPieceTest::RunTo(float seconds) {
    const int frames = static_cast<int>((seconds - clock) / dt + 0.5f);
    if (frames > 0) Frames(frames, dt);
    clock += static_cast<float>(frames) * dt;
}

// The coarse dt stays for the rest of the test: a runOn of 1 takes 20 frames instead of 100.
void SetPieceTest::DestroyAtAndRunOn(float at, float runOn) {
    RunTo(at);
    DestroyLevel();
    dt = 0.05f;
    RunTo(at + runOn);
}

// A null model becomes a null animator, which InState answers with false.
bool Plays(const GameObject* charaMode, const std::string& state) {
    return InState(charaMode ? charaMode->GetComponent<Animator>() : nullptr, state);
}

bool InState(const Animator* animator, const std::string& state) {
    return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(state);
}

}  // namespace setpiecetest
