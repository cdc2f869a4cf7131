#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// PNG reading and writing over zlib. Pixels are RGBA, 8 bits per channel, rows top first.
struct Png {
    // The largest image Decode takes unless told otherwise, in pixels: 4096 × 4096, sixty-four times the largest
    // texture the content has (512 × 512). A PNG of a few hundred kilobytes can announce far more, and every
    // pixel costs its 4 bytes several times over (the inflated rows, the pixels, a texture's two copies).
    static constexpr uint64_t kDefaultMaxPixels = uint64_t(4096) * 4096;

    static std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgba);
    // Non-interlaced PNG of any colour type at 1, 2, 4, 8 or 16 bits; false (with the reason) otherwise. An image
    // whose header announces more than maxPixels pixels (or a side past 16384) is refused as soon as the header is
    // read, before anything is inflated or allocated for its pixels.
    static bool Decode(const std::vector<uint8_t>& file, int& width, int& height, std::vector<uint8_t>& rgba,
                       std::string* error = nullptr, uint64_t maxPixels = kDefaultMaxPixels);
};

}  // namespace engine
