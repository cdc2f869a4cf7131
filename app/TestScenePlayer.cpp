/*
 * Plays the test scene by script and reports how it went. PlayTestScene advances the engine one
 * frame at a time and then calls Tick, which moves through the phases Settle, Buttons, Hold, Wipe,
 * Finish and Done, queuing pointer actions in the shared ScriptedInput. A phase moves on through
 * Enter, which restarts the frame count that stuck() holds against the phase's budget. Log lines
 * go to the player as they are written, and NoteMet looks in them for objects the trigger met. A
 * stop signal, the frame limit or a stuck phase ends the loop early, and the summary is still
 * printed.
 */
#include "app/TestScenePlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/MiniGamePlayer.h"
#include "app/PlayOptions.h"
#include "app/RunOutput.h"
#include "app/StopSignals.h"
#include "engine/core/Core.h"
#include "engine/net/Http.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Ui.h"
#include "foundation/TestUI.h"
#include "screens/ErasedMaterialMapToolTest.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace autoplay {

namespace {

// The first active component of a type in the scene, in tree order.
template <class T>
T* FindInScene() {
    // Searched afresh on each call, since components can appear or go between frames; inactive
    // roots are skipped and null means none was found.
    for (GameObject* root : World::roots())
        if (root->activeSelf())
            if (T* found = root->GetComponentInChildren<T>()) return found;
    return nullptr;
}

// Frames each part may take at most: far more than it needs.
int Budget(int phase) {
    // Indexed by the phase's numeric value, so the entries must stay in the order of the phases.
    // The last one is never compared, because stuck() lets Done pass first.
    constexpr int kBudgets[] = {60, 60 * 8, 300, 3000, 300, 0};
    return kBudgets[phase];
}

// Where the finger rests while it is held for the trigger: low on the left, so that the wiping tool's touch point
// (up and to the left of it) meets nothing of the dirt.
constexpr float kHoldX = 200, kHoldY = 150;
// Frames the finger stays held at most when the trigger meets nothing.
constexpr int kHoldFrames = 120;
// Frames after the eraser has finished: its delayed action runs a second later.
constexpr int kAfterFinish = 70;

std::string Fixed(float v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
    return text;
}

}  // namespace

// Phases are changed here only, so that no phase inherits the frames spent in the one before.
void TestScenePlayer::Enter(Phase phase) {
    phase_ = phase;
    frames_ = 0;
}

void TestScenePlayer::NoteMet() {
    // Looked up so that the trigger's own name in the log is not taken for something it met.
    TestTrigger* trigger = FindInScene<TestTrigger>();
    for (const std::string& line : heard_) {
        // The trigger logs the name of what it collides with: an object of the scene with a collider.
        if (line.empty() || line.find('/') != std::string::npos) continue;
        // An ordinary log message names no object in the scene and drops out here; a name counts
        // only if its object has a collider.
        GameObject* go = GameObject::Find(line);
        if (!go || !go->GetComponent<Collider>() || (trigger && go == trigger->gameObject())) continue;
        if (std::find(met_.begin(), met_.end(), line) == met_.end()) met_.push_back(line);
    }
    // Each line is examined once, in the first Tick after it was heard.
    heard_.clear();
}

void TestScenePlayer::Tick(ScriptedInput& input) {
    ++frames_;
    // Done before the phases, so Hold sees a contact logged in this very frame.
    NoteMet();
    if (TestTrigger* trigger = FindInScene<TestTrigger>()) {
        const Vector3 at = trigger->transform()->position();
        // The first position seen is the reference for the rest of the run; the travel is the
        // straight-line distance from it.
        if (!triggerStart_) triggerStart_ = at;
        triggerTravel_ = (at - *triggerStart_).magnitude();
    }
    switch (phase_) {
        case Phase::Settle:
            // The scene's Start steps have run: the SDK is up and the spawner has made the wipe test.
            if (frames_ < 3 || !FindInScene<ErasedMaterialMapToolTest>()) return;
            sdkUp_ = VellUtils::instance.get() != nullptr;
            for (GameObject* root : World::roots()) {
                // Only names are kept, not pointers: pressing one button may destroy or rebuild
                // others, so each is looked up again when its turn comes.
                if (!root->activeSelf() || !root->GetComponent<Canvas>()) continue;
                for (Button* b : root->GetComponentsInChildren<Button>()) buttons_.push_back(b->gameObject()->name);
            }
            Enter(Phase::Buttons);
            return;
        case Phase::Buttons: {
            // One press has to be played out before the next is queued, and the last one before
            // its effects are read below.
            if (!input.idle()) return;
            if (pressed_ == buttons_.size()) {
                if (TestScene* scene = FindInScene<TestScene>(); scene && scene->haoPingUI)
                    ratingShown_ = scene->haoPingUI->activeSelf();
                if (StringConversionTest* conversion = FindInScene<StringConversionTest>())
                    parsed_ = conversion->result;
                // No release is queued with this press, so the finger stays down until Hold lets
                // go.
                input.PointerDown({kHoldX, kHoldY});
                Enter(Phase::Hold);
                return;
            }
            GameObject* button = nullptr;
            for (GameObject* root : World::roots())
                if (root->activeSelf() && root->GetComponent<Canvas>())
                    for (Button* b : root->GetComponentsInChildren<Button>())
                        if (!button && b->gameObject()->name == buttons_[pressed_]) button = b->gameObject();
            // Counted before the null test, so a button that has vanished is passed over instead
            // of holding the phase up until it is stuck.
            ++pressed_;
            if (!button) return;
            // Overlay UI sits in screen pixels.
            const Vector3 at = button->transform()->position();
            // Press and release are kept apart so that the UI sees both, and the wait after them
            // gives the click time to act before the next press.
            input.PointerDown({at.x, at.y}).Wait(1).PointerUp().Wait(2);
            return;
        }
        case Phase::Hold:
            // Ends at the first object met or after 120 frames, well within the 300 allowed, so a
            // trigger that meets nothing does not stop the run.
            if (met_.empty() && frames_ < kHoldFrames) return;
            input.PointerUp().Wait(2);
            Enter(Phase::Wipe);
            return;
        case Phase::Wipe: {
            if (!input.idle()) return;
            ErasedMaterialMapToolTest* eraser = FindInScene<ErasedMaterialMapToolTest>();
            if (!eraser) return;
            // Counted on the first visit that finds any cubes and then kept, so the summary gives
            // the number there was at the start of the wiping.
            if (cubes_ == 0 && eraser->checkCubeObjsPar)
                cubes_ = static_cast<int>(eraser->checkCubeObjsPar->transform()->childCount());
            // False means there is no stroke left to make; the eraser's own isFinish flag is then
            // awaited in the next phase.
            if (!StrokeAcrossCube(input, *eraser, stroke_)) {
                Enter(Phase::Finish);
                return;
            }
            if (stroke_ == 1) ++strokes_;
            return;
        }
        case Phase::Finish: {
            ErasedMaterialMapToolTest* eraser = FindInScene<ErasedMaterialMapToolTest>();
            if (!eraser || !eraser->isFinish) return;
            // Below 0 means not finished yet, which Where and Summary also rely on. The map is
            // measured just once, on the frame the finish is noticed, before the eraser's delayed
            // action.
            if (sinceFinish_ < 0) {
                sinceFinish_ = 0;
                if (Texture2D* map = eraser->erasedMaterialMap.get()) {
                    const std::vector<Color32>& pixels = map->cpuPixels();
                    size_t clear = 0;
                    // A fully transparent pixel counts as erased; partly transparent ones do not.
                    // With 1 of 4 pixels clear the share is 0.25, shown as 25 %.
                    for (const Color32& p : pixels) clear += p.a == 0;
                    erased_ = pixels.empty() ? 0 : static_cast<float>(clear) / static_cast<float>(pixels.size());
                }
            }
            // The frame that notices the finish counts as the first, so Done comes 69 frames after
            // it.
            if (++sinceFinish_ >= kAfterFinish) Enter(Phase::Done);
            return;
        }
        case Phase::Done: return;
    }
}

std::optional<std::string> TestScenePlayer::stuck() const {
    // A phase may use its whole budget: with 60 frames allowed, Settle is reported at the 61st.
    if (phase_ == Phase::Done || frames_ <= Budget(static_cast<int>(phase_))) return std::nullopt;
    return "stuck " + Where() + ": nothing moved on for " + std::to_string(frames_) + " frames";
}

std::string TestScenePlayer::Where() const {
    switch (phase_) {
        case Phase::Settle: return "waiting for the test scene to start (no wipe test was made)";
        case Phase::Buttons: return "pressing the test scene's buttons";
        case Phase::Hold: return "holding the finger for the test trigger";
        case Phase::Wipe: return "wiping the eraser's check cubes";
        case Phase::Finish:
            return sinceFinish_ < 0 ? "waiting for the eraser to finish" : "waiting a moment after the eraser finished";
        case Phase::Done: break;
    }
    return "at the end of the test scene";
}

std::string TestScenePlayer::Summary() const {
    std::string s = sdkUp_ ? "the SDK up" : "the SDK not up";
    s += "; pressed " + std::to_string(pressed_) + " button" + (pressed_ == 1 ? "" : "s");
    for (size_t i = 0; i < pressed_ && i < buttons_.size(); ++i) s += (i == 0 ? " (" : ", ") + buttons_[i];
    if (pressed_ > 0) s += ")";
    // Both results are read when the button phase ends; before that they hold no answer and are
    // left out. The comparison relies on the order of the phases.
    if (phase_ > Phase::Buttons) {
        s += ratingShown_ ? ", the rating prompt shown" : ", no rating prompt (none allowed)";
        if (parsed_) s += ", \"2.55\" parsed as " + Fixed(*parsed_, 2);
    }
    s += "; the trigger went " + Fixed(triggerTravel_, 1) + " forward while the finger was down";
    if (met_.empty()) {
        s += " and met nothing";
    } else {
        s += " and met";
        for (size_t i = 0; i < met_.size(); ++i) s += (i == 0 ? " " : ", ") + met_[i];
    }
    if (sinceFinish_ >= 0) {
        s += "; the eraser finished: " + std::to_string(cubes_) + " check cubes wiped in " + std::to_string(strokes_) +
             " strokes, " + Fixed(erased_ * 100, 0) + " % of its dirt erased";
    } else {
        s += "; the eraser did not finish";
    }
    return s;
}

}  // namespace autoplay

int PlayTestScene(const PlayOptions& o, RunOutput& out, const std::string& contentDir) {
    // Nothing has been hooked up yet, so a failed load can return without undoing anything.
    if (!World::LoadSceneNow(o.scene)) {
        out.Fail("the scene \"" + o.scene + "\" could not be loaded from " + contentDir);
        return kExitFailed;
    }
    autoplay::TestScenePlayer player;
    // Shared ownership keeps the script alive for as long as the engine's input holds on to it,
    // while Tick goes on filling it.
    auto input = std::make_shared<ScriptedInput>();
    Input::SetSource(input);
    out.OnGameLine([&player](const std::string& line) { player.Heard(line); });
    // Counting starts after the scene has loaded, so errors logged during the load do not affect
    // the exit status.
    out.CountGameErrors();
    int frame = 0;
    std::string stopped;
    while (!player.done()) {
        // Asked between frames, so the frame under way is finished and the player can say where it
        // stopped.
        if (autoplay::StopSignal() != 0) {
            stopped = std::string("stopped by ") + autoplay::StopSignalName() + ": " + player.Where();
            break;
        }
        if (frame >= o.maxFrames) {
            stopped = "stopped after " + std::to_string(frame) + " frames, " + player.Where() +
                      ": the limit --max-frames set";
            break;
        }
        World::Step(o.frameSeconds);
        ++frame;
        // Game time advances by a fixed step however fast the loop runs; the short sleep gives a
        // pending request some real time, so that the frame budgets are not used up before an
        // answer can come.
        if (Http::PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        player.Tick(*input);
        if (std::optional<std::string> why = player.stuck()) {
            stopped = *why;
            break;
        }
    }
    // The listener refers to the local player, so it must be gone before this function returns.
    out.OnGameLine(nullptr);
    int status = kExitPlayed;
    std::string note;
    // An early stop outranks game errors: the status then tells of the signal or the failure, and
    // errors logged before it do not change it.
    if (!stopped.empty()) {
        out.Fail(stopped);
        status = autoplay::StopSignal() != 0 ? autoplay::StoppedStatus() : kExitFailed;
    } else if (const int errors = out.gameErrors(); errors > 0) {
        const std::string count = std::to_string(errors) + (errors == 1 ? " game error" : " game errors");
        note = " (" + count + ")";
        out.Fail("the game logged " + count + " in the test scene (the first: " + out.firstGameError() + ")");
        status = kExitErrors;
    }
    char head[96];
    std::snprintf(head, sizeof head, "test scene: %d frames (%.1f s of game time); ", frame,
                  static_cast<double>(Time::time));
    // Printed for every ending once the scene has loaded, quiet mode included; after a stop it
    // describes how far the player got.
    out.Event(head + player.Summary() + note, RunOutput::Show::Always);
    return status;
}
