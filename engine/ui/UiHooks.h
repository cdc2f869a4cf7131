#pragma once

namespace engine::ui_detail {

// Registers the UI's frame hook (canvas refit, pointer polling), its screen-size listener and its screen
// capture painter, once.
void EnsureHooks();

}  // namespace engine::ui_detail
