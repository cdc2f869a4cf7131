#pragma once

namespace engine {

// Registers the UI module's component and asset types for content loading; safe to call again.
void RegisterUiTypes();

}  // namespace engine
