#pragma once
// Builders of level layouts: the pieces every layout holds (the runners' node chains, the local level number,
// the two track lines with numbered rows, the rival's path nodes) and a small playable layout per level kind.
// They make inert object trees (templates); the caller writes them with content::WritePrefab or instantiates
// them in a test.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "screens/KO_GameUI.h"

class LevelCharacter;

namespace content::levels {

// One runner's nodes: "playerSum/player" (or "aiSum/ai") holding "ModePar" with "characterModePar",
// "zaiJuModePar" and the helper sprite's place "jingLingPar" (the model holder keeps the outfit shine's glow
// "huanRaoShengJiTeXiao", off). The runner behaviour sits on the body node, switched off: the level loader's
// enabling is its activation. The body carries the runner's box collider and rigid body; the player's also its own (off) audio
// listener and the candy-trail holder "txPar/tangGuoTxPar".
struct RunnerNodes {
    engine::GameObject* sum = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* modePar = nullptr;
    engine::GameObject* characterModePar = nullptr;
    engine::GameObject* zaiJuModePar = nullptr;
    LevelCharacter* runner = nullptr;
};
RunnerNodes AddRunner(engine::GameObject* level, bool isPlayer, float laneX = 0);

// "localLevelNum" with its one child named by the local level number.
engine::GameObject* AddLocalLevelNum(engine::GameObject* level, int32_t localLevelNum);
// The level kind of the layout a node is built into, by the layout root's "localLevelNum" (none without it).
std::optional<LevelType> KindOfLayout(engine::GameObject* node);

// "GameTools/GameTools_1/<lineName>" ("playerLine" or "aiLine"), made when missing.
engine::GameObject* TrackLine(engine::GameObject* level, const std::string& lineName);
// The numbered row under a track line at distance z, made when missing.
engine::GameObject* TrackRow(engine::GameObject* line, int32_t row, float z);

// A rival's path node in a row of the rival's line: tag "aiPathNode", name "aiPathNode_<row>_<x>", a trigger
// across the lane. xText is the lane part of the name as written (a non-number sends the rival to the middle).
engine::GameObject* AddPathNode(engine::GameObject* aiLine, int32_t row, float z, const std::string& xText);

// An empty level root named as the loader names an instantiated layout.
engine::GameObject* NewLevelRoot(int32_t layoutNumber);

// A small layout: the local level number, the player's runner, the rival's when withRival, both track lines
// with rows every 10 units up to length, and the starter-car places of level 1 ("<line>/7/carPar").
engine::GameObject* BuildTestLayout(int32_t localLevelNum, bool withRival, float length = 100);

}  // namespace content::levels
