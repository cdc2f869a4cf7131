#pragma once
#include <string>

#include "engine/math/Math.h"

namespace engine {

// Colour conversions the game uses beside plain RGBA.
struct ColorUtility {
    // Hue, saturation and value in [0, 1].
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    // Values above 1 give HDR colours when hdr is set; otherwise the result is clamped to [0, 1].
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
    // "#RGB", "#RRGGBB", "#RRGGBBAA" or a few colour names ("red", "white"...).
    static bool TryParseHtmlString(const std::string& text, Color& out);
    static std::string ToHtmlStringRGB(Color c);
    static std::string ToHtmlStringRGBA(Color c);
};

}  // namespace engine
