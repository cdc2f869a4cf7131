#pragma once
// The car levels' track pieces, for the level layouts and for tests' small fixtures, and the car finish
// platform's parts.
#include <string>

#include "engine/core/Core.h"

namespace content::trackpieces {

// An inert tree of the car piece a trigger name stands for, or null for a name that is none: the hammers
// "zhangAiWus_carLevelChuiZi_1_notCloseCollider" (root "carLevelChuiZi_1") and "..._2_..." ("carLevelChuiZi_2"),
// the gear "zhangAiWus_carLevelChiLun_1_notCloseCollider" ("carLevelChiLun_1_audioSourceObj"), each trigger at
// the depth the weapon strike looks for it; the stone "shiTou_notCloseCollider"; the mouse and the cockroach
// ("laoShuTrigger", "zhangLangTrigger" under "laoShu", "zhangLang" with "modePar/<pest>Tx/befor|after"); the
// car-wash station ("QiCheCaCuTrigger" beside "House/House_clean/door"); the first level's stretch triggers with
// their points; the water tap, the return to the car, the hop and the rainbow jump; and ride gates (a name with
// "_changeTo", as wide as the road).
engine::GameObject* BuildCarPiece(const std::string& name);

// Lets the level layouts build these pieces by name (once per process), and the first level's car stretch of a
// line as the piece "carStretch_player" or "carStretch_ai" (the parked car's place "carPar", the get-in trigger
// before it, the get-out trigger further on). The rainbow jump brings its landing road ("scenes/specialRoad") and
// "SpecialChangeScene".
void RegisterCarPieceBuilders();

// What a car finish platform holds for the car's ending, in the platform's frame (the road's last stretch ends at
// z 24): "cameraLastPoint", the walkways "playerPaths_fourLun" and "playerPaths_motuo" from the car's door onto the
// stage, and the drop-off points "feiXingQiPoints/point_1", "_2" and "ufoPoints/point_1", "_2".
void AddCarPlatformParts(engine::GameObject* platform);

// Writes the car levels' sounds.
void WriteCarLevelContent();

}  // namespace content::trackpieces
