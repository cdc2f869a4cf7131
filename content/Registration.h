#pragma once

namespace content {

// Registers every engine and game type by name (content loading needs them all); safe to call twice.
void RegisterAllTypes();

}  // namespace content
