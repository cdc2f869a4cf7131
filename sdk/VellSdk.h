#pragma once
// Bringing the SDK up from an application: its settings, its scene objects, and the start.
#include "sdk/VellUtils.h"

class VellSdk {
public:
    // Registers the SDK's types and applies the settings (server address, privacy-page folder, company
    // texts, AES values, or the configuration text itself). Call before the scene starts, so that start-up's
    // VellUtils::LaunchAdCompent reads them.
    static void Configure(const VellSettings& settings);

    // Configure, then start the SDK now: takes the scene's "VellUtilsPar" (or builds it, with the widget
    // templates from the content folder or from code, and the SDK's "Canvas" when the scene has none) and
    // calls LaunchAdCompent. Answers whether the SDK is ready on return; off Android and outside the editor
    // it becomes ready later, when the analytics login answers (or fails, or times out).
    static bool BringUp(const VellSettings& settings);
};
