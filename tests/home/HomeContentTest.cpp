// Every name and resource path the home finds its content by, in the build's content.
#include <gtest/gtest.h>

#include "content/character/CharacterContent.h"
#include "content/home/HomeContent.h"
#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "home/ChongWuZuoQi_HuiLu.h"
#include "home/ChongWuZuoQi_KouLong.h"
#include "home/HomeAssets.h"
#include "home/HomeNames.h"
#include "home/HomeUI_ScrenImg.h"
#include "home/KO_House.h"
#include "home/KO_ShaYu.h"
#include "home/KO_ShopUI.h"
#include "home/XiaoWu_Lu.h"
#include "home/XiaoWu_Niao.h"
#include "home/XiaoWu_WuGui.h"
#include "tests/home/HomeWorld.h"

using namespace engine;
namespace home = content::home;

namespace {

// Looks into the loaded prefabs and the wired scene without opening the home. Lookups go by text,
// so the compiler cannot notice a renamed object; these tests do.
class HomeContent : public hometest::HomeWorld {
protected:
    static GameObject* Load(const std::string& path) { return Resources::Load<GameObject>(path); }
    // A null root counts as a missing path, so a failed load ends as a failed expectation that
    // names the path.
    static bool Has(GameObject* root, const std::string& path) { return root && root->transform()->Find(path); }
    // Null passes through, which lets a lookup be nested directly around Load().
    static GameObject* At(GameObject* root, const std::string& path) {
        Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // Checks the parts of a ring: a material that can be filled, a text for the amount and a
    // trigger. A failed ASSERT leaves just this helper, and the calling test goes on with the next
    // object.
    static void ExpectRing(GameObject* root) {
        ASSERT_NE(root, nullptr);
        // The helper runs in a loop over the furniture, so the trace tells which piece failed.
        SCOPED_TRACE(root->name);
        GameObject* val = At(root, "uiAndColliders/quans/val");
        ASSERT_NE(val, nullptr);
        ASSERT_NE(val->GetComponent<Renderer>(), nullptr);
        EXPECT_TRUE(val->GetComponent<Renderer>()->sharedMaterial()->HasProperty("_Fill"));
        EXPECT_NE(At(root, "uiAndColliders/moneys/val")->GetComponent<TextMesh>(), nullptr);
        GameObject* trigger = At(root, "uiAndColliders/checkCollider");
        ASSERT_NE(trigger, nullptr);
        // As a trigger it reports her standing there; a solid collider would block her instead.
        EXPECT_TRUE(trigger->GetComponent<Collider>()->isTrigger);
    }
};

TEST_F(HomeContent, TheHouseHasEveryPlaceTheHomeFinds) {
    GameObject* house = Load(homeassets::kHouse);
    ASSERT_NE(house, nullptr);
    EXPECT_NE(house->GetComponent<KO_House>(), nullptr);
    for (const char* path : {"Dirs/housePoint", "Dirs/cheKuPoint", "checkPoints/shouJiPinChongWus", "shaYus/shuYuPoint",
                             "incheKuHouseTrigger"})
        EXPECT_TRUE(Has(house, path)) << path;
    // The source needs its clip set in the prefab, not just the component.
    EXPECT_NE(At(house, "quanAudios")->GetComponent<AudioSource>()->clip(), nullptr);
    EXPECT_TRUE(At(house, "incheKuHouseTrigger")->GetComponent<Collider>()->isTrigger);
    ExpectRing(At(house, "checkPoints/vedioGetCoin"));
    // The coin ring is built like a furniture ring, so the tag is what tells the two apart.
    EXPECT_NE(At(house, "checkPoints/vedioGetCoin")->tag, "furnitures");

    // The furniture: names carry kind, index and price; the windows are the fourth child with index 3.
    GameObject* furnitures = At(house, "checkPoints/furnitures");
    // The prefab must hold exactly as many pieces as the content table. The count also guards the
    // GetChild(3) calls below.
    ASSERT_EQ(furnitures->transform()->childCount(), static_cast<int>(home::FurniturePieces().size()));
    EXPECT_EQ(homenames::Part(furnitures->transform()->GetChild(3)->gameObject()->name, 1), "windows");
    // Position among the children and index in the name have to agree here, so inserting or
    // reordering pieces before the windows breaks this.
    EXPECT_EQ(homenames::IntPart(furnitures->transform()->GetChild(3)->gameObject()->name, 3), 3);
    // The name splits at underscores: part 0 is furniture, part 1 qiangBiDiBan, part 2 changeMode,
    // part 3 the index 0 and part 4 the price 2000. Changing a price or index therefore changes
    // the path as well.
    EXPECT_TRUE(Has(furnitures, "furniture_qiangBiDiBan_changeMode_0_2000/modes/oldMode"));
    EXPECT_TRUE(Has(furnitures, "furniture_qiangBiDiBan_changeMode_0_2000/modes/newMode"));
    EXPECT_TRUE(Has(furnitures, "furniture_shaYu_birth_9_5000"));
    for (Transform* t : furnitures->transform()->children()) {
        GameObject* piece = t->gameObject();
        EXPECT_EQ(piece->tag, "furnitures");
        EXPECT_EQ(homenames::Part(piece->name, 0), "furniture");
        // An extra underscore in a kind would shift the later parts, and index and price would be
        // read from the wrong places.
        const int32_t index = homenames::IntPart(piece->name, 3);
        EXPECT_TRUE(index >= 0 && index <= 90) << piece->name;
        EXPECT_GT(homenames::IntPart(piece->name, 4), 0) << piece->name;
        // Models of a piece hang under modes, so even a piece that starts without one needs this
        // object.
        EXPECT_TRUE(Has(piece, "modes"));
        ExpectRing(piece);
    }

    for (int n = 1; n <= 11; ++n)
        for (const char* part : {"carModePar", "cheKuLine", "txPar"})
            EXPECT_TRUE(Has(house, "cars/carPos_" + std::to_string(n) + "/" + part)) << n << part;
    for (const char* age : {"old", "new"}) {
        GameObject* trigger = nullptr;
        // The search covers the whole house and includes inactive objects, so it does not depend
        // on where the wall stands in the tree.
        for (Collider* c : house->GetComponentsInChildren<Collider>(true))
            if (c->gameObject()->name == std::string("cheKu_sideWall_1_Trigger_") + age) trigger = c->gameObject();
        ASSERT_NE(trigger, nullptr) << age;
        // The see-through effect swaps the material on the trigger's parent, so the trigger has to
        // stay a direct child of the wall.
        EXPECT_NE(trigger->transform()->parent()->gameObject()->GetComponent<MeshRenderer>(), nullptr);
    }
    // Each number has an object of its own under shaYus and a pair of points, p1 and p2, under
    // shuYuPoint.
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(Has(house, "shaYus/" + std::to_string(n)));
        for (const char* p : {"p1", "p2"}) EXPECT_TRUE(Has(house, "shaYus/shuYuPoint/" + std::to_string(n) + "/" + p));
    }
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(Has(house, "luPoints/p" + std::to_string(n)));
    for (int n = 1; n <= 5; ++n) EXPECT_TRUE(Has(house, "wuGuiPoints/p" + std::to_string(n)));
}

// Most paths here are joined from a folder and a table entry, so adding an entry to a content
// table without its asset fails this test.
TEST_F(HomeContent, EveryModelAnimalAndSoundLoads) {
    // Each kind needs two models: a kind named windows is loaded as windows_oldMode and
    // windows_newMode. Wall looks are complete names and get no suffix.
    const std::string furniture = homeassets::kFurnitureFolder;
    for (const std::string& kind : home::FurnitureKinds())
        for (const char* age : {"_oldMode", "_newMode"}) EXPECT_NE(Load(furniture + kind + age), nullptr) << kind << age;
    for (const std::string& look : home::WallLooks()) EXPECT_NE(Load(furniture + look), nullptr) << look;

    for (const home::HomeAnimal& a : home::HomeAnimals()) {
        GameObject* thing = Load(homeassets::kHouseAnimalFolder + std::string(a.asset));
        ASSERT_NE(thing, nullptr) << a.asset;
        // The home's copies are looked up by this name under checkPoints, so it has to equal the
        // asset name.
        EXPECT_EQ(thing->name, a.asset);
        EXPECT_TRUE(Has(thing, a.model)) << a.asset;
        ASSERT_TRUE(Has(thing, "tx_smoke")) << a.asset;
        // The smoke starts switched off, so an animal that is owned already can appear without it.
        EXPECT_FALSE(At(thing, "tx_smoke")->activeSelf());
        // rfind with position 0 tests whether the name starts with the prefix. A mount such as
        // chongWuZuoQi_1_huiLu also needs a body child, because its reveal hides the body and not
        // the whole model; Bird needs none.
        const bool mount = std::string(a.model).rfind("chongWuZuoQi_", 0) == 0;
        EXPECT_TRUE(!mount || Has(thing, std::string(a.model) + "/body")) << a.asset;
    }
    const std::string animals = homeassets::kHouseAnimalFolder;
    // The behaviour sits on the model child, not on the root of the prefab, so it is looked up
    // there.
    EXPECT_NE(At(Load(animals + "wuGui"), "wuGui")->GetComponent<XiaoWu_WuGui>(), nullptr);
    auto* bird = At(Load(animals + "xiaoNiao"), "Bird")->GetComponent<XiaoWu_Niao>();
    ASSERT_NE(bird, nullptr);
    EXPECT_TRUE(bird->start_point && bird->niaoJiaoSource && bird->zhiBangSource);
    // Fails if even one of the three paths has no points.
    EXPECT_FALSE(bird->pathPoints_1.empty() || bird->pathPoints_2.empty() || bird->pathPoints_3.empty());
    EXPECT_NE(At(Load(animals + "huiLu"), "chongWuZuoQi_1_huiLu")->GetComponent<ChongWuZuoQi_HuiLu>(), nullptr);
    EXPECT_NE(At(Load(animals + "konLong"), "chongWuZuoQi_2_konLong")->GetComponent<ChongWuZuoQi_KouLong>(), nullptr);
    auto* deer = At(Load(animals + "chongWu_2"), "lu")->GetComponent<XiaoWu_Lu>();
    ASSERT_NE(deer, nullptr);
    EXPECT_TRUE(deer->animator && deer->niaoJiaoSource && deer->runSource);

    EXPECT_NE(Load(homeassets::kShark)->GetComponent<KO_ShaYu>(), nullptr);
    EXPECT_NE(Load(homeassets::kSmoke)->GetComponent<ParticleSystem>(), nullptr);
    // Each car has its own folder of 21 ornaments, numbered from 1 as in the saved list. For car 3
    // the last path ends in 3/shiPin_21.
    for (const auto& car : content::character::Cars()) {
        EXPECT_NE(Load(homeassets::kGarageCarFolder + std::string(car.name)), nullptr) << car.name;
        for (int n = 1; n <= 21; ++n)
            EXPECT_NE(Load(homeassets::kOrnamentFolder + std::to_string(car.id) + "/shiPin_" + std::to_string(n)), nullptr);
    }
    for (const char* clip : {homeassets::kLieKaiClip, homeassets::kCuoWuClip, homeassets::kHuaQianClip,
                             homeassets::kJinBiClip, homeassets::kJiaoBuClip})
        EXPECT_NE(Resources::Load<AudioClip>(clip), nullptr) << clip;
    EXPECT_NE(Resources::Load<Material>(homeassets::kSkyBox), nullptr);
    EXPECT_NE(Resources::Load<AnimatorController>(homeassets::kCharacterController), nullptr);
}

// Checks the references set in the scene itself, before any opening has run, so a field left unset
// is reported here by its test and not by a failure while the home opens.
TEST_F(HomeContent, TheScreensAndTheHomeSceneAreWired) {
    // Pointers to the fields keep the list from copying the references; *f is true when the
    // reference is set.
    for (const Ref<GameObject>* f : {&home->upUIPanel, &home->coinPanel, &home->playerModePar, &home->houseModePar,
                                     &home->yaoGaoPanel, &home->yaoGaoPanel_node, &home->tipPanel, &home->houseDir_ui,
                                     &home->houseDir_ui_icon, &home->cheKuDir_ui, &home->cheKuDir_ui_icon})
        EXPECT_TRUE(*f);
    EXPECT_TRUE(home->coinText);
    EXPECT_TRUE(home->coinPanel->transform()->Find("icon"));
    for (const Ref<Material>* m : {&home->buTouMing_oldWall_material_1, &home->buTouMing_newWall_material_1,
                                   &home->touMing_oldWall_material_1, &home->touMing_newWall_material_1})
        EXPECT_TRUE(*m);
    // The home has not been opened, so inactive children are included in the search. The touch
    // area needs this link back to reach the joystick.
    EXPECT_EQ(home->GetComponentInChildren<HomeUI_ScrenImg>(true)->homeUI.get(), home);
    EXPECT_FALSE(root->homeScene->activeSelf());
    EXPECT_EQ(home->playerModePar->name, "ModePar");
    HomeCharacter* girl = Girl();
    ASSERT_NE(girl, nullptr);
    // Both ways must reach the same object: the model is put under playerModePar and moves with
    // the player because that lies inside it.
    EXPECT_EQ(girl->player->transform()->Find("ModePar")->gameObject(), home->playerModePar.get());
    EXPECT_TRUE(girl->player_rb);
    // Gravity would add a downward speed to the velocity that walking sets.
    EXPECT_FALSE(girl->player_rb->useGravity);
    EXPECT_TRUE(GameObject::Find("Lights")->transform()->Find("houseLight"));

    KO_ShopUI* shop = root->shopUI.get();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->upUIPanel && shop->coinPanel && shop->coinText && shop->btnDances);
    EXPECT_EQ(shop->showModelPar->name, "ShopUIModePar");
    // The shop's model stand lies under the main screen's showModelPars, not under the shop
    // itself.
    EXPECT_EQ(shop->showModelPar->transform()->parent(), root->mainUI->showModelPars->transform());
    EXPECT_FALSE(shop->cnObjs.empty() || shop->enObjs.empty());
    // One button for each dance in the content table; a dance added to just one side fails here.
    ASSERT_EQ(shop->btnDances->transform()->childCount(), static_cast<int>(home::ShopDances().size()));
    for (Transform* t : shop->btnDances->transform()->children()) {
        SCOPED_TRACE(t->gameObject()->name);
        // The id is taken from the button object, so each button must give a positive one.
        EXPECT_GT(KO_ShopUI::DanceId(t->gameObject()), 0);
        for (const char* part : {"vedioIcons/cn", "vedioIcons/en", "PriceImg", "Price", "selectKunag", "mengBan"})
            EXPECT_TRUE(t->Find(part)) << part;
        EXPECT_NE(t->Find("Price")->gameObject()->GetComponent<Text>(), nullptr);
    }
}

}  // namespace
