#pragma once

namespace engine {

// Registers the animation components and assets for content loading and starts their frame clock.
// Safe to call more than once.
void RegisterAnimTypes();

}  // namespace engine
