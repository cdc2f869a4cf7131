#pragma once
#include <cstdint>

namespace engine {

// The shared seeded generator (xorshift128+ under a SplitMix64 seed).
class Rng {
public:
    explicit Rng(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();
    // Uniform in [0, 1).
    double NextDouble() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform int in [min, max); min when max <= min.
    int NextInt(int min, int max);

private:
    uint64_t s0_ = 0, s1_ = 0;
};

struct Random {
    static void InitState(uint64_t seed);
    // Integers: maximum exclusive. Floats: maximum inclusive.
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();
    static Rng& shared();
};

// A generator seeded from the clock, for code that asks for a fresh one; SetSeedSource makes every
// new one repeatable.
class SystemRandom {
public:
    SystemRandom();
    explicit SystemRandom(int seed) : rng_(static_cast<uint64_t>(seed)) {}
    int Next(int min, int max) { return rng_.NextInt(min, max); }
    int Next(int max) { return rng_.NextInt(0, max); }
    double NextDouble() { return rng_.NextDouble(); }
    static void SetSeedSource(uint64_t seed);

private:
    Rng rng_;
};

}  // namespace engine
