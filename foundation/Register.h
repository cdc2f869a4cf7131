#pragma once

// Registers the foundation's components by name (content loading needs them) and its button handlers; safe to
// call twice.
void RegisterFoundationTypes();
