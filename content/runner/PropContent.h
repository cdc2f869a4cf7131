#pragma once
// The track props' templates, for the level layouts (inert trees, as the layout builders make them; tests build
// them into a loaded level the same way): the hammers and the gear of the clothes levels with their motion, the
// side-to-side movers, the mud tool, the ad point of layout 5, and the sounds they play.
#include <string>

#include "engine/core/Core.h"

class GameTool_Left_Right_Move;

namespace content::props {

// The hammers and the gear the clothes levels' obstacle rule meets, each a row piece at lane x whose trigger
// carries the obstacle's name:
//  - "chuiZi_1", the spinning hammer: GameTools "chuiZi_1" turns its arm "chuiZi" about the forward axis; the
//    head "chuiZi/tou" carries "zhangAiWus_chuiZi_1_notCloseCollider";
//  - "chuiZi_2", the swinging hammer: GameTools "chuiZi_2" swings the arm "chuiZi (1)" (starting at the top of its
//    swing, 350 degrees) with its sound; the head "chuiZi (1)/chuiZi" carries
//    "zhangAiWus_chuiZi_2_notCloseCollider";
//  - "chiLun_1_audioSourceObj", the gear: GameTools "chiLun_1" turns the wheel "chiLun" and puts the gear at a
//    random lane when it comes up; its trigger "zhangAiWus_chiLun_1_notCloseCollider" goes with it.
// Each hammer's head stays on its own side of the road (the side of x), so the other lane is clear.
engine::GameObject* AddSpinningHammer(engine::GameObject* row, float x);
engine::GameObject* AddSwingingHammer(engine::GameObject* row, float x);
engine::GameObject* AddGear(engine::GameObject* row, float x);

// A side-to-side mover on go that slides `target` between the local x turning points (speed in units per second).
GameTool_Left_Right_Move* AddMover(engine::GameObject* go, engine::GameObject* target, float minX, float maxX,
                                   float speed);

// The mud tool "niBaTool_1_error" (model "mode") with its niBaTool_1, bigger in a car level; moving, it slides
// within its own half of the road.
engine::GameObject* AddMudTool(engine::GameObject* row, float x, bool carLevel, bool moving);

// The ad point of layout 5, "adPoint_Level_5": the shield offer "adPoint/huDun_vedio_1", which the remote switch
// "isOpenAdPoint_Level_5" keeps (AdPointLevel_5), and in its place a coin, "noAdPoint/money_levelMode_1".
engine::GameObject* AddAdPoint(engine::GameObject* row);

// Registers the builders of these pieces with the level generator, ahead of the track's own: the three
// obstacles, the mud tool and the ad point.
void RegisterPropBuilders();

// Writes the props' sounds.
void WritePropContent();

}  // namespace content::props
