#pragma once

// Registers the character model service's components by name (content loading needs them); safe to call twice.
void RegisterCharacterTypes();
