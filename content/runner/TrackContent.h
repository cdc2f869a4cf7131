#pragma once
// What the runner meets along the track, for the level layouts: the pieces are built into a layout's rows (inert
// object trees, as the layout builders make them); the resources they and the runner's track steps load by path
// ("Prefabs/OtherRes/...") are written once by WriteTrackContent.
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace content::track {

// The sounds and effects of the track steps, and the track props' animator controller.
void WriteTrackContent();

// Registers the builders of these pieces with the level generator, by the keys of their names: the generator
// then builds a piece named, for example, "roadDirPoint_right_90_xiaoWan1_neiCe" or "goToLandPoint_1_1.5" with
// the nodes its step looks for.
void RegisterTrackPieceBuilders();

// A trigger piece named name in a row at local x, with a small model child "mode".
engine::GameObject* AddPiece(engine::GameObject* row, const std::string& name, float x = 0);

// The helper sprite "Spirit" under a level's "hideRes" (the holder passed), hidden until a video gives it:
// animator states "Fly" and "Attack", two fire shots under "tx/penHuos" and two explosions under "tx/baoZhas".
engine::GameObject* AddHelperSprite(engine::GameObject* hideRes);
// A sprite trigger "jingLingDestoryTriger_<firstRow>" at distance z, in a group beside the track lines (its
// grandparent holds "playerLine").
engine::GameObject* AddSpriteTrigger(engine::GameObject* level, int32_t firstRow, float z);

// A make-up table on a line's row: the make-up mini game's table (its sinking model "mode", its camera place
// "point/cameraPos", its effects under "txs" and the trigger "HuazhuangtaiToolTrigget") with its HuaZhuanTai, which
// decides on activation whether it stays or a money gate takes its place.
engine::GameObject* AddMakeUpTable(engine::GameObject* row);

// A mud-man slot on a row: the group "niBaRen" (the mud man "mode" with his warning sign, his mud bomb
// "niBaTool_2_error" and "txPos", and the trigger "niBaRen_checkPlayer") and an alternative obstacle the remote
// switch shows instead.
engine::GameObject* AddMudManSlot(engine::GameObject* row, float x = 0);

// The trigger of a finish on its platform: "endJump_leiTai_trigger" (podium), "endJump_leiTai_trigger_2" (egg,
// barrel, snowball), "endJump_leiTai_trigger_3" (mount), "carEndTrigger" or the flag "zhongDianQiTri" (with its
// "titles"). The platform holds the finish's points ("playerPoint", "camLastStatePoint", ...).
engine::GameObject* AddFinishTrigger(engine::GameObject* platform, const std::string& name);

// ---- pieces on a row (z along the row's local forward, x across the lane) ----

// Slope "upDownPo_<slope>" across the road; its collider stays on for both runners.
engine::GameObject* AddSlope(engine::GameObject* row, const std::string& slope);
// Camera preset "changeCameOffset_<preset>".
engine::GameObject* AddCameraPreset(engine::GameObject* row, int32_t preset);
// Turn "roadDirPoint_<direction>_<angleOrAxis>_xiaoWan1_<side>" ("right"/"left" with "90", or "guiLing1" with
// "z"/"x"), under a holder at the straight's line the runner is pulled onto.
engine::GameObject* AddTurn(engine::GameObject* row, const std::string& direction, const std::string& angleOrAxis,
                            const std::string& side = "neiCe");
// A jump into ("jumpToOnePoint_1_1") or out of ("jumpToOnePoint_1_2") the water: the trigger, its "endPoint"
// at endLocal and the splash "txs/tx_jumpToWater" under one holder.
engine::GameObject* AddWaterJump(engine::GameObject* row, bool intoWater, engine::Vector3 endLocal);
// Landing path "goToLandPoint_1_<seconds>" with its points under "paths".
engine::GameObject* AddLandingPath(engine::GameObject* row, float seconds,
                                   const std::vector<engine::Vector3>& pointsLocal);
// A coin "money_levelMode_1": its model "mode" and its sparkle "tx" (particles on tx's first grandchild); moving,
// it rolls across the road (a side-to-side mover turning "mode" over).
engine::GameObject* AddCoin(engine::GameObject* row, float x = 0, bool moving = false);
// The coin switch "moneySwitch_fall_<dropY>": the button "switch/btn" and the hanging coins "moneys".
engine::GameObject* AddCoinSwitch(engine::GameObject* row, float dropY);
// The bomb "boom_1__error" (model "modePar", at 0.7 of its size in a clothes level through ClothesLevel_Boom;
// blast "boomTxPar") and the dynamite "zhaYao_1_error" (model "zhaYao", blast "boomTxPar", its sound through
// ZhaDan). A moving bomb rolls in its own half of the road (a side-to-side mover from its lane x inwards to 0.3
// from the middle), trails the dust "yan" while it moves (AcitveObjWhenMove) and rumbles and hisses until it goes
// off (its two sounds through ZhaDan).
engine::GameObject* AddBomb(engine::GameObject* row, float x = 0, bool clothesLevel = true, bool moving = false);
engine::GameObject* AddDynamite(engine::GameObject* row, float x = 0);
// A bystander "carLevel_luRen_<id>" who dances (CarLevel_LuRen, "Dance_" 1 to 6 by her id) with her hair on
// bone physics (ActiveDynamianBone), and when hit steps aside to the first of her "points".
engine::GameObject* AddBystander(engine::GameObject* row, int32_t id, float x, engine::Vector3 stepAsideLocal);
// The video rescue "changeRoad_1" in a row of the player's line, with the little girl held in "Scene/Littlegirl",
// the run point "Points/targetPoint" and the spotlight's icon "adIcon"; the level gets the special road
// ("scenes/specialRoad", whose first road holds "Points/startPoint") and "SpecialChangeScene" ("before",
// "after").
engine::GameObject* AddRoadChange(engine::GameObject* level, engine::GameObject* row);

}  // namespace content::track
