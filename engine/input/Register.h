#pragma once

namespace engine {

// The input module has no component types; this registers its frame hook (safe to call again).
void RegisterInputTypes();

}  // namespace engine
