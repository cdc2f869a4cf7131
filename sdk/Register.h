#pragma once

// Registers the SDK's component types and the methods called by name (native messages, button handlers).
// Safe to call more than once.
void RegisterSdkTypes();
