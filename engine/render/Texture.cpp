/*
 * Keeps textures in memory and draws them into render textures on the CPU. A Texture2D has two
 * sets of pixels, bottom row first: cpu_, which the pixel methods read and write, and gpu_, which
 * drawing uses; Apply copies the first into the second. With solid_ set, gpu_ stands empty and one
 * colour counts for the whole texture. DrawTexture hands the active render texture and the shared
 * GL matrix to Draw, which maps the rectangle to target pixels and blends texels into them. Blit
 * takes the same path with a fixed matrix and no blending.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Png.h"

namespace engine {

// ---- Texture ----

void Texture::VisitFields(FieldVisitor& v) {
    v("width", width_);
    v("height", height_);
    v("fill", fill_);
    v("filterMode", filterMode_);
    v("wrapMode", wrapMode_);
}

// Negative sizes become 0. Only gpu_ is filled, so Texture2D copies it to cpu_ right after each
// call to keep both the same size.
void Texture::Allocate(int w, int h, Color32 fill) {
    width_ = std::max(0, w);
    height_ = std::max(0, h);
    solid_ = false;
    gpu_.assign(size_t(width_) * size_t(height_), fill);
}

void Texture::FillUploaded(Color32 c) {
    // The memory is kept for the next time the pixels are made.
    gpu_.clear();
    solid_ = true;
    solidColor_ = c;
}

// Turns the solid colour into real pixels. It can be const because the texture looks the same
// before and after; only its storage changes.
void Texture::MakeSolidPixels() const {
    solid_ = false;
    gpu_.assign(size_t(width_) * size_t(height_), solidColor_);
}

// Brings a coordinate into 0..size-1 by the wrap mode. With size 4, Repeat turns -1 into 3; adding
// size is needed because -1 % 4 is -1 in C++.
int Texture::WrapCoord(int c, int size) const {
    if (size <= 0) return 0;
    switch (wrapMode_) {
        case TextureWrapMode::Repeat: return ((c % size) + size) % size;
        // One period is the image followed by its mirror image: with size 4, 4 becomes 3, 5
        // becomes 2 and -1 becomes 0.
        case TextureWrapMode::Mirror: {
            int period = 2 * size;
            int m = ((c % period) + period) % period;
            return m < size ? m : period - 1 - m;
        }
        // Mirrors below zero, then holds the edge: with size 4, -1 becomes 0, -3 becomes 2 and -9
        // becomes 3.
        case TextureWrapMode::MirrorOnce: {
            int m = c < 0 ? -c - 1 : c;
            return std::clamp(m, 0, size - 1);
        }
        default: return std::clamp(c, 0, size - 1);
    }
}

// The solid case comes first because gpu_ is empty then, and it answers without making pixels. A
// texture without area gives transparent black.
Color32 Texture::UploadedAt(int x, int y) const {
    if (solid_) return width_ > 0 && height_ > 0 ? solidColor_ : Color32(0, 0, 0, 0);
    if (gpu_.empty()) return Color32(0, 0, 0, 0);
    return gpu_[size_t(WrapCoord(y, height_)) * width_ + WrapCoord(x, width_)];
}

// Takes one texel without blending: with width 4, u = 0.6 gives 2.4 and so column 2.
Color32 Texture::SampleUploaded(float u, float v) const {
    return UploadedAt(static_cast<int>(std::floor(u * width_)), static_cast<int>(std::floor(v * height_)));
}

// ---- Texture2D ----

Texture2D::Texture2D(int w, int h, TextureFormat format, bool) : format_(format) {
    Allocate(w, h, Color32(0, 0, 0, 0));
    cpu_ = gpu_;
}

Texture2D* Texture2D::New(int w, int h, Color fill, const std::string& name) {
    auto t = std::make_unique<Texture2D>(w, h);
    Texture2D* p = t.get();
    p->name = name;
    p->fill_ = fill;
    p->Allocate(w, h, Color32(fill));
    p->cpu_ = p->gpu_;
    World::Adopt(std::move(t));
    return p;
}

namespace {
// The shared stock textures live outside the world, so World::Reset never frees them.
Texture2D* Stock(Color c, const char* name) {
    auto* t = new Texture2D(4, 4);
    t->name = name;
    t->SetPixels(std::vector<Color>(16, c));
    t->Apply();
    return t;
}
}  // namespace

Texture2D* Texture2D::whiteTexture() {
    static Texture2D* t = Stock(Color::white(), "white");
    return t;
}
Texture2D* Texture2D::blackTexture() {
    static Texture2D* t = Stock(Color::black(), "black");
    return t;
}

void Texture2D::VisitFields(FieldVisitor& v) {
    Texture::VisitFields(v);
    v("format", format_);
}

// Pixels are not among the visited fields, so both sets are rebuilt here from the size and the
// fill colour.
void Texture2D::OnLoaded() {
    Allocate(width_, height_, Color32(fill_));
    cpu_ = gpu_;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (cpu_.empty()) return Color::clear();
    return cpu_[size_t(WrapCoord(y, height_)) * width_ + WrapCoord(x, width_)];
}

// Texel centres lie at half positions, hence the 0.5 taken off: with width 4, u = 0.5 gives fx
// 1.5, an even blend of columns 1 and 2. At u = 0 it gives -0.5, and column -1 goes through the
// wrap mode, so Repeat blends in the opposite edge.
Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (cpu_.empty()) return Color::clear();
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color a = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color b = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(a, b, ty);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(cpu_.size());
    for (Color32 c : cpu_) out.push_back(c);
    return out;
}

// Positions outside the texture are wrapped, so the block holds w * h colours wherever it lies.
std::vector<Color> Texture2D::GetPixels(int x, int y, int w, int h) const {
    std::vector<Color> out;
    if (w <= 0 || h <= 0) return out;
    out.reserve(size_t(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.push_back(GetPixel(x + i, y + j));
    return out;
}

// Positions outside are dropped, not wrapped as in GetPixel. Drawing sees the change only after
// Apply.
void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    cpu_[size_t(y) * width_ + x] = Color32(c);
}

void Texture2D::SetPixels(const std::vector<Color>& colors) { SetPixels(0, 0, width_, height_, colors); }

// Needs at least w * h colours, lowest row first. Fewer leave the texture untouched, and extra
// ones are ignored.
void Texture2D::SetPixels(int x, int y, int w, int h, const std::vector<Color>& colors) {
    if (w <= 0 || h <= 0) return;
    if (colors.size() < size_t(w) * size_t(h)) {
        Debug::LogError("Texture2D.SetPixels: the block holds fewer colours than its size");
        return;
    }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) SetPixel(x + i, y + j, colors[size_t(j) * w + i]);
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() < cpu_.size()) {
        Debug::LogError("Texture2D.SetPixels32: the block holds fewer colours than the texture");
        return;
    }
    std::copy(colors.begin(), colors.begin() + static_cast<std::ptrdiff_t>(cpu_.size()), cpu_.begin());
}

void Texture2D::Fill(Color c) { std::fill(cpu_.begin(), cpu_.end(), Color32(c)); }

void Texture2D::Apply(bool, bool) {
    // Left set, it would make UploadedAt go on answering with the solid colour.
    solid_ = false;
    gpu_ = cpu_;
}

// A negative size is refused before anything changes; otherwise the old pixels are lost and both
// sets become transparent.
bool Texture2D::Reinitialize(int w, int h) {
    if (w < 0 || h < 0) return false;
    Allocate(w, h, Color32(0, 0, 0, 0));
    cpu_ = gpu_;
    return true;
}

// Copies from the active render texture into cpu_ without flipping rows, so Apply is needed before
// drawing shows the result. Each pixel outside the source or this texture is skipped, and a partly
// overlapping rectangle still copies the part that fits.
void Texture2D::ReadPixels(Rect source, int destX, int destY, bool) {
    RenderTexture* rt = RenderTexture::active();
    if (!rt) {
        Debug::LogError("ReadPixels: no active render texture to read from");
        return;
    }
    int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int rx = sx + i, ry = sy + j;
            if (rx < 0 || ry < 0 || rx >= rt->width() || ry >= rt->height()) continue;
            int dx = destX + i, dy = destY + j;
            if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
            cpu_[size_t(dy) * width_ + dx] = rt->uploaded()[size_t(ry) * rt->width() + rx];
        }
}

// Takes over the image's size and fills both pixel sets, so no Apply is needed. When decoding
// fails, the texture keeps its size and pixels.
bool Texture2D::LoadImage(const std::vector<uint8_t>& data, bool, uint64_t maxPixels) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string why;
    if (!Png::Decode(data, w, h, rgba, &why, maxPixels)) {
        Debug::LogWarning("Texture2D.LoadImage: " + why);
        return false;
    }
    Allocate(w, h, Color32(0, 0, 0, 0));
    // PNG rows run top first; texture rows bottom first.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(size_t(h - 1 - y) * w + x) * 4];
            gpu_[size_t(y) * w + x] = Color32(p[0], p[1], p[2], p[3]);
        }
    cpu_ = gpu_;
    return true;
}

// Encodes cpu_, so pixels set but not yet applied are included. Rows are flipped back to top
// first: with height 3, texture row 0 becomes PNG row 2.
std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> rgba(size_t(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Color32 c = cpu_[size_t(y) * width_ + x];
            uint8_t* p = &rgba[(size_t(height_ - 1 - y) * width_ + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return Png::Encode(width_, height_, rgba);
}

// ---- RenderTexture ----

RenderTexture::RenderTexture(int w, int h, int depth, RenderTextureFormat format) : depth_(depth), format_(format) {
    width_ = std::max(0, w);
    height_ = std::max(0, h);
}

RenderTexture* RenderTexture::New(int w, int h, int depth, const std::string& name) {
    auto t = std::make_unique<RenderTexture>(w, h, depth);
    RenderTexture* p = t.get();
    p->name = name;
    p->Create();
    World::Adopt(std::move(t));
    return p;
}

void RenderTexture::VisitFields(FieldVisitor& v) {
    Texture::VisitFields(v);
    v("depth", depth_);
    v("format", format_);
}

void RenderTexture::OnLoaded() {
    // Cleared first, or Create could return early and miss the loaded fill colour.
    created_ = false;
    Create();
}

bool RenderTexture::Create() {
    if (created_) return true;
    // Its pixels are made when something draws into it or reads them; many are never drawn into.
    FillUploaded(Color32(fill_));
    created_ = true;
    return true;
}

// Empties the pixel storage and asks for its memory back, where FillUploaded keeps it. The size
// stays; a later Create starts from the fill colour, not from the old picture.
void RenderTexture::Release() {
    gpu_.clear();
    gpu_.shrink_to_fit();
    solid_ = false;
    created_ = false;
}

// Released first, since stored pixels would not match the new size; the next draw into the active
// texture makes it again.
void RenderTexture::width(int w) {
    Release();
    width_ = std::max(0, w);
}
void RenderTexture::height(int h) {
    Release();
    height_ = std::max(0, h);
}

namespace {
Ref<RenderTexture>& activeRt() {
    static Ref<RenderTexture> r;
    return r;
}
// A render texture is made on first use, as the platform does.
RenderTexture* Target() {
    RenderTexture* rt = activeRt().get();
    // Setting the active texture creates it, but Release or a new size may have undone that since.
    if (rt && !rt->IsCreated()) rt->Create();
    return rt;
}
}  // namespace

RenderTexture* RenderTexture::active() { return activeRt().get(); }
void RenderTexture::active(RenderTexture* rt) {
    activeRt() = Ref<RenderTexture>(rt);
    if (rt && !rt->IsCreated()) rt->Create();
}

// ---- GL ----

namespace {
// An empty matrix means none is loaded, and drawing then uses the default from CurrentMatrix.
struct GlState {
    std::optional<Matrix4x4> matrix;
    std::vector<std::optional<Matrix4x4>> stack;
};
GlState& gl() {
    static GlState s;
    return s;
}
Matrix4x4 OrthoFor(float l, float r, float b, float t) { return Matrix4x4::Ortho(l, r, b, t, -1.0f, 100.0f); }
}  // namespace

// The empty state is saved too, so PopMatrix can bring back the default pixel drawing.
void GL::PushMatrix() { gl().stack.push_back(gl().matrix); }
void GL::PopMatrix() {
    auto& s = gl();
    if (s.stack.empty()) {
        Debug::LogError("GL.PopMatrix: matrix stack is empty");
        return;
    }
    s.matrix = s.stack.back();
    s.stack.pop_back();
}
// Pixels with y up, the opposite of the default in CurrentMatrix. The target's size is read now,
// so a later change of target does not alter the matrix. Without a target the area is 1 x 1.
void GL::LoadPixelMatrix() {
    RenderTexture* rt = RenderTexture::active();
    float w = rt ? static_cast<float>(rt->width()) : 1.0f, h = rt ? static_cast<float>(rt->height()) : 1.0f;
    gl().matrix = OrthoFor(0, w, 0, h);
}
void GL::LoadPixelMatrix(float left, float right, float bottom, float top) {
    // Equal edges would leave the projection with a division by zero. Swapped edges are accepted
    // and mirror the picture.
    if (left == right || bottom == top) {
        Debug::LogError("GL.LoadPixelMatrix: empty area");
        return;
    }
    gl().matrix = OrthoFor(left, right, bottom, top);
}
void GL::LoadOrtho() { gl().matrix = OrthoFor(0, 1, 0, 1); }
void GL::LoadIdentity() { gl().matrix = Matrix4x4::identity(); }
// With no matrix loaded, this starts from the default for the present target. The product is
// stored, so it no longer follows a change of target.
void GL::MultMatrix(const Matrix4x4& m) { gl().matrix = CurrentMatrix() * m; }

Matrix4x4 GL::CurrentMatrix() {
    if (gl().matrix) return *gl().matrix;
    // Without a loaded matrix, drawing is in pixels of the target with y down, as screen-space drawing is.
    RenderTexture* rt = RenderTexture::active();
    float w = rt ? static_cast<float>(rt->width()) : 1.0f, h = rt ? static_cast<float>(rt->height()) : 1.0f;
    return OrthoFor(0, w, h, 0);
}
bool GL::HasMatrix() { return gl().matrix.has_value(); }
void GL::ResetState() {
    gl().matrix.reset();
    gl().stack.clear();
}

// Fills the whole target whatever the matrix is. Only the colour is stored, no pixels are written
// here.
void GL::Clear(bool, bool clearColor, Color backgroundColor, float) {
    RenderTexture* rt = Target();
    if (!rt || !clearColor) return;
    rt->FillUploaded(Color32(backgroundColor));
}

// ---- Graphics ----

namespace {

// Source over destination, with colours not premultiplied by alpha. The added 0.5 rounds to the
// nearest value: source 200 at alpha 128 over 0 gives 100.39 + 0.5, stored as 100.
Color32 Blend(Color32 dst, Color32 src) {
    if (src.a == 255) return src;
    if (src.a == 0) return dst;
    float a = src.a / 255.0f;
    auto mix = [a](uint8_t s, uint8_t d) {
        return static_cast<uint8_t>(Mathf::Clamp(s * a + d * (1.0f - a) + 0.5f, 0.0f, 255.0f));
    };
    float outA = a + (dst.a / 255.0f) * (1.0f - a);
    return Color32(mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), Color32::To8(outA));
}

// Draws the part src of tex, in 0..1 coordinates, into rect, given in the units of m. Two opposite
// corners are transformed, so the area filled is the upright box between them.
void Draw(Rect rect, const Texture* tex, Rect src, bool blend, RenderTexture* rt, const Matrix4x4& m) {
    if (!tex || !rt || !rt->IsCreated() || tex->uploaded().empty()) return;
    int W = rt->width(), H = rt->height();
    if (W <= 0 || H <= 0) return;
    // Where the rectangle's corners land in target pixels (x right, row up).
    Vector3 c0 = m.MultiplyPoint(Vector3(rect.xMin(), rect.yMin(), 0));
    Vector3 c1 = m.MultiplyPoint(Vector3(rect.xMax(), rect.yMax(), 0));
    // The matrix gives -1..1, stretched here to 0..W and 0..H. With the default y-down matrix and
    // H 100, a rectangle from y 0 to 20 has py0 100 and py1 80.
    float px0 = (c0.x + 1) * 0.5f * W, px1 = (c1.x + 1) * 0.5f * W;
    float py0 = (c0.y + 1) * 0.5f * H, py1 = (c1.y + 1) * 0.5f * H;
    // The yMin corner shows the texture's top (v = 1), the yMax corner its bottom.
    float u0 = src.xMin(), u1 = src.xMax(), v0 = src.yMax(), v1 = src.yMin();
    if (px0 > px1) {
        std::swap(px0, px1);
        std::swap(u0, u1);
    }
    // Swapping v along with the edges keeps the picture the right way up: in that example the box
    // becomes 80 to 100, and row 99 still shows the texture's top.
    if (py0 > py1) {
        std::swap(py0, py1);
        std::swap(v0, v1);
    }
    // An empty box ends here, which also keeps zero out of the divisions below.
    if (px1 - px0 <= 0 || py1 - py0 <= 0) return;
    // Pixels whose centres fall inside the rectangle.
    int xs = std::max(0, static_cast<int>(std::ceil(px0 - 0.5f)));
    // The end is exclusive and rounded like the start: 1.5 to 3.5 covers pixels 1 and 2, and a
    // neighbour starting at 3.5 begins with pixel 3, so a shared edge leaves no gap or overlap.
    int xe = std::min(W, static_cast<int>(std::ceil(px1 - 0.5f)));
    int ys = std::max(0, static_cast<int>(std::ceil(py0 - 0.5f)));
    int ye = std::min(H, static_cast<int>(std::ceil(py1 - 0.5f)));
    if (xs >= xe || ys >= ye) return;
    const int tw = tex->width(), th = tex->height();
    const std::vector<Color32>& texels = tex->uploaded();
    // A source of one texel (a blank or a brush) is one colour over the whole rectangle; over the whole target
    // it leaves the target that colour alone (the make-up screen's blank at every level's load).
    const bool oneColour = texels.size() == 1 && (!blend || texels[0].a == 255 || texels[0].a == 0);
    // A transparent source changes nothing when blended. A half-transparent texel is not oneColour
    // when blending, because its result depends on the pixel beneath; it takes the full loop.
    if (oneColour && blend && texels[0].a == 0) return;
    if (oneColour && xs == 0 && ys == 0 && xe == W && ye == H) {
        rt->FillUploaded(texels[0]);
        return;
    }
    auto& dst = rt->uploaded();
    if (oneColour) {
        for (int y = ys; y < ye; ++y) std::fill(&dst[size_t(y) * W + xs], &dst[size_t(y) * W + xe], texels[0]);
        return;
    }
    // A texel's column depends on x alone and its row on y alone: each is found once, not once a pixel.
    std::vector<int> cols(size_t(xe - xs));
    for (int x = xs; x < xe; ++x) {
        // Measured from the uncut px0, so a rectangle partly off the target is cropped, not
        // squeezed. For a box from 0 to 4 and a whole texture 2 wide, x = 1 gives 0.375 and column
        // 0, x = 2 gives 0.625 and column 1.
        float tx = (x + 0.5f - px0) / (px1 - px0);
        float u = u0 + (u1 - u0) * tx;
        cols[size_t(x - xs)] = tex->WrapCoord(static_cast<int>(std::floor(u * tw)), tw);
    }
    for (int y = ys; y < ye; ++y) {
        float ty = (y + 0.5f - py0) / (py1 - py0);
        float v = v0 + (v1 - v0) * ty;
        const Color32* row = &texels[size_t(tex->WrapCoord(static_cast<int>(std::floor(v * th)), th)) * size_t(tw)];
        Color32* out = &dst[size_t(y) * W];
        for (int x = xs; x < xe; ++x) {
            const Color32 s = row[cols[size_t(x - xs)]];
            Color32& d = out[x];
            d = blend ? Blend(d, s) : s;
        }
    }
}

}  // namespace

void Graphics::DrawTexture(Rect screenRect, const Texture* texture) {
    DrawTexture(screenRect, texture, Rect(0, 0, 1, 1));
}

// Without an active render texture nothing is drawn.
void Graphics::DrawTexture(Rect screenRect, const Texture* texture, Rect sourceRect) {
    Draw(screenRect, texture, sourceRect, true, Target(), GL::CurrentMatrix());
}

// Replaces the target's pixels, alpha included. A null dest means the active render texture, and
// with neither nothing happens. The active texture and the GL matrix stay as they were.
void Graphics::Blit(const Texture* source, RenderTexture* dest) {
    RenderTexture* rt = dest ? dest : Target();
    if (!rt) return;
    if (!rt->IsCreated()) rt->Create();
    // Full-target quad, independent of the current matrix: v = 1 at the top row.
    Draw(Rect(-1, 1, 2, -2), source, Rect(0, 0, 1, 1), false, rt, Matrix4x4::identity());
}

}  // namespace engine
