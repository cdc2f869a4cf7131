#pragma once

namespace engine {

// Registers the physics component types by name for content loading and installs the physics step in the
// frame loop. Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace engine
