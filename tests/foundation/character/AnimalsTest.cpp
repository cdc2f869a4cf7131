/*
 * Checks how the view calls of CharacterModelService switch an animal's skins, ornaments and
 * colliders on and off. A test loads a prefab, often puts it first into a state that the view has
 * to undo, applies a named view and then reads which children are active. The house views of known
 * mounts also read saved colours, so MakeRoot has to run before them to provide the save manager.
 */
#include <gmock/gmock.h>

#include "engine/assets/Resources.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/ChongWuZuoQi.h"
#include "tests/foundation/character/CharacterTestSupport.h"

using namespace engine;
using namespace chartest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Animals : public CharacterTest {
protected:
    // EXPECT_NE does not stop the test: a missing prefab is reported with its path, and null is
    // returned instead of being handed to Instantiate.
    GameObject* Load(const std::string& path) {
        GameObject* tpl = Resources::Load<GameObject>("Prefabs/zuoQiChongWus/" + path);
        EXPECT_NE(tpl, nullptr) << path;
        return tpl ? Instantiate(tpl) : nullptr;
    }
    GameObject* Mount(const std::string& name) { return Load(name + "/" + name); }
    // Reads the number after the first underscore of an active ornament's name, in fuShis order,
    // so "fuShi_7" gives 7. Hidden ornaments are skipped before parsing; a visible one without a
    // number there would make std::stoi throw.
    static std::vector<int> ShownOrnaments(GameObject* mount) {
        std::vector<int> out;
        for (const Ref<GameObject>& f : mount->GetComponent<ChongWuZuoQi>()->fuShis)
            if (f->activeSelf()) out.push_back(std::stoi(f->name.substr(f->name.find('_') + 1)));
        return out;
    }
};

TEST_F(Animals, DefaultViewsOfTheTurtleBirdAndSnowman) {
    GameObject* turtle = Load("wuGun_1/Turtle");
    CharacterModelService::SetWuGuiView(turtle, "default");
    // The decoration group has to stay on while its children are off, so switching off the whole
    // group would fail here.
    EXPECT_TRUE(At(turtle, "T_Decorate")->activeSelf());
    EXPECT_THAT(ShownChildren(At(turtle, "T_Decorate")), IsEmpty());

    GameObject* bird = Load("xiaoNiao/Bird");
    // bodySkin_3 is picked by hand so that doing nothing and resetting look different: "other"
    // leaves 3 in place, "default" goes back to 1.
    MyTool::ShowObjTargetChildObj(At(bird, "model/bodySkins"), "bodySkin_3");
    CharacterModelService::SetBirdView(bird, "other");
    EXPECT_THAT(ShownChildren(At(bird, "model/bodySkins")), ElementsAre("bodySkin_3"));
    CharacterModelService::SetBirdView(bird, "default");
    EXPECT_THAT(ShownChildren(At(bird, "model/B_Decorate")), IsEmpty());
    EXPECT_THAT(ShownChildren(At(bird, "model/bodySkins")), ElementsAre("bodySkin_1"));

    GameObject* snowman = Load("snowMan/Snowman");
    MyTool::ShowObjTargetChildObj(At(snowman, "skins"), "skin_3");
    // The last argument picks the collider set, false for the house and true for the level, and
    // one set replaces the other.
    CharacterModelService::SetXueRenView(snowman, "default", false);
    EXPECT_THAT(ShownChildren(At(snowman, "decotate")), IsEmpty());
    EXPECT_THAT(ShownChildren(At(snowman, "skins")), ElementsAre("skin_1"));
    EXPECT_THAT(ShownChildren(At(snowman, "colliders")), ElementsAre("snowManHouseColliders"));
    CharacterModelService::SetXueRenView(snowman, "default", true);
    EXPECT_THAT(ShownChildren(At(snowman, "colliders")), ElementsAre("snowManLevelColliders"));
}

TEST_F(Animals, LevelViewShowsTheFirstSkinNoOrnamentsAndLevelColliders) {
    GameObject* deer = Mount("chongWuZuoQi_1_huiLu");
    // Starts from a skin other than the expected one, so skin_0 can only come from the view call.
    MyTool::ShowObjTargetChildObj(At(deer, "body/skins"), "skin_4");
    CharacterModelService::SetChongWuZuoQiView(deer, "default_level_use");
    EXPECT_THAT(ShownChildren(At(deer, "body/skins")), ElementsAre("skin_0"));
    EXPECT_THAT(ShownOrnaments(deer), IsEmpty());
    EXPECT_THAT(ShownChildren(At(deer, "colliders")), ElementsAre("Colliders_LevelUse"));
}

TEST_F(Animals, HouseViewShowsTheSavedSkinAndTheMountsOrnaments) {
    MakeRoot();
    // Only this mount gets a colour here, and its row expects the same number, skin_5. The other
    // rows expect what an unwritten save gives.
    root->saveManager->color_chongWuZuoQi_2_konLong(5);
    struct Case {
        const char* mount;
        const char* skin;
        std::vector<int> ornaments;
    };
    // Ornaments follow the mount and not the skin: the last three rows share 7, 10 and 11 although
    // their skins are 7, 7 and 6.
    for (const Case& c : {Case{"chongWuZuoQi_1_huiLu", "skin_0", {1, 3, 5}},
                          Case{"chongWuZuoQi_2_konLong", "skin_5", {7, 9, 11}},
                          Case{"chongWuZuoQi_3_lang", "skin_7", {8, 10, 12}},
                          Case{"chongWuZuoQi_4_niu", "skin_7", {7, 10, 11}},
                          Case{"chongWuZuoQi_5_ma", "skin_7", {7, 10, 11}},
                          Case{"chongWuZuoQi_6_luoTuo", "skin_6", {7, 10, 11}}}) {
        GameObject* m = Mount(c.mount);
        CharacterModelService::SetChongWuZuoQiView(m, "default_house_use");
        EXPECT_THAT(ShownChildren(At(m, "body/skins")), ElementsAre(c.skin)) << c.mount;
        EXPECT_EQ(ShownOrnaments(m), c.ornaments) << c.mount;
        EXPECT_THAT(ShownChildren(At(m, "colliders")), ElementsAre("Colliders_HouseUse")) << c.mount;
        // The level view hides them again.
        CharacterModelService::SetChongWuZuoQiView(m, "default_level_use");
        EXPECT_THAT(ShownOrnaments(m), IsEmpty()) << c.mount;
        EXPECT_THAT(ShownChildren(At(m, "colliders")), ElementsAre("Colliders_LevelUse")) << c.mount;
    }
}

TEST_F(Animals, HouseViewEdgeNames) {
    MakeRoot();
    GameObject* dino = Mount("chongWuZuoQi_2_konLong");
    // Ornament 9 sits at index 8. Without a readable number it must end up hidden, so 7, 9, 11
    // shrinks to 7, 11; were it left visible, ShownOrnaments would throw on "nine".
    dino->GetComponent<ChongWuZuoQi>()->fuShis[8]->name = "fuShi_nine";
    CharacterModelService::SetChongWuZuoQiView(dino, "default_house_use");
    EXPECT_EQ(ShownOrnaments(dino), (std::vector<int>{7, 11}));

    // The first name part in the deer-to-camel order decides.
    GameObject* both = Mount("chongWuZuoQi_3_lang");
    both->name = "chongWuZuoQi_3_lang_chongWuZuoQi_1_huiLu";
    CharacterModelService::SetChongWuZuoQiView(both, "default_house_use");
    // The lang part stands first in the name and the prefab is lang's, yet the result is 1, 3, 5
    // and not 8, 10, 12. The order of the checks decides, not the position in the text.
    EXPECT_EQ(ShownOrnaments(both), (std::vector<int>{1, 3, 5}));

    // Not a known mount: only the home colliders.
    GameObject* other = Mount("chongWuZuoQi_4_niu");
    other->name = "pet";
    MyTool::ShowObjTargetChildObj(At(other, "body/skins"), "skin_2");
    CharacterModelService::SetChongWuZuoQiView(other, "default_house_use");
    EXPECT_THAT(ShownChildren(At(other, "body/skins")), ElementsAre("skin_2"));
    // Twelve is the full set as loaded. A view that hid the ornaments before looking at the name
    // would leave none.
    EXPECT_EQ(ShownOrnaments(other).size(), 12u);
    EXPECT_THAT(ShownChildren(At(other, "colliders")), ElementsAre("Colliders_HouseUse"));

    // Any other view name changes nothing.
    CharacterModelService::SetChongWuZuoQiView(other, "house");
    EXPECT_THAT(ShownChildren(At(other, "colliders")), ElementsAre("Colliders_HouseUse"));
}

}  // namespace
