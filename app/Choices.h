#pragma once
// The choices the autoplayer makes as a person would, drawn from the run's seed.
#include <cstdint>
#include <random>
#include <utility>

namespace autoplay {

// How often the autoplayer takes the other way, each a share from 0 to 1.
struct Choices {
    // Rows with a right and a wrong gate where it takes the wrong one.
    float mistakes = 0.1f;
    // Video offers it says no to: a screen's video button (no thanks, give up), a video offer on the track (passed
    // beside), the reward boxes' keys, the home's free-coin ring, the dance shop's videos, the rating prompt's stars
    // (closed instead).
    float declines = 0.3f;
    // Hazards on the girl's line it runs into instead of passing beside them.
    float hazards = 0.2f;
    // The places where it makes a person's aside, each once where the game offers it: the tutorial closed by its
    // button, the locked levels' icon pressed on the start screen, a reward box pressed with no key left, the HUD's
    // restart after the first wrong gate of a level, a dance pressed first in the dance shop (one she owns, or one
    // too dear), a dance party watched to its end without a tap, a longer stay by the garage, off a phone a key the
    // desktop game reads, and a no to the privacy terms before the yes.
    float asides = 0.25f;
};

// One seeded stream of draws. Each kind of choice has its own stream, so a share set to 0 leaves the draws of the
// others, and so the road they lead to, as they were.
class Chooser {
public:
    Chooser(uint64_t seed, uint32_t stream) {
        std::seed_seq seeds{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32), stream};
        rng_.seed(seeds);
    }
    // True with the chance `share`.
    bool Chance(float share) { return std::uniform_real_distribution<float>(0, 1)(rng_) < share; }
    // One of 0 to n - 1, each as likely.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

private:
    std::mt19937_64 rng_;
};

// The video offers of one part of the game: whether each is taken, drawn from its own stream, and how many went
// each way.
class Offers {
public:
    Offers(uint64_t seed, uint32_t stream, float declines) : chooser_(seed, stream), declines_(declines) {}
    // Whether this offer is taken (counted either way).
    bool Take() {
        const bool take = !chooser_.Chance(declines_);
        ++(take ? taken_ : declined_);
        return take;
    }
    // A video taken has failed: it gave nothing, and counts as failed instead of taken.
    void Failed() {
        --taken_;
        ++failed_;
    }
    // The offers taken and declined since the last call.
    std::pair<int32_t, int32_t> TakeCounts() {
        const std::pair<int32_t, int32_t> counts{taken_, declined_};
        taken_ = declined_ = 0;
        return counts;
    }
    // The videos taken that failed since the last call.
    int32_t TakeFailedCount() { return std::exchange(failed_, 0); }
    // The stream, for the part's other choices.
    Chooser& chooser() { return chooser_; }

private:
    Chooser chooser_;
    float declines_;
    int32_t taken_ = 0;
    int32_t declined_ = 0;
    int32_t failed_ = 0;
};

}  // namespace autoplay
