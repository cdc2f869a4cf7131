#pragma once
#include <functional>

namespace engine {

// The screen the game draws on, in pixels. Phones report portrait sizes; the default is the reference phone.
struct Screen {
    static inline int width = 1080;
    static inline int height = 2400;
    static inline float dpi = 420.0f;

    // Changes the size and tells the listeners (canvases re-fit themselves).
    static void SetSize(int w, int h);
    static int AddSizeListener(std::function<void()> fn);
    static void RemoveSizeListener(int id);
};

}  // namespace engine
