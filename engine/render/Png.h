#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// PNG reading and writing over zlib. Pixels are RGBA, 8 bits per channel, rows top first.
struct Png {
    static std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgba);
    // Non-interlaced PNG of any colour type at 1, 2, 4, 8 or 16 bits; false (with the reason) otherwise.
    static bool Decode(const std::vector<uint8_t>& file, int& width, int& height, std::vector<uint8_t>& rgba,
                       std::string* error = nullptr);
};

}  // namespace engine
