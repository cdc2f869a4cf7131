/*
 * Builds a picture of the frame and delivers it as a PNG file or a texture. Both go through
 * Frame(), which fills a temporary texture with the clear colour and lets the painters draw over
 * it in the order they were added. CaptureScreenshot only queues a request, which WritePending
 * turns into a file at the end of the frame; the other two capture methods act at once.
 */
#include "engine/render/ScreenCapture.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
struct PainterEntry {
    int id;
    ScreenCapture::Painter fn;
};
std::vector<PainterEntry>& painters() {
    static std::vector<PainterEntry> p;
    return p;
}
int nextPainter = 1;

struct Pending {
    std::string path;
    int superSize;
};
std::vector<Pending>& pending() {
    static std::vector<Pending> p;
    return p;
}

void WritePending() {
    std::vector<Pending> batch;
    // The queue is emptied before any writing, so a capture requested by a painter during the loop
    // waits for the next run instead of changing the list being walked.
    batch.swap(pending());
    for (auto& p : batch) ScreenCapture::WriteFrame(p.path, p.superSize);
}

// The frame: the clear colour of the main camera, then the painters, in a temporary texture.
std::unique_ptr<Texture2D> Frame(int superSize) {
    // Values below 1 count as 1. A 1080 x 2400 screen with superSize 2 gives 2160 x 4800 pixels,
    // and painters receive 2 as their scale.
    int s = superSize < 1 ? 1 : superSize;
    auto tex = std::make_unique<Texture2D>(Screen::width * s, Screen::height * s);
    Camera* cam = Camera::main();
    Color clear = cam ? cam->backgroundColor() : Color::black();
    clear.a = 1;
    tex->Fill(clear);
    std::vector<PainterEntry> copy = painters();
    Texture2D& frame = *tex;
    for (auto& p : copy) World::Guard("screen capture", [&] { p.fn(frame, static_cast<float>(s)); });
    tex->Apply();
    return tex;
}
}  // namespace

void ScreenCapture::CaptureScreenshot(const std::string& path, int superSize) {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        World::AddHook(FramePhase::EndOfFrame, WritePending);
    }
    pending().push_back({path, superSize});
}

Texture2D* ScreenCapture::CaptureScreenshotAsTexture(int superSize) {
    std::unique_ptr<Texture2D> t = Frame(superSize);
    Texture2D* p = t.get();
    World::Adopt(std::move(t));
    return p;
}

bool ScreenCapture::WriteFrame(const std::string& path, int superSize) {
    std::vector<uint8_t> png = Frame(superSize)->EncodeToPNG();
    std::error_code ec;
    std::filesystem::path file(path);
    // An error from making the folders is not examined here; it shows when the stream below fails
    // to open.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out || png.empty()) {
        Debug::LogError("Screen capture could not write " + path);
        return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
        Debug::LogError("Screen capture could not write " + path);
        return false;
    }
    return true;
}

int ScreenCapture::AddPainter(Painter painter) {
    int id = nextPainter++;
    painters().push_back({id, std::move(painter)});
    return id;
}

void ScreenCapture::RemovePainter(int id) {
    std::erase_if(painters(), [id](const PainterEntry& p) { return p.id == id; });
}

}  // namespace engine
