#pragma once

namespace engine {

// Registers the render module's component and asset types for content loading, and lets mesh colliders
// without triangles of their own use the mesh their object draws; safe to call again.
void RegisterRenderTypes();

}  // namespace engine
