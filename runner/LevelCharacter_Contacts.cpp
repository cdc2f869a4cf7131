// The contact handler: every trigger a runner touches is handled here, in five sections in a fixed order (the
// gate items of "door" objects, the finish names, the exact-name chain, the keyword chain and the rival's path
// nodes). The finish names and both chains are ordered tables; each row names the runners it serves and the
// step it runs. A row without a step yet marks where its owner wires it in.
#include <algorithm>

#include "engine/physics/Collider.h"
#include "foundation/ProjectStart.h"
#include "runner/ContactChains.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_MainUI.h"

using namespace engine;

namespace contactchains {

namespace {
using R = RunnerRule;
}  // namespace

// Compared for equality in this order; the first equal one is handled and the handling goes on with the
// exact-name chain.
const std::vector<NameRow>& FinishNames() {
    // Built once, on the first call, and shared from then on, so the returned reference stays
    // valid. The test is for the whole name: "endJump_leiTai_trigger" does not take
    // "endJump_leiTai_trigger_2", which has its own row and step.
    static const std::vector<NameRow> rows = {
        {{"endJump_leiTai_trigger"}, R::Both, &LevelCharacter::PodiumFinish},
        {{"carEndTrigger"}, R::Both, &LevelCharacter::CarEndFinish},
        {{"endJump_leiTai_trigger_2"}, R::Both, &LevelCharacter::LiftFinish},
        {{"endJump_leiTai_trigger_3"}, R::Both, &LevelCharacter::MountFinish},
        {{"zhongDianQiTri"}, R::Both, &LevelCharacter::FinishFlag},
    };
    return rows;
}

// Compared for equality in this order; the first equal name is taken, and a name whose runner rule fails for
// this runner matches nothing else.
const std::vector<NameRow>& ExactNameChain() {
    // The names differ from row to row, so moving a row does not change which one is taken. A row
    // may list several names that share one step. Being taken here does not keep a name from the
    // keyword chain: "zhangAiWus_carLevelChuiZi_2_notCloseCollider" runs OnCarObstacleContact and,
    // if that step returns Next, still matches the keyword "zhangAiWus" and runs OnZhangAiWus.
    static const std::vector<NameRow> rows = {
        {{"key"}, R::Player, &LevelCharacter::OnKey},
        {{"liHe"}, R::Player, &LevelCharacter::OnLiHe},
        {{"boom_1__error"}, R::Player, &LevelCharacter::OnBoom},
        {{"niBaTool_1_error"}, R::Player, &LevelCharacter::OnNiBaTool1Error},
        {{"niBaGuanDao_Trigger"}, R::Both, &LevelCharacter::OnNiBaGuanDao},
        {{"zhaYao_1_error"}, R::Player, &LevelCharacter::OnZhaYao},
        {{"money_JianQianlevelMode_300"}, R::Player, &LevelCharacter::OnJianQianPickup},
        {{"xueHua_GunXueQiuLevelMode_300"}, R::Player, &LevelCharacter::OnJianQianPickup},
        {{"money_JianQianlevelMode_-300"}, R::Player, &LevelCharacter::OnJianQianPickup},
        {{"xueHua_GunXueQiuLevelMode_-300"}, R::Player, &LevelCharacter::OnJianQianPickup},
        {{"touHaiMaTrigger_1"}, R::Player, &LevelCharacter::HaiMaOffer},
        {{"Level_5_closeHaiDiScene"}, R::Player, &LevelCharacter::CloseHaiDiScene},
        {{"huDun_vedio_1"}, R::Player, &LevelCharacter::HuDunOffer},
        {{"carHuDun_vedio_1"}, R::Player, &LevelCharacter::CarHuDunOffer},
        {{"fuZhuJingLing_1_vedio"}, R::Player, &LevelCharacter::FuZhuJingLingOffer},
        {{"vedio_qiLu_1"}, R::Player, &LevelCharacter::QiLuOffer},
        {{"gunYuanTong_1_trigger"}, R::Both, &LevelCharacter::GunYuanTongStunt},
        {{"luBiao_fanZuoQiang"}, R::Both, &LevelCharacter::FanZuoQiangStunt},
        {{"luBiao_zhengXiangFanYue1"}, R::Both, &LevelCharacter::ZhengXiangFanYueStunt},
        {{"luBiao_xiaHuaXiangQian"}, R::Both, &LevelCharacter::XiaHuaStunt},
        {{"luBiao_xiangZuoFanGunJianQian1"}, R::Both, &LevelCharacter::FanGunLeftStunt},
        {{"luBiao_xiangYouFanGunJianQian1"}, R::Both, &LevelCharacter::FanGunRightStunt},
        {{"luBiao_xiangYouFanGunJianQian2_inCenter"}, R::Both, &LevelCharacter::FanGunRightInCenterStunt},
        {{"cameraResume"}, R::PlayerRivalReopens, &LevelCharacter::CameraResume},
        {{"luBiao_cheXiangZuoFanQiang"}, R::Both, &LevelCharacter::CheXiangZuoFanQiangStunt},
        {{"luBiao_cheXiangYuoFanQiang"}, R::Both, &LevelCharacter::CheXiangYouFanQiangStunt},
        {{"daPaoTrigger_1"}, R::Both, &LevelCharacter::DaPaoTrigger},
        {{"tx_chuangSongMen_in_trigger"}, R::Both, &LevelCharacter::ChuangSongMenOffer},
        {{"tx_aiChungSong_Level_1_in_trigger"}, R::RivalOnly, &LevelCharacter::AiChuangSongMen},
        {{"tx_chuangSongMen_out_trigger"}, R::Both, &LevelCharacter::ChuangSongMenOut},
        {{"zhangAiWus_carLevelChuiZi_2_notCloseCollider", "zhangAiWus_carLevelChuiZi_1_notCloseCollider",
          "zhangAiWus_carLevelChiLun_1_notCloseCollider", "shiTou_notCloseCollider"},
         R::Both, &LevelCharacter::OnCarObstacleContact},
        {{"CarLevel_RusumeLastZaiJuTrigger"}, R::Both, &LevelCharacter::OnResumeLastZaiJuContact},
        {{"carLevel_xiangQianXiaoTiao_Left"}, R::Both, &LevelCharacter::OnCarHopContact},
        {{"carLevel_jumpToCaiHong_1"}, R::Both, &LevelCharacter::OnJumpToCaiHongContact},
        {{"Trigger_JumpInCar_Level_1"}, R::PlayerRivalReopens, &LevelCharacter::OnJumpInCarLevel1Contact},
        {{"Trigger_OutCar_Level_1"}, R::PlayerRivalReopens, &LevelCharacter::OnOutCarLevel1Contact},
        {{"Trigger_AiJumpInCar_Level_1"}, R::RivalPlayerReopens, &LevelCharacter::OnJumpInCarLevel1Contact},
        {{"Trigger_AiOutCar_Level_1"}, R::RivalPlayerReopens, &LevelCharacter::OnOutCarLevel1Contact},
        {{"onTrigger_in_chuangPianJi"}, R::Player, &LevelCharacter::ChangPianJiIn},
        {{"onTrigger_out_chuangPianJi"}, R::Player, &LevelCharacter::ChangPianJiOut},
        {{"clearCar_shuiLongTou_Tri"}, R::Both, &LevelCharacter::OnShuiLongTouContact},
        {{"QiCheCaCuTrigger"}, R::Both, &LevelCharacter::OnQiCheCaCuContact},
        {{"laoShuTrigger"}, R::Both, &LevelCharacter::OnCarPestContact},
        {{"zhangLangTrigger"}, R::Both, &LevelCharacter::OnCarPestContact},
        {{"playerMode_vedioGetTargetTri"}, R::PlayerRivalReopens, &LevelCharacter::TargetOutfitOffer},
        {{"girlTipTrigger"}, R::PlayerRivalReopens, &LevelCharacter::GirlTip},
        {{"checkPlayMoveTri"}, R::PlayerRivalReopens, &LevelCharacter::CheckPlayMove},
    };
    return rows;
}

// Tested in this order on the name. The first row stands alone; from the second on, the first matching row is
// taken and the rest skipped.
const std::vector<KeywordRow>& KeywordChain() {
    using M = Match;
    // Order counts here, because one name can contain several keywords and the earlier row wins.
    // The number in a row is the one level it works in, with 0 for every level, and the flag after
    // it lets the search go on past a match. A new keyword that is part of a later one has to go
    // below it, or the later row is never reached by the same runner.
    static const std::vector<KeywordRow> rows = {
        {"upDownPo", M::Contains, R::Both, 0, true, &LevelCharacter::OnUpDownPo},
        {"changeCameOffset_", M::Contains, R::PlayerRivalReopens, 0, false, &LevelCharacter::OnChangeCameOffset},
        {"wuGuiTool", M::Contains, R::Both, 7, false, &LevelCharacter::OnWuGuiTool},
        {"xiaoNiaoTool", M::Contains, R::Both, 14, false, &LevelCharacter::OnXiaoNiaoTool},
        {"chongWuZhuangShi_", M::Contains, R::Both, 0, false, &LevelCharacter::OnChongWuZhuangShi},
        {"chongWuColor_", M::Contains, R::Both, 0, false, &LevelCharacter::OnChongWuColor},
        {"money_levelMode", M::Contains, R::Player, 0, false, &LevelCharacter::OnMoneyLevelMode},
        {"moneySwitch_fall", M::Contains, R::Player, 0, false, &LevelCharacter::OnMoneySwitchFall},
        {"changeRoad", M::Contains, R::Player, 0, false, &LevelCharacter::OnChangeRoad},
        {"jumpToOnePoint", M::Contains, R::Both, 0, false, &LevelCharacter::OnJumpToOnePoint},
        {"goToLandPoint", M::Contains, R::Player, 0, false, &LevelCharacter::OnGoToLandPoint},
        {"vedioGameTool", M::Contains, R::Both, 0, false, &LevelCharacter::OnVedioGameTool},
        {"HuazhuangtaiTool", M::Contains, R::Both, 0, false, &LevelCharacter::OnHuazhuangtaiTool},
        {"jingLingDestoryTriger", M::Contains, R::PlayerRivalReopens, 0, false, &LevelCharacter::OnJingLingDestoryTriger},
        {"zhangAiWus", M::Contains, R::Both, 0, false, &LevelCharacter::OnZhangAiWus},
        {"roadDirPoint_", M::Contains, R::Both, 0, false, &LevelCharacter::OnRoadDirPoint},
        {"carLevel_luRen_", M::Contains, R::Both, 0, false, &LevelCharacter::OnCarLevelLuRen},
        {"niBaTool_2_error", M::Equals, R::Both, 0, false, &LevelCharacter::OnNiBaTool2Error},
        {"niBaRen_checkPlayer", M::Equals, R::Player, 0, false, &LevelCharacter::OnNiBaRenCheckPlayer},
    };
    return rows;
}

// Tells whether the touched collider stays on after the contact, so that it can fire again. The
// first two names must be equal, so "endJump_leiTai_trigger_2" is switched off although it starts
// the same way; the others may stand anywhere in the name.
bool KeepsColliderOn(const std::string& objName, bool isRivalPassThrough) {
    auto has = [&objName](const char* s) { return objName.find(s) != std::string::npos; };
    return objName == "endJump_leiTai_trigger" || objName == "HuazhuangtaiToolTrigget" || has("notCloseCollider") ||
           has("roadDirPoint_") || has("upDownPo_") || has("niBaGuanDao_Trigger") || isRivalPassThrough;
}

// True only for the rival. The player touching an object with the same name gets false, so the
// collider goes off as usual. HandleTriggerContact uses the answer twice: to keep the collider on
// and as an argument to the gate handling.
bool IsRivalPassThrough(const std::string& objName, bool isPlayer) {
    return !isPlayer && (objName.find("_penQi_") != std::string::npos ||
                         objName.find("_carShiPin_") != std::string::npos);
}

// Says whether this runner runs the row's step. PlayerRivalReopens acts just like Player, and
// RivalPlayerReopens just like RivalOnly; the pairs differ only in what Reopens answers for the
// other runner.
bool Acts(RunnerRule rule, bool isPlayer) {
    switch (rule) {
        case R::Both: return true;
        case R::Player:
        case R::PlayerRivalReopens: return isPlayer;
        case R::RivalPlayerReopens:
        case R::RivalOnly: return !isPlayer;
    }
    return false;
}

// True when the runner the row does not serve got there first. HandleTriggerContact has by then
// switched the collider off, so it must come back on or the runner it is meant for would pass
// through without a contact. Under Player and RivalOnly it is not reopened.
bool Reopens(RunnerRule rule, bool isPlayer) {
    return (rule == R::PlayerRivalReopens && !isPlayer) || (rule == R::RivalPlayerReopens && isPlayer);
}

// Both kinds of match are case-sensitive. An empty keyword under Contains would match every name.
bool Matches(const KeywordRow& row, const std::string& objName) {
    return row.match == Match::Equals ? objName == row.keyword : objName.find(row.keyword) != std::string::npos;
}

}  // namespace contactchains

namespace {

using namespace contactchains;
using Flow = LevelCharacter::ContactFlow;

// A row with a null step still counts as taken: it gives Next, and the caller then treats it like
// a step that ran without ending the handling.
Flow RunStep(LevelCharacter& runner, LevelCharacter::ContactStep step, const TriggerContextPtr& context) {
    return step ? (runner.*step)(context) : Flow::Next;
}

// The first row equal to the name is taken; only a step can end the handling.
Flow RunNameRows(LevelCharacter& runner, const std::vector<NameRow>& rows, const TriggerContextPtr& context) {
    for (const NameRow& row : rows) {
        // One equal name out of the row's list is enough.
        const bool equal = std::any_of(row.names.begin(), row.names.end(),
                                       [&context](const char* n) { return context->objName == n; });
        if (!equal) continue;
        // From here on every path returns, so a failing rule does not lead to a search of later
        // rows. When the rival touches "key", neither Acts nor Reopens holds and the answer is
        // Next, which sends the contact on to the next section.
        if (Acts(row.rule, runner.isPlayer)) return RunStep(runner, row.step, context);
        if (Reopens(row.rule, runner.isPlayer)) LevelCharacter::ReopenCollider(*context);
        return Flow::Next;
    }
    return Flow::Next;
}

// Unlike RunNameRows, a row whose runner rule fails is passed over here and later rows still get
// their chance. For the rival, a name containing both "changeRoad" and "jumpToOnePoint" skips the
// first, a Player row, and runs OnJumpToOnePoint.
Flow RunKeywordChain(LevelCharacter& runner, const TriggerContextPtr& context) {
    for (const KeywordRow& row : KeywordChain()) {
        if (!Matches(row, context->objName)) continue;
        // The wrong level also counts as no match: "wuGuiTool" in level 8 goes on to the rows
        // below instead of stopping the search.
        if (row.onlyLevel != 0 && context->curLevel != row.onlyLevel) continue;
        if (Acts(row.rule, runner.isPlayer)) {
            // End wins over standsAlone: it leaves at once, and the path nodes are skipped too.
            if (RunStep(runner, row.step, context) == Flow::End) return Flow::End;
        } else if (Reopens(row.rule, runner.isPlayer)) {
            // Reopening counts as a match, so the search stops below just as it does after a step.
            LevelCharacter::ReopenCollider(*context);
        } else {
            // A runner condition that fails counts as no match.
            continue;
        }
        // With "upDownPo" the search goes on, so a player's contact named "upDownPo_changeRoad"
        // runs OnUpDownPo and then OnChangeRoad, provided the first does not return End.
        if (!row.standsAlone) return Flow::Next;
    }
    return Flow::Next;
}

}  // namespace

void LevelCharacter::OnTriggerEnter(Collider* other) { HandleTriggerContact(other); }

// Fills one context for all sections and then offers the contact to each in turn. A section that
// returns Next passes it on, even when it has handled it; End stops everything after it.
void LevelCharacter::HandleTriggerContact(Collider* other) {
    GameObject* obj = other ? other->gameObject() : nullptr;
    // Without a collider or its object nothing is reported or switched off.
    if (!obj) return;
    // Shared ownership lets a step keep the context for work that finishes after this call has
    // returned.
    auto context = std::make_shared<TriggerContext>();
    context->runner = Ref<LevelCharacter>(this);
    context->obj = obj;
    context->objName = obj->name;
    context->other = other;
    ProjectStart* root = ProjectStart::Instance.get();
    if (root) context->gameUI = root->gameUI;
    context->levelObj = LevelObj();
    // The level number of the main UI comes first and LocalLevel is the fallback. The keyword rows
    // limited to one level are tested against this value.
    context->curLevel = mainUI ? mainUI->currLocalLevelNum : LocalLevel();
    // A copy, so the gate test and the path nodes see the tag as it was on contact, whatever the
    // steps do to the object.
    const std::string tag = obj->tag;

    LevelToolEventReport(obj);
    const bool isRivalPassThrough = IsRivalPassThrough(context->objName, isPlayer);
    // This must come before the sections. Their steps and the Reopens rules may switch the
    // collider on again, and switching it off afterwards would undo that.
    if (!KeepsColliderOn(context->objName, isRivalPassThrough)) other->enabled(false);

    // Only objects tagged "door" enter the gate section, and they go through the later ones as
    // well unless it returns End.
    if (tag == "door" && HandleGateContact(context, isRivalPassThrough) == ContactFlow::End) return;
    if (RunNameRows(*this, FinishNames(), context) == ContactFlow::End) return;
    if (RunNameRows(*this, ExactNameChain(), context) == ContactFlow::End) return;
    if (RunKeywordChain(*this, context) == ContactFlow::End) return;
    // Reached only when no section has returned End.
    HandleAiPathNode(*context, tag);
}

// Tells the caller whether the shield takes the hit, and plays its shine if so. The method itself
// leaves hasHuDun as it is, so using up the shield is not done in this body.
bool LevelCharacter::ShieldEnding() {
    if (!hasHuDun) return false;
    PlayHuDunShineEffect();
    return true;
}

// Undoes the switching off in HandleTriggerContact. It needs only the context, and does nothing
// when the collider reference is null.
void LevelCharacter::ReopenCollider(const TriggerContext& context) {
    if (Collider* c = context.other.get()) c->enabled(true);
}
