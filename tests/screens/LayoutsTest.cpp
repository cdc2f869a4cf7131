#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "content/Writer.h"
#include "content/levels/LevelGenerator.h"
#include "content/levels/LevelPlacements.h"
#include "engine/physics/Collider.h"
#include "game/Registration.h"
#include "runner/props/GameTool_Left_Right_Move.h"
#include "runner/props/GameTools.h"
#include "screens/LevelTables.h"

using namespace engine;

namespace {

void Names(const GameObject* go, std::set<std::string>& names) {
    names.insert(go->name);
    for (const Transform* child : go->transform()->children()) Names(child->gameObject(), names);
}

// Every layout, built once in memory (nothing is written), by its local number. The binary's content folder is
// the output again afterwards, so that the fixtures of later tests are written where the game reads them.
class AllLayouts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game::RegisterAllTypes();
        const std::string output = content::OutputRoot();
        content::SetOutputRoot("");
        for (const content::levels::LayoutFile& f : content::levels::LayoutFiles())
            layouts[f.local] = content::levels::BuildLayout(f.file, f.local);
        content::SetOutputRoot(output);
    }
    static void TearDownTestSuite() {
        for (auto& [local, layout] : layouts) DestroyImmediate(layout);
        layouts.clear();
    }
    static inline std::map<int32_t, GameObject*> layouts;
};

// Every object of a tree, depth first.
void Walk(GameObject* go, const std::function<void(GameObject*)>& fn) {
    fn(go);
    for (Transform* child : go->transform()->children()) Walk(child->gameObject(), fn);
}

bool Any(GameObject* layout, const std::function<bool(GameObject*)>& test) {
    bool found = false;
    Walk(layout, [&](GameObject* go) { found = found || test(go); });
    return found;
}

// Every name the runner dispatches on stands in at least one layout, so that playing them all meets every branch.
TEST_F(AllLayouts, EveryExactTriggerNameAndKeywordTheRunnerHandlesIsPlaced) {
    std::set<std::string> placed;
    for (const auto& [local, layout] : layouts) Names(layout, placed);
    for (const char* name :
         {"key", "liHe", "boom_1__error", "niBaTool_1_error", "niBaGuanDao_Trigger", "zhaYao_1_error",
          "money_JianQianlevelMode_300", "xueHua_GunXueQiuLevelMode_300", "money_JianQianlevelMode_-300",
          "xueHua_GunXueQiuLevelMode_-300", "touHaiMaTrigger_1", "Level_5_closeHaiDiScene", "huDun_vedio_1",
          "carHuDun_vedio_1", "fuZhuJingLing_1_vedio", "vedio_qiLu_1", "gunYuanTong_1_trigger", "luBiao_fanZuoQiang",
          "luBiao_zhengXiangFanYue1", "luBiao_xiaHuaXiangQian", "luBiao_xiangZuoFanGunJianQian1",
          "luBiao_xiangYouFanGunJianQian1", "luBiao_xiangYouFanGunJianQian2_inCenter", "cameraResume",
          "luBiao_cheXiangZuoFanQiang", "luBiao_cheXiangYuoFanQiang", "daPaoTrigger_1", "tx_chuangSongMen_in_trigger",
          "tx_aiChungSong_Level_1_in_trigger", "tx_chuangSongMen_out_trigger",
          "zhangAiWus_carLevelChuiZi_2_notCloseCollider", "zhangAiWus_carLevelChuiZi_1_notCloseCollider",
          "zhangAiWus_carLevelChiLun_1_notCloseCollider", "shiTou_notCloseCollider", "CarLevel_RusumeLastZaiJuTrigger",
          "carLevel_xiangQianXiaoTiao_Left", "carLevel_jumpToCaiHong_1", "Trigger_JumpInCar_Level_1",
          "Trigger_OutCar_Level_1", "Trigger_AiJumpInCar_Level_1", "Trigger_AiOutCar_Level_1",
          "onTrigger_in_chuangPianJi", "onTrigger_out_chuangPianJi", "clearCar_shuiLongTou_Tri", "QiCheCaCuTrigger",
          "laoShuTrigger", "zhangLangTrigger", "playerMode_vedioGetTargetTri", "girlTipTrigger", "checkPlayMoveTri",
          "niBaTool_2_error", "niBaRen_checkPlayer", "zhongDianQiTri", "endJump_leiTai_trigger", "carEndTrigger",
          "endJump_leiTai_trigger_2", "endJump_leiTai_trigger_3"})
        EXPECT_TRUE(placed.count(name)) << name;
    // And a name holding every keyword of the keyword chain.
    for (const char* keyword : {"upDownPo", "changeCameOffset_", "wuGuiTool", "xiaoNiaoTool", "chongWuZhuangShi_",
                                "chongWuColor_", "money_levelMode", "moneySwitch_fall", "changeRoad", "jumpToOnePoint",
                                "goToLandPoint", "vedioGameTool", "HuazhuangtaiTool", "jingLingDestoryTriger",
                                "zhangAiWus", "roadDirPoint_", "carLevel_luRen_"}) {
        bool found = false;
        for (const std::string& n : placed) found |= n.find(keyword) != std::string::npos;
        EXPECT_TRUE(found) << keyword;
    }
}

// An object of that name.
std::function<bool(GameObject*)> Named(const std::string& name) {
    return [name](GameObject* go) { return go->name == name; };
}
// An object carrying a component of that type.
std::function<bool(GameObject*)> Carrying(const std::string& type) {
    return [type](GameObject* go) { return go->GetComponent(type) != nullptr; };
}
// An object whose name starts so.
std::function<bool(GameObject*)> NamedStart(const std::string& start) {
    return [start](GameObject* go) { return go->name.rfind(start, 0) == 0; };
}
// A hammer or gear of that kind.
std::function<bool(GameObject*)> Tool(const std::string& kind) {
    return [kind](GameObject* go) {
        auto* tool = go->GetComponent<GameTools>();
        return tool && tool->toolType == kind;
    };
}
// A side-to-side mover with that motion on.
std::function<bool(GameObject*)> Mover(bool GameTool_Left_Right_Move::*motion) {
    return [motion](GameObject* go) {
        auto* mover = go->GetComponent<GameTool_Left_Right_Move>();
        return mover && mover->*motion;
    };
}
// An object of that name in a row of the player's line.
std::function<bool(GameObject*)> OnPlayerLine(const std::string& name) {
    return [name](GameObject* go) {
        if (go->name != name) return false;
        for (Transform* t = go->transform()->parent(); t; t = t->parent())
            if (t->gameObject()->name == "playerLine") return true;
        return false;
    };
}

// Which layouts carry each feature the runner, its props and set pieces serve; every feature stands in a layout of
// a level kind it serves.
TEST_F(AllLayouts, EachFeatureStandsInTheLayoutsOfItsTable) {
    struct Feature {
        const char* what;
        std::function<bool(GameObject*)> test;
        std::set<int32_t> layouts;
    };
    const std::set<int32_t> car(content::levels::CarLayouts().begin(), content::levels::CarLayouts().end());
    std::set<int32_t> carAnd10 = car;
    carAnd10.insert(10);
    const Feature features[] = {
        // Hazards and movers.
        {"spinning hammer", Tool("chuiZi_1"), {19, 27, 28, 36, 45, 115, 119}},
        {"swinging hammer", Tool("chuiZi_2"), {13, 18, 20, 27, 28, 36}},
        {"gear at a lane of its own", Tool("chiLun_1"), {6, 18, 20}},
        {"side-to-side mover", Mover(&GameTool_Left_Right_Move::canMove), {18, 64, 65}},
        {"turning rack", Mover(&GameTool_Left_Right_Move::canRotaSelf), carAnd10},
        {"rolling coin", Mover(&GameTool_Left_Right_Move::canRotaSelf2), {18}},
        {"dust while moving", Carrying("AcitveObjWhenMove"), {64}},
        {"clothes level's bomb", Carrying("ClothesLevel_Boom"), {9, 64}},
        {"mud tool", Carrying("niBaTool_1"), {10, 43, 65}},
        {"mud man", Carrying("NiBaRen"), {10, 71, 104}},
        {"dynamite", Named("zhaYao_1_error"), {13, 15, 20, 35}},
        // Bombs and hazards on the player's line that knock her out or wreck the car: the revive screen.
        {"bomb on the player's line", OnPlayerLine("boom_1__error"), {9, 30, 64}},
        {"car obstacles", Named("shiTou_notCloseCollider"), {27, 28, 36}},
        // Shields, and what they take after them: wrong gates, the hammer of 45, the cockroach of 48.
        {"shield offer (5: at its ad point)", OnPlayerLine("huDun_vedio_1"), {5, 9, 71}},
        {"car shield offer", OnPlayerLine("carHuDun_vedio_1"), {23, 45, 48}},
        // Turns on both lines, one narrowing its outer side.
        {"90-degree turn", NamedStart("roadDirPoint_right_90_"), {120}},
        {"narrowing turn", NamedStart("roadDirPoint_left_90_"), {33}},
        // A key at the road's edge in the turn's row: she meets the narrowed side there.
        {"key at an edge", [](GameObject* go) { return go->name == "key" && std::abs(go->transform()->localPosition().x) > 1; }, {33, 120}},
        // Lower items worn over others.
        {"skirt 22", Named("model_right_downClothing_22_2"), {33, 76}},
        {"outer layer 17", Named("model_right_downClothing_17_1"), {33, 75}},
        // Pests and the car's care; the melee ornaments before what they strike.
        {"mouse", Named("laoShuTrigger"), {47}},
        {"cockroach", Named("zhangLangTrigger"), {48}},
        {"water tap", Named("clearCar_shuiLongTou_Tri"), {43}},
        {"car wash", OnPlayerLine("QiCheCaCuTrigger"), {44}},
        {"flame thrower", Named("door_right_carShiPin_12_0"), {26, 27, 30, 39, 49, 60, 89, 100}},
        {"saw", Named("door_right_carShiPin_16_0"), {28, 41, 43, 62, 91}},
        {"biting flower", Named("door_right_carShiPin_18_0"), {29, 42, 47, 52, 82, 92}},
        // Animals, dancers and music.
        {"seahorse to rescue", Named("touHaiMaTrigger_1"), {5, 9, 38}},
        {"landing path", NamedStart("goToLandPoint_"), {5, 9, 14, 38, 111}},
        {"deer to rescue", Carrying("Vedio_Lu"), {73}},
        {"hurt animal's cry", Carrying("DongWuShouShangAudio"), {5, 9, 38, 73}},
        {"dancing passer-by", Carrying("CarLevel_LuRen"), {49, 57}},
        {"bubble machine", Named("door_right_carShiPin_15_0"), {28, 40, 51, 61, 91, 101}},
        {"dancing figure", Named("door_right_carShiPin_17_0"), {29, 41, 52, 62, 92}},
        {"record player", Carrying("ChangPianJi"), {76, 79}},
        // Variants: door colours, the make-up table or its money gate, the ad point, the target outfit.
        {"second door model", Named("door_2_pink"), {4, 8, 11, 16, 32, 66, 70, 74, 501}},
        {"make-up table", Carrying("HuaZhuanTai"), {11, 17, 119}},
        {"lipstick colour", Carrying("ShowKouHongToolColor"), {11, 17, 119}},
        {"ad point", Carrying("AdPointLevel_5"), {5}},
        {"target-outfit point", Carrying("VedioGetTargetChara"), {80, 81}},
        {"bone physics switch", Carrying("ActiveDynamianBone"), {49, 57}},
        // Rides.
        {"small boat", Named("door_right_changeToXiaoChuan_1_0"), {38}},
        {"return to the car", Named("CarLevel_RusumeLastZaiJuTrigger"), {35, 38, 40, 83}},
        {"speedboat", Named("door_right_changeToKuaiTing_1_0"), {40}},
        {"plane", Named("door_right_changeToFeiXingQi_1_0"), {30}},
        {"UFO", Named("door_right_changeToUFO_1_0"), {31}},
        // Stunts, the cannon, portals and row shooting.
        {"drum loop", Named("gunYuanTong_1_trigger"), {63, 69, 71}},
        {"car wall ride", Named("luBiao_cheXiangZuoFanQiang"), {24}},
        {"hop", Named("carLevel_xiangQianXiaoTiao_Left"), {39}},
        {"rainbow jump", Named("carLevel_jumpToCaiHong_1"), {41}},
        {"cannon on the player's line", OnPlayerLine("daPaoTrigger_1"), {15, 75}},
        {"portal to the bonus road", Named("tx_chuangSongMen_in_trigger"), {53, 56}},
        {"portal back", Named("tx_chuangSongMen_out_trigger"), {53, 56}},
        {"rival's portal", Named("tx_aiChungSong_Level_1_in_trigger"), {1}},
        {"helper sprite offer", Named("fuZhuJingLing_1_vedio"), {12, 72}},
        {"row trigger", NamedStart("jingLingDestoryTriger_"), {12, 25, 51, 72}},
        {"video gift", NamedStart("vedioGameTool_"), {63, 68, 114, 116}},
    };
    for (const Feature& f : features) {
        std::set<int32_t> carrying;
        for (const auto& [local, layout] : layouts)
            if (Any(layout, f.test)) carrying.insert(local);
        EXPECT_EQ(carrying, f.layouts) << f.what;
    }
}

// The cannon, the car wash, the car crashes and the video offers open screens or move the camera for the player:
// none stands on the rival's line.
TEST_F(AllLayouts, TheCannonTheCarWashAndTheVideoOffersStandOnThePlayersLineOnly) {
    const std::set<std::string> playersOnly = {
        "daPaoTrigger_1", "QiCheCaCuTrigger", "touHaiMaTrigger_1", "huDun_vedio_1", "carHuDun_vedio_1",
        "fuZhuJingLing_1_vedio", "vedio_qiLu_1", "tx_chuangSongMen_in_trigger", "playerMode_vedioGetTargetTri",
        "changeRoad_1", "zhangAiWus_carLevelChuiZi_1_notCloseCollider", "zhangAiWus_carLevelChuiZi_2_notCloseCollider",
        "zhangAiWus_carLevelChiLun_1_notCloseCollider", "shiTou_notCloseCollider"};
    for (const auto& [local, layout] : layouts) {
        Transform* rival = layout->transform()->Find("GameTools/GameTools_1/aiLine");
        if (!rival) continue;
        Walk(rival->gameObject(), [&](GameObject* go) { EXPECT_FALSE(playersOnly.count(go->name)) << local << " " << go->name; });
    }
}

// A car level's finish knows the car, the plane and the UFO: a boat, right or wrong, is followed by the return to
// the car before it.
TEST_F(AllLayouts, EveryBoatGateIsFollowedByTheReturnToTheCar) {
    for (int32_t local : content::levels::CarLayouts()) {
        Transform* line = layouts.at(local)->transform()->Find("GameTools/GameTools_1/playerLine");
        int32_t lastBoat = 0, lastReturn = 0;
        for (Transform* row : line->children())
            for (Transform* piece : row->children()) {
                const std::string& name = piece->gameObject()->name;
                const int32_t n = std::stoi(row->gameObject()->name);
                if (name.find("_changeToXiaoChuan_") != std::string::npos || name.find("_changeToKuaiTing_") != std::string::npos)
                    lastBoat = std::max(lastBoat, n);
                if (name == "CarLevel_RusumeLastZaiJuTrigger") lastReturn = std::max(lastReturn, n);
            }
        if (lastBoat > 0) {
            EXPECT_GT(lastReturn, lastBoat) << local;
        }
    }
}

// The car gates of a car layout's player line by row number: {right id, wrong id}.
std::map<int32_t, std::pair<int32_t, int32_t>> CarRows(GameObject* layout) {
    std::map<int32_t, std::pair<int32_t, int32_t>> rows;
    Transform* line = layout->transform()->Find("GameTools/GameTools_1/playerLine");
    for (Transform* row : line->children())
        for (Transform* piece : row->children()) {
            const std::string& name = piece->gameObject()->name;
            for (auto [prefix, right] : {std::pair{"door_right_car_", true}, std::pair{"door_error_car_", false}}) {
                if (name.rfind(prefix, 0) != 0) continue;
                auto& ids = rows[std::stoi(row->gameObject()->name)];
                (right ? ids.first : ids.second) = std::stoi(name.substr(std::string(prefix).size()));
            }
        }
    return rows;
}

// One run of all layouts garages every car: each is a right and a wrong gate somewhere, and the last car row (the
// car she drives to the finish) gives each of the eleven as its right car in some layout.
TEST_F(AllLayouts, EveryCarIsARightAndAWrongGateAndTheLastCarOfSomeLayout) {
    std::set<int32_t> right, wrong, last;
    for (int32_t local : content::levels::CarLayouts()) {
        auto rows = CarRows(layouts.at(local));
        ASSERT_GE(rows.size(), 2u) << local;
        for (const auto& [row, ids] : rows) {
            EXPECT_NE(ids.first, ids.second) << local << " row " << row;
            right.insert(ids.first);
            wrong.insert(ids.second);
        }
        last.insert(rows.rbegin()->second.first);
    }
    const std::set<int32_t> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(right, all);
    EXPECT_EQ(wrong, all);
    EXPECT_EQ(last, all);
}

// The loader makes a car level's doors 1.4 times as big: a row's two gates must still leave a car (up to 1.5
// wide) in one lane touching only its own.
TEST_F(AllLayouts, CarGatesOfARowLeaveEachLaneItsOwnGate) {
    for (int32_t local : content::levels::CarLayouts()) {
        Transform* line = layouts.at(local)->transform()->Find("GameTools/GameTools_1/playerLine");
        for (Transform* row : line->children())
            for (Transform* piece : row->children()) {
                auto* box = piece->gameObject()->GetComponent<BoxCollider>();
                if (!box || piece->gameObject()->tag != "door" || row->childCount() < 2) continue;
                const float inner = std::fabs(piece->localPosition().x) - 1.4f * box->size().x / 2;
                EXPECT_GE(inner, 0.1f) << local << " " << piece->gameObject()->name;
            }
    }
}

}  // namespace
