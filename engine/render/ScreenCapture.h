#pragma once
#include <functional>
#include <string>

namespace engine {

class Texture2D;

// Captures of the current frame. Nothing is rasterised headless: a frame is the main camera's clear colour
// (black without a camera), over which registered painters draw (the UI paints its screen-space images).
struct ScreenCapture {
    // Writes the frame as a PNG of the screen size at the end of the current frame (missing folders are
    // made); a failure is logged.
    static void CaptureScreenshot(const std::string& path, int superSize = 1);
    // The frame at once, as a world-owned texture.
    static Texture2D* CaptureScreenshotAsTexture(int superSize = 1);
    // Writes the frame now; false (logged) when the file cannot be written.
    static bool WriteFrame(const std::string& path, int superSize = 1);

    using Painter = std::function<void(Texture2D& frame, float scale)>;
    static int AddPainter(Painter painter);
    static void RemovePainter(int id);
};

}  // namespace engine
