// Car views: the garage templates, the motorbike test, wheel anchors, the plain look and the colour table.
#include <array>

#include "engine/render/Renderer.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/AutoMakeCarPrefab.h"
#include "foundation/character/CharaModeInternal.h"
#include "foundation/character/CharacterModelService.h"

using namespace engine;
using namespace charamode;

namespace {

// One paint colour, found by id and not by position: the table starts at id -1 and has no id 0.
struct CarColor {
    int32_t id;
    Color32 rgb;
};
constexpr std::array<CarColor, 10> kCarColors{{
    {-1, {255, 255, 255, 255}},
    {1, {231, 118, 141, 255}},
    {2, {207, 152, 78, 255}},
    {3, {197, 25, 48, 255}},
    {4, {27, 79, 202, 255}},
    {5, {63, 173, 70, 255}},
    {6, {89, 55, 176, 255}},
    {7, {110, 108, 113, 255}},
    {8, {137, 183, 172, 255}},
    {9, {44, 46, 45, 255}},
}};

// Car 7 and ids outside this list are never tinted. Id 0, which CarIdOf gives for a null car, is
// among them.
bool TakesColour(int32_t carId) { return (carId >= 1 && carId <= 6) || carId == 8 || carId == 9; }

// Size classes: strict thresholds, ties go to the smaller class.
const char* SizeClass(float scale) { return scale > 1.2f ? "da" : scale > 0.9f ? "zhong" : "xiao"; }
// Both value functions use the thresholds of SizeClass but feed only the log lines; the anchor
// name comes from SizeClass. They differ in the smallest class: 0.7 for a body, 0.5 for a wheel.
float BodyClassValue(float scale) { return scale > 1.2f ? 1.5f : scale > 0.9f ? 1.0f : 0.7f; }
float WheelClassValue(float scale) { return scale > 1.2f ? 1.5f : scale > 0.9f ? 1.0f : 0.5f; }

int32_t CarIdOf(GameObject* carMode) { return carMode ? CharacterModelService::GetCarId(carMode->name) : 0; }

}  // namespace

// The colour and motorbike rules here hang on this number, so renaming a car object can change how
// it is treated.
int32_t CharacterModelService::GetCarId(const std::string& carName) { return IntPart(carName, 1); }

// On an unknown id color is left untouched, so callers must check the result before using it.
bool CharacterModelService::TryGetCarColor(int32_t colorId, Color32& color) {
    for (const CarColor& c : kCarColors)
        if (c.id == colorId) {
            color = c.rgb;
            return true;
        }
    return false;
}

// Keeps one inactive template per car id. A second name with the same id is ignored, and a failed
// load adds no entry, so a later call tries again.
void CharacterModelService::AddOriginCarMode(const std::string& carName,
                                             std::map<int32_t, Ref<GameObject>>& originCarModeDict) {
    int32_t id = GetCarId(carName);
    if (originCarModeDict.count(id)) return;
    GameObject* tpl = LoadOther<GameObject>("Prefabs/zaiJus/HouseCarZaiJus/" + carName);
    if (!tpl) return;
    GameObject* levelObj = LevelObj();
    // The copy hangs under the level object when there is one, otherwise it has no parent.
    GameObject* copy = Instantiate(tpl, levelObj ? levelObj->transform() : nullptr);
    copy->SetActive(false);
    originCarModeDict[id] = Ref<GameObject>(copy);
}

bool CharacterModelService::CarModeIsMoto(GameObject* carMode) { return CarIdOf(carMode) == 2; }

// Finds the wheel anchor for a body and wheel size. For a wheel named "lunZi_1_zuo", a car scale
// of 1.0 and a wheel scale of 1.3, the path is "points/zuo/zhongCheShen_daLun".
GameObject* CharacterModelService::FoundTargetLunZiPoint(GameObject*, GameObject* lunZi, GameObject* targetGang,
                                                         float targetLunZiWorldScale, float carScale) {
    if (!lunZi || !targetGang) return nullptr;
    std::vector<std::string> parts = SplitUnderscore(lunZi->name);
    // The side is the third underscore part of the wheel's name. A shorter name, or any other word
    // there, counts as "you".
    std::string side = parts.size() > 2 && parts[2] == "zuo" ? "points/zuo" : "points/you";
    Debug::Log("FoundTargetLunZiPoint carScale1:" + MyTool::FormatGeneral7(BodyClassValue(carScale)));
    Debug::Log("FoundTargetLunZiPoint lunScale1:" + MyTool::FormatGeneral7(WheelClassValue(targetLunZiWorldScale)));
    std::string anchor = std::string(SizeClass(carScale)) + "CheShen_" + SizeClass(targetLunZiWorldScale) + "Lun";
    return Find(targetGang, side + "/" + anchor);
}

void CharacterModelService::SetCarView(GameObject* carMode, const std::string& str, const std::string& useScene) {
    if (!carMode) return;
    // The house case returns before str is looked at, so it never resets stickers, wheels or
    // ornaments.
    if (useScene == "house") {
        ProjectStart::CloseCarLight();
        SetActive(Find(carMode, "addObjs/xiaoWuCollider"), true);
        return;
    }
    if (str != "default") return;
    SetActive(Find(carMode, "addObjs/mainCarBody/carDoor/carDoor_tieZhis"), false);
    if (GameObject* wheels = Find(carMode, "lunZis")) MyTool::ShowObjTargetChildObj(wheels, "lunZi_1");
    SetActive(Find(carMode, "addObjs/mainCarBody/tieZhis"), false);
    if (GameObject* ornaments = Find(carMode, "addObjs/mainCarBody/shiPins")) MyTool::ShowObjTargetChildObj(ornaments, "");
    SetActive(Find(carMode, "addObjs/mainCarBody/wuZhis"), false);
    SetActive(Find(carMode, "addObjs/mainCarBody/zhangLangLaoShus"), false);
    ProjectStart::CloseCarLight();
    // Only a level switches the house collider off and sets the tracks; for other scenes both stay
    // as they are.
    if (useScene == "level") {
        SetActive(Find(carMode, "addObjs/xiaoWuCollider"), false);
        if (GameObject* tracks = Find(carMode, "addObjs/cheHens")) MyTool::ShowObjTargetChildObj(tracks, "cheHen_1");
    }
}

Material* CharacterModelService::setCarMaterlColor(GameObject* carMode, Material* newMaterial, int32_t currCarColor) {
    // A test colour other than -1 overrides the car's own. While it is -1, a car colour of -1 is
    // still looked up and gives white.
    int32_t colorId = MyGameManager::test_setCarColor != -1 ? MyGameManager::test_setCarColor : currCarColor;
    Color32 rgb;
    // The lookup comes last in the condition, so rgb is read only after it has been filled. The
    // material is returned whether or not it was tinted, and null comes back as null.
    if (newMaterial && TakesColour(CarIdOf(carMode)) && TryGetCarColor(colorId, rgb))
        newMaterial->SetColor("_BaseColor", rgb);
    return newMaterial;
}

void CharacterModelService::SetCarColor(GameObject* carMode, int32_t colorId) {
    int32_t id = CarIdOf(carMode);
    // Leaving here, before material() is called, spares these cars a material copy of their own.
    if (id == 7 || id == 10 || id == 11) return;
    GameObject* body = Find(carMode, "addObjs/mainCarBody/carBodyBase");
    Renderer* bodyRenderer = body ? body->GetComponent<Renderer>() : nullptr;
    if (!bodyRenderer) return;
    // The renderer's own copy of its first material is the tinted copy: the template's material stays clean
    // and the copy goes with the renderer.
    Material* bodyMaterial = setCarMaterlColor(carMode, bodyRenderer->material(), colorId);

    GameObject* door = Find(carMode, "addObjs/mainCarBody/carDoor/carDoorBodyBase");
    Renderer* doorRenderer = door ? door->GetComponent<Renderer>() : nullptr;
    if (!doorRenderer) return;
    // The listed cars have a door material of their own, which is tinted separately. Car 2 keeps
    // its door as it is, though its body is tinted; the rest put the body's material on the door.
    bool ownDoorCopy = id == 1 || id == 3 || id == 4 || id == 5 || id == 6 || id == 8;
    if (ownDoorCopy)
        setCarMaterlColor(carMode, doorRenderer->material(), colorId);
    else if (id != 2)
        doorRenderer->sharedMaterial(bodyMaterial);  // car 9: body and door share one material
}

void AutoMakeCarPrefab::Start() {
    Transform* t = transform();
    t->position(Vector3::zero());
    t->eulerAngles(Vector3::zero());
    t->localScale(Vector3::one());
    // Always from the built-in resources, whatever the asset mode.
    GameObject* tpl = Resources::Load<GameObject>("Prefabs/zaiJus/" + gameObject()->name);
    if (!tpl) {
        Debug::LogError("资源加载错误！！！");
    } else {
        GameObject* car = Instantiate(tpl);
        if (GameObject* shown = Find(car, "addObjs")) {
            // The shown parts must leave the temporary car before it is destroyed below, or they
            // would go with it. Their local transform is then zeroed, so the pose they had in the
            // template does not matter.
            shown->transform()->SetParent(t, true);
            MyTool::SetObjLocalTransToZero(shown);
        }
        Destroy(car);
    }
    // Removes only this component, not the object holding the parts. It runs after a failed load
    // too, so the load is not tried again.
    Destroy(this);
}
