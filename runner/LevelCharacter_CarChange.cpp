// Changing the ride (cars, planes, UFOs and boats) and binding the current car: its parts, ornaments, wheels,
// colour, stickers and the girl's seat.
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/AssestBundleManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/UiEffects.h"
#include "runner/CarCatalogue.h"
#include "runner/CarTools.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_MainUI.h"

using namespace engine;
using runnertools::Child;

namespace {

// Where the girl sits in each car (scale 1 unless given); ids without a row sit as car 7.
struct Seat {
    // Position, angles and scale are local values for characterModePar, set by
    // SetCharacterPosWhenCarScaleIsOne.
    int32_t carId;
    Vector3 position, angles, scale;
};
// The order matters: the fallback is taken by index 6, the row of car 7. A row inserted above it
// would change the seat of cars without a row.
const Seat kSeats[] = {
    {1, Vector3(0.187f, -0.365f, -0.396f), Vector3(-7.573f, 0, 0), Vector3::one()},
    {2, Vector3(0, 0, -0.3f), Vector3::zero(), Vector3::one()},
    {3, Vector3(0.32f, -0.13f, -0.093f), Vector3::zero(), Vector3::one()},
    {4, Vector3(0, 0.3f, -0.37f), Vector3::zero(), Vector3::one()},
    {5, Vector3(0.326f, -0.08f, -0.138f), Vector3::zero(), Vector3::one()},
    {6, Vector3(0.25f, -0.066f, -0.373f), Vector3::zero(), Vector3::one()},
    {7, Vector3(0.237f, 0, -0.033f), Vector3::zero(), Vector3::one()},
    {9, Vector3(-0.008f, -0.228f, 0.2229f), Vector3::zero(), Vector3(1.2f, 1.1f, 1)},
    {10, Vector3(0.052f, -0.271f, -0.153f), Vector3(-8.452f, 1, 1), Vector3::one()},
    {11, Vector3(0, 0.2f, -0.15f), Vector3::zero(), Vector3::one()},
};

// Car-wash levels: the dirt pile shows until the car has been washed.
bool IsCarWashLevel(int32_t n) { return n == 35 || (n >= 44 && n <= 62) || (n >= 82 && n <= 101); }

}  // namespace

// Points the runner's fields at the parts of carMode, which must be set first. With isBianHuiChe
// the same car object returns from hiding, so the steps that add things to it are skipped; they
// were done when it was new.
void LevelCharacter::OnChangeCar(bool canPlayerCarAni, bool isBianHuiChe) {
    GameObject* car = carMode.get();
    if (!car) return;
    // Covers the whole car for now. On a new car, ChangeCheLun later moves the ride to layer 12
    // and ChangeCarFinish moves a few ornaments to 13.
    MyTool::SetLayerRecursively(car, 7);
    tieZhis = Child(car, "addObjs/mainCarBody/tieZhis");
    carDoor = Child(car, "addObjs/mainCarBody/carDoor");
    carDoor_tieZhis = Child(carDoor.get(), "carDoor_tieZhis");
    GameObject* shiPins = Child(car, "addObjs/mainCarBody/shiPins");
    if (!isBianHuiChe) {
        // Every new car wears the fitted ornaments. A template may carry an ornament hidden: it is shown here.
        for (int32_t n = 1; n <= runnercars::kShiPinCount; ++n) {
            if (!isShowingShiPins[static_cast<size_t>(n)]) continue;
            if (GameObject* shiPin = CheckAndLoadShiPin(n, true)) shiPin->SetActive(true);
        }
    }
    if (shiPins) {
        // Runs for new and returning cars alike and passes over ornament numbers the car does not
        // carry.
        for (int32_t n = 1; n <= runnercars::kShiPinCount; ++n) {
            if (Transform* shiPin = shiPins->transform()->Find("shiPin_" + std::to_string(n)))
                HookUpShiPin(n, shiPin->gameObject(), false, nullptr);
        }
    }
    if (GameObject* dirt = Child(car, "addObjs/mainCarBody/wuZhis")) {
        // Off by default. It comes back only in a car-wash level that is still unwashed, and even
        // then maBu stays hidden until the wash station hands it to the tool.
        dirt->SetActive(false);
        if (IsCarWashLevel(LocalLevel()) && !HasCaChuWuZhi) {
            dirt->SetActive(true);
            runnertools::SetActive(Child(dirt, "maBu"), false);
        }
    }
    // The parent is always on and the two flags decide what is seen. The flags belong to the
    // runner, so a pest picked up on the old car shows on the new one.
    if (GameObject* pests = Child(car, "addObjs/mainCarBody/zhangLangLaoShus")) {
        pests->SetActive(true);
        runnertools::SetActive(Child(pests, "zhangLang"), hasZhan_zhangLang);
        runnertools::SetActive(Child(pests, "laoShu"), hasZhan_laoShu);
    }
    // AddComponent adds another collider on each call, so a returning car must not come through
    // here again.
    if (!isBianHuiChe) {
        for (const char* path : {"addObjs/mainCarBody/carBody", "addObjs/mainCarBody/carBodyBase"}) {
            if (GameObject* part = Child(car, path)) part->AddComponent<BoxCollider>();
        }
    }
    // The old entries point at the previous car's wheels. allLunZis takes just the active set,
    // while sumAllLunZis takes the wheels of every set. The right set must therefore be showing
    // before this method is called.
    allLunZis.clear();
    sumAllLunZis.clear();
    if (GameObject* sets = Child(car, "lunZis")) {
        if (GameObject* active = runnercars::ActiveWheelSet(car)) {
            for (Transform* w : active->transform()->children()) allLunZis.emplace_back(w->gameObject());
        }
        for (Transform* set : sets->transform()->children()) {
            for (Transform* w : set->children()) sumAllLunZis.emplace_back(w->gameObject());
        }
    }
    // The point is a child of the car and goes with it, so a returning car still has its own.
    if (!isBianHuiChe) {
        GameObject* point = GameObject::Create("xiaCheDian");
        point->transform()->SetParent(car->transform(), false);
        point->transform()->localPosition(Vector3(1.194f, 0, 0.38f));
        point->transform()->localEulerAngles(Vector3(0, 85, 0));
        xiaCheDian = point;
    }
    // Clears what another ride left behind: a UFO halves the girl's scale, and a plane lifts
    // zaiJuModePar by 2.625.
    characterModePar->transform()->localScale(Vector3::one());
    zaiJuModePar->transform()->localPosition(Vector3::zero());
    SetCharacterPosWhenCarScaleIsOne();
    SetCarCoor(nullptr);
    // -1 means no sticker. Any other number picks one child on the body and one on the door, so 3
    // shows tieZhi_3 and carDoor_tieZhi_3.
    if (currTieZhi == -1) {
        runnertools::SetActive(tieZhis.get(), false);
        runnertools::SetActive(carDoor_tieZhis.get(), false);
    } else {
        if (carDoor_tieZhis) MyTool::ShowObjTargetChildObj(carDoor_tieZhis.get(), "carDoor_tieZhi_" + std::to_string(currTieZhi));
        if (tieZhis) MyTool::ShowObjTargetChildObj(tieZhis.get(), "tieZhi_" + std::to_string(currTieZhi));
    }
    if (canPlayerCarAni) PlayCarSitAni();
}

// Null means the current car. The light depends on currCarColor alone: off at -1, on for any other
// value, even when there is no car to paint.
void LevelCharacter::SetCarCoor(GameObject* carModeArag) {
    GameObject* car = carModeArag ? carModeArag : carMode.get();
    if (car) ProjectCommonFun::SetCarColor(car, currCarColor);
    if (currCarColor == -1)
        ProjectStart::CloseCarLight();
    else
        ProjectStart::OpenCarLight();
}

void LevelCharacter::SetCharacterPosWhenCarScaleIsOne() {
    const int32_t id = CarId();
    // Starts from car 7's row and replaces it on a match. Car 8 has no row, so it keeps the
    // position (0.237, 0, -0.033).
    const Seat* seat = &kSeats[6];
    for (const Seat& s : kSeats) {
        if (s.carId == id) seat = &s;
    }
    Transform* girl = characterModePar->transform();
    girl->localScale(Vector3::one());
    girl->localPosition(seat->position);
    girl->localEulerAngles(seat->angles);
    girl->localScale(seat->scale);
    // The girl is visible only in cars 2, 7 and 9; in the others she is seated but hidden.
    // ChangeCarFinish repeats this test, so change both together.
    characterModePar->SetActive(id == 2 || id == 7 || id == 9);
}

// Picks the pose by the exact instance name, including the "(Clone)" that Instantiate adds. Any
// other name gets sitInCar_fourLuns_1.
void LevelCharacter::PlayCarSitAni() {
    GameObject* car = carMode.get();
    if (!car) return;
    const std::string& name = car->name;
    const char* pose = "sitInCar_fourLuns_1";
    if (name == "car_2_motuo_1(Clone)" || name == "car_4_tuoLaJi_1(Clone)" || name == "car_9_sanLunChe_1(Clone)")
        pose = "sitInCar_twoLuns";
    else if (name == "car_6_paoChe_1(Clone)")
        pose = "sitInCar_fourLuns_2";
    ProjectCommonFun::CharacterPlayeAni(charaMode.get(), pose, 0, false);
}

namespace {

// Compares the objects themselves, not their names. A null ride gives false, even when no plane or
// boat exists.
bool IsFlyingOrBoat(const LevelCharacter& r, GameObject* ride) {
    return ride && ((r.flyToolMode && ride == r.flyToolMode.get()) || (r.chuangMode && ride == r.chuangMode.get()));
}

// World x-scale of the first wheel of a car's first wheel set; 1 without one.
float FirstWheelScaleX(GameObject* car) {
    // The scale is a world scale, so it includes the scale of the car body above the wheel. The
    // first set is used whether or not it is the one showing.
    GameObject* sets = Child(car, "lunZis");
    if (!sets || sets->transform()->childCount() == 0) return 1;
    Transform* set = sets->transform()->GetChild(0);
    if (set->childCount() == 0) return 1;
    return set->GetChild(0)->lossyScale().x;
}

}  // namespace

// Cars are swapped or brought back, while planes, UFOs and boats hide the current car and replace
// each other. A new car finishes through the scale steps and ChangeCheLun, so onFinish may come
// after this method has returned. The early exits call it too.
void LevelCharacter::CarLevel_ChangeZaiJu(const std::string& zaiJuType, int32_t zaiJiId, std::function<void()> onFinish,
                                          bool isBianHuiChe) {
    // onFinish may be empty, as when ResumeCar calls, and calling an empty std::function throws.
    auto finish = [onFinish] {
        if (onFinish) onFinish();
    };
    const runnercars::RideKind kind = runnercars::RideKindOf(zaiJuType);
    const bool isCar = kind == runnercars::RideKind::Car;
    // A ride that does not exist is no change at all: the current ride and the shield stay as they are.
    if (kind == runnercars::RideKind::Unknown || (!isCar && !runnercars::RideTemplateName(kind, zaiJiId))) {
        Debug::LogWarning("no ride " + zaiJuType + " " + std::to_string(zaiJiId) + ": the ride stays");
        finish();
        return;
    }
    Ref<GameObject> changeStartHuDun = huDunObj;
    // The shield hangs under the current ride and would be destroyed with it. It waits, hidden,
    // under the player until GetHuDun hangs it on the next ride.
    if (GameObject* shield = huDunObj.get()) {
        shield->SetActive(false);
        shield->transform()->SetParent(player->transform(), true);
    }
    HideCarWeiLiu();
    if (!isCar) StopShiPin_11_YinXiang();
    GameObject* ride = zuoQiMode.get();

    if (isCar) {
        const std::string& name = runnercars::CarTemplateName(zaiJiId);
        allLunZis.clear();
        // Body size, wheel size and wheel set are all read here, because the old car may be
        // destroyed a few lines below.
        GameObject* oldCar = carMode.get();
        // Without a car before there is no size to carry over.
        lastCarMode_carBody_localScale_x = oldCar ? oldCar->transform()->lossyScale().x : 1;
        lastCarMode_carCheLun_localScale_x = oldCar ? FirstWheelScaleX(oldCar) : 1;
        GameObject* oldSet = runnercars::ActiveWheelSet(oldCar);
        const int32_t wheelSet = oldSet ? ProjectCommonFun::GetCarId(oldSet->name) : 0;
        // After a plane or boat the car is still there but hidden. A new car therefore replaces
        // both objects, while a return destroys only the plane or boat and keeps carMode.
        if (IsFlyingOrBoat(*this, ride)) {
            if (!isBianHuiChe && oldCar) Destroy(oldCar);
            Destroy(ride);
            pressTimer = 0;
            if (!isBianHuiChe) carMode = GetCarPrefab(name);
        } else if (ride && ride == oldCar) {
            if (!isBianHuiChe) {
                Destroy(ride);
                carMode = GetCarPrefab(name);
            }
        } else if (!isBianHuiChe) {
            carMode = GetCarPrefab(name);
        }
        GameObject* car = carMode.get();
        if (!car) {
            Debug::LogError("no car for " + name);
            finish();
            return;
        }
        // Keeping the world position is turned off, so the car takes its place from zaiJuModePar,
        // which is then zeroed.
        car->transform()->SetParent(zaiJuModePar->transform(), false);
        MyTool::SetObjLocalTransToZero(car);
        car->SetActive(true);
        zuoQiMode = car;
        // The new car takes the old car's wheel set; without a car before it keeps its own.
        GameObject* sets = Child(car, "lunZis");
        // Must come before OnChangeCar, which collects allLunZis from whichever set is active.
        if (sets && oldCar) MyTool::ShowObjTargetChildObj(sets, "lunZi_" + std::to_string(wheelSet));
        if (AudioSource* engineSound = faDongJiAudioSource.get()) {
            // The clip is chosen before Play is called near the end of this branch, so the engine
            // starts with the sound of the new car.
            engineSound->clip(ProjectCommonFun::LoadOtherRes<AudioClip>(
                ProjectCommonFun::CarModeIsMoto(car) ? "Prefabs/OtherRes/faDongJi_moTuoChe" : "Prefabs/OtherRes/faDongJi_qiChe"));
        }
        SmokePuff(0.5f);
        AfterDelay(0.1f, [](LevelCharacter& r) { r.SmokePuff(0.5f); });
        if (!isBianHuiChe) ProjectCommonFun::SetCarView(car, "default", "level");
        OnChangeCar(true, isBianHuiChe);
        // The mud flags outlive the car, so a muddy runner gets a muddy new car until the water
        // tap clears them.
        if (cheLunIsZhanNi) LunZiZhanNiFun();
        if (carIsZhanNi) DirtCar();
        GameObject* shield = changeStartHuDun.get();
        // A returning car still has its own size, so the scale steps are skipped and the change
        // finishes at once.
        if (isBianHuiChe) {
            GetHuDun(shield);
            ChangeCarFinish();
            finish();
        } else {
            // The new car takes the old car's size class, then its wheel class (ChangeCheLun).
            Ref<GameObject> shieldRef(shield);
            // Holds the shield by Ref because this step may run later, when the scaling of the
            // body is over.
            auto wheels = [shieldRef, onFinish](LevelCharacter& r) { r.ChangeCheLun(shieldRef.get(), onFinish); };
            Ref<LevelCharacter> self(this);
            auto then = [self, wheels] {
                if (LevelCharacter* r = self.get()) wheels(*r);
            };
            const float body = lastCarMode_carBody_localScale_x;
            // Sizes fall into three classes: 1.25 gives 1, 0.8 gives -1, and anything from 0.9 to
            // 1.1 gives 0 and needs no scaling.
            const int32_t step = body > 1.1f ? 1 : body < 0.9f ? -1 : 0;
            // A false result means no scaling was started, so the wheel step is called directly;
            // otherwise it is passed along as the continuation.
            if (step == 0 || !AdjustScale_CarBody(step, true, then)) wheels(*this);
        }
        if (AudioSource* engineSound = faDongJiAudioSource.get()) engineSound->Play();
        StopOtherZaiJuFaDongJiSound();
        return;
    }

    // Dereferencing is valid because a kind and id without a template name returned at the top.
    const std::string templateName = *runnercars::RideTemplateName(kind, zaiJiId);
    const bool flying = kind == runnercars::RideKind::Plane || kind == runnercars::RideKind::Ufo;
    if (flying) {
        characterModePar->SetActive(true);
        if (IsFlyingOrBoat(*this, ride)) {
            Destroy(ride);
        } else if (ride && ride == carMode.get()) {
            // Saved only when leaving the car itself, for ResumeCar. The car is hidden rather than
            // destroyed so that it can come back.
            lastPlayerSumMoveSpeed = playerSumMoveSpeed;
            hasLastCarSpeed = true;
            ride->SetActive(false);
        }
        allLunZis.clear();
        MyTool::SetObjLocalTransToZero(charaMode.get());
    } else {
        // The boat branch locks control while the rides are swapped. Both its ends must release
        // it: the missing template below and the end of the boat setup.
        canControl = false;
        characterModePar->SetActive(true);
        lastZaiJuName = ride ? ride->name : std::string();
        if (AudioSource* engineSound = faDongJiAudioSource.get()) engineSound->Stop();
        StopOtherZaiJuFaDongJiSound();
        // The speed to come back to is the car's own, kept from the first ride that left it.
        if (ride && ride == carMode.get()) {
            lastPlayerSumMoveSpeed = playerSumMoveSpeed;
            hasLastCarSpeed = true;
        }
        // A boat has a fixed speed of its own; ResumeCar puts the car's speed back.
        playerSumMoveSpeed = 10;
        if (IsFlyingOrBoat(*this, ride))
            Destroy(ride);
        else if (ride && ride == carMode.get())
            ride->SetActive(false);
        allLunZis.clear();
        MyTool::SetObjLocalTransToZero(charaMode.get());
        MyTool::SetObjLocalTransToZero(characterModePar.get());
        // Moves the runner 5 units along its own forward direction. ResumeCar takes the same step
        // on the way back.
        playerSum->transform()->position(MyTool::GetPointForward(playerSum->transform(), 5));
        if (auto* tpl = ProjectCommonFun::LoadOtherRes<GameObject>("Prefabs/OtherRes/tx_smoke"); tpl && LevelObj()) {
            // Parented to the level, so the smoke stays where the change happened instead of
            // travelling with the runner.
            GameObject* puff = Instantiate(tpl, LevelObj()->transform());
            puff->transform()->position(player->transform()->position());
            Ref<GameObject> puffRef(puff);
            MyTool::DelayToDo([puffRef] { runnertools::SetActive(puffRef.get(), false); }, 1.5f);
        }
    }
    auto* tpl = MyTool::LoadRes<GameObject>("Prefabs/zaiJus/" + templateName, AssestBundleManager::prefab_bundle.get());
    if (!tpl) {
        // Only the boat branch took control away, so only it has to give it back.
        if (!flying) canControl = true;
        finish();
        return;
    }
    GameObject* newRide = Instantiate(tpl, zaiJuModePar->transform());
    // zuoQiMode is whatever is ridden now. The second reference, by kind, lets IsFlyingOrBoat
    // recognise this ride at the next change, so that it is destroyed and not kept like a car.
    zuoQiMode = newRide;
    (flying ? flyToolMode : chuangMode) = newRide;
    MyTool::SetObjLocalTransToZero(newRide);
    // The parents may still hold the offsets of the ride before, so they are zeroed before this
    // kind's own offsets are set.
    MyTool::SetObjLocalTransToZero(characterModePar.get());
    MyTool::SetObjLocalTransToZero(zaiJuModePar.get());
    if (flying) {
        if (animator) animator->Play("Idle");
        if (kind == runnercars::RideKind::Plane) {
            characterModePar->transform()->localPosition(Vector3(0, 1.5f, 0));
            zaiJuModePar->transform()->localPosition(Vector3(0, 2.625f, 0));
        } else {
            characterModePar->transform()->localPosition(Vector3(0, 2, 0));
            // The girl is drawn at half size in a UFO; OnChangeCar sets her scale back for a car.
            characterModePar->transform()->localScale(Vector3::one() * 0.5f);
            zaiJuModePar->transform()->localPosition(Vector3(0, 2, 0));
        }
        if (AudioSource* engineSound = faDongJiAudioSource.get()) engineSound->Stop();
        PlayOtherZaiJuFaDongJiSound();
        // Needs the new zuoQiMode, whose shield point it looks up. It comes before
        // SetZuoQiModeLayer so that the shield, by then a child of the ride, gets the same layer.
        GetHuDun(changeStartHuDun.get());
        SetZuoQiModeLayer();
        SetOtherZaiJuColor(nullptr, 3);
        OnChangeFinish();
    } else {
        if (animator) animator->Play("zuoHaiGun");
        const bool small = kind == runnercars::RideKind::SmallBoat;
        characterModePar->transform()->localPosition(small ? Vector3(0, -0.083f, -1.176f) : Vector3(0, -0.083f, -0.262f));
        zaiJuModePar->transform()->localPosition(Vector3(0, -0.129f, 0));
        SetOtherZaiJuColor(nullptr, small ? 2 : 3);
        PlayOtherZaiJuFaDongJiSound();
        canControl = true;
        // Turned on for boats only, and off again by ResumeCar.
        canCheckBirthWaterWave = true;
        GetHuDun(changeStartHuDun.get());
        SetZuoQiModeLayer();
        OnChangeFinish();
    }
    finish();
}

// Needs a current car, since the puff is placed on it. The puff hangs under playerSum, so it
// travels with the runner, and is destroyed after life seconds.
void LevelCharacter::SmokePuff(float life) {
    GameObject* car = carMode.get();
    auto* tpl = ProjectCommonFun::LoadOtherRes<GameObject>("Prefabs/OtherRes/tx_smoke");
    if (!car || !tpl || !playerSum) return;
    GameObject* puff = Instantiate(tpl, playerSum->transform());
    puff->transform()->localScale(Vector3::one() * 2.0f);
    puff->transform()->position(car->transform()->position());
    Destroy(puff, life);
}

// Brings back the car that a plane or boat left hidden. It restores speed and sound and resets the
// girl's transforms first, then lets CarLevel_ChangeZaiJu destroy the other ride and show the car.
void LevelCharacter::ResumeCar() {
    canControl = false;
    canCheckBirthWaterWave = false;
    lastChuangMoveTime = -1;
    // Before any plane or boat there is no car speed kept: the level's start speed.
    playerSumMoveSpeed = hasLastCarSpeed ? lastPlayerSumMoveSpeed : playSumSlefStartSpeend;
    if (AudioSource* engineSound = faDongJiAudioSource.get()) engineSound->Stop();
    StopOtherZaiJuFaDongJiSound();
    allLunZis.clear();
    MyTool::SetObjLocalTransToZero(charaMode.get());
    MyTool::SetObjLocalTransToZero(characterModePar.get());
    playerSum->transform()->position(MyTool::GetPointForward(playerSum->transform(), 5));
    // Given back before the check for a car, so the runner can still be controlled when there is
    // none.
    canControl = true;
    if (!carMode) {
        Debug::LogError("ResumeCar: no car to come back to");
        return;
    }
    // The last argument makes it reuse the car in carMode instead of making a new one. The id is
    // then needed only for the template name.
    CarLevel_ChangeZaiJu("car", CarId(), {}, true);
    const bool moto = ProjectCommonFun::CarModeIsMoto(carMode.get());
    // These clothes show only on a motorbike, and only if the girl was wearing them at the start.
    if (longSkits) longSkits->SetActive(moto && isStartDressLongSkit);
    if (OtherDownBodys) OtherDownBodys->SetActive(moto && isStartDressOtherDownbodys);
}

void LevelCharacter::SetOtherZaiJuColor(GameObject*, int32_t colorId) {
    // Only the direct children of colorBase are painted. A ride without that node keeps its own
    // colours.
    GameObject* colorBase = Child(zuoQiMode.get(), "colorBase");
    if (!colorBase) return;
    const Color color = runnercars::RideColor(colorId);
    for (Transform* part : colorBase->transform()->children()) {
        // The renderer's own copy, made once: painting again leaves no copies behind.
        auto* r = part->gameObject()->GetComponent<MeshRenderer>();
        if (Material* m = r ? r->material() : nullptr) m->SetColor("_BaseColor", color);
    }
}

// Hangs the shield on the current ride and shows it. Without a shield or a shield point nothing
// happens, and a shield hidden at the start of the change stays hidden under the player.
void LevelCharacter::GetHuDun(GameObject* changeStartHuDunObj) {
    GameObject* point = Child(zuoQiMode.get(), "addObjs/huDunPoints");
    if (!changeStartHuDunObj || !point) return;
    changeStartHuDunObj->transform()->SetParent(point->transform(), false);
    MyTool::SetObjLocalTransToZero(changeStartHuDunObj);
    changeStartHuDunObj->SetActive(true);
}

// Last stage of taking a new car: puts the shield back, brings the wheels to the old car's size
// class, then sets layers and finishes.
void LevelCharacter::ChangeCheLun(GameObject* changeStartHuDunObj, std::function<void()> onFinish) {
    GetHuDun(changeStartHuDunObj);
    Debug::Log("ChangeCheLun ..............");
    Debug::Log("ChangeCheLun .............. lastCarMode_carCheLun_localScale_x" +
               MyTool::FormatGeneral7(lastCarMode_carCheLun_localScale_x));
    Ref<LevelCharacter> self(this);
    // May run after the scaling has ended, when the runner could be gone, so it checks the Ref
    // before touching anything.
    auto then = [self, onFinish] {
        LevelCharacter* r = self.get();
        if (!r) return;
        // Layer 12 goes on the whole ride first. ChangeCarFinish then puts three ornament parts on
        // 13, which the reverse order would overwrite.
        r->SetZuoQiModeLayer();
        r->ChangeCarFinish();
        if (onFinish) onFinish();
    };
    const float wheel = lastCarMode_carCheLun_localScale_x;
    // Same limits as for the body: an old wheel at 1.2 gives 1, at 0.85 gives -1 and at 1.0 gives
    // 0, which goes straight to the finish.
    const int32_t step = wheel > 1.1f ? 1 : wheel < 0.9f ? -1 : 0;
    // Read now, after the body step, so the wheels are adjusted against the new car's present
    // scale.
    const float carScale = carMode ? carMode->transform()->lossyScale().x : 1;
    if (step == 0 || !AdjustScale_CheLun(step, true, carScale, then)) then();
}

void LevelCharacter::SetZuoQiModeLayer() { MyTool::SetLayerRecursively(zuoQiMode.get(), 12); }

void LevelCharacter::ChangeCarFinish() {
    CloneCarHightMatarials();
    const int32_t id = CarId();
    // Planes and boats switch the girl on, so whether she is seen has to be decided again for the
    // car.
    characterModePar->SetActive(id == 2 || id == 7 || id == 9);
    PlayShiPin_11_YinXiang();
    for (const char* path : {"addObjs/mainCarBody/shiPins/shiPin_12", "addObjs/mainCarBody/shiPins/shiPin_18",
                             "addObjs/mainCarBody/shiPins/shiPin_16/shiPinPar/shiPin_16/attackWeaponCollider"}) {
        if (GameObject* go = CarChild(path)) MyTool::SetLayerRecursively(go, 13);
    }
    OnChangeFinish();
}

// Sets the damage smoke of the current ride from zaiJuHP, which belongs to the runner, so damage
// still shows after a change of ride. A ride without the smoke node is left alone.
void LevelCharacter::OnChangeFinish() {
    GameObject* smoke = Child(zuoQiMode.get(), "addObjs/mainCarBody/txs/yan");
    if (!smoke) return;
    // Switched off first, so a rate of zero or less leaves no smoke. Otherwise the rate is set
    // while it is off, and it starts again with the right amount.
    smoke->SetActive(false);
    const float rate = runnercars::DamageSmokeRate(zaiJuHP);
    if (rate <= 0) return;
    if (auto* particles = smoke->GetComponent<ParticleSystem>()) particles->emission().rateOverTime = rate;
    smoke->SetActive(true);
}
