#pragma once

namespace engine {

// Registers the render module's component and asset types for content loading; safe to call again.
void RegisterRenderTypes();

}  // namespace engine
