// Getting into and out of the car.
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"

using namespace engine;

void LevelCharacter::EnterCarStartGame() {
    // Without a start car there is nothing to get into: control comes at once.
    GameObject* car = carMode.get();
    if (!car) {
        canControl = true;
        return;
    }
    // The seated end state of the jump into the car, reached at once.
    const int32_t id = ProjectCommonFun::GetCarId(car->name);
    characterModePar->SetActive(true);
    if (id != 2 && id != 9) {
        runnertools::SetActive(longSkits.get(), false);
        runnertools::SetActive(OtherDownBodys.get(), false);
    }
    PlayCarSitAni();
    zaiJuModePar->transform()->localPosition(Vector3::zero());
    characterModePar->transform()->SetParent(ModePar->transform(), false);
    MyTool::SetObjLocalTransToZero(characterModePar.get());
    SetCharacterPosWhenCarScaleIsOne();
    canControl = true;
}
