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
    const Feature features[] = {
        {"bomb on the player's line", OnPlayerLine("boom_1__error"), {9, 30, 64}},
        {"mouse", Named("laoShuTrigger"), {47}},
        {"cockroach", Named("zhangLangTrigger"), {48}},
        {"water tap", Named("clearCar_shuiLongTou_Tri"), {43}},
        {"car wash", OnPlayerLine("QiCheCaCuTrigger"), {44}},
        {"record player", Carrying("ChangPianJi"), {76, 79}},
    };
    for (const Feature& f : features) {
        std::set<int32_t> carrying;
        for (const auto& [local, layout] : layouts)
            if (Any(layout, f.test)) carrying.insert(local);
        EXPECT_EQ(carrying, f.layouts) << f.what;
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
