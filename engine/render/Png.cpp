/*
 * Converts between RGBA pixels and PNG files, using zlib for compression and checksums. Encode
 * writes one header chunk, one data chunk of unfiltered rows and an end chunk. Decode walks the
 * chunks and checks each checksum, gathers the compressed data, inflates it in one go, then undoes
 * the row filters and widens each pixel to 8-bit RGBA. Each row's filter needs the finished row
 * above, so rows must be decoded from the top down.
 */
#include "engine/render/Png.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// PNG stores integers with the highest byte first, whatever the machine's own order.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

uint32_t Get32(const uint8_t* p) {
    // The casts come before the shifts because a byte of 128 or more shifted by 24 would overflow
    // a signed int.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and data but not the length, so its start is marked after the
    // length is written.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<uint32_t>(crc));
}

const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Picks whichever of left, above and upper-left lies closest to a + b - c. Ties must go in the
// order a, b, c to match the encoder: for 50, 80, 60 the estimate is 70, b and c are both 10 away,
// and b wins.
int Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Always returns false, so a caller can set the reason and leave in one statement; error may be
// null.
bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

}  // namespace

std::vector<uint8_t> Png::Encode(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out(kSignature, kSignature + 8);
    // Widening to size_t before multiplying avoids int overflow. Bad sizes or too few pixels give
    // an empty result, and surplus bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return {};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(width));
    Put32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter method, no interlace
    Chunk(out, "IHDR", ihdr);

    size_t stride = size_t(width) * 4;
    std::vector<uint8_t> raw;
    // Each row carries one filter byte ahead of its pixels, so a row 2 pixels wide takes 9 bytes.
    raw.reserve((stride + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter: the frames are mostly flat, deflate does the rest
        raw.insert(raw.end(), rgba.begin() + y * stride, rgba.begin() + (y + 1) * stride);
    }
    // compressBound gives the worst-case size; compress2 then replaces len with the size used, and
    // z is cut to it.
    uLongf len = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(len);
    if (compress2(z.data(), &len, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
    z.resize(len);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

// Width and height are set only on success, but rgba may already be overwritten when a bad filter
// is met, so use it only after true.
bool Png::Decode(const std::vector<uint8_t>& file, int& width, int& height, std::vector<uint8_t>& rgba,
                 std::string* error, uint64_t maxPixels) {
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return Fail(error, "not a PNG file");
    size_t pos = 8;
    uint32_t w = 0, h = 0;
    int depth = 0, colorType = -1, interlace = 0;
    std::vector<uint8_t> idat, palette, trns;
    bool sawEnd = false;
    // 12 bytes is the smallest chunk: length, type and checksum with no data. This condition also
    // keeps the subtraction below from wrapping.
    while (pos + 12 <= file.size()) {
        uint32_t len = Get32(&file[pos]);
        if (len > file.size() - pos - 12) return Fail(error, "truncated chunk");
        const uint8_t* type = &file[pos + 4];
        const uint8_t* data = &file[pos + 8];
        uLong crc = crc32(0L, type, len + 4);
        if (crc != Get32(data + len)) return Fail(error, "bad chunk checksum");
        if (!std::memcmp(type, "IHDR", 4)) {
            if (len < 13) return Fail(error, "short header");
            w = Get32(data);
            h = Get32(data + 4);
            if (w == 0 || h == 0 || w > 16384 || h > 16384) return Fail(error, "unsupported size");
            if (uint64_t(w) * h > maxPixels) {
                if (error)
                    *error = "image of " + std::to_string(w) + " x " + std::to_string(h) +
                             " pixels is larger than the bound of " + std::to_string(maxPixels) + " pixels";
                return false;
            }
            depth = data[8];
            colorType = data[9];
            interlace = data[12];
        } else if (!std::memcmp(type, "PLTE", 4)) {
            palette.assign(data, data + len);
        } else if (!std::memcmp(type, "tRNS", 4)) {
            trns.assign(data, data + len);
        } else if (!std::memcmp(type, "IDAT", 4)) {
            // One compressed stream may be split over several IDAT chunks, so they are joined here
            // and inflated after the loop.
            idat.insert(idat.end(), data, data + len);
        } else if (!std::memcmp(type, "IEND", 4)) {
            sawEnd = true;
            break;
        }
        pos += 12 + len;
    }
    // colorType stays -1 until a header is read, so it also shows whether one was present.
    if (!sawEnd || colorType < 0) return Fail(error, "missing chunks");
    if (w == 0 || h == 0) return Fail(error, "unsupported size");
    if (interlace != 0) return Fail(error, "interlaced PNG is not supported");
    int channels;
    switch (colorType) {
        case 0: channels = 1; break;
        case 2: channels = 3; break;
        case 3: channels = 1; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: return Fail(error, "bad colour type");
    }
    // Depths under 8 bits are allowed only for single-channel images, which rawSample relies on
    // when it unpacks bits.
    bool depthOk = depth == 8 || depth == 16 || ((colorType == 0 || colorType == 3) && (depth == 1 || depth == 2 || depth == 4));
    if (!depthOk || (colorType == 3 && depth == 16)) return Fail(error, "bad bit depth");
    if (colorType == 3 && palette.empty()) return Fail(error, "missing palette");

    size_t bitsPerPixel = size_t(channels) * depth;
    // Rows are padded to whole bytes: 10 pixels at 1 bit take 2 bytes.
    size_t stride = (size_t(w) * bitsPerPixel + 7) / 8;
    // The filters' distance to the pixel on the left, in bytes and at least 1: 1 for 1-bit grey, 6
    // for 16-bit RGB.
    size_t bpp = (bitsPerPixel + 7) / 8;
    std::vector<uint8_t> raw((stride + 1) * h);
    uLongf rawLen = static_cast<uLongf>(raw.size());
    // The data must inflate to exactly the expected size, so the row loop can index raw without
    // further checks.
    if (uncompress(raw.data(), &rawLen, idat.data(), static_cast<uLong>(idat.size())) != Z_OK || rawLen != raw.size())
        return Fail(error, "bad image data");

    std::vector<uint8_t> prev(stride, 0), cur(stride);
    // Alpha starts opaque, so the grey and RGB cases touch it only for the transparent colour.
    rgba.assign(size_t(w) * h * 4, 255);
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* line = &raw[y * (stride + 1)];
        int filter = line[0];
        for (size_t i = 0; i < stride; ++i) {
            int x = line[1 + i];
            // Left and upper-left count as 0 in a row's first pixel. The left byte is read from
            // cur, already unfiltered, so bytes must be handled in order.
            int a = i >= bpp ? cur[i - bpp] : 0;
            int b = prev[i];
            int c = i >= bpp ? prev[i - bpp] : 0;
            switch (filter) {
                case 0: break;
                case 1: x += a; break;
                case 2: x += b; break;
                case 3: x += (a + b) / 2; break;
                case 4: x += Paeth(a, b, c); break;
                default: return Fail(error, "bad filter");
            }
            // The cast keeps the sum modulo 256, as the filters require: 200 + 100 is stored as
            // 44.
            cur[i] = static_cast<uint8_t>(x);
        }
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* px = &rgba[(size_t(y) * w + x) * 4];
            // The stored value of a channel, and the same scaled to 8 bits.
            auto rawSample = [&](int ch) -> int {
                if (depth == 8) return cur[x * channels + ch];
                if (depth == 16) return (cur[(x * channels + ch) * 2] << 8) | cur[(x * channels + ch) * 2 + 1];
                size_t bit = size_t(x) * depth;
                // The leftmost pixel sits in the highest bits. At depth 2, pixel 1 starts at bit
                // 2, so the byte is shifted right by 4 and masked with 3.
                return (cur[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
            };
            auto sample = [&](int ch) -> int {
                int v = rawSample(ch);
                if (depth == 16) return v >> 8;
                // Stretches small samples to the full range: 7 at depth 4 becomes 7 * 255 / 15 =
                // 119. Palette values are indices and must not be scaled.
                if (depth < 8 && colorType != 3) return v * 255 / ((1 << depth) - 1);
                return v;
            };
            switch (colorType) {
                case 0:
                    px[0] = px[1] = px[2] = static_cast<uint8_t>(sample(0));
                    // The transparent colour is compared before scaling, since different 16-bit
                    // values can share the same high byte.
                    if (trns.size() >= 2 && rawSample(0) == ((trns[0] << 8) | trns[1])) px[3] = 0;
                    break;
                case 2:
                    px[0] = static_cast<uint8_t>(sample(0));
                    px[1] = static_cast<uint8_t>(sample(1));
                    px[2] = static_cast<uint8_t>(sample(2));
                    if (trns.size() >= 6 && rawSample(0) == ((trns[0] << 8) | trns[1]) &&
                        rawSample(1) == ((trns[2] << 8) | trns[3]) && rawSample(2) == ((trns[4] << 8) | trns[5]))
                        px[3] = 0;
                    break;
                case 3: {
                    size_t idx = static_cast<size_t>(sample(0));
                    // An index past the end of the palette gives black.
                    if (idx * 3 + 2 < palette.size()) {
                        px[0] = palette[idx * 3];
                        px[1] = palette[idx * 3 + 1];
                        px[2] = palette[idx * 3 + 2];
                    } else {
                        px[0] = px[1] = px[2] = 0;
                    }
                    // tRNS may be shorter than the palette; entries it does not cover are opaque.
                    px[3] = idx < trns.size() ? trns[idx] : 255;
                    break;
                }
                case 4:
                    px[0] = px[1] = px[2] = static_cast<uint8_t>(sample(0));
                    px[3] = static_cast<uint8_t>(sample(1));
                    break;
                case 6:
                    for (int ch = 0; ch < 4; ++ch) px[ch] = static_cast<uint8_t>(sample(ch));
                    break;
            }
        }
        // The finished row becomes the row above for the next pass, and the old buffer is reused
        // and fully overwritten.
        std::swap(prev, cur);
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace engine
