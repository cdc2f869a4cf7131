/*
 * Writes save data, opens the home, then reads from the house's objects which cars stand in the
 * eleven garage places and how they look. Cars are placed while the home opens, so saved cars, raw
 * PlayerPrefs strings and reveal flags must be written before OpenHome(). Switching the home off
 * and on counts as another opening. The new-car test also lets time run to follow the reveal, and
 * the wall test moves the girl in and out of a trigger.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/prefs/PlayerPrefs.h"
#include "foundation/ProjectCommonFun.h"
#include "tests/home/HomeWorld.h"

using namespace engine;

namespace {

class Garage : public hometest::HomeWorld {
protected:
    static std::string Place(int n) { return "cars/carPos_" + std::to_string(n); }
    // An empty place gives nullptr, so tests can assert that no car was placed. A car is the first
    // child of carModePar.
    GameObject* CarIn(int n) {
        Transform* par = House(Place(n) + "/carModePar")->transform();
        return par->childCount() > 0 ? par->GetChild(0)->gameObject() : nullptr;
    }
    bool Marked(int n) { return House(Place(n) + "/cheKuLine")->activeSelf(); }
    // The ornaments a car was won with: entry n of 22 is 1 for ornament n.
    static void SaveOrnaments(int32_t carId, std::set<int> fitted) {
        // The leading 0 fills entry 0, so ornament n sits at index n. For {3, 21} the text is
        // 0_0_0_1, then seventeen zeros, then 1.
        std::string text = "0";
        for (int n = 1; n <= 21; ++n) text += fitted.count(n) ? "_1" : "_0";
        PlayerPrefs::SetString("KO_CarSaveShiPins_" + std::to_string(carId), text);
    }
    // Reads each ornament's own active flag. A set makes the comparison independent of child
    // order.
    static std::set<std::string> ShownOrnaments(GameObject* car) {
        std::set<std::string> shown;
        for (Transform* t : car->transform()->Find("addObjs/mainCarBody/shiPins")->children())
            if (t->gameObject()->activeSelf()) shown.insert(t->gameObject()->name);
        return shown;
    }
    static Color BodyColour(GameObject* car) {
        auto* body = car->transform()->Find("addObjs/mainCarBody/carBodyBase")->gameObject()->GetComponent<Renderer>();
        return body->sharedMaterials()[0]->GetColor("_BaseColor");
    }
};

TEST_F(Garage, AnEmptyGarageHidesEveryMarking) {
    OpenHome();
    for (int n = 1; n <= 11; ++n) {
        EXPECT_EQ(CarIn(n), nullptr);
        EXPECT_FALSE(Marked(n));
    }
}

// Places are filled in the order the cars were saved, not by id: car 3 goes to place 1 and car 7
// to place 2.
TEST_F(Garage, SavedCarsStandInTheirPlacesWithTheirColoursAndOrnaments) {
    save->SaveNewCar(3);
    save->SaveNewCar(7);
    save->SaveCarColor(3, 3);
    save->SaveCarColor(7, 3);
    SaveOrnaments(3, {3, 21});
    OpenHome();

    GameObject* three = CarIn(1);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(ProjectCommonFun::GetCarId(three->name), 3);
    EXPECT_TRUE(Marked(1));
    EXPECT_TRUE(three->transform()->Find("addObjs/xiaoWuCollider")->gameObject()->activeSelf());
    EXPECT_EQ(three->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(ShownOrnaments(three), (std::set<std::string>{"shiPin_3", "shiPin_21"}));
    // On the car, where their assets put them.
    for (Transform* t : three->transform()->Find("addObjs/mainCarBody/shiPins")->children()) {
        // Hidden ornaments are skipped, so positions are compared for the two fitted ones, each
        // with its own prefab.
        if (!t->gameObject()->activeSelf()) continue;
        GameObject* tpl = Resources::Load<GameObject>("Prefabs/zaiJus/zaiJuShiPins/car_3/" + t->gameObject()->name);
        EXPECT_EQ(t->localPosition(), tpl->transform()->localPosition()) << t->gameObject()->name;
    }
    // Colour id 3 on car 3 is red 197 and green 25 of 255, about 0.773 and 0.098. The tolerance is
    // below one colour step of 1/255, about 0.004.
    Color red = BodyColour(three);
    EXPECT_NEAR(red.r, 197 / 255.0f, 1e-3);
    EXPECT_NEAR(red.g, 25 / 255.0f, 1e-3);

    // Car 7 keeps its own colour whatever colour id is saved.
    GameObject* seven = CarIn(2);
    ASSERT_NE(seven, nullptr);
    GameObject* tpl = Resources::Load<GameObject>("Prefabs/zaiJus/HouseCarZaiJus/car_7_poChe_1");
    EXPECT_EQ(BodyColour(seven), BodyColour(tpl));
    EXPECT_TRUE(ShownOrnaments(seven).empty());
    for (int n = 3; n <= 11; ++n) EXPECT_FALSE(Marked(n));
}

TEST_F(Garage, ACarSavedSinceTheLastOpeningStandsMarkedInItsPlace) {
    OpenHome();
    ASSERT_FALSE(Marked(1));
    save->SaveNewCar(3);
    // This second opening has to place the car, because the first one ran with no car saved.
    home->gameObject()->SetActive(false);
    home->gameObject()->SetActive(true);
    EXPECT_NE(CarIn(1), nullptr);
    EXPECT_TRUE(Marked(1));
}

TEST_F(Garage, AnUnknownSavedIdLeavesItsPlaceEmpty) {
    // One entry for each of the eleven places, with -1 for an empty one. Id 12 has no car, yet car
    // 5 still goes to place 2: an unknown id neither stops the placement nor shifts later cars.
    PlayerPrefs::SetString("KO_GetCars", "12_5_-1_-1_-1_-1_-1_-1_-1_-1_-1");
    OpenHome();
    EXPECT_EQ(CarIn(1), nullptr);
    EXPECT_TRUE(Marked(1));  // left as it was
    EXPECT_NE(CarIn(2), nullptr);
}

TEST_F(Garage, ADamagedOrnamentListCostsThatCarItsOrnamentsOnly) {
    save->SaveNewCar(4);
    // The owned mount is the witness that loading goes on after the car's ornament list fails to
    // parse.
    save->hasGet_chongWuZuoQi_1_huiLu(1);
    PlayerPrefs::SetString("KO_CarSaveShiPins_4", "0_x");
    // The capture has to exist before the opening, as the message is logged during it.
    LogCapture log;
    OpenHome();
    EXPECT_TRUE(log.Contains("LoadCarShi: "));
    ASSERT_NE(CarIn(1), nullptr);
    EXPECT_TRUE(ShownOrnaments(CarIn(1)).empty());
    // The rest of the placement went on.
    ASSERT_TRUE(home->huiLu);
    EXPECT_TRUE(home->huiLu->activeSelf());
}

TEST_F(Garage, ANewCarArrivesInSmoke) {
    save->SaveNewCar(5);
    home->isAutoShowGetNewCar = true;
    home->newCarId = 5;
    home->isAutoShowGetNewCar_level_8_10 = true;
    OpenHome();
    GameObject* car = CarIn(1);
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->activeSelf());
    EXPECT_TRUE(Marked(1));
    EXPECT_EQ(House(Place(1) + "/txPar")->transform()->childCount(), 1);
    EXPECT_EQ(House(Place(1) + "/txPar")->transform()->GetChild(0)->localScale(), Vector3::one() * 0.6f);
    EXPECT_EQ(AudioRecord::Count(AudioRecordEntry::Kind::Play, "lieKaiClip"), 1);
    // Opening uses up both flags and the id, so the next opening has no reveal left to play.
    EXPECT_FALSE(home->isAutoShowGetNewCar);
    EXPECT_FALSE(home->isAutoShowGetNewCar_level_8_10);
    EXPECT_EQ(home->newCarId, -1);
    // The car is still hidden at 0.9 s and shown at 1.1 s, which puts the reveal at about one
    // second. By 2.1 s the smoke object is gone from txPar.
    Seconds(0.9f);
    EXPECT_FALSE(car->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(car->activeSelf());
    Seconds(1);
    EXPECT_EQ(House(Place(1) + "/txPar")->transform()->childCount(), 0);
}

TEST_F(Garage, AFlagWithoutItsCarRevealsNothing) {
    save->SaveNewCar(2);
    home->isAutoShowGetNewCar = true;
    // Car 9 is not saved, so no placed car matches the id. Car 2 must appear at once, and the flag
    // and id are still cleared.
    home->newCarId = 9;
    OpenHome();
    EXPECT_TRUE(CarIn(1)->activeSelf());
    EXPECT_FALSE(home->isAutoShowGetNewCar);
    EXPECT_EQ(home->newCarId, -1);
}

TEST_F(Garage, TheSideWallTurnsSeeThroughWhileSheIsBehindIt) {
    OpenHome();
    for (const char* age : {"old", "new"}) {
        const std::string wall = std::string("cheKuWalls/cheKuSideWall_") + age;
        auto* renderer = House(wall)->GetComponent<MeshRenderer>();
        StandIn(wall + "/cheKu_sideWall_1_Trigger_" + age);
        // One step lets the trigger contact be noticed before the material is read; the same holds
        // after she steps aside.
        Steps(1);
        EXPECT_EQ(renderer->sharedMaterial()->name, std::string("touMing_") + age + "Wall_material_1");
        StandAside();
        Steps(1);
        EXPECT_EQ(renderer->sharedMaterial()->name, std::string("buTouMing_") + age + "Wall_material_1");
    }
}

}  // namespace
