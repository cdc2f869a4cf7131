// The car pool of a car level: one inactive copy per car the level can hand out, and the clean house-car
// templates by car id.
#include <algorithm>

#include "engine/render/Renderer.h"
#include "foundation/AssestBundleManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/StringConversion.h"
#include "runner/CarCatalogue.h"
#include "runner/CarTools.h"
#include "runner/LevelCharacter.h"
#include "runner/RunnerTools.h"
#include "screens/KO_GameUI.h"

using namespace engine;
using runnertools::Child;

namespace {

// The car id in a gate name "door_right_car_<id>...": its fourth "_" part, 0 when it does not parse.
int32_t GateCarId(const std::string& name) {
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t cut = name.find('_', start);
        if (cut == std::string::npos) return 0;
        start = cut + 1;
    }
    size_t end = name.find('_', start);
    int32_t id = 0;
    StringConversion::TryParseInt(name.substr(start, end == std::string::npos ? std::string::npos : end - start), id);
    return id;
}

void ScanLine(GameObject* line, std::vector<int32_t>& ids) {
    if (!line) return;
    auto take = [&ids](GameObject* go) {
        if (go->name.find("door_right_car_") != std::string::npos) ids.push_back(GateCarId(go->name));
    };
    for (Transform* row : line->transform()->children()) {
        for (Transform* item : row->children()) {
            GameObject* go = item->gameObject();
            take(go);
            // A turntable holds its gates one level deeper.
            if (go->name.find("lunPan") != std::string::npos) {
                for (Transform* sub : item->children()) take(sub->gameObject());
            }
        }
    }
}

}  // namespace

void LevelCharacter::InitCarPrefabs() {
    std::vector<int32_t> ids;
    if (LocalLevel() == 2)
        ids.push_back(2);
    else
        ids.push_back(MyGameManager::test_setCar != -1 ? MyGameManager::test_setCar : 1);
    GameObject* level = LevelObj();
    ScanLine(Child(level, "GameTools/GameTools_1/playerLine"), ids);
    ScanLine(Child(level, "SpecialChangeScene/before/playerLine"), ids);
    // One copy per car id (the first of each): ids outside the catalogue are ids of their own, each a copy of
    // car 1.
    std::vector<int32_t> distinct;
    for (int32_t id : ids) {
        if (std::find(distinct.begin(), distinct.end(), id) == distinct.end()) distinct.push_back(id);
    }
    for (int32_t id : distinct) {
        const std::string& name = runnercars::CarTemplateName(id);
        ProjectCommonFun::AddOriginCarMode(name, originCarModeDict);
        AddCarPresfab(name);
    }
}

GameObject* LevelCharacter::CleanCarTemplate(int32_t carId) {
    if (carId < 1 || carId > 11) return nullptr;
    auto it = originCarModeDict.find(carId);
    // A held id is never fetched again (AddOriginCarMode leaves it alone), so only a missing one is loaded here.
    if (it == originCarModeDict.end()) {
        ProjectCommonFun::AddOriginCarMode(runnercars::CarTemplateName(carId), originCarModeDict);
        it = originCarModeDict.find(carId);
    }
    return it == originCarModeDict.end() ? nullptr : it->second.get();
}

void LevelCharacter::AddCarPresfab(const std::string& carResName) {
    auto* tpl = MyTool::LoadRes<GameObject>("Prefabs/zaiJus/" + carResName, AssestBundleManager::prefab_bundle.get());
    GameObject* level = LevelObj();
    if (!tpl || !level) return;
    GameObject* car = Instantiate(tpl, level->transform());
    car->SetActive(false);
    carPrefabs.emplace_back(car);
}

GameObject* LevelCharacter::GetCarPrefab(const std::string& carResName) {
    for (Ref<GameObject>& slot : carPrefabs) {
        GameObject* car = slot.get();
        if (!car || car->name.find(carResName) == std::string::npos || car->activeInHierarchy()) continue;
        slot = nullptr;
        return car;
    }
    auto* tpl = MyTool::LoadRes<GameObject>("Prefabs/zaiJus/" + carResName, AssestBundleManager::prefab_bundle.get());
    GameObject* level = LevelObj();
    if (!tpl) return nullptr;
    return Instantiate(tpl, level ? level->transform() : nullptr);
}

void LevelCharacter::CloneCarHightMatarials() {
    GameObject* highlights = CarChild("addObjs/mainCarBody/carBody/Highlights");
    if (!highlights || highlights->transform()->childCount() == 0) return;
    auto* first = highlights->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>();
    // The first piece's own copy (made once, kept by that renderer) is shared by every piece, so a car fitted
    // again keeps the one copy it has.
    Material* copy = first ? first->material() : nullptr;
    if (!copy) return;
    for (Transform* child : highlights->transform()->children()) {
        if (auto* r = child->gameObject()->GetComponent<MeshRenderer>()) r->sharedMaterial(copy);
    }
}

GameObject* LevelCharacter::CheckAndLoadShiPin(int32_t shiPinId, bool isActive) {
    GameObject* parent = CarChild("addObjs/mainCarBody/shiPins");
    if (!parent) return nullptr;
    // The resource path is built from the car's name: only an ornament and a car id in range name one.
    if (!runnercars::IsShiPinId(shiPinId)) {
        Debug::LogError("ornament id out of range: " + std::to_string(shiPinId));
        return nullptr;
    }
    const std::string name = "shiPin_" + std::to_string(shiPinId);
    if (Transform* have = parent->transform()->Find(name)) return have->gameObject();
    const int32_t carId = CarId();
    if (carId < 1 || carId > 11) {
        Debug::LogError("no ornament templates for the car " + carMode->name);
        return nullptr;
    }
    auto* tpl = MyTool::LoadRes<GameObject>("Prefabs/zaiJus/zaiJuShiPins/car_" + std::to_string(carId) + "/" + name,
                                            AssestBundleManager::prefab_bundle.get());
    if (!tpl) return nullptr;
    GameObject* shiPin = Instantiate(tpl, parent->transform());
    shiPin->name = name;
    shiPin->SetActive(isActive);
    return shiPin;
}

void LevelCharacter::ResetZaiJuHP() {
    if (LevelKind() != static_cast<int32_t>(LevelType::carLevel)) return;
    zaiJuHP = zaiJuFullHP;
    if (GameObject* smoke = Child(zuoQiMode.get(), "addObjs/mainCarBody/txs/yan")) smoke->SetActive(false);
}

void LevelCharacter::AfterDelay(float delay, std::function<void(LevelCharacter&)> fn, TweenList* list) {
    Ref<LevelCharacter> self(this);
    MyTool::DelayToDo([self, fn = std::move(fn)] {
        if (LevelCharacter* r = self.get()) fn(*r);
    }, delay, list);
}

int32_t LevelCharacter::CarId() const { return runnercars::CarIdOf(carMode.get()); }

GameObject* LevelCharacter::CarChild(const std::string& path) const { return Child(carMode.get(), path); }
