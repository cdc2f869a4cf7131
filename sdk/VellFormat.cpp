/*
 * Formats floats through the engine's JSON number text and passes on its screen size.
 */
#include "sdk/VellFormat.h"

#include "engine/json/Json.h"
#include "engine/render/Screen.h"

namespace vell {

std::string FloatText(float value) { return engine::JsonValue(value).Text(); }

int ScreenWidth() { return engine::Screen::width; }
int ScreenHeight() { return engine::Screen::height; }

}  // namespace vell
