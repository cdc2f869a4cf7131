#pragma once
// The per-level tables of the level flow, as constant data keyed on the layout's own level number (the number in
// its "localLevelNum" node, never the counter the player sees): the level kind, the finish platforms, the sky and
// road look, the HUD's dress-up score table, and the layout chosen for a saved level counter.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "screens/KO_GameUI.h"

namespace leveltables {

// Every local level number in use: 1 to 126 and 501.
std::vector<int32_t> AllLocalLevels();

// The level kind of a local level number; none for a number the table does not list (the caller keeps the kind
// it had).
std::optional<LevelType> LevelTypeOf(int32_t localLevelNum);

// The finish platform nodes under the layout: after is set on levels that change scene (before / after).
struct FinishPlatforms {
    const char* before = nullptr;
    const char* after = nullptr;
};
FinishPlatforms FinishPlatformsOf(int32_t localLevelNum);

// One row of the view table: {sky id, road material id, local level number}, scanned in order.
struct LevelViewRow {
    int32_t sky;
    int32_t road;
    int32_t level;
};
std::span<const LevelViewRow> LevelViewTable();
// The sky and road of the table for a level; 1 and 1 for a level without a row.
LevelViewRow LevelViewOf(int32_t localLevelNum);
// The road material ids a level kind can use: 1 to this (0: the kind's roads are never retextured).
int32_t RoadIdCount(LevelType type);

// A slot with its starting score for the player and for the rival.
struct SlotScore {
    const char* slot;
    int32_t player;
    int32_t ai;
};
struct ScoreRow {
    std::vector<int32_t> layouts;
    std::vector<SlotScore> slots;  // in display order
    int32_t fullScore_Line;
    int32_t eachRightScore;
};
// The dress-up score rows of the clothes races (type 0) and of the races against the rival in random outfits
// (type 6); null when the layout has none.
const ScoreRow* ScoreRowOf(LevelType type, int32_t localLevelNum);
// Every type-6 level scores a right slot 0 against a full line of 100, listed or not.
inline constexpr int32_t kType6FullScoreLine = 100;
inline constexpr int32_t kType6EachRightScore = 0;
// The slot keys a score row may name.
std::span<const char* const> SlotKeys();

// The layout number for a saved level counter: the counter itself up to maxLevel, then the cycle of layouts 2
// to 120 (121 gives 2, 239 gives 120, 240 gives 2 again). A counter below 1 reads as 1.
int32_t LayoutForCounter(int32_t counter, int32_t maxLevel);
// The level bundle that holds a layout: 1 to 4 (30 layouts each).
int32_t LevelBundleOf(int32_t layoutNum);

// The object a growing level (kind 3) grows: its resource, or null for a level without one.
const char* GrownObjectOf(int32_t localLevelNum);

// Local levels whose start screen shows the Help button.
bool ShowsHelpButton(int32_t localLevelNum);

}  // namespace leveltables
