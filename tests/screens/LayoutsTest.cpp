#include <gtest/gtest.h>

#include <set>

#include "content/Registration.h"
#include "content/Writer.h"
#include "content/levels/LevelGenerator.h"
#include "content/levels/LevelPlacements.h"


namespace {

void Names(const engine::GameObject* go, std::set<std::string>& names) {
    names.insert(go->name);
    for (const engine::Transform* child : go->transform()->children()) Names(child->gameObject(), names);
}

// Every name the runner dispatches on stands in at least one layout, so that playing them all meets every branch.
TEST(Layouts, EveryExactTriggerNameAndKeywordTheRunnerHandlesIsPlaced) {
    content::RegisterAllTypes();
    // Built in memory only: nothing is written. The binary's content folder is the output again afterwards, so
    // that the fixtures of later tests are written where the game reads them.
    const std::string output = content::OutputRoot();
    content::SetOutputRoot("");
    std::set<std::string> placed;
    for (const content::levels::LayoutFile& f : content::levels::LayoutFiles()) {
        engine::GameObject* layout = content::levels::BuildLayout(f.file, f.local);
        Names(layout, placed);
        engine::DestroyImmediate(layout);
    }
    content::SetOutputRoot(output);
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

}  // namespace
