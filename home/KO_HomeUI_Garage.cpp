// The garage: the won cars in their parking places, with their colours and ornaments, the new car's arrival and
// the side wall that turns see-through while the girl walks behind it.
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "foundation/AssestBundleManager.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "home/HomeAssets.h"
#include "home/HomeCommon.h"
#include "home/KO_HomeUI.h"

using namespace engine;
using namespace homecommon;

namespace {

// Also the length of the substitute list in SetCheKu, and the highest number in the "carPos_"
// names it looks up.
constexpr int kParkingPlaces = 11;
// Ornament numbers run from 1 to this value and appear in the asset names as "shiPin_" plus the
// number.
constexpr int kOrnaments = 21;

// The garage version of each car id.
struct GarageCar {
    int32_t id;
    const char* asset;
};
constexpr GarageCar kGarageCars[] = {
    {1, "car_1_xiaoJiaoChe_1"}, {2, "car_2_motuo_1"},    {3, "car_3_normalCar_1"},  {4, "car_4_tuoLaJi_1"},
    {5, "car_5_suv_1"},         {6, "car_6_paoChe_1"},   {7, "car_7_poChe_1"},      {8, "car_8_jiPu_1"},
    {9, "car_9_sanLunChe_1"},   {10, "car_10_luoBoChe_1"}, {11, "car_11_nanGuangChe_1"},
};

// Searches by id, so the table's order does not matter; an id without an entry gives null, and
// SetCheKu then leaves that place without a car.
const char* GarageCarAsset(int32_t id) {
    for (const GarageCar& car : kGarageCars)
        if (car.id == id) return car.asset;
    return nullptr;
}

}  // namespace

// Walks the places once, building a car in each empty place that has a saved id and noting the one
// that matches newCarId. The reveal comes after the walk, so the other cars are already standing
// when it starts.
void KO_HomeUI::SetCheKu() {
    std::vector<int32_t> cars;
    try {
        cars = Save()->cheKuCars();
    } catch (const std::out_of_range& e) {
        // A garage list longer than the garage costs the visit its cars, not the rest of the home's set-up.
        Debug::LogError(std::string("SetCheKu: ") + e.what());
        // -1 marks an empty place, so the loop below runs as usual and just hides the parking
        // lines.
        cars.assign(kParkingPlaces, -1);
    }
    Ref<GameObject> revealed;
    GameObject* revealedPlace = nullptr;
    for (int n = 1; n <= kParkingPlaces; ++n) {
        GameObject* place = Child(house.get(), "cars/carPos_" + std::to_string(n));
        GameObject* carModePar = Child(place, "carModePar");
        // A place that already holds a car is left alone, so a repeated call does not stack a
        // second car on it.
        if (!carModePar || carModePar->transform()->childCount() > 0) continue;
        GameObject* line = Child(place, "cheKuLine");
        // Places are numbered from 1 and the list from 0: carPos_1 takes cars[0], carPos_11 takes
        // cars[10].
        const int32_t id = cars[n - 1];
        if (id == -1) {
            if (line) line->SetActive(false);
            continue;
        }
        const char* asset = GarageCarAsset(id);
        if (!asset) continue;
        GameObject* tpl = MyTool::LoadRes<GameObject>(std::string(homeassets::kGarageCarFolder) + asset,
                                                      AssestBundleManager::prefab_bundle.get());
        if (!tpl) continue;
        GameObject* car = Instantiate(tpl, carModePar->transform(), false);
        ProjectCommonFun::SetCarView(car, "default", "house");
        SetCarCoor(car);
        MyTool::SetObjLocalTransToZero(car);
        LoadCarShi(car);
        if (line) line->SetActive(true);
        // If the same id stands in several newly filled places, the last one is revealed.
        if (id == newCarId) {
            revealed = car;
            revealedPlace = place;
        }
    }

    if (!isAutoShowGetNewCar) return;
    isAutoShowGetNewCar = false;
    if (revealed) {
        // Hidden in the same call that built it, so the car first appears out of the smoke.
        revealed->SetActive(false);
        if (GameObject* line = Child(revealedPlace, "cheKuLine")) line->SetActive(true);
        GameObject* txPar = Child(revealedPlace, "txPar");
        Ref<GameObject> smoke(Smoke(txPar ? txPar->transform() : nullptr));
        PlayOtherClip(homeassets::kLieKaiClip);
        // The car returns after one second and the smoke is destroyed after two. This smoke was
        // created for the reveal, unlike that of the animals, which is a child of theirs and is
        // merely switched off.
        MyTool::DelayToDo([revealed] { if (revealed) revealed->SetActive(true); }, 1, &allTweens);
        MyTool::DelayToDo([smoke] { if (smoke) Destroy(smoke.get()); }, 2, &allTweens);
    }
    // Reset even when no car matched, so an old id cannot trigger a later reveal.
    newCarId = -1;
}

void KO_HomeUI::SetCarCoor(GameObject* carMode) {
    if (!carMode) return;
    // The id comes from the object's name, so a renamed car would be given another car's colour or
    // none.
    const int32_t id = ProjectCommonFun::GetCarId(carMode->name);
    int32_t color = -1;
    try {
        color = Save()->getCarColor(id);
    } catch (const std::out_of_range& e) {
        // A colour list too short for the car leaves it in its own colour.
        Debug::LogError(std::string("SetCarCoor: ") + e.what());
    }
    ProjectCommonFun::SetCarColor(carMode, color);
}

void KO_HomeUI::LoadCarShi(GameObject* carMode) {
    if (!carMode) return;
    const int32_t id = ProjectCommonFun::GetCarId(carMode->name);
    GameObject* holder = Child(carMode, "addObjs/mainCarBody/shiPins");
    std::vector<int32_t> fitted;
    try {
        fitted = Save()->GetCarSavaShiPins(id);
    } catch (const FormatError& e) {
        // A damaged ornament list costs this car its ornaments, not the rest of the home's set-up.
        Debug::LogError(std::string("LoadCarShi: ") + e.what());
        return;
    }
    // Entry 0 is not read. The list's size limits the loop too: 10 entries cover ornaments 1 to 9,
    // and 22 are needed for all 21.
    for (int n = 1; n <= kOrnaments && n < static_cast<int>(fitted.size()); ++n) {
        if (fitted[n] != 1) continue;
        const std::string asset = "shiPin_" + std::to_string(n);
        // Ornaments are stored per car: id 5 and n = 3 load "5/shiPin_3" below the ornament
        // folder.
        GameObject* tpl = MyTool::LoadRes<GameObject>(homeassets::kOrnamentFolder + std::to_string(id) + "/" + asset,
                                                      AssestBundleManager::prefab_bundle.get());
        if (!tpl || !holder) continue;
        GameObject* ornament = Instantiate(tpl, holder->transform(), false);
        ornament->name = asset;
        ornament->SetActive(true);
    }
}

void KO_HomeUI::OnSideWall(Collider* trigger, bool entered) {
    // The trigger is a child of the wall, so the renderer to change is on its parent; without one
    // nothing happens.
    Transform* parent = trigger ? trigger->transform()->parent() : nullptr;
    auto* renderer = parent ? parent->gameObject()->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer) return;
    // A trigger with another name counts as the new wall.
    const bool isOld = trigger->gameObject()->name == "cheKu_sideWall_1_Trigger_old";
    // Entering picks the see-through material and leaving the opaque one, both of the same wall
    // version, so the wall gets back its own look.
    const Ref<Material>& material = entered ? (isOld ? touMing_oldWall_material_1 : touMing_newWall_material_1)
                                            : (isOld ? buTouMing_oldWall_material_1 : buTouMing_newWall_material_1);
    renderer->material(material.get());
}
