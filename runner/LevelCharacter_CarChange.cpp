// Binding the current car: its parts, wheels, colour, stickers and the girl's seat.
#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_MainUI.h"

using namespace engine;
using runnertools::Child;

namespace {

// Where the girl sits in each car (scale 1 unless given); ids without a row sit as car 7.
struct Seat {
    int32_t carId;
    Vector3 position, angles, scale;
};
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

void LevelCharacter::OnChangeCar(bool canPlayerCarAni, bool isBianHuiChe) {
    GameObject* car = carMode.get();
    if (!car) return;
    MyTool::SetLayerRecursively(car, 7);
    tieZhis = Child(car, "addObjs/mainCarBody/tieZhis");
    carDoor = Child(car, "addObjs/mainCarBody/carDoor");
    carDoor_tieZhis = Child(carDoor.get(), "carDoor_tieZhis");
    if (GameObject* dirt = Child(car, "addObjs/mainCarBody/wuZhis")) {
        dirt->SetActive(false);
        if (IsCarWashLevel(LocalLevel()) && !HasCaChuWuZhi) {
            dirt->SetActive(true);
            runnertools::SetActive(Child(dirt, "maBu"), false);
        }
    }
    if (GameObject* pests = Child(car, "addObjs/mainCarBody/zhangLangLaoShus")) {
        pests->SetActive(true);
        runnertools::SetActive(Child(pests, "zhangLang"), hasZhan_zhangLang);
        runnertools::SetActive(Child(pests, "laoShu"), hasZhan_laoShu);
    }
    if (!isBianHuiChe) {
        for (const char* path : {"addObjs/mainCarBody/carBody", "addObjs/mainCarBody/carBodyBase"}) {
            if (GameObject* part = Child(car, path)) part->AddComponent<BoxCollider>();
        }
    }
    allLunZis.clear();
    sumAllLunZis.clear();
    if (GameObject* sets = Child(car, "lunZis")) {
        if (GameObject* active = MyTool::FoundLocalActiveSonObj(sets)) {
            for (Transform* w : active->transform()->children()) allLunZis.emplace_back(w->gameObject());
        }
        for (Transform* set : sets->transform()->children()) {
            for (Transform* w : set->children()) sumAllLunZis.emplace_back(w->gameObject());
        }
    }
    if (!isBianHuiChe) {
        GameObject* point = GameObject::Create("xiaCheDian");
        point->transform()->SetParent(car->transform(), false);
        point->transform()->localPosition(Vector3(1.194f, 0, 0.38f));
        point->transform()->localEulerAngles(Vector3(0, 85, 0));
        xiaCheDian = point;
    }
    characterModePar->transform()->localScale(Vector3::one());
    zaiJuModePar->transform()->localPosition(Vector3::zero());
    SetCharacterPosWhenCarScaleIsOne();
    SetCarCoor(nullptr);
    if (currTieZhi == -1) {
        runnertools::SetActive(tieZhis.get(), false);
        runnertools::SetActive(carDoor_tieZhis.get(), false);
    } else {
        if (carDoor_tieZhis) MyTool::ShowObjTargetChildObj(carDoor_tieZhis.get(), "carDoor_tieZhi_" + std::to_string(currTieZhi));
        if (tieZhis) MyTool::ShowObjTargetChildObj(tieZhis.get(), "tieZhi_" + std::to_string(currTieZhi));
    }
    if (canPlayerCarAni) PlayCarSitAni();
}

void LevelCharacter::SetCarCoor(GameObject* carModeArag) {
    GameObject* car = carModeArag ? carModeArag : carMode.get();
    if (car) ProjectCommonFun::SetCarColor(car, currCarColor);
    if (currCarColor == -1)
        ProjectStart::CloseCarLight();
    else
        ProjectStart::OpenCarLight();
}

void LevelCharacter::SetCharacterPosWhenCarScaleIsOne() {
    const int32_t id = carMode ? ProjectCommonFun::GetCarId(carMode->name) : 0;
    const Seat* seat = &kSeats[6];
    for (const Seat& s : kSeats) {
        if (s.carId == id) seat = &s;
    }
    Transform* girl = characterModePar->transform();
    girl->localScale(Vector3::one());
    girl->localPosition(seat->position);
    girl->localEulerAngles(seat->angles);
    girl->localScale(seat->scale);
    characterModePar->SetActive(id == 2 || id == 7 || id == 9);
}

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
