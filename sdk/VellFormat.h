#pragma once
// Number texts as the SDK writes them in log lines and documents.
#include <string>

namespace vell {

// Shortest decimal that reads back as the same float: 2.5 → "2.5", 60 → "60", -1 → "-1".
std::string FloatText(float value);
// "True" or "False".
inline const char* BoolText(bool value) { return value ? "True" : "False"; }

// The screen size in pixels.
int ScreenWidth();
int ScreenHeight();

}  // namespace vell
