/*
 * Checks the car helpers: reading the id from a name, choosing a wheel anchor, painting, switching
 * views and building cars from templates. The id is the key to the rest, since it decides whether
 * a car is a motorbike, whether and how it may be painted, and under which key its template is
 * kept. Paint tests compare material pointers as well as colours, because instances share
 * materials with their prefab until they get a copy. View tests switch parts on first and then
 * check what the call turned off or left alone.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/render/Renderer.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/character/AutoMakeCarPrefab.h"
#include "tests/foundation/character/CharacterTestSupport.h"

using namespace engine;
using namespace chartest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Cars : public CharacterTest {
protected:
    // The failure names the car and null is returned, so Instantiate never receives a missing
    // template.
    GameObject* Car(const std::string& name) {
        GameObject* tpl = Resources::Load<GameObject>("Prefabs/zaiJus/" + name);
        EXPECT_NE(tpl, nullptr) << name;
        return tpl ? Instantiate(tpl) : nullptr;
    }
    // Reads the shared material in slot 0 without creating a copy, which lets tests compare
    // pointers to see whether painting replaced it.
    static Material* First(GameObject* go) { return go->GetComponent<Renderer>()->sharedMaterials()[0].get(); }
};

TEST_F(Cars, CarIdIsTheSecondNamePart) {
    struct Case {
        const char* name;
        int id;
        bool moto;
    };
    // The name is cut at underscores and the second part is read as a whole number, so
    // "car_11_nanGuangChe_1" gives 11 and not 1. A missing or unreadable part gives 0. Only id 2
    // counts as a motorbike, with or without further name parts.
    for (const Case& c : {Case{"car_2_motuo_1(Clone)", 2, true}, Case{"car_11_nanGuangChe_1", 11, false},
                          Case{"car_x_paoChe_1", 0, false}, Case{"car", 0, false}, Case{"car_2", 2, true}}) {
        EXPECT_EQ(CharacterModelService::GetCarId(c.name), c.id) << c.name;
        GameObject* go = GameObject::Create(c.name);
        EXPECT_EQ(CharacterModelService::CarModeIsMoto(go), c.moto) << c.name;
    }
}

TEST_F(Cars, WheelAnchorsBySideBodyClassAndWheelClass) {
    GameObject* car = Car("car_3_normalCar_1");
    GameObject* strut = At(car, "addObjs/cheLunGangs/cheLunGang_qian");
    GameObject* left = At(car, "lunZis/lunZi_1/lunZi_qian_zuo");
    GameObject* right = At(car, "lunZis/lunZi_1/lunZi_qian_you");
    struct Case {
        GameObject* wheel;
        float wheelScale, carScale;
        const char* anchor;
        const char* carLog;
        const char* wheelLog;
    };
    // The wheel's name picks the side, and both scales are sorted into three classes. A wheel at
    // 0.95 is still medium and logs 1, while 0.9 is small and logs 0.5. For the body 1.2 is still
    // medium, 1.3 is large and logs 1.5, and 0.9 is small but logs 0.7, so the small classes of
    // body and wheel use different values.
    for (const Case& c : {Case{left, 1.3f, 1.3f, "points/zuo/daCheShen_daLun", "1.5", "1.5"},
                          Case{right, 0.95f, 1.2f, "points/you/zhongCheShen_zhongLun", "1", "1"},
                          Case{right, 0.9f, 0.9f, "points/you/xiaoCheShen_xiaoLun", "0.7", "0.5"},
                          Case{left, 0.5f, 1.0f, "points/zuo/zhongCheShen_xiaoLun", "1", "0.5"}}) {
        // A new capture for each row keeps the lines of an earlier row from satisfying this one.
        LogCapture capture;
        GameObject* anchor = CharacterModelService::FoundTargetLunZiPoint(car, c.wheel, strut, c.wheelScale, c.carScale);
        EXPECT_EQ(anchor, At(strut, c.anchor)) << c.anchor;
        // Whole lines: "1" must not pass for "1.5".
        std::vector<std::string> lines;
        for (const auto& line : capture.lines()) lines.push_back(line.text);
        EXPECT_THAT(lines, ::testing::Contains(std::string("FoundTargetLunZiPoint carScale1:") + c.carLog)) << c.anchor;
        EXPECT_THAT(lines, ::testing::Contains(std::string("FoundTargetLunZiPoint lunScale1:") + c.wheelLog)) << c.anchor;
    }
}

TEST_F(Cars, ColourTable) {
    GameObject* car = GameObject::Create("car_3_normalCar_1");
    struct Case {
        int colour;
        Color32 rgb;
    };
    // -1 gives white, and 1 to 9 are the paint colours. They are compared as bytes because the
    // material stores floats: 231 becomes about 0.906 and returns to 231 when rounded.
    for (const Case& c : {Case{-1, {255, 255, 255, 255}}, Case{1, {231, 118, 141, 255}}, Case{2, {207, 152, 78, 255}},
                          Case{3, {197, 25, 48, 255}}, Case{4, {27, 79, 202, 255}}, Case{5, {63, 173, 70, 255}},
                          Case{6, {89, 55, 176, 255}}, Case{7, {110, 108, 113, 255}}, Case{8, {137, 183, 172, 255}},
                          Case{9, {44, 46, 45, 255}}}) {
        Material* m = Material::New("paint");
        // The call gives back the material it was handed, so it tints in place; making a copy is
        // left to SetCarColor.
        EXPECT_EQ(CharacterModelService::setCarMaterlColor(car, m, c.colour), m);
        EXPECT_EQ(Color32(m->GetColor("_BaseColor")), c.rgb) << c.colour;
    }
}

TEST_F(Cars, UncolouredCarsAndIdsLeaveTheMaterial) {
    for (const char* name : {"car_7_poChe_1", "car_10_luoBoChe_1", "car_11_nanGuangChe_1", "car_x_1"}) {
        // 3 is a valid colour, so for that value only the car can be the reason for no change. 0
        // and 10 lie just outside the table.
        for (int colour : {3, 0, 10}) {
            Material* m = Material::New("paint");
            // A colour that is not in the table makes any write visible, white included.
            m->SetColor("_BaseColor", Color(0.1f, 0.2f, 0.3f, 1));
            CharacterModelService::setCarMaterlColor(GameObject::Create(name), m, colour);
            EXPECT_EQ(m->GetColor("_BaseColor"), Color(0.1f, 0.2f, 0.3f, 1)) << name << " " << colour;
        }
    }
    Material* m = Material::New("paint");
    CharacterModelService::setCarMaterlColor(GameObject::Create("car_9_sanLunChe_1"), m, 0);
    // Car 9 can be painted, so here colour 0 alone is the reason. The property must not even be
    // created on the fresh material.
    EXPECT_FALSE(m->HasColor("_BaseColor"));
}

TEST_F(Cars, TestColourOverridesEveryColour) {
    // A set test colour wins over the argument: 5 would give 63, 173, 70, but the result is colour
    // 3.
    MyGameManager::test_setCarColor = 3;
    Material* m = Material::New("paint");
    CharacterModelService::setCarMaterlColor(GameObject::Create("car_8_jiPu_1"), m, 5);
    EXPECT_EQ(Color32(m->GetColor("_BaseColor")), Color32(197, 25, 48, 255));
}

TEST_F(Cars, PaintingTintsCopiesOfBodyAndDoor) {
    GameObject* car = Car("car_3_normalCar_1");
    GameObject* body = At(car, "addObjs/mainCarBody/carBodyBase");
    GameObject* door = At(car, "addObjs/mainCarBody/carDoor/carDoorBodyBase");
    Material* bodyBefore = First(body);
    // The second slot is remembered because painting has to write back the whole material list and
    // must not lose or replace the trim.
    Material* trim = body->GetComponent<Renderer>()->sharedMaterials()[1].get();
    CharacterModelService::SetCarColor(car, 4);
    // A new pointer shows that the body got its own copy. Tinting the shared material would
    // recolour other cars made from the same prefab.
    EXPECT_NE(First(body), bodyBefore);
    EXPECT_EQ(Color32(First(body)->GetColor("_BaseColor")), Color32(27, 79, 202, 255));
    EXPECT_EQ(body->GetComponent<Renderer>()->sharedMaterials()[1].get(), trim);
    EXPECT_EQ(Color32(First(door)->GetColor("_BaseColor")), Color32(27, 79, 202, 255));
    // Body and door have the same colour but separate copies, unlike the three-wheeler in the next
    // test.
    EXPECT_NE(First(door), First(body));
    // The template keeps its own paint.
    EXPECT_EQ(Color32(bodyBefore->GetColor("_BaseColor")), Color32(Color(0.8f, 0.8f, 0.8f, 1)));
}

TEST_F(Cars, TheThreeWheelerSharesOneMaterialOnBodyAndDoor) {
    GameObject* car = Car("car_9_sanLunChe_1");
    CharacterModelService::SetCarColor(car, 2);
    Material* body = First(At(car, "addObjs/mainCarBody/carBodyBase"));
    // Equal pointers, not just equal colours: for car 9 one material serves both parts, so a later
    // change to one shows on the other.
    EXPECT_EQ(First(At(car, "addObjs/mainCarBody/carDoor/carDoorBodyBase")), body);
    EXPECT_EQ(Color32(body->GetColor("_BaseColor")), Color32(207, 152, 78, 255));
}

// Body and door keep the template's own materials: no copy, and the door never takes the body's.
TEST_F(Cars, CarsSevenTenAndElevenAreNeverPainted) {
    for (const char* name : {"car_7_poChe_1", "car_10_luoBoChe_1", "car_11_nanGuangChe_1"}) {
        GameObject* car = Car(name);
        GameObject* body = At(car, "addObjs/mainCarBody/carBodyBase");
        GameObject* door = At(car, "addObjs/mainCarBody/carDoor/carDoorBodyBase");
        Material* bodyBefore = First(body);
        Material* doorBefore = First(door);
        // Colour 3 paints other cars, so the unchanged pointers come from the car's id and not
        // from the number.
        CharacterModelService::SetCarColor(car, 3);
        EXPECT_EQ(First(body), bodyBefore) << name;
        EXPECT_EQ(First(door), doorBefore) << name;
    }
}

TEST_F(Cars, DefaultLevelViewStripsTheCar) {
    // The view call gets only the car, so it has to find the light in the scene; the test builds
    // the same parent and child names for it.
    GameObject* lights = GameObject::Create("Lights");
    GameObject* carLight = GameObject::Create("carLight");
    carLight->transform()->SetParent(lights->transform(), false);
    GameObject* car = Car("car_5_suv_1");
    // These parts are switched on, and wheels and tracks moved off their first entry, so that the
    // checks below cannot pass just because the prefab was loaded that way.
    At(car, "addObjs/mainCarBody/carDoor/carDoor_tieZhis")->SetActive(true);
    At(car, "addObjs/mainCarBody/tieZhis")->SetActive(true);
    MyTool::ShowObjTargetChildObj(At(car, "lunZis"), "lunZi_3");
    At(car, "addObjs/mainCarBody/shiPins/shiPin_4")->SetActive(true);
    At(car, "addObjs/mainCarBody/wuZhis")->SetActive(true);
    At(car, "addObjs/mainCarBody/zhangLangLaoShus")->SetActive(true);
    At(car, "addObjs/xiaoWuCollider")->SetActive(true);
    MyTool::ShowObjTargetChildObj(At(car, "addObjs/cheHens"), "cheHen_2");

    CharacterModelService::SetCarView(car, "default", "level");
    EXPECT_FALSE(At(car, "addObjs/mainCarBody/carDoor/carDoor_tieZhis")->activeSelf());
    EXPECT_FALSE(At(car, "addObjs/mainCarBody/tieZhis")->activeSelf());
    EXPECT_THAT(ShownChildren(At(car, "lunZis")), ElementsAre("lunZi_1"));
    // The shiPins group stays on and only its children are hidden, while the other groups are
    // switched off as a whole. Showing a single child later therefore works without touching the
    // group.
    EXPECT_TRUE(At(car, "addObjs/mainCarBody/shiPins")->activeSelf());
    EXPECT_THAT(ShownChildren(At(car, "addObjs/mainCarBody/shiPins")), IsEmpty());
    EXPECT_FALSE(At(car, "addObjs/mainCarBody/wuZhis")->activeSelf());
    EXPECT_FALSE(At(car, "addObjs/mainCarBody/zhangLangLaoShus")->activeSelf());
    EXPECT_FALSE(At(car, "addObjs/xiaoWuCollider")->activeSelf());
    EXPECT_THAT(ShownChildren(At(car, "addObjs/cheHens")), ElementsAre("cheHen_1"));
    EXPECT_FALSE(carLight->activeSelf());
}

TEST_F(Cars, HouseViewOnlySwitchesTheLightAndTheHomeCollider) {
    GameObject* lights = GameObject::Create("Lights");
    GameObject* carLight = GameObject::Create("carLight");
    carLight->transform()->SetParent(lights->transform(), false);
    GameObject* car = Car("car_1_xiaoJiaoChe_1");
    // Stickers are put on to show that the house view keeps them, where the level view would
    // remove them.
    At(car, "addObjs/mainCarBody/tieZhis")->SetActive(true);
    CharacterModelService::SetCarView(car, "default", "house");
    EXPECT_FALSE(carLight->activeSelf());
    EXPECT_TRUE(At(car, "addObjs/xiaoWuCollider")->activeSelf());
    EXPECT_TRUE(At(car, "addObjs/mainCarBody/tieZhis")->activeSelf());

    // Another view name in a level does nothing.
    At(car, "addObjs/xiaoWuCollider")->SetActive(true);
    // The house call left the collider on. "default" would switch it off in a level, so its
    // staying on shows that "other" is ignored.
    CharacterModelService::SetCarView(car, "other", "level");
    EXPECT_TRUE(At(car, "addObjs/xiaoWuCollider")->activeSelf());
}

TEST_F(Cars, OneGarageTemplatePerCarId) {
    // The template is placed under the level object, so a level has to exist before the first
    // call.
    MakeLevel();
    std::map<int32_t, Ref<GameObject>> dict;
    CharacterModelService::AddOriginCarMode("car_4_tuoLaJi_1", dict);
    GameObject* first = dict.at(4).get();
    ASSERT_NE(first, nullptr);
    // The stored car is inactive: it serves as a source for copies and must not appear in the
    // level itself.
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), levelObj->transform());
    EXPECT_EQ(first->name, "car_4_tuoLaJi_1(Clone)");
    CharacterModelService::AddOriginCarMode("car_4_tuoLaJi_1", dict);
    EXPECT_EQ(dict.size(), 1u);
    // A second call with the same id keeps the first object and creates no spare one, as the child
    // count below confirms. Pointers to the stored template therefore stay valid.
    EXPECT_EQ(dict.at(4).get(), first);
    EXPECT_EQ(levelObj->transform()->childCount(), 1);
}

TEST_F(Cars, DisplayCarTakesTheShownPartsOfItsTemplate) {
    // Under a scaled stand, so that the shown parts' kept world scale differs from their local one.
    GameObject* stand = GameObject::Create("stand");
    stand->transform()->localScale({2, 2, 2});
    // The object's name selects the prefab to load, so it has to match a template name exactly.
    GameObject* display = GameObject::Create("car_6_paoChe_1");
    display->transform()->SetParent(stand->transform(), false);
    display->transform()->position({3, 4, 5});
    display->transform()->eulerAngles({0, 30, 10});
    display->transform()->localScale({2, 2, 2});
    display->AddComponent<AutoMakeCarPrefab>();
    // The component does its work while the world steps, not when it is added, and the objects it
    // discards go away only with a step as well.
    World::Step(0.02f);
    World::Step(0.02f);
    // The display object is moved to the world origin and its rotation and local scale are reset,
    // so the place given to it above is lost.
    EXPECT_EQ(display->transform()->position(), Vector3::zero());
    EXPECT_LT(Quaternion::Angle(display->transform()->rotation(), Quaternion::identity()), 1e-3f);
    EXPECT_EQ(display->transform()->localScale(), Vector3::one());
    ASSERT_EQ(display->transform()->childCount(), 1);
    GameObject* shown = display->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(shown->name, "addObjs");
    EXPECT_EQ(shown->transform()->localPosition(), Vector3::zero());
    // The stand gives the display a world scale of 2. A part that kept a world scale of 1 would
    // end with a local scale of 0.5, so 1 shows that the local values are set after the move.
    EXPECT_EQ(shown->transform()->localScale(), Vector3::one());
    EXPECT_EQ(display->GetComponent<AutoMakeCarPrefab>(), nullptr);
    int clones = 0;
    // The clone was only a carrier for the parts. Once they are moved, its empty shell must not
    // remain among the root objects.
    for (GameObject* r : World::roots()) clones += r->name == "car_6_paoChe_1(Clone)";
    EXPECT_EQ(clones, 0);
}

TEST_F(Cars, ADisplayCarWithoutATemplateLogsAndRemovesItself) {
    GameObject* display = GameObject::Create("car_99_none_1");
    display->AddComponent<AutoMakeCarPrefab>();
    // Opened after AddComponent and before the first step, so the message has to come from the
    // work done while stepping.
    LogCapture capture;
    World::Step(0.02f);
    World::Step(0.02f);
    EXPECT_TRUE(capture.Contains("资源加载错误！！！"));
    // The component removes itself on failure too, so the load is not tried and logged again in
    // later frames, and the display object stays empty.
    EXPECT_EQ(display->GetComponent<AutoMakeCarPrefab>(), nullptr);
    EXPECT_EQ(display->transform()->childCount(), 0);
}

}  // namespace
