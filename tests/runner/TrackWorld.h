#pragma once
// The runner fixture with the screens the track steps open or fill: the tip overlay's fly-in icons, coin sprites
// and praise images, the HUD's key, coin and collection panels, and the result, make-up, revive and spotlight
// screens (bare: they are only activated).
#include "sdk/VellUtils.h"
#include "tests/runner/RunnerWorld.h"

class KO_TipUI;
class KO_ResultUI;

namespace runnertest {

// While it lives, a rewarded video succeeds at once: no ad is shown.
struct AdsOff {
    AdsOff() { VellUtils::openAd = false; }
    ~AdsOff() { VellUtils::openAd = true; }
};

class TrackTest : public RunnerTest {
protected:
    void SetUp() override;
    // The runner touches the object's collider, as the physics step reports it.
    static void Touch(LevelCharacter* runner, engine::GameObject* obj);
    // A numbered row of "playerLine" or "aiLine" of the loaded level.
    engine::GameObject* Row(const char* line, int32_t row) const;
    // A shield object on a runner: "huDun" under the girl's holder, with its blinking first child.
    engine::GameObject* GiveShield(LevelCharacter* runner, const std::string& name = "huDun");
    // Seconds of frames of 1/60 s.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    KO_TipUI* tipUI = nullptr;
    KO_ResultUI* resultUI = nullptr;
};

}  // namespace runnertest
