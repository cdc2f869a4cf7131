#pragma once
// The set pieces and their resources: rewarded-video offers, rides, stunt markers, the cannon, portals, the
// record player and the one-step triggers, built into a layout's rows (inert trees, as the layout builders make
// them; tests build them into a loaded level the same way), the scenery the rides and portals go to, and the
// sounds, effects and animators they load by resource path (written once by WriteSetPieceResources).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.h"
#include "engine/math/Math.h"

namespace content::setpieces {

// The sounds under "Prefabs/OtherRes/": name and length in seconds.
const std::vector<std::pair<std::string, float>>& SetPieceClips();
// Writes the sounds, effects, animators and skies the set pieces and props load.
void WriteSetPieceResources();

// ---- pieces in a row (x: the lane; the trigger spans the lane) ----

// A rewarded-video offer by its trigger name, with the children its reward takes:
//  "huDun_vedio_1" ("huDun", "tx"), "carHuDun_vedio_1" ("carHuDun", "tx"), "fuZhuJingLing_1_vedio" ("mode/Spirit"
//  with its shot and blast pools, "tx"), "vedio_qiLu_1" (the deer "lu" with its loop, "Audio Source", "tx/tx_smoke",
//  "ui"), "touHaiMaTrigger_1" (in the seahorse group with "touchPoint", "tx_yanLei", "Audio Source", "tx_smoke",
//  "hideScene", "haiMa"), "playerMode_vedioGetTargetTri" (in a group with the target-outfit girl),
//  "tx_chuangSongMen_in_trigger" (in the bonus road's entry portal). Answers the trigger.
engine::GameObject* AddOffer(engine::GameObject* row, const std::string& name, float x = 0);
// A stunt marker or a one-step trigger of that name (a trigger box with a sign "mode"). Answers the trigger.
engine::GameObject* AddMarker(engine::GameObject* row, const std::string& name, float x = 0);
// The cannon set piece "daPao" with its trigger "daPaoTrigger_1", barrel, poses, prize wheel and shot points.
// Answers the set piece.
engine::GameObject* AddCannon(engine::GameObject* row);
// The exit portal "tx_chuangSongMen_out" of the bonus road, or the rival's portal "tx_aiChungSong_Level_1_in"
// (outPoint: where she comes out, local to the portal). Answers the trigger.
engine::GameObject* AddExitPortal(engine::GameObject* row);
engine::GameObject* AddRivalPortal(engine::GameObject* row, engine::Vector3 outPoint);
// The record player with its notes and both zone triggers (the leave trigger `length` further). Answers it.
engine::GameObject* AddRecordPlayer(engine::GameObject* row, float x, float length);

// ---- scenery under a layout root ----

// "HaiDiScene" (hidden; its water sound) with the bridge start "caiHongQiao_zhi_1/Points/startPoint" at z.
engine::GameObject* AddUnderseaScene(engine::GameObject* level, float z);
// "scenes/specialRoad" whose first road starts at z, and "SpecialChangeScene" with "before" and "after" (hidden).
engine::GameObject* AddSpecialRoad(engine::GameObject* level, float z);
// The car bonus road "carLevel_jiangLiLevel": its start "points/playerStartPoint" at start and its exit portal
// `exitAfter` further along.
engine::GameObject* AddCarBonusRoad(engine::GameObject* level, engine::Vector3 start, float exitAfter = 30);

// Registers the builders of these pieces with the level generator (content/levels/LevelPlacements.h): the offers, the
// stunt markers, the cannon, the rival's portal, the record player and, under the layout root, the undersea
// scene, the special road and the bonus road, each placed from the piece it serves in the layout.
void RegisterSetPieceBuilders();

}  // namespace content::setpieces
