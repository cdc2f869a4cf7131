#pragma once
// The set pieces' and track props' resources: the sounds and effects they load by resource path.
#include <string>
#include <utility>
#include <vector>

namespace content::setpieces {

// The sounds under "Prefabs/OtherRes/": name and length in seconds.
const std::vector<std::pair<std::string, float>>& SetPieceClips();
// Writes the sounds, effects and materials the set pieces and props load.
void WriteSetPieceResources();

}  // namespace content::setpieces
