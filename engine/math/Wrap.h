#pragma once
// 32-bit integer arithmetic that wraps around as the platform's unchecked integer arithmetic does
// (2147483647 + 1 is -2147483648), without the undefined behaviour of signed overflow in C++. For sums and
// products of stored or parsed values, whose results saved data may already hold.
#include <cstdint>

namespace engine {

constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int32_t WrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

}  // namespace engine
