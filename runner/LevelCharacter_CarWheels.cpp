// Wheels, body size and the speed effects of a driving car.
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"

namespace {

void SetSpeedEffects(LevelCharacter& r, bool on) {
    if (!r.carMode || !r.carMode->activeInHierarchy()) return;
    for (engine::GameObject* go : {r.camFengTx.get(), r.shiPin_2_chiBangWeiLiu_1.get(), r.shiPin_2_chiBangWeiLiu_2.get()})
        runnertools::SetActive(go, on);
}

}  // namespace

void LevelCharacter::ShowCarWeiLiu() { SetSpeedEffects(*this, true); }

void LevelCharacter::HideCarWeiLiu() { SetSpeedEffects(*this, false); }
