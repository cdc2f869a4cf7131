/*
 * Checks EvaluateEase against tables of expected values, sampled at five fixed points of the
 * curve. One table relies on the function's default parameters and the other passes overshoot and
 * period explicitly. The last test reuses the default table to show that only the ratio of time to
 * duration matters and that time is pinned to the tween's ends. A new ease is covered by adding a
 * row; the loops need no change.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EvaluateEase;

namespace {

// v[i] belongs to kTimes[i], so the two arrays must keep the same length and order.
struct EaseRow {
    Ease ease;
    float v[5];  // at t = 0, 0.25, 0.5, 0.75, 1
};

// Computed independently from the textbook formulas (b = 0, c = 1, d = 1; overshoot and elastic amplitude
// 1.70158, elastic period 0.3 or 0.45 for in-out; flash count 2 and power 0).
const EaseRow kDefaults[] = {
    {Ease::Linear, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {Ease::InSine, {0.0f, 0.07612047f, 0.2928932f, 0.6173166f, 1.0f}},
    {Ease::OutSine, {0.0f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0f}},
    {Ease::InOutSine, {0.0f, 0.1464466f, 0.5f, 0.8535534f, 1.0f}},
    {Ease::InQuad, {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {Ease::OutQuad, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {Ease::InOutQuad, {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {Ease::InCubic, {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {Ease::OutCubic, {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {Ease::InOutCubic, {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
    {Ease::InQuart, {0.0f, 0.00390625f, 0.0625f, 0.3164062f, 1.0f}},
    {Ease::OutQuart, {0.0f, 0.6835938f, 0.9375f, 0.9960938f, 1.0f}},
    {Ease::InOutQuart, {0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f}},
    {Ease::InQuint, {0.0f, 0.0009765625f, 0.03125f, 0.2373047f, 1.0f}},
    {Ease::OutQuint, {0.0f, 0.7626953f, 0.96875f, 0.9990234f, 1.0f}},
    {Ease::InOutQuint, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {Ease::InExpo, {0.0f, 0.005524272f, 0.03125f, 0.1767767f, 1.0f}},
    {Ease::OutExpo, {0.0f, 0.8232233f, 0.96875f, 0.9944757f, 1.0f}},
    {Ease::InOutExpo, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {Ease::InCirc, {0.0f, 0.03175416f, 0.1339746f, 0.3385622f, 1.0f}},
    {Ease::OutCirc, {0.0f, 0.6614378f, 0.8660254f, 0.9682458f, 1.0f}},
    {Ease::InOutCirc, {0.0f, 0.0669873f, 0.5f, 0.9330127f, 1.0f}},
    {Ease::InElastic, {0.0f, -0.005524272f, -0.05288374f, -0.1223789f, 1.0f}},
    {Ease::OutElastic, {0.0f, 0.7008444f, 0.9783663f, 1.005524f, 1.0f}},
    {Ease::InOutElastic, {0.0f, 0.02579667f, 0.5f, 1.001858f, 1.0f}},
    {Ease::InBack, {0.0f, -0.06413656f, -0.0876975f, 0.1825903f, 1.0f}},
    {Ease::OutBack, {0.0f, 0.8174097f, 1.087697f, 1.064137f, 1.0f}},
    {Ease::InOutBack, {0.0f, -0.09968184f, 0.5f, 1.099682f, 1.0f}},
    {Ease::InBounce, {0.0f, 0.02734375f, 0.234375f, 0.5273438f, 1.0f}},
    {Ease::OutBounce, {0.0f, 0.4726562f, 0.765625f, 0.9726562f, 1.0f}},
    {Ease::InOutBounce, {0.0f, 0.1171875f, 0.5f, 0.8828125f, 1.0f}},
    {Ease::Flash, {0.0f, 0.5f, 1.0f, 0.5f, 0.0f}},
    {Ease::InFlash, {0.0f, 0.25f, 1.0f, 0.75f, 0.0f}},
    {Ease::OutFlash, {0.0f, 0.75f, 1.0f, 0.25f, 0.0f}},
    {Ease::InOutFlash, {0.0f, 0.5f, 1.0f, 0.5f, 0.0f}},
};

// The two parameters change meaning with the ease. overshoot is also the elastic amplitude and the
// flash count, and period is also the flash power. Flash with count 3 and power 0 splits the time
// into three ramps, up, down and up: t = 0.25 is 0.75 of the way up the first, t = 0.5 is halfway
// down the second, and t = 0.75 is 0.25 up the third.
struct ParamRow {
    Ease ease;
    float overshoot, period;
    float v[5];
};

// Overshoot, amplitude, period and the flash count and power, away from their defaults.
const ParamRow kParams[] = {
    {Ease::OutBack, 3.0f, 0.0f, {0.0f, 1.0f, 1.25f, 1.125f, 1.0f}},
    {Ease::InElastic, 0.5f, 0.3f, {0.0f, -0.005524272f, -0.015625f, 0.08838835f, 1.0f}},
    {Ease::InElastic, 1.0f, 0.5f, {0.0f, -0.005524272f, 0.03125f, -0.1767767f, 1.0f}},
    {Ease::OutElastic, 0.5f, 0.3f, {0.0f, 0.9116117f, 1.015625f, 1.005524f, 1.0f}},
    {Ease::OutElastic, 1.0f, 0.5f, {0.0f, 1.176777f, 0.96875f, 1.005524f, 1.0f}},
    {Ease::Flash, 3.0f, 0.0f, {0.0f, 0.75f, 0.5f, 0.25f, 1.0f}},
    {Ease::Flash, 3.0f, 1.0f, {0.0f, 0.8125f, 0.75f, 0.8125f, 1.0f}},
    {Ease::Flash, 4.0f, -1.0f, {0.0f, 0.25f, 0.0f, 0.75f, 0.0f}},
    {Ease::InFlash, 3.0f, 0.0f, {0.0f, 0.5625f, 0.75f, 0.0625f, 1.0f}},
    {Ease::InFlash, 3.0f, 1.0f, {0.0f, 0.671875f, 0.875f, 0.765625f, 1.0f}},
    {Ease::OutFlash, 3.0f, 0.0f, {0.0f, 0.9375f, 0.25f, 0.4375f, 1.0f}},
    {Ease::OutFlash, 3.0f, 1.0f, {0.0f, 0.953125f, 0.625f, 0.859375f, 1.0f}},
    {Ease::InOutFlash, 3.0f, 0.0f, {0.0f, 0.875f, 0.5f, 0.125f, 1.0f}},
    {Ease::InOutFlash, 3.0f, 1.0f, {0.0f, 0.90625f, 0.75f, 0.78125f, 1.0f}},
};

// Quarters are exact in binary floating point, also when multiplied by 4, so the tolerances only
// have to absorb rounding inside the curves.
const float kTimes[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

}  // namespace

// Overshoot and period are left out of the call on purpose to the check: the rows for Back,
// Elastic and Flash hold only while the function's own defaults match the table. InOutQuad at t =
// 0.25, for example, is 2 * 0.25 * 0.25 = 0.125.
TEST(Ease, DefaultsMatchReferenceTable) {
    for (const auto& row : kDefaults)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(EvaluateEase(row.ease, kTimes[i], 1.0f), row.v[i], 2e-6f)
                << "ease " << static_cast<int>(row.ease) << " at t=" << kTimes[i];
}

TEST(Ease, ParametersMatchReferenceTable) {
    for (const auto& row : kParams)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(EvaluateEase(row.ease, kTimes[i], 1.0f, row.overshoot, row.period), row.v[i], 2e-6f)
                << "ease " << static_cast<int>(row.ease) << " overshoot " << row.overshoot << " period "
                << row.period << " at t=" << kTimes[i];
}

TEST(Ease, ScalesWithDurationAndClampsTime) {
    // The same curve over 4 s, and time outside the tween pinned to its ends.
    for (const auto& row : kDefaults) {
        // 0.75 becomes 3 s of 4 s and must give the same value as 0.75 s of 1 s.
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(EvaluateEase(row.ease, kTimes[i] * 4.0f, 4.0f), row.v[i], 2e-6f) << static_cast<int>(row.ease);
        EXPECT_NEAR(EvaluateEase(row.ease, -1.0f, 4.0f), row.v[0], 1e-6f);
        // The end value is taken from the row because it is not 1 for every ease: the flash eases,
        // with their default count of 2, finish back at 0.
        EXPECT_NEAR(EvaluateEase(row.ease, 9.0f, 4.0f), row.v[4], 1e-6f);
        // Dividing time by duration would be 0 / 0 here, so this case needs its own answer, the
        // end value rather than the start.
        EXPECT_NEAR(EvaluateEase(row.ease, 0.0f, 0.0f), row.v[4], 1e-6f) << "a zero duration is complete";
    }
}
