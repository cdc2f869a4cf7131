#pragma once
// The generator of the level layouts: one layout per file "Levels/Level_n" (n 1 to 120 carry their own local number;
// 121 to 126 and 501 live in files of their own number, which the counter never names). Each layout is of its
// level kind: the runners, the track lines with the kind's rows (LevelPlacements.h), the set pieces tied to it, its
// finish platform or platforms with the finish trigger, the roads its view retextures, and the tutorial's scene
// on 1 and 501. Seeded by the layout's number, so every build writes the same layouts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "screens/KO_GameUI.h"

namespace content::levels {

// The file number and local number of every layout, in file order.
struct LayoutFile {
    int32_t file;
    int32_t local;
};
const std::vector<LayoutFile>& LayoutFiles();
std::string LayoutPath(int32_t file);

// An inert layout tree for a local level number (named "Level_" + file).
engine::GameObject* BuildLayout(int32_t file, int32_t localLevelNum);

// The finish trigger of a level kind.
std::string FinishTriggerName(LevelType kind);

// Writes every layout.
void WriteLayouts();

}  // namespace content::levels
