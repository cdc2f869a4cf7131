// Car care: the end of the car wash.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_QiCheCaCuUI.h"

using namespace engine;
using runnertools::Child;

void LevelCharacter::CaQiCheFinish() {
    HasCaChuWuZhi = true;
    GameObject* car = carMode.get();
    runnertools::SetActive(Child(car, "addObjs/mainCarBody/wuZhis"), false);
    ProjectStart* root = ProjectStart::Instance.get();
    if (root && root->qiCheCaCuUI) root->qiCheCaCuUI->gameObject()->SetActive(false);
    if (GameObject* shiPins = Child(car, "addObjs/mainCarBody/shiPins"))
        for (size_t n = 1; n <= 21; ++n)
            runnertools::SetActive(Child(shiPins, "shiPin_" + std::to_string(n)), isShowingShiPins[n]);
    runnertools::SetActive(Child(car, "addObjs/mainCarBody/zhangLangLaoShus"), true);
    Camera* cam = Camera::main();
    if (!cam) return;
    MyTool::TweenWorldMove(cam->gameObject(), lastCameraWorldPos, 0.8f, &allTweens, {}, 1, LoopType::Restart,
                           Ease::OutQuad);
    Ref<LevelCharacter> self(this);
    MyTool::TweenWorldRota(cam->gameObject(), lastCameraWorldAngle, 0.8f, &allTweens, 1, LoopType::Restart,
                           Ease::OutQuad)
        .OnComplete([self] {
            LevelCharacter* r = self.get();
            if (!r) return;
            if (KO_GameUI* hud = ProjectStart::Instance->gameUI.get()) {
                hud->canEnableInit = false;
                hud->gameObject()->SetActive(true);
            }
            r->canControl = r->camFollowPos = r->camFollowRota = r->canLunZiZhuan = true;
            if (!SoundOn()) return;
            if (AudioSource* engineSound = r->faDongJiAudioSource.get()) {
                engineSound->pitch(0.6f);
                engineSound->Play();
            }
            r->PlayShiPin_11_YinXiang();
            GameObject* bubbles = Child(r->carMode.get(), "addObjs/mainCarBody/shiPins/shiPin_15");
            if (!bubbles || !bubbles->activeInHierarchy()) return;
            for (const char* path : {"shiPinPar_1/shiPin_15", "shiPinPar_2/shiPin_15"})
                if (GameObject* machine = Child(bubbles, path))
                    if (AudioSource* s = machine->GetComponent<AudioSource>()) s->Play();
        });
}
