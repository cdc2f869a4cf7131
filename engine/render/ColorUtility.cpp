/*
 * Converts colours between RGB and HSV, and between colours and HTML-style hex text. Hue is a
 * fraction of a full turn split into six sectors, and both HSV directions number the sectors
 * alike, so they must change together. Parsing writes its result only on success, and the
 * formatters leave out the leading # that the parser needs to recognise hex.
 */
#include "engine/render/ColorUtility.h"

#include <cctype>
#include <cstdio>

namespace engine {

void ColorUtility::RGBToHSV(Color c, float& h, float& s, float& v) {
    float mx = Mathf::Max(c.r, Mathf::Max(c.g, c.b));
    float mn = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
    float d = mx - mn;
    v = mx;
    s = mx > 0.0f ? d / mx : 0.0f;
    if (d <= 0.0f) {
        h = 0;
        return;
    }
    float hh;
    // The largest channel picks the sector and the other two the offset in it. For (1, 0, 0.5) red
    // leads and green is below blue, so 6 is added: -0.5 + 6 = 5.5, and h is about 0.917 rather
    // than negative.
    if (mx == c.r)
        hh = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
    else if (mx == c.g)
        hh = (c.b - c.r) / d + 2.0f;
    else
        hh = (c.r - c.g) / d + 4.0f;
    h = hh / 6.0f;
}

Color ColorUtility::HSVToRGB(float h, float s, float v, bool hdr) {
    if (s <= 0.0f) {
        float g = hdr ? v : Mathf::Clamp01(v);
        return {g, g, g, 1};
    }
    // Hue wraps, so 1.25 and -0.75 both act as 0.25. The % 6 below catches a tiny negative hue
    // whose fraction rounds up to 1.
    float hh = (h - std::floor(h)) * 6.0f;
    int i = static_cast<int>(std::floor(hh)) % 6;
    float f = hh - std::floor(hh);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    Color c;
    switch (i) {
        case 0: c = {v, t, p, 1}; break;
        case 1: c = {q, v, p, 1}; break;
        case 2: c = {p, v, t, 1}; break;
        case 3: c = {p, q, v, 1}; break;
        case 4: c = {t, p, v, 1}; break;
        default: c = {v, p, q, 1}; break;
    }
    if (!hdr) c = {Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), 1};
    return c;
}

namespace {
int Hex(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}
}  // namespace

bool ColorUtility::TryParseHtmlString(const std::string& text, Color& out) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        std::string n;
        for (char ch : text) n += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        static const std::pair<const char*, Color> names[] = {
            {"red", Color::red()},     {"green", Color::green()},   {"blue", Color::blue()},
            {"white", Color::white()}, {"black", Color::black()},   {"yellow", Color::yellow()},
            {"cyan", Color::cyan()},   {"magenta", Color::magenta()}, {"gray", Color::gray()},
            {"grey", Color::gray()},   {"clear", Color::clear()}};
        for (const auto& [name, c] : names)
            if (n == name) {
                out = c;
                return true;
            }
        return false;
    }
    std::string h = text.substr(1);
    int v[8];
    for (size_t i = 0; i < h.size(); ++i) {
        // The length check comes first so that a ninth digit is refused before it is written past
        // v.
        if (i >= 8 || (v[i] = Hex(h[i])) < 0) return false;
    }
    if (h.size() == 3 || h.size() == 4) {
        float ch[4] = {1, 1, 1, 1};
        // Multiplying by 17 repeats the digit, as in 8 * 17 = 136 = 0x88, so F reaches exactly
        // 255; without a fourth digit alpha stays 1.
        for (size_t i = 0; i < h.size(); ++i) ch[i] = (v[i] * 17) / 255.0f;
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    if (h.size() == 6 || h.size() == 8) {
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < h.size() / 2; ++i) ch[i] = (v[2 * i] * 16 + v[2 * i + 1]) / 255.0f;
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    return false;
}

std::string ColorUtility::ToHtmlStringRGB(Color c) {
    Color32 k(c);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", k.r, k.g, k.b);
    return buf;
}

std::string ColorUtility::ToHtmlStringRGBA(Color c) {
    Color32 k(c);
    char buf[10];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", k.r, k.g, k.b, k.a);
    return buf;
}

}  // namespace engine
