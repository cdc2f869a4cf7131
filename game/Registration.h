#pragma once
// The game's composition root: the one place that knows every subsystem. It stands above the engine, the
// foundation, the SDK, the runner, the screens and the home; nothing below includes it.

namespace game {

// Registers every engine and game type by name (content loading needs them all); safe to call twice.
void RegisterAllTypes();

}  // namespace game
