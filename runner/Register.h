#pragma once
// Registers the level runner's component types by name (content loading and Instantiate need them).
void RegisterRunnerTypes();
