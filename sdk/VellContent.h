#pragma once
// The SDK's content as object trees: the scene roots "VellUtilsPar" and "Canvas", the widget templates and
// the configuration resource. The content program writes them; tests build them directly.
#include <string>

#include "engine/core/Core.h"

namespace vellcontent {

// Resource paths the SDK's content is written under.
constexpr const char* kConfigPath = "VellConfig/configs";
constexpr const char* kFontPath = "Fonts/SIMHEI";
constexpr const char* kPrivacyPanelPath = "Prefabs/VellSdk/PrivacyPanel";
constexpr const char* kPrivacyWidgetPath = "Prefabs/VellSdk/PrivacyWidget";
constexpr const char* kMoreGamesWidgetPath = "Prefabs/VellSdk/MoreGamesWidget";
constexpr const char* kNativeBannerPath = "Prefabs/VellSdk/NativeBanner";
constexpr const char* kNativeIntersititialPath = "Prefabs/VellSdk/NativeIntersititial";
constexpr const char* kNativeIconPath = "Prefabs/VellSdk/NativeIcon";
constexpr const char* kRecommentIconPath = "Prefabs/VellSdk/RecommentIcon";

// The widget templates the facade instantiates (inert trees unless inWorld).
struct Templates {
    engine::GameObject* privacyPanel = nullptr;
    engine::GameObject* privacyWidget = nullptr;
    engine::GameObject* moreGamesWidget = nullptr;
    engine::GameObject* nativeBanner = nullptr;
    engine::GameObject* nativeIntersititial = nullptr;
    engine::GameObject* nativeIcon = nullptr;
};

engine::GameObject* BuildPrivacyPanel(bool inWorld = false);
engine::GameObject* BuildPrivacyWidget(bool inWorld = false);
engine::GameObject* BuildMoreGamesWidget(bool inWorld = false);
engine::GameObject* BuildNativeBanner(bool inWorld = false);
engine::GameObject* BuildNativeIntersititial(bool inWorld = false);
engine::GameObject* BuildNativeIcon(bool inWorld = false);
engine::GameObject* BuildRecommentIcon(bool inWorld = false);
// Every template, as inert trees.
Templates BuildTemplates();

// "VellUtilsPar" with its inactive child "VellUtils" carrying the facade and the templates.
engine::GameObject* BuildVellUtilsPar(const Templates& templates, bool inWorld = false);
// The SDK's own overlay canvas "Canvas" (1080 units wide, drawn above the game's canvas).
engine::GameObject* BuildCanvas(bool inWorld = false);

// The configuration resource: "other" (the analytics app id and the settings' keys, empty) and the "test"
// section with every key the SDK and the game read.
std::string BuildConfigText();

}  // namespace vellcontent
