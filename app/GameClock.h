#pragma once
// The SDK reads the wall clock for its ad intervals (the first ad's grace, the spacing of interstitials). A phone
// plays in real time, so there the two agree; runway plays on the frames' clock, many times faster than real time
// and as fast as the machine lets it. This gives the SDK the frames' clock instead, so a seed plays the same run
// however busy the machine is.
namespace autoplay {

// From now on the SDK's clock reads the time of this call plus the game's unscaled time since then; dates stay
// real. Before the game boots (the SDK takes its launch time then).
void SdkClockOnGameTime();

}  // namespace autoplay
