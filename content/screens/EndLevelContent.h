#pragma once
// Content the level layouts take from the end-of-level screens.
#include "engine/core/Core.h"

namespace endlevelcontent {

// The catwalk's stage under a finish platform: "topState" with "Stage/Deng" (the lamps "daDeng/Lamp_Left" and
// "daDeng/Lamp_right"), "Stage/muBu/bu" (the curtain, lowered) and the spectators "aniGuanZhongs/qianPai/1".."3".
// Every finish platform of a clothes race calls it.
engine::GameObject* BuildCatwalkTopState(engine::GameObject* platform);

}  // namespace endlevelcontent
