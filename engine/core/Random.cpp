/*
 * Draws random numbers from two 64-bit words that a seed fills and each draw advances. Random's
 * functions share one generator, clock-seeded on first use until InitState reseeds it, so an
 * integer draw shifts later float results. SystemRandom objects each carry their own state.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {

static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Rng::Seed(uint64_t seed) {
    s0_ = SplitMix(seed);
    s1_ = SplitMix(seed);
    // From an all-zero state Next would return zero forever.
    if (!s0_ && !s1_) s1_ = 1;
}

uint64_t Rng::Next() {
    uint64_t x = s0_, y = s1_;
    s0_ = y;
    x ^= x << 23;
    s1_ = x ^ y ^ (x >> 17) ^ (y >> 26);
    return s1_ + y;
}

int Rng::NextInt(int min, int max) {
    if (max <= min) return min;
    // Widened first because max - min can overflow int: -2000000000 to 2000000000 spans
    // 4000000000.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

Rng& Random::shared() {
    static Rng rng(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return rng;
}
void Random::InitState(uint64_t seed) { shared().Seed(seed); }
int Random::Range(int min, int max) { return shared().NextInt(min, max); }
float Random::Range(float min, float max) {
    // Inclusive maximum: draw on a grid that contains both ends.
    double t = static_cast<double>(shared().Next() >> 40) / static_cast<double>((1ull << 24) - 1);
    return static_cast<float>(min + (max - min) * t);
}
float Random::value() { return Range(0.0f, 1.0f); }

namespace {
bool seeded = false;
Rng seedSource;
}  // namespace

// Affects only generators built afterwards; each takes the next draw, so their order of
// construction matters.
void SystemRandom::SetSeedSource(uint64_t seed) {
    seeded = true;
    seedSource.Seed(seed);
}

SystemRandom::SystemRandom()
    : rng_(seeded ? seedSource.Next()
                  : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

}  // namespace engine
