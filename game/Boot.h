#pragma once
// The one entry through which the app and the tests start the game: registers every engine and game type,
// applies the boot settings to the build settings, and loads the scene "Main" (whose start-up runs in the first
// frames). The content folder, the saved state and the platform identity are set up by the caller.
#include <string>

struct BootSettings {
    // Base address (scheme and host, e.g. "http://127.0.0.1:8080") of the remote bundle server. Empty: the
    // built-in resources; otherwise the scene root, the shared templates and the levels come from bundles
    // below the server's fixed folders.
    std::string bundleServerUrl;
};

// Answers whether "Main" was loaded.
bool BootMain(const BootSettings& settings);
