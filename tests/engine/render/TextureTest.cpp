#include <fstream>

#include "RenderFixture.h"

using namespace engine;

namespace {

Texture2D* Solid(int w, int h, Color c) {
    Texture2D* t = Texture2D::New(w, h, c);
    return t;
}

// The colour of every pixel of a render texture as one letter per pixel, top row first ('.' = clear).
std::string Picture(const RenderTexture* rt) {
    std::string out;
    for (int y = rt->height() - 1; y >= 0; --y) {
        for (int x = 0; x < rt->width(); ++x) {
            Color32 c = rt->uploaded()[size_t(y) * rt->width() + x];
            char ch = '?';
            if (c == Color32(0, 0, 0, 0)) ch = '.';
            else if (c == Color32(255, 0, 0, 255)) ch = 'R';
            else if (c == Color32(0, 0, 255, 255)) ch = 'B';
            else if (c == Color32(255, 255, 255, 255)) ch = 'W';
            out += ch;
        }
        out += '\n';
    }
    return out;
}

TEST_F(RenderTest, TexturePixelsAreVisibleToDrawingOnlyAfterApply) {
    Texture2D* t = Solid(4, 2, Color::clear());
    t->SetPixel(1, 0, Color::red());
    EXPECT_EQ(t->GetPixel(1, 0), Color::red());
    EXPECT_EQ(t->uploaded()[1], Color32(0, 0, 0, 0));
    t->Apply();
    EXPECT_EQ(t->uploaded()[1], Color32(255, 0, 0, 255));

    // Writes outside the texture are dropped; a short block is refused.
    t->SetPixel(9, 9, Color::blue());
    t->SetPixels(3, 1, 2, 2, std::vector<Color>(4, Color::blue()));
    EXPECT_EQ(t->GetPixel(3, 1), Color::blue());
    LogCapture log;
    t->SetPixels(0, 0, 2, 2, std::vector<Color>(3, Color::white()));
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_NE(t->GetPixel(0, 0), Color::white());
}

TEST_F(RenderTest, ReadsOutsideATextureFollowItsWrapMode) {
    Texture2D* t = Solid(4, 1, Color::clear());
    const Color row[4] = {Color::red(), Color::green(), Color::blue(), Color::white()};
    for (int x = 0; x < 4; ++x) t->SetPixel(x, 0, row[x]);
    struct Case {
        TextureWrapMode mode;
        int x;
        Color expected;
    } cases[] = {
        {TextureWrapMode::Clamp, -3, Color::red()},   {TextureWrapMode::Clamp, 7, Color::white()},
        {TextureWrapMode::Repeat, 5, Color::green()}, {TextureWrapMode::Repeat, -1, Color::white()},
        {TextureWrapMode::Mirror, 4, Color::white()}, {TextureWrapMode::Mirror, 5, Color::blue()},
    };
    for (const auto& c : cases) {
        t->wrapMode(c.mode);
        EXPECT_EQ(t->GetPixel(c.x, 0), c.expected) << "mode " << static_cast<int>(c.mode) << " x " << c.x;
    }
}

// The dab of the make-up game: pixel matrix (0, w, h, 0) so y grows downwards, a rectangle around a pixel.
TEST_F(RenderTest, DrawTextureWithAPixelMatrixPaintsTheRectangle) {
    RenderTexture* rt = RenderTexture::New(8, 6);
    Texture2D* brush = Solid(2, 2, Color::red());
    RenderTexture::active(rt);
    GL::PushMatrix();
    GL::LoadPixelMatrix(0, 8, 6, 0);
    Graphics::DrawTexture(Rect(2, 1, 3, 2), brush);
    GL::PopMatrix();
    RenderTexture::active(nullptr);
    EXPECT_EQ(Picture(rt),
              "........\n"
              "..RRR...\n"
              "..RRR...\n"
              "........\n"
              "........\n"
              "........\n");
    // With no target nothing is drawn anywhere.
    Graphics::DrawTexture(Rect(0, 0, 8, 6), brush);
    EXPECT_EQ(rt->GetPixel(0, 0), Color::clear());
}

// The make-up screen's blank: one opaque texel over a rectangle that runs past the target's edge, drawn over a dab.
TEST_F(RenderTest, DrawTextureOfOneTexelFillsTheRectangleClipped) {
    RenderTexture* rt = RenderTexture::New(6, 4);
    RenderTexture::active(rt);
    GL::LoadPixelMatrix(0, 6, 4, 0);
    Graphics::DrawTexture(Rect(0, 0, 2, 2), Solid(2, 2, Color::red()));
    Graphics::DrawTexture(Rect(1, 1, 9, 2), Solid(1, 1, Color::blue()));
    RenderTexture::active(nullptr);
    EXPECT_EQ(Picture(rt),
              "RR....\n"
              "RBBBBB\n"
              ".BBBBB\n"
              "......\n");
}

// A render texture holds no pixels until something draws into part of it: reads see its colour, and a blank or a
// clear over the whole of it leaves it that one colour (the make-up screen's paint textures at every level load).
TEST_F(RenderTest, ARenderTextureMakesItsPixelsOnlyWhenDrawnIntoInPart) {
    RenderTexture* rt = RenderTexture::New(4, 2);
    EXPECT_EQ(rt->heldPixels(), 0u);
    EXPECT_EQ(rt->GetPixel(3, 1), Color::clear());
    RenderTexture::active(rt);
    GL::LoadPixelMatrix(0, 4, 2, 0);
    Graphics::DrawTexture(Rect(-1, -1, 9, 9), Solid(1, 1, Color::blue()));
    EXPECT_EQ(rt->heldPixels(), 0u);
    EXPECT_EQ(Picture(rt), "BBBB\nBBBB\n");

    RenderTexture* painted = RenderTexture::New(4, 2);
    RenderTexture::active(painted);
    Graphics::DrawTexture(Rect(0, 0, 4, 2), Solid(1, 1, Color::blue()));
    Graphics::DrawTexture(Rect(1, 0, 1, 1), Solid(2, 2, Color::red()));
    EXPECT_EQ(painted->heldPixels(), 8u);
    EXPECT_EQ(Picture(painted), "BRBB\nBBBB\n");
    // A blended draw of a clear texel changes nothing; a clear makes it one colour again, keeping its memory.
    Graphics::DrawTexture(Rect(0, 0, 4, 2), Solid(1, 1, Color::clear()));
    EXPECT_EQ(Picture(painted), "BRBB\nBBBB\n");
    GL::Clear(true, true, Color::white());
    EXPECT_EQ(painted->GetPixel(1, 1), Color::white());
    Graphics::DrawTexture(Rect(0, 0, 1, 1), Solid(2, 2, Color::red()));
    EXPECT_EQ(Picture(painted), "RWWW\nWWWW\n");
    EXPECT_EQ(painted->heldPixels(), 8u);
    RenderTexture::active(nullptr);
}

TEST_F(RenderTest, DrawTextureKeepsTheTextureUprightAndClipsAtTheEdges) {
    RenderTexture* rt = RenderTexture::New(4, 4);
    Texture2D* stripes = Solid(1, 2, Color::clear());
    stripes->SetPixel(0, 1, Color::red());   // top
    stripes->SetPixel(0, 0, Color::blue());  // bottom
    stripes->Apply();
    RenderTexture::active(rt);
    GL::LoadPixelMatrix(0, 4, 4, 0);  // y down
    Graphics::DrawTexture(Rect(-1, 0, 2, 2), stripes);
    GL::LoadPixelMatrix(0, 4, 0, 4);  // y up: the same draw shows the texture flipped
    Graphics::DrawTexture(Rect(2, 0, 2, 4), stripes);
    EXPECT_EQ(Picture(rt),
              "R.BB\n"
              "B.BB\n"
              "..RR\n"
              "..RR\n");
}

TEST_F(RenderTest, DrawTextureBlendsByAlphaAndClearFills) {
    RenderTexture* rt = RenderTexture::New(2, 1);
    RenderTexture::active(rt);
    GL::Clear(true, true, Color::blue());
    Graphics::DrawTexture(Rect(0, 0, 1, 1), Solid(1, 1, Color(1, 0, 0, 0.5f)));
    Graphics::DrawTexture(Rect(1, 0, 1, 1), Solid(1, 1, Color::clear()));
    EXPECT_EQ(Color32(rt->GetPixel(0, 0)), Color32(128, 0, 127, 255));
    EXPECT_EQ(Color32(rt->GetPixel(1, 0)), Color32(0, 0, 255, 255));

    // Reading back into a texture.
    Texture2D* copy = Solid(2, 1, Color::clear());
    copy->ReadPixels(Rect(0, 0, 2, 1), 0, 0);
    EXPECT_EQ(Color32(copy->GetPixel(1, 0)), Color32(0, 0, 255, 255));
    RenderTexture::active(nullptr);
    LogCapture log;
    copy->ReadPixels(Rect(0, 0, 2, 1), 0, 0);
    EXPECT_TRUE(log.Contains("no active render texture"));
}

TEST_F(RenderTest, BlitScalesATextureIntoARenderTexture) {
    RenderTexture* rt = RenderTexture::New(4, 2);
    Texture2D* src = Solid(2, 1, Color::clear());
    src->SetPixel(0, 0, Color::red());
    src->SetPixel(1, 0, Color(0, 0, 1, 0.5f));
    src->Apply();
    Graphics::Blit(src, rt);
    EXPECT_EQ(Picture(rt), "RR??\nRR??\n");
    EXPECT_EQ(Color32(rt->GetPixel(3, 0)), Color32(0, 0, 255, 128)) << "a copy, not a blend";
}

TEST_F(RenderTest, PngRoundTripAndLoadImage) {
    Texture2D* t = Solid(3, 2, Color::clear());
    t->SetPixel(0, 0, Color::red());
    t->SetPixel(2, 1, Color(0, 1, 0, 0.5f));
    std::vector<uint8_t> png = t->EncodeToPNG();
    Texture2D* back = Texture2D::New(1, 1);
    ASSERT_TRUE(back->LoadImage(png));
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(Color32(back->GetPixel(0, 0)), Color32(255, 0, 0, 255));
    EXPECT_EQ(Color32(back->GetPixel(2, 1)), Color32(0, 255, 0, 128));
    EXPECT_EQ(back->uploaded().size(), 6u) << "loading uploads";

    LogCapture log;
    std::vector<uint8_t> broken = png;
    broken[broken.size() / 2] ^= 0xFF;
    EXPECT_FALSE(back->LoadImage(broken));
    EXPECT_FALSE(back->LoadImage({1, 2, 3}));
    EXPECT_EQ(back->width(), 3) << "a failed load keeps the texture";
}

void put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) o.push_back(static_cast<uint8_t>(v >> s));
}

void chunk(std::vector<uint8_t>& o, const char* type, const std::vector<uint8_t>& d) {
    put32(o, static_cast<uint32_t>(d.size()));
    size_t start = o.size();
    o.insert(o.end(), type, type + 4);
    o.insert(o.end(), d.begin(), d.end());
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = start; i < o.size(); ++i) {
        crc ^= o[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put32(o, crc ^ 0xFFFFFFFFu);
}

// A hand-made 2 x 2 palette image with filters, as other encoders write them.
TEST_F(RenderTest, PngDecodesPaletteImages) {
    // Rows: filter 0 then indices (1 bit per pixel): row 0 = 0b01000000, row 1 = 0b10000000.
    std::vector<uint8_t> raw = {0, 0x40, 2, 0x80};  // row 1 uses the "up" filter: 0x40 + 0x80 = 0xC0
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Stored (uncompressed) deflate block inside a zlib stream.
    std::vector<uint8_t> z = {0x78, 0x01, 0x01, static_cast<uint8_t>(raw.size()), 0,
                              static_cast<uint8_t>(~raw.size()), 0xFF};
    z.insert(z.end(), raw.begin(), raw.end());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    std::vector<uint8_t> file = {137, 80, 78, 71, 13, 10, 26, 10};
    std::vector<uint8_t> ihdr;
    put32(ihdr, 2);
    put32(ihdr, 2);
    ihdr.insert(ihdr.end(), {1, 3, 0, 0, 0});
    chunk(file, "IHDR", ihdr);
    chunk(file, "PLTE", {255, 0, 0, 0, 0, 255});
    chunk(file, "tRNS", {128});
    chunk(file, "IDAT", z);
    chunk(file, "IEND", {});
    std::string why;
    ASSERT_TRUE(Png::Decode(file, w, h, rgba, &why)) << why;
    ASSERT_EQ(w, 2);
    // Top row: index 0 (red, alpha 128), index 1 (blue). Bottom row: both index 1.
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 8), (std::vector<uint8_t>{255, 0, 0, 128, 0, 0, 255, 255}));
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin() + 8, rgba.end()), (std::vector<uint8_t>{0, 0, 255, 255, 0, 0, 255, 255}));
}

// A PNG's header announces its size before any pixel data: an image past the bound is refused right there. The
// pixel data here is not even deflate, so a decoder that went on to inflate (or to allocate the gigabyte the header
// asks for) would fail otherwise, or not at all.
TEST_F(RenderTest, PngPastItsPixelBoundIsRefusedFromItsHeader) {
    auto announcing = [](uint32_t w, uint32_t h) {
        std::vector<uint8_t> file = {137, 80, 78, 71, 13, 10, 26, 10};
        std::vector<uint8_t> ihdr;
        put32(ihdr, w);
        put32(ihdr, h);
        ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
        chunk(file, "IHDR", ihdr);
        chunk(file, "IDAT", {0x78, 0x01, 0xff, 0xff});
        chunk(file, "IEND", {});
        return file;
    };
    struct Case {
        uint32_t w, h;
        uint64_t bound;
        const char* error;
    } cases[] = {
        {16384, 16384, Png::kDefaultMaxPixels, "image of 16384 x 16384 pixels is larger than the bound of 16777216 pixels"},
        {4097, 4096, Png::kDefaultMaxPixels, "image of 4097 x 4096 pixels is larger than the bound of 16777216 pixels"},
        {11, 10, 100, "image of 11 x 10 pixels is larger than the bound of 100 pixels"},
        {16385, 1, Png::kDefaultMaxPixels, "unsupported size"},
        {0, 5, Png::kDefaultMaxPixels, "unsupported size"},
        // Within the bound the decoder reaches the pixel data, which is broken.
        {4096, 4096, Png::kDefaultMaxPixels, "bad image data"},
        {10, 10, 100, "bad image data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        std::string why;
        EXPECT_FALSE(Png::Decode(announcing(c.w, c.h), w, h, rgba, &why, c.bound));
        EXPECT_EQ(why, c.error);
        EXPECT_EQ(rgba.capacity(), 0u);
    }

    // A whole image at the bound loads; one past it leaves the texture as it was.
    Texture2D* t = Texture2D::New(1, 1);
    const std::vector<uint8_t> pixels(10 * 11 * 4, 90);
    EXPECT_TRUE(t->LoadImage(Png::Encode(10, 10, pixels), false, 100));
    EXPECT_EQ(t->width(), 10);
    LogCapture log;
    EXPECT_FALSE(t->LoadImage(Png::Encode(10, 11, pixels), false, 100));
    EXPECT_EQ(t->height(), 10);
}

}  // namespace
