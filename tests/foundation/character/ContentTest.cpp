/*
 * Checks the written character content against the names that game code looks up: node paths
 * inside prefabs, resource paths, and animator states by layer. The tests load templates through
 * Resources and inspect them without instantiating a model, so they cover what was written and not
 * how it is built into a scene. Part of the expected names is spelled out here, and the rest comes
 * from the writer's own tables of slots, cars and mounts, so a new table entry is checked without
 * an edit to this file. Renaming a node in the content means changing the matching path here and
 * in the code that finds it.
 */
#include <gmock/gmock.h>

#include "content/character/CharacterContent.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "tests/foundation/character/CharacterTestSupport.h"

using namespace engine;
using namespace chartest;

namespace {

class Content : public CharacterTest {
protected:
    // A failed load is reported with its path but does not end the test; the null goes back to the
    // caller, and ExpectPaths reports it again and returns.
    static GameObject* Prefab(const std::string& path) {
        GameObject* go = Resources::Load<GameObject>(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // The assertion leaves this helper and not the calling test, so later calls still run. Missing
    // paths are reported one by one, which shows the full list of gaps in a single run.
    static void ExpectPaths(GameObject* root, const std::vector<std::string>& paths) {
        ASSERT_NE(root, nullptr);
        for (const std::string& p : paths) EXPECT_NE(At(root, p), nullptr) << root->name << ": " << p;
    }
};

// Nodes of the girl's model that the runner, the screens and the gate items find by path.
TEST_F(Content, TheGirlHoldsEveryNodeTheGameNames) {
    GameObject* model = Prefab("Prefabs/playerMode");
    ExpectPaths(model, {"nodes/downBody/leftThigh", "nodes/downBody/rightThigh", "nodes/downBody/upBody1/upBody2/neck/head",
                        "nodes/downBody/upBody1/upBody2/neck/head/Bip001 HeadNub",
                        "nodes/downBody/upBody1/upBody2/leftShoulder/leftBigArm/leftSmallArm/leftHand",
                        "nodes/downBody/upBody1/upBody2/rightShoulder/rightBigArm/rightSmallArm/rightHand",
                        "Render/Face/face", "Render/Hair/hair_0/hair_0_1", "Render/Hair/hair_14/hair_14_1",
                        "Render/Hair/hair_16", "Render/Hair/hair_3", "Render/Hair/hair_12", "Render/Hair/hair_15",
                        "Render/Shoe/shoe_32", "Render/downClothing/downClothing_11/bodySkin_11_5",
                        "Render/downClothing/downClothing_32/bodySkin_32", "Render/upClothing/upClothing_27",
                        "Render/upClothing/upClothing_19", "Render/upClothing/upClothing_38", "Render/hat/hat_3",
                        "Render/hat/hat_4", "Render/hat/hat_8", "Render/Eye shadow/Lips", "Render/Eye shadow/Eye shadow_2"});
    for (int d : {12, 14, 15, 16, 17, 18, 26, 29, 33, 38, 40, 44, 47})
        EXPECT_NE(At(model, "Render/downClothing/downClothing_" + std::to_string(d)), nullptr) << d;
    for (int h : {10, 14, 17, 18, 19, 20}) EXPECT_NE(At(model, "Render/Head cover/Head cover_" + std::to_string(h)), nullptr);
    ExpectPaths(Prefab("Prefabs/OtherRes/longSkirt"), {"Bone_downClothing_7", "downClothing_8", "downClothing_11", "downClothing_19", "downClothing_22"});
    ExpectPaths(Prefab("Prefabs/OtherRes/OtherDownBodys"), {"tail_1", "tail_2"});
    ExpectPaths(Prefab("Prefabs/OtherRes/cloak"), {"cloak_1"});
    ExpectPaths(Prefab("Prefabs/playerMode_default"), {"nodes/downBody/leftThigh", "Render/Face/face"});

    // Every piece the model can show has its resource, with the placeholder's children.
    for (const content::character::SlotGroup& slot : content::character::Slots())
        for (const std::string& item : slot.items) {
            // The group and item names form the placeholder's path, while the item name alone
            // forms the resource's: group Hair with item hair_16 gives Render/Hair/hair_16 and
            // Prefabs/PlayerModeRes/hair_16. Item names therefore have to be unique across groups.
            int children = At(model, std::string("Render/") + slot.group + "/" + item)->transform()->childCount();
            // A placeholder without children has no structure to compare, so it is enough that its
            // resource exists.
            if (children == 0) {
                EXPECT_TRUE(Resources::Exists("Prefabs/PlayerModeRes/" + item)) << item;
                continue;
            }
            GameObject* res = Resources::Load<GameObject>("Prefabs/PlayerModeRes/" + item);
            ASSERT_NE(res, nullptr) << item;
            // Equal counts matter because a placeholder's children, such as the bodySkin nodes,
            // are filled from the resource along with the piece.
            EXPECT_EQ(res->transform()->childCount(), children) << item;
        }
    // The loop above cannot reach this one: the placeholder under the long skirt is also named
    // downClothing_11, yet it loads downClothing_11_2.
    EXPECT_NE(Resources::Load<GameObject>("Prefabs/PlayerModeRes/downClothing_11_2"), nullptr);
    // A runner's skin id picks one of these materials by number, 0 to 7 inclusive; 0 is also what
    // a model without a runner gets.
    for (int skin = 0; skin <= 7; ++skin) EXPECT_TRUE(Resources::Exists("Prefabs/OtherRes/skin_" + std::to_string(skin))) << skin;
    EXPECT_TRUE(Resources::Exists("Prefabs/OtherRes/tx_xianHua"));
    EXPECT_TRUE(Resources::Exists("Prefabs/OtherRes/tx_niQiPao"));
}

TEST_F(Content, TheControllerHasEveryStateTheGirlPlays) {
    auto* c = Resources::Load<AnimatorController>("Prefabs/OtherRes/myCharacterAniControl");
    ASSERT_NE(c, nullptr);
    // Fatal, because the loop below indexes layers 0 to 4 without a bounds check.
    ASSERT_EQ(c->layers.size(), 5u);
    // Pairs of layer index and state name. The layer is part of the check, since a state is looked
    // up within its layer: empty has to exist separately on layers 1 to 4.
    std::vector<std::pair<int, std::string>> states{
        {0, "Idle"}, {0, "Run"}, {0, "idle_tiTai"}, {0, "Run_tiTai"}, {0, "LeiTaiPosDingZhu_1"}, {0, "JumpLeiTai_1"},
        {0, "Cry_1"}, {0, "Cry_2"}, {0, "fanGun"}, {0, "fanGunToIdle"}, {0, "sitInCar_twoLuns"}, {0, "sitInCar_fourLuns_1"},
        {0, "sitInCar_fourLuns_2"}, {0, "carJumping"}, {0, "xiaChe_twoLuns"}, {0, "xiaChe_fourceLuns"}, {0, "zuoHaiGun"},
        {0, "sitOnBird"}, {0, "qiXueRen"}, {0, "qiLu"}, {0, "qiHaiMa"}, {0, "xiangQianTiao_3"}, {0, "jump_fanGunToIdle"},
        {0, "fanZuoQiang_xiaLai"}, {0, "Swimming"}, {0, "SwimIdleTouch"}, {0, "idle_for_upClothing_38"}, {0, "juDan"},
        {0, "shengShou"}, {0, "xiaHua_2"}, {0, "xiaoTiao_1_2"}, {0, "Dance_6"}, {0, "Dance_13"}, {0, "Dance_24"},
        {0, "Dance_34"}, {1, "boZiShenChang_5"}, {1, "empty"}, {2, "lockHead"}, {2, "empty"}, {3, "handScale_2"},
        {3, "empty"}, {4, "daTuiXiaoTui_scale_1"}, {4, "daTuiXiaoTui_scale_3"}, {4, "empty"}};
    // FindState gives an index, so 0 counts as found and a negative value as missing.
    for (const auto& [layer, name] : states) EXPECT_GE(c->layers[layer].FindState(name), 0) << layer << " " << name;
}

TEST_F(Content, EveryCarHoldsTheNodesOfTheCarParts) {
    for (const content::character::CarInfo& car : content::character::Cars()) {
        // The garage version is built by the same code as the level version.
        EXPECT_TRUE(Resources::Exists(std::string("Prefabs/zaiJus/HouseCarZaiJus/") + car.name)) << car.name;
        {
            GameObject* c = Prefab(std::string("Prefabs/zaiJus/") + car.name);
            ExpectPaths(c, {"addObjs/mainCarBody/carBody/Highlights", "addObjs/mainCarBody/carBodyBase",
                            "addObjs/mainCarBody/tieZhis/tieZhi_1", "addObjs/mainCarBody/txs/yan",
                            "addObjs/mainCarBody/wuZhis/maBu", "addObjs/mainCarBody/wuZhis/wuZhi_1/CameraPoint",
                            "addObjs/mainCarBody/wuZhis/wuZhi_1/wuZhi/checkCubes", "addObjs/mainCarBody/wuZhis/wuZhi_1/wuZhi/zangs",
                            "addObjs/mainCarBody/zhangLangLaoShus/zhangLang", "addObjs/mainCarBody/zhangLangLaoShus/laoShu",
                            "addObjs/cheLunAniPoints/Point_startCentet", "addObjs/cheHens/cheHen_1/Tire_tracks_left",
                            "addObjs/cheHens/cheHen_2/Tire_tracks_right", "addObjs/huDunPoints",
                            "addObjs/OtherPoints/point_cheDingCenter", "addObjs/OtherPoints/point_playerSit",
                            "addObjs/xiaoWuCollider", "addObjs/txs/danQis", "lunZis/lunZi_1/lunZi_qian_zuo",
                            "lunZis/lunZi_4/lunZi_hou_zuo", "addObjs/mainCarBody/shiPins/shiPin_2/C_Side wings_1_Par/C_Side wings_1/feiJiChiBangWeiLiu",
                            "addObjs/mainCarBody/shiPins/shiPin_16/shiPinPar/shiPin_16/attackWeaponCollider",
                            "addObjs/mainCarBody/shiPins/shiPin_18/shiPinPar/shiRenHua/Bone01/Bone02/Bone03/Bone04/Bone05",
                            "addObjs/mainCarBody/shiPins/shiPin_15/shiPinPar_2/shiPin_15/paoPaoTxSon",
                            "addObjs/mainCarBody/shiPins/shiPin_21/shiPinPar_1/fengChe_shiPin_21/yeZi",
                            "addObjs/mainCarBody/shiPins/shiPin_19/shiPinPar_2/Lantern_1",
                            "addObjs/mainCarBody/shiPins/shiPin_17/shiPinPar/shiPin_17/3",
                            "addObjs/mainCarBody/shiPins/shiPin_11/shiPinPar/shiPin_11/anis/ani_yinFu"});
            // Both ends are included, so each car must have 21 shiPin nodes, even those whose
            // inner nodes are not listed above.
            for (int n = 1; n <= 21; ++n)
                EXPECT_NE(At(c, "addObjs/mainCarBody/shiPins/shiPin_" + std::to_string(n)), nullptr) << car.name << " " << n;
            // The car with id 2 is exempt from the door nodes and from lunZi_hou_you under
            // lunZi_1. Code that looks these up has to cope with their absence on that car.
            if (car.id != 2)
                ExpectPaths(c, {"addObjs/mainCarBody/carDoor/carDoorBodyBase", "addObjs/mainCarBody/carDoor/carDoor_tieZhis/carDoor_tieZhi_1",
                                "lunZis/lunZi_1/lunZi_hou_you"});
            // The car with id 9 is exempt from the struts.
            if (car.id != 9)
                for (const char* strut : {"cheLunGang_qian", "cheLunGang_hou"}) {
                    GameObject* s = At(c, std::string("addObjs/cheLunGangs/") + strut);
                    // Fatal in the test body itself, so a missing strut ends the whole test and
                    // later cars go unchecked.
                    ASSERT_NE(s, nullptr);
                    ASSERT_EQ(At(s, "info")->transform()->childCount(), 1);
                    // One point for each side, body size and wheel size: 2 x 3 x 3 = 18 per strut,
                    // 36 per car. For example zuo, xiao and zhong give
                    // points/zuo/xiaoCheShen_zhongLun.
                    for (const char* side : {"zuo", "you"})
                        for (const char* body : {"xiao", "zhong", "da"})
                            for (const char* wheel : {"xiao", "zhong", "da"})
                                EXPECT_NE(At(s, std::string("points/") + side + "/" + body + "CheShen_" + wheel + "Lun"), nullptr);
                }
        }
        // These resources are filed by the car's id, whereas its prefab is filed by name: id 2
        // with n = 5 gives car_2/shiPin_5. Changing an id in the table thus moves 21 resources.
        for (int n = 1; n <= 21; ++n)
            EXPECT_TRUE(Resources::Exists("Prefabs/zaiJus/zaiJuShiPins/car_" + std::to_string(car.id) + "/shiPin_" + std::to_string(n)));
    }
    // These rides keep colorBase and tieZhis directly below the root, unlike the cars, whose
    // tieZhis sit under addObjs/mainCarBody.
    for (const char* ride : {"feiXingQi_1", "ufo_1", "xiaoChuang_1", "kuaiTing_1"})
        ExpectPaths(Prefab(std::string("Prefabs/zaiJus/") + ride), {"addObjs/mainCarBody/txs/yan", "colorBase", "tieZhis/tieZhi_1"});
    ExpectPaths(Prefab("Prefabs/zaiJus/ufo_1"), {"others/fall"});
}

TEST_F(Content, AnimalsAndMountsHoldTheirSkinsSeatsAndColliders) {
    ExpectPaths(Prefab("Prefabs/zuoQiChongWus/wuGun_1/Turtle"), {"T_Decorate/T_Decorate_1", "Bone_Turtle_001"});
    ExpectPaths(Prefab("Prefabs/zuoQiChongWus/xiaoNiao/Bird"), {"model/Bip01", "model/B_Decorate", "model/bodySkins/bodySkin_1"});
    ExpectPaths(Prefab("Prefabs/zuoQiChongWus/snowMan/Snowman"),
                {"decotate/hat/hat_1", "decotate/weiJin/weiJin_1", "decotate/quanTao/quanTao_1", "skins/skin_1",
                 "colliders/snowManLevelColliders", "colliders/snowManHouseColliders"});
    for (const content::character::MountInfo& m : content::character::Mounts()) {
        // A mount's folder and prefab share one name, so the name appears twice in the path.
        GameObject* mount = Prefab(std::string("Prefabs/zuoQiChongWus/") + m.name + "/" + m.name);
        // seatBone is a path from the mount's root and not a bare bone name. Of the skins, the two
        // ends of the range 0 to 7 are checked.
        ExpectPaths(mount, {m.seatBone, "body/skins/skin_0", "body/skins/skin_7", "colliders/Colliders_LevelUse",
                            "colliders/Colliders_HouseUse"});
        // The Animator belongs on the body child, so code that asks the mount's root for it would
        // not find this one.
        EXPECT_NE(At(mount, "body")->GetComponent<Animator>(), nullptr) << m.name;
    }
    // An extra node required of this mount alone, on top of the common ones in the loop.
    ExpectPaths(Prefab("Prefabs/zuoQiChongWus/chongWuZuoQi_5_ma/chongWuZuoQi_5_ma"), {"body/Bone005/chiBang/body"});
}

}  // namespace
