#pragma once
// The build settings a tester's build may carry, set for one run (--build KEY=VALUE): they are the game's static
// settings, read where the game reads them.
#include <string>

namespace autoplay {

// Checks KEY=VALUE against the settings a run may take; with `apply` it also sets the setting. Returns an empty
// text when the pair is accepted, else why it is refused.
std::string BuildSwitch(const std::string& keyValue, bool apply);

}  // namespace autoplay
