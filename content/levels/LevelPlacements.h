#pragma once
// What the level generator places, as small tables: the rows of gates each level kind's track holds, the set
// pieces tied to particular layouts, and the builders that make a named piece. A piece is known by its object name
// (the runner dispatches on names); a piece without a builder of its own is a plain trigger box of that name.
//
// Adding a piece: write its builder (an inert object tree under the given row, named as the piece) and register it
// with AddPieceBuilder under a key its names contain ("door_", "daPaoTrigger_1", ...); add rows or set pieces
// that name it in LevelPlacements.cpp. The layouts are generated again in every build.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "screens/KO_GameUI.h"

namespace content::levels {

// A named piece at a lane x (-1.6 to 1.6) of its row; a gate's trigger width across the lane (0: the gate's own),
// and the builder's variant of the piece ("" its plain form; the variants are listed where the pieces are placed).
struct Piece {
    std::string name;
    float x = 0;
    float width = 0;
    std::string variant;
};
// A row across the track: its pieces, and which of them the autoplayer and the rival should take (-1: none).
struct Row {
    std::vector<Piece> pieces;
    int right = -1;
};

// The seeded random source of one layout.
using LayoutRandom = std::mt19937;
// An integer in [lo, hi].
int32_t Draw(LayoutRandom& rng, int32_t lo, int32_t hi);

// The rows of a level's track, in order, by its kind and its local number.
std::vector<Row> KindRows(LevelType kind, int32_t localLevelNum, LayoutRandom& rng);
// Whether the rival copies the player's rows on its own line.
bool HasRival(LevelType kind);
// The distance between rows: a car covers more ground.
float RowGap(LevelType kind);

// The car levels, in the order of their local numbers; a car layout's place in it picks its cars and ornaments.
const std::vector<int32_t>& CarLayouts();
// The cars of a car layout's two car rows ({right, wrong} of the first and of the last) and the ornaments of its
// two ornament rows. Over the car layouts each of the 11 cars is a right gate somewhere and a wrong gate
// somewhere, and the last car row (the car she drives to the finish, which a won level garages) turns through
// all eleven; the ornament rows turn through the 21 ornaments, the melee and shooting ones where the layout
// meets what they strike.
struct CarPlan {
    int32_t firstCar[2];
    int32_t lastCar[2];
    int32_t ornaments[2][2];
};
CarPlan CarPlanOf(int32_t localLevelNum);

// A piece tied to particular layouts: in a row of a line ("playerLine" or "aiLine"; the row counts from 1 and
// is made when the track is shorter), or at a path under the layout root (line empty).
struct SetPiece {
    std::vector<int32_t> levels;
    std::string line;
    int32_t row = 0;
    std::string path;  // under the layout root when line is empty: the parent's path ("" the root)
    Piece piece;
};
const std::vector<SetPiece>& SetPieces();

// Builders: the first one registered whose key the piece's name contains makes the piece under parent.
using PieceBuilder = std::function<engine::GameObject*(engine::GameObject* parent, const Piece& piece)>;
void AddPieceBuilder(const std::string& nameKey, PieceBuilder builder);
engine::GameObject* BuildPiece(engine::GameObject* parent, const Piece& piece);
// A plain trigger box of the piece's name at its lane x (tag "door" for gates).
engine::GameObject* TriggerPiece(engine::GameObject* parent, const Piece& piece);

}  // namespace content::levels
