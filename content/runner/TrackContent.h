#pragma once
// What the runner meets along the track, for the level layouts: the pieces are built into a layout's rows (inert
// object trees, as the layout builders make them); the resources they and the runner's track steps load by path
// ("Prefabs/OtherRes/...") are written once by WriteTrackContent.
#include <string>

#include "engine/core/Core.h"

namespace content::track {

// The sounds, effects and make-up materials of the track steps, and the track props' animator controller.
void WriteTrackContent();

// A trigger piece named name in a row at local x, with a small model child "mode".
engine::GameObject* AddPiece(engine::GameObject* row, const std::string& name, float x = 0);

// The helper sprite "hideRes/Spirit" of a level, hidden until a video gives it: animator states "Fly" and
// "Attack", two fire shots under "tx/penHuos" and two explosions under "tx/baoZhas".
engine::GameObject* AddHelperSprite(engine::GameObject* level);
// A sprite trigger "jingLingDestoryTriger_<firstRow>" at distance z, in a group beside the track lines (its
// grandparent holds "playerLine").
engine::GameObject* AddSpriteTrigger(engine::GameObject* level, int32_t firstRow, float z);

// A make-up table on a line's row: the table with its sinking model "mode", its camera place "point/cameraPos",
// its fall effect "txs/huaZhuangTaiFallTx" and the trigger "HuazhuangtaiToolTrigget".
engine::GameObject* AddMakeUpTable(engine::GameObject* row);

// A mud-man slot on a row: the group "niBaRen" (the mud man "mode" with his warning sign, his mud bomb
// "niBaTool_2_error" and "txPos", and the trigger "niBaRen_checkPlayer") and an alternative obstacle the remote
// switch shows instead.
engine::GameObject* AddMudManSlot(engine::GameObject* row, float x = 0);

}  // namespace content::track
