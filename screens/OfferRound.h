#pragma once
// The showings of a screen's video offer. A rewarded video may answer late (a tester's simulated video answers
// 3 s after it is asked for, and the screen takes presses meanwhile): a reward that answers after its showing was
// answered otherwise (no thanks, another reward) or closed is dropped, so that it neither pays twice nor moves the
// level on a second time.
#include <cstdint>

namespace screens {

class OfferRound {
public:
    // The showing is over (the screen closed or opened again, no thanks pressed).
    void Next() { ++round_; }
    // The showing a video asked for now belongs to.
    int32_t current() const { return round_; }
    // True, once, when the reward of `round` answers while that showing is still on; it then ends the showing.
    bool Claim(int32_t round) {
        if (round != round_) return false;
        ++round_;
        return true;
    }

private:
    int32_t round_ = 0;
};

}  // namespace screens
