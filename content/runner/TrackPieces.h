#pragma once
// Builders of the car levels' track pieces, for the level layouts and for tests' small fixtures.
#include <string>

#include "engine/core/Core.h"

namespace content::trackpieces {

// Resource folder of the pieces: kTrackTools + piece name.
inline constexpr const char* kTrackTools = "Prefabs/TrackTools/carLevel/";

// A car obstacle by its hazard name: "carLevelChuiZi_1", "carLevelChuiZi_2" (hammers),
// "carLevelChiLun_1_audioSourceObj" (the gear) or "shiTou_notCloseCollider" (the stone).
engine::GameObject* BuildCarObstacle(const std::string& kind);
// The mouse ("laoShu") or the cockroach ("zhangLang") with its trigger.
engine::GameObject* BuildCarPest(bool mouse);
// The car-wash station: its house and door, and "QiCheCaCuTrigger".
engine::GameObject* BuildCarWashStation();
// A plain trigger of that name ("clearCar_shuiLongTou_Tri", "CarLevel_RusumeLastZaiJuTrigger", the hop and the
// rainbow jump).
engine::GameObject* BuildCarTrigger(const std::string& name);
// The first level's car stretch of the player or the rival: "carPar" for the parked car, the get-in trigger
// with "carMovePoint" and the get-out trigger with "carFiestMovePoint" and "targetPoint".
engine::GameObject* BuildCarStretchLevel1(bool player);

// What a car finish platform holds for the car's ending, in the platform's frame (the road's last stretch ends at
// z 24): "cameraLastPoint", the walkways "playerPaths_fourLun" and "playerPaths_motuo" from the car's door onto the
// stage, and the drop-off points "feiXingQiPoints/point_1", "_2" and "ufoPoints/point_1", "_2".
void AddCarPlatformParts(engine::GameObject* platform);

// Writes the car levels' sounds and track pieces.
void WriteCarLevelContent();

}  // namespace content::trackpieces
