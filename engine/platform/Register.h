#pragma once

namespace engine {

// The platform module has no component types; this registers the native bridge's message delivery at the
// Input phase (safe to call again).
void RegisterPlatformTypes();

}  // namespace engine
