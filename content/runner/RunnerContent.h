#pragma once
// The level runner's own resources under "Prefabs/OtherRes/".
#include <string>
#include <utility>
#include <vector>

namespace content::runner {

// The runner's sounds: name under "Prefabs/OtherRes/" and length in seconds.
const std::vector<std::pair<std::string, float>>& RunnerClips();
// Writes the sounds, the wind effect, the eggs, the barrel, the snowball and the pooled effects.
void WriteRunnerContent();

}  // namespace content::runner
