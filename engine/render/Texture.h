#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Png.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };
enum class TextureFormat { RGBA32, RGB24, ARGB32, Alpha8 };

// A picture held as CPU pixels (8 bits per channel), row 0 at the bottom. What draws and samplers see is the
// uploaded copy: a 2D texture's pixel writes become visible to drawing only after Apply().
class Texture : public Asset {
public:
    static constexpr const char* TypeName = "Texture";
    const char* GetTypeName() const override { return TypeName; }
    void VisitFields(FieldVisitor& v) override;

    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 texelSize() const { return {width_ ? 1.0f / width_ : 0.0f, height_ ? 1.0f / height_ : 0.0f}; }
    FilterMode filterMode() const { return filterMode_; }
    void filterMode(FilterMode f) { filterMode_ = f; }
    TextureWrapMode wrapMode() const { return wrapMode_; }
    void wrapMode(TextureWrapMode w) { wrapMode_ = w; }

    // The uploaded pixels (what drawing reads). A texture all of one colour may hold that colour alone (a render
    // texture until something draws into it, or once it is cleared whole): its pixels are made here.
    const std::vector<Color32>& uploaded() const {
        MakePixels();
        return gpu_;
    }
    std::vector<Color32>& uploaded() {
        MakePixels();
        return gpu_;
    }
    // Makes every uploaded pixel one colour, holding the colour alone until the pixels are asked for.
    void FillUploaded(Color32 c);
    // Pixels the texture holds memory for (none while it is one colour held alone and never had them).
    size_t heldPixels() const { return gpu_.capacity(); }
    Color32 UploadedAt(int x, int y) const;
    // Nearest uploaded texel at a texture coordinate, honouring the wrap mode.
    Color32 SampleUploaded(float u, float v) const;
    // A texel coordinate brought inside 0 to size - 1 by the wrap mode.
    int WrapCoord(int c, int size) const;

protected:
    void Allocate(int w, int h, Color32 fill);
    void MakePixels() const {
        if (solid_) MakeSolidPixels();
    }
    void MakeSolidPixels() const;
    int width_ = 0, height_ = 0;
    Color fill_ = Color::clear();  // content describes a texture by size and one colour
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    // Made on demand from the colour when solid_ is set (the texture is then that colour alone).
    mutable std::vector<Color32> gpu_;
    mutable bool solid_ = false;
    Color32 solidColor_;
};

class Texture2D : public Texture {
    RW_ASSET(Texture2D, Texture)
    Texture2D() = default;
    Texture2D(int w, int h, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
    // A world-owned texture filled with one colour.
    static Texture2D* New(int w, int h, Color fill = Color::clear(), const std::string& name = "");
    static Texture2D* whiteTexture();
    static Texture2D* blackTexture();

    void VisitFields(FieldVisitor& v) override;
    void OnLoaded() override;

    TextureFormat format() const { return format_; }
    bool isReadable() const { return true; }

    Color GetPixel(int x, int y) const;
    Color GetPixelBilinear(float u, float v) const;
    std::vector<Color> GetPixels() const;
    std::vector<Color> GetPixels(int x, int y, int w, int h) const;
    std::vector<Color32> GetPixels32() const { return cpu_; }
    void SetPixel(int x, int y, Color c);
    // Writes a block; parts outside the texture are dropped. A block of the wrong size is refused.
    void SetPixels(const std::vector<Color>& colors);
    void SetPixels(int x, int y, int w, int h, const std::vector<Color>& colors);
    void SetPixels32(const std::vector<Color32>& colors);
    // Sets every CPU pixel to one colour.
    void Fill(Color c);
    // Uploads the CPU pixels so drawing sees them.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    bool Reinitialize(int w, int h);
    // Copies pixels from the active render texture (bottom-left origin) into the CPU pixels.
    void ReadPixels(Rect source, int destX, int destY, bool recalculateMipMaps = true);
    // Replaces size and pixels from PNG data (also uploads); false when the data is not a readable PNG or announces
    // more than maxPixels pixels (refused before it is decoded; the texture stays as it was).
    bool LoadImage(const std::vector<uint8_t>& data, bool markNonReadable = false,
                   uint64_t maxPixels = Png::kDefaultMaxPixels);
    std::vector<uint8_t> EncodeToPNG() const;

    const std::vector<Color32>& cpuPixels() const { return cpu_; }

private:
    TextureFormat format_ = TextureFormat::RGBA32;
    std::vector<Color32> cpu_;
};

enum class RenderTextureFormat { ARGB32, Default, ARGBHalf, Depth };

class RenderTexture : public Texture {
    RW_ASSET(RenderTexture, Texture)
    RenderTexture() = default;
    RenderTexture(int w, int h, int depth = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static RenderTexture* New(int w, int h, int depth = 24, const std::string& name = "");

    void VisitFields(FieldVisitor& v) override;
    void OnLoaded() override;

    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    bool Create();
    void Release();
    bool IsCreated() const { return created_; }
    // Resizing a render texture drops its pixels.
    void width(int w);
    void height(int h);
    using Texture::height;
    using Texture::width;

    // The target of immediate drawing and ReadPixels; null draws nowhere.
    static RenderTexture* active();
    static void active(RenderTexture* rt);

    Color GetPixel(int x, int y) const { return UploadedAt(x, y); }

private:
    int depth_ = 24;
    RenderTextureFormat format_ = RenderTextureFormat::ARGB32;
    bool created_ = false;
};

// Immediate-mode matrix state for drawing into the active render texture.
struct GL {
    static void PushMatrix();
    static void PopMatrix();
    // Pixel coordinates of the active target: x from 0 to its width, y from 0 (bottom) to its height.
    static void LoadPixelMatrix();
    // x from left to right and y from bottom to top map to the target's edges (top < bottom flips y).
    static void LoadPixelMatrix(float left, float right, float bottom, float top);
    // Coordinates 0..1 over the target.
    static void LoadOrtho();
    static void LoadIdentity();
    static void MultMatrix(const Matrix4x4& m);
    // Clears the active render texture's colour.
    static void Clear(bool clearDepth, bool clearColor, Color backgroundColor, float depth = 1.0f);
    // The matrix from drawing coordinates to clip space in use now.
    static Matrix4x4 CurrentMatrix();
    static bool HasMatrix();
    static void ResetState();
};

struct Graphics {
    // Draws a texture into a rectangle of drawing coordinates (see GL), alpha-blended over the active target.
    // The rectangle's yMin edge shows the texture's top, as screen-space drawing with y down does.
    static void DrawTexture(Rect screenRect, const Texture* texture);
    static void DrawTexture(Rect screenRect, const Texture* texture, Rect sourceRect);
    // Copies (scaling, no blending) a texture into a render texture, or into the active one when dest is null.
    static void Blit(const Texture* source, RenderTexture* dest);
};

}  // namespace engine
