// Car care: the water tap that washes the car (or the girl's clothes on foot), the car-wash station that hands
// the car over to the car-wash screen, and the return to driving once the car is clean.
#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/CarCatalogue.h"
#include "runner/CarTools.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_QiCheCaCuUI.h"

using namespace engine;
using namespace engine::tw;
using runnertools::Child;

namespace {

// Looks up one part of the clean template by path and hands its shared materials to the matching
// part of the live car. If the part or either renderer is missing, the live part keeps the
// materials it has.
void CopyCleanMaterials(GameObject* clean, const std::string& path, GameObject* onto) {
    GameObject* from = Child(clean, path);
    Renderer* source = from ? from->GetComponent<Renderer>() : nullptr;
    Renderer* target = onto ? onto->GetComponent<Renderer>() : nullptr;
    if (source && target) runnercars::GiveFreshMaterialCopies(target, source->sharedMaterials());
}

}  // namespace

// One tap, two outcomes. On foot it only clears the clothes and returns End. With a car in use it
// takes the clean template's materials, then resets the colour, the mud flags and the pests, and
// returns Next.
LevelCharacter::ContactFlow LevelCharacter::OnShuiLongTouContact(const TriggerContextPtr&) {
    ShowMaoPaoTx();
    // Repeats the bubbles at 0.1, 0.2 and 0.3 seconds, so one contact gives four bursts with the
    // immediate one.
    for (int i = 1; i <= 3; ++i) AfterDelay(0.1f * static_cast<float>(i), [](LevelCharacter& r) { r.ShowMaoPaoTx(); });
    GameObject* car = carMode.get();
    // A car hidden behind a plane or boat is still held in carMode, so being active is tested as
    // well as existing.
    if (!car || !car->activeInHierarchy()) {
        ClearClothes();
        return ContactFlow::End;
    }
    GameObject* clean = CleanCarTemplate(CarId());
    if (!clean) Debug::LogWarning("no clean template for " + car->name);
    // Goes through the wheels of all sets, not just the shown one, so that a wheel set switched on
    // later is clean too. OnChangeCar fills this list.
    for (const Ref<GameObject>& ref : sumAllLunZis) {
        GameObject* wheel = ref.get();
        Transform* set = wheel ? wheel->transform()->parent() : nullptr;
        Transform* sets = set ? set->parent() : nullptr;
        if (!sets) continue;
        // Rebuilds the wheel's path from its two parents, such as lunZis/lunZi_2/ and the wheel's
        // name, to find its twin in the template.
        CopyCleanMaterials(clean, sets->gameObject()->name + "/" + set->gameObject()->name + "/" + wheel->name, wheel);
    }
    if (GameObject* tracks = CarChild("addObjs/cheHens")) MyTool::ShowObjTargetChildObj(tracks, "cheHen_1");
    CopyCleanMaterials(clean, "addObjs/mainCarBody/carBodyBase", CarChild("addObjs/mainCarBody/carBodyBase"));
    if (GameObject* door = Child(carDoor.get(), "carDoorBodyBase"))
        CopyCleanMaterials(clean, "addObjs/mainCarBody/carDoor/carDoorBodyBase", door);
    // Must follow the copies: they bring in the template's materials, and currCarColor has to be
    // put on again over them.
    SetCarCoor(nullptr);
    // CarLevel_ChangeZaiJu reads both flags and muddies the next car while they are set, so
    // cleaning only the visible car would not last.
    cheLunIsZhanNi = carIsZhanNi = false;
    if (GameObject* pests = CarChild("addObjs/mainCarBody/zhangLangLaoShus")) {
        pests->SetActive(false);
        hasZhan_zhangLang = hasZhan_laoShu = false;
        // The children are switched off as well as their parent, because CaQiCheFinish switches
        // the parent back on without looking at the flags.
        runnertools::SetActive(Child(pests, "laoShu"), false);
        runnertools::SetActive(Child(pests, "zhangLang"), false);
    }
    return ContactFlow::Next;
}

// Runs as a chain of delays. The door closes until 0.7 s and the house shrinks until 1.4 s. Then
// the camera flies to the dirt, and at 2.2 s the wash screen opens. CaQiCheFinish undoes the locks
// taken here.
LevelCharacter::ContactFlow LevelCharacter::OnQiCheCaCuContact(const TriggerContextPtr& context) {
    // Without its screen no one would wipe the car and hand the runner back, as a cannon without its screen.
    if (!ProjectStart::Get(&ProjectStart::qiCheCaCuUI, "the car wash")) {
        EndLevelAsLost("the car wash: no car wash screen to hand the runner to");
        return ContactFlow::Next;
    }
    // Camera following has to stop before the tweens below move the camera, or both would set its
    // position.
    canControl = camFollowPos = camFollowRota = false;
    if (AudioSource* engineSound = faDongJiAudioSource.get()) {
        // The tween ends a second later, when the source may be gone, so the callback holds a Ref
        // and checks it.
        Ref<AudioSource> source(engineSound);
        allTweens.push_back(tw::DOPitch(engineSound, 0.6f, 1).OnComplete([source] {
            if (AudioSource* s = source.get()) s->Stop();
        }));
    }
    HideCarWeiLiu();
    StopShiPin_11_YinXiang();
    canLunZiZhuan = false;
    pressTimer = 0;
    runnertools::SetActive(CarChild("addObjs/mainCarBody/wuZhis"), true);
    GameObject* obj = context->obj.get();
    GameObject* station = obj && obj->transform()->parent() ? obj->transform()->parent()->gameObject() : nullptr;
    // A missing door or house skips only its own step: the steps follow each other by time.
    if (GameObject* door = Child(station, "House/House_clean/door")) allTweens.push_back(DOScaleY(door->transform(), 0, 0.7f));
    AfterDelay(0.7f, [context](LevelCharacter& r) {
        // The station is looked up again from the context, since it may have been destroyed during
        // the delay.
        GameObject* o = context->obj.get();
        GameObject* s = o && o->transform()->parent() ? o->transform()->parent()->gameObject() : nullptr;
        if (GameObject* house = Child(s, "House")) r.allTweens.push_back(DOScale(house->transform(), 0.0f, 0.7f));
        r.AfterDelay(0.7f, [](LevelCharacter& r2) {
            Camera* cam = Camera::main();
            if (!cam) return;
            // Saved before the flight starts, as CaQiCheFinish flies the camera back to exactly
            // this pose.
            r2.lastCameraWorldPos = cam->transform()->position();
            r2.lastCameraWorldAngle = cam->transform()->eulerAngles();
            // Halfway through the 0.8 s flight, the ornaments 2, 7 and 15 and the pests are
            // hidden. CaQiCheFinish sets them again.
            r2.AfterDelay(0.4f, [](LevelCharacter& r3) {
                for (const char* path : {"addObjs/mainCarBody/shiPins/shiPin_2", "addObjs/mainCarBody/shiPins/shiPin_7",
                                         "addObjs/mainCarBody/shiPins/shiPin_15", "addObjs/mainCarBody/zhangLangLaoShus"})
                    runnertools::SetActive(r3.CarChild(path), false);
            });
            if (GameObject* point = r2.CarChild("addObjs/mainCarBody/wuZhis/wuZhi_1/CameraPoint")) {
                MyTool::TweenWorldMove(cam->gameObject(), point->transform()->position(), 0.8f, &r2.allTweens, {}, 1,
                                       LoopType::Restart, Ease::OutQuad);
                MyTool::TweenWorldRota(cam->gameObject(), point->transform()->eulerAngles(), 0.8f, &r2.allTweens, 1,
                                       LoopType::Restart, Ease::OutQuad);
            }
            // The delay equals the length of the camera flight, so the screen opens when the
            // camera arrives.
            r2.AfterDelay(0.8f, [](LevelCharacter& r3) {
                ProjectStart* root = ProjectStart::Instance.get();
                KO_QiCheCaCuUI* wash = ProjectStart::Get(&ProjectStart::qiCheCaCuUI, "the car wash");
                if (ErasedMaterialMapTool* tool = wash ? wash->erasedMaterialMapTool.get() : nullptr) {
                    // The tool gets its targets from the current car before the screen is
                    // activated below, so they are in place when it wakes.
                    tool->checkCubeObjsPar = r3.CarChild("addObjs/mainCarBody/wuZhis/wuZhi_1/wuZhi/checkCubes");
                    tool->erasedObj = r3.CarChild("addObjs/mainCarBody/wuZhis/wuZhi_1/wuZhi");
                    tool->maBu = r3.CarChild("addObjs/mainCarBody/wuZhis/maBu");
                    runnertools::SetActive(tool->maBu.get(), true);
                    tool->zangs = r3.CarChild("addObjs/mainCarBody/wuZhis/wuZhi_1/wuZhi/zangs");
                    tool->qiCheCaChuAudioSource = PlayOtherResSound("Prefabs/OtherRes/caCheClip", true, 1, 1);
                    // Only the source is wanted at this point, so the sound that was just started
                    // is stopped at once.
                    if (AudioSource* scrub = tool->qiCheCaChuAudioSource.get()) scrub->Stop();
                }
                if (root && root->gameUI) root->gameUI->gameObject()->SetActive(false);
                if (wash) wash->gameObject()->SetActive(true);
            }, &r2.allTweens);
        }, &r.allTweens);
    }, &allTweens);
    return ContactFlow::Next;
}

void LevelCharacter::CaQiCheFinish() {
    // OnChangeCar reads this flag, so a car taken later in a car-wash level does not show the dirt
    // pile again.
    HasCaChuWuZhi = true;
    runnertools::SetActive(CarChild("addObjs/mainCarBody/wuZhis"), false);
    ProjectStart* root = ProjectStart::Instance.get();
    if (root && root->qiCheCaCuUI) root->qiCheCaCuUI->gameObject()->SetActive(false);
    if (GameObject* shiPins = CarChild("addObjs/mainCarBody/shiPins")) {
        // Ornament numbers start at 1 and index isShowingShiPins directly, so that array needs
        // kShiPinCount + 1 entries.
        for (int32_t n = 1; n <= runnercars::kShiPinCount; ++n)
            runnertools::SetActive(Child(shiPins, "shiPin_" + std::to_string(n)), isShowingShiPins[static_cast<size_t>(n)]);
    }
    runnertools::SetActive(CarChild("addObjs/mainCarBody/zhangLangLaoShus"), true);
    Camera* cam = Camera::main();
    if (cam) {
        MyTool::TweenWorldMove(cam->gameObject(), lastCameraWorldPos, 0.8f, &allTweens, {}, 1, LoopType::Restart, Ease::OutQuad);
        MyTool::TweenWorldRota(cam->gameObject(), lastCameraWorldAngle, 0.8f, &allTweens, 1, LoopType::Restart, Ease::OutQuad);
    }
    // Waits for the camera to get back before following resumes, otherwise following would cut
    // into the flight.
    AfterDelay(0.8f, [](LevelCharacter& r) {
        ProjectStart* root = ProjectStart::Instance.get();
        if (KO_GameUI* hud = root ? root->gameUI.get() : nullptr) {
            // Set before the HUD is activated, so the value already holds when it is enabled.
            hud->canEnableInit = false;
            hud->gameObject()->SetActive(true);
        }
        r.canControl = r.camFollowPos = r.camFollowRota = r.canLunZiZhuan = true;
        // Control is given back above this check, so with the sound off only the sounds are
        // skipped.
        if (!SoundOn()) return;
        if (AudioSource* engineSound = r.faDongJiAudioSource.get()) {
            // Picks up at the pitch the engine had faded to when the wash began.
            engineSound->pitch(0.6f);
            engineSound->Play();
        }
        r.PlayShiPin_11_YinXiang();
        GameObject* bubbles = r.CarChild("addObjs/mainCarBody/shiPins/shiPin_15");
        if (bubbles && bubbles->activeInHierarchy()) {
            for (const char* path : {"shiPinPar_1/shiPin_15", "shiPinPar_2/shiPin_15"}) {
                GameObject* machine = Child(bubbles, path);
                if (AudioSource* s = machine ? machine->GetComponent<AudioSource>() : nullptr) s->Play();
            }
        }
    }, &allTweens);
}
