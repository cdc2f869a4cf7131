#pragma once

// Registers the screen components by name (content loading needs them); safe to call twice.
void RegisterScreensTypes();
