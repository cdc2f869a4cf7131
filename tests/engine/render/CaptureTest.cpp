/*
 * Captures the screen to a PNG file or a texture and checks the bytes, pixels and failure log that
 * result. A file capture is only requested by the call and appears once the world steps, whereas a
 * texture capture returns its pixels directly. The fixture gives the tests a scratch directory
 * that is deleted before and after.
 */
#include <filesystem>
#include <fstream>

#include "RenderFixture.h"

using namespace engine;

namespace {

// Binary mode keeps the bytes untranslated. A file that cannot be opened yields an empty vector.
std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores integers high byte first. The caller must make sure that four bytes exist from the
// given offset.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

class CaptureTest : public RenderTest {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        RenderTest::SetUp();
        // Only the path is set here; the directory is not created.
        dir = std::filesystem::temp_directory_path() /
              ("runway-capture-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        RenderTest::TearDown();
    }
};

TEST_F(CaptureTest, ScreenshotIsAPngOfTheScreenInTheClearColour) {
    Screen::SetSize(48, 20);
    Camera* cam = MakeCamera();
    cam->backgroundColor(Color(1, 0.5f, 0, 0));
    std::filesystem::path file = dir / "LevelPhotos" / "Level_3.png";
    ScreenCapture::CaptureScreenshot(file.string());
    EXPECT_FALSE(std::filesystem::exists(file)) << "written at the end of the frame";
    World::Step(0.02f);
    ASSERT_TRUE(std::filesystem::exists(file));

    std::vector<uint8_t> png = ReadFile(file);
    // 33 bytes are the 8-byte signature plus the 25-byte IHDR chunk, which puts width at offset 16
    // and height at 20.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(Be32(png, 16), 48u);
    EXPECT_EQ(Be32(png, 20), 20u);

    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(Png::Decode(png, w, h, rgba));
    // 0.5 * 255 = 127.5 is stored as 128, and alpha is 255 although the clear colour has 0.
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<uint8_t>{255, 128, 0, 255}));
}

TEST_F(CaptureTest, CaptureIncludesWhatPaintersDraw) {
    Screen::SetSize(4, 4);
    int id = ScreenCapture::AddPainter([](Texture2D& frame, float) { frame.SetPixel(0, 3, Color::white()); });
    Texture2D* shot = ScreenCapture::CaptureScreenshotAsTexture();
    ScreenCapture::RemovePainter(id);
    EXPECT_EQ(shot->width(), 4);
    EXPECT_EQ(shot->GetPixel(0, 3), Color::white());
    EXPECT_EQ(shot->GetPixel(1, 3), Color::black()) << "black without a camera";
}

TEST_F(CaptureTest, AnUnwritablePathIsLogged) {
    Screen::SetSize(2, 2);
    std::filesystem::create_directories(dir);
    // A regular file stands where the path needs a directory, so the write has to fail.
    std::ofstream(dir / "file") << "x";
    LogCapture log;
    EXPECT_FALSE(ScreenCapture::WriteFrame((dir / "file" / "shot.png").string()));
    EXPECT_TRUE(log.Contains("could not write"));
}

}  // namespace
