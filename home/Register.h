#pragma once

// Registers the home's components and button handlers by name (content loading and buttons need them); safe to
// call twice.
void RegisterHomeTypes();
