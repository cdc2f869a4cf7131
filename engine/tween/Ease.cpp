/*
 * Turns elapsed time into an eased fraction, with no state kept between calls. EvaluateEase
 * settles the finished cases first, then divides time by duration and hands the fraction to one
 * formula per ease. Bounce, elastic and flash shapes go through the helpers above it. The formulas
 * count on a fraction from 0 up to but not including 1, because the end is answered before the
 * switch.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal steepness, 7.5625 being 2.75 squared, so the first reaches 1 at s = 1 /
// 2.75. Each later arc is centred on its lowest point: s = 0.5 is 0.0455 left of the second centre
// and gives 0.0156 + 0.75 = 0.7656.
float OutBounce(float s) {
    if (s < 1.0f / 2.75f) return 7.5625f * s * s;
    if (s < 2.0f / 2.75f) {
        s -= 1.5f / 2.75f;
        return 7.5625f * s * s + 0.75f;
    }
    if (s < 2.5f / 2.75f) {
        s -= 2.25f / 2.75f;
        return 7.5625f * s * s + 0.9375f;
    }
    s -= 2.625f / 2.75f;
    return 7.5625f * s * s + 0.984375f;
}
// OutBounce mirrored in both time and value, so InBounce(0.5) is 1 - 0.7656 = 0.2344.
float InBounce(float s) { return 1.0f - OutBounce(1.0f - s); }

// Amplitude and phase shift of the elastic eases; an amplitude below 1 cannot reach the end value.
void ElasticShape(float amplitude, float period, float& a, float& shift) {
    // The shift makes a * sin(-shift * 2pi / period) equal -1, which is what lets the elastic
    // curves meet 0 and 1 at their ends. The asin needs a of at least 1, which this branch
    // guarantees.
    if (amplitude < 1.0f) {
        a = 1.0f;
        shift = period / 4.0f;
    } else {
        a = amplitude;
        shift = period / kTwoPi * std::asin(1.0f / a);
    }
}

// n flashes over the duration, each a back-and-forth between start and end; `power` above 0 makes them fade
// towards the final value, below 0 makes them start weak and grow.
float FlashShape(Ease ease, float s, float overshoot, float power) {
    // The flash count is rounded and at least 1; the default overshoot of 1.70158 gives 2.
    int n = static_cast<int>(std::floor(overshoot + 0.5f));
    if (n < 1) n = 1;
    const float len = 1.0f / static_cast<float>(n);
    int k = static_cast<int>(std::floor(s / len));
    // At s = 1 the division yields k = n, one past the last flash; holding it at n - 1 makes u
    // come out as 1.
    if (k > n - 1) k = n - 1;
    float u = (s - static_cast<float>(k) * len) / len;
    if (u > 1.0f) u = 1.0f;
    float w;
    switch (ease) {
        case Ease::InFlash: w = u * u; break;
        case Ease::OutFlash: w = 1.0f - (1.0f - u) * (1.0f - u); break;
        case Ease::InOutFlash: w = u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u); break;
        default: w = u; break;
    }
    // Odd flashes run backwards so that neighbours join without a jump. With n = 4 and s = 0.3, k
    // is 1 and u is 0.2, so a plain Flash gives 0.8.
    if (k % 2 == 1) w = 1.0f - w;
    // An odd count finishes at the end value, an even count back at the start.
    const float final = (n % 2 == 1) ? 1.0f : 0.0f;
    if (power > 1.0f) power = 1.0f;
    if (power < -1.0f) power = -1.0f;
    // The distance from the final value shrinks with s: the 0.8 above, with power 0.5, becomes 0.8
    // * 0.85 = 0.68.
    if (power >= 0.0f) return final + (w - final) * (1.0f - power * s);
    return w * (1.0f + power * (1.0f - s));
}

}  // namespace

float EvaluateEase(Ease ease, float time, float duration, float overshoot, float period) {
    if (duration <= 0.0f || time >= duration) {
        // Flash eases may finish at 0, so they can't share the plain 1 below. The comparison
        // relies on the flash family being last in the enum.
        if (ease >= Ease::Flash) return FlashShape(ease, 1.0f, overshoot, period);
        return 1.0f;
    }
    float s = time <= 0.0f ? 0.0f : time / duration;
    switch (ease) {
        case Ease::Linear: return s;
        case Ease::InSine: return 1.0f - std::cos(s * kHalfPi);
        case Ease::OutSine: return std::sin(s * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * s) - 1.0f);
        case Ease::InQuad: return s * s;
        case Ease::OutQuad: return -s * (s - 2.0f);
        // InOut eases double s and join two half-size curves at 0.5. Here s = 0.75 becomes 1.5,
        // then 0.5, and gives 0.875.
        case Ease::InOutQuad:
            s *= 2.0f;
            if (s < 1.0f) return 0.5f * s * s;
            s -= 1.0f;
            return -0.5f * (s * (s - 2.0f) - 1.0f);
        case Ease::InCubic: return s * s * s;
        case Ease::OutCubic: s -= 1.0f; return s * s * s + 1.0f;
        case Ease::InOutCubic:
            s *= 2.0f;
            if (s < 1.0f) return 0.5f * s * s * s;
            // The second half runs from -1 to 0. Odd powers keep their sign and add 2; the even
            // power in InOutQuart is negated instead.
            s -= 2.0f;
            return 0.5f * (s * s * s + 2.0f);
        case Ease::InQuart: return s * s * s * s;
        case Ease::OutQuart: s -= 1.0f; return -(s * s * s * s - 1.0f);
        case Ease::InOutQuart:
            s *= 2.0f;
            if (s < 1.0f) return 0.5f * s * s * s * s;
            s -= 2.0f;
            return -0.5f * (s * s * s * s - 2.0f);
        case Ease::InQuint: return s * s * s * s * s;
        case Ease::OutQuint: s -= 1.0f; return s * s * s * s * s + 1.0f;
        case Ease::InOutQuint:
            s *= 2.0f;
            if (s < 1.0f) return 0.5f * s * s * s * s * s;
            s -= 2.0f;
            return 0.5f * (s * s * s * s * s + 2.0f);
        // The formula gives 1/1024 at s = 0, so the start is returned exactly.
        case Ease::InExpo: return s == 0.0f ? 0.0f : std::exp2(10.0f * (s - 1.0f));
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * s);
        case Ease::InOutExpo:
            if (s == 0.0f) return 0.0f;
            s *= 2.0f;
            if (s < 1.0f) return 0.5f * std::exp2(10.0f * (s - 1.0f));
            return 0.5f * (2.0f - std::exp2(-10.0f * (s - 1.0f)));
        case Ease::InCirc: return -(std::sqrt(1.0f - s * s) - 1.0f);
        case Ease::OutCirc: s -= 1.0f; return std::sqrt(1.0f - s * s);
        case Ease::InOutCirc:
            s *= 2.0f;
            if (s < 1.0f) return -0.5f * (std::sqrt(1.0f - s * s) - 1.0f);
            s -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - s * s) + 1.0f);
        case Ease::InElastic: {
            if (s == 0.0f) return 0.0f;
            // A period of zero or less takes the default, which also keeps the division by p
            // valid.
            float p = period > 0.0f ? period : 0.3f, a, shift;
            ElasticShape(overshoot, p, a, shift);
            s -= 1.0f;
            return -(a * std::exp2(10.0f * s) * std::sin((s - shift) * kTwoPi / p));
        }
        case Ease::OutElastic: {
            if (s == 0.0f) return 0.0f;
            float p = period > 0.0f ? period : 0.3f, a, shift;
            ElasticShape(overshoot, p, a, shift);
            return a * std::exp2(-10.0f * s) * std::sin((s - shift) * kTwoPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (s == 0.0f) return 0.0f;
            float p = period > 0.0f ? period : 0.45f, a, shift;
            ElasticShape(overshoot, p, a, shift);
            // Remaps s to -1 to 1, where both halves equal 0.5 at the middle.
            s = s * 2.0f - 1.0f;
            if (s < 0.0f) return -0.5f * (a * std::exp2(10.0f * s) * std::sin((s - shift) * kTwoPi / p));
            return a * std::exp2(-10.0f * s) * std::sin((s - shift) * kTwoPi / p) * 0.5f + 1.0f;
        }
        // Dips below 0 first: with the default overshoot, s = 0.5 gives about -0.088.
        case Ease::InBack: return s * s * ((overshoot + 1.0f) * s - overshoot);
        case Ease::OutBack: s -= 1.0f; return s * s * ((overshoot + 1.0f) * s + overshoot) + 1.0f;
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the overshoot is enlarged to keep the dip near
            // 0.1 at the default setting.
            float o = overshoot * 1.525f;
            s *= 2.0f;
            if (s < 1.0f) return 0.5f * (s * s * ((o + 1.0f) * s - o));
            s -= 2.0f;
            return 0.5f * (s * s * ((o + 1.0f) * s + o) + 2.0f);
        }
        case Ease::InBounce: return InBounce(s);
        case Ease::OutBounce: return OutBounce(s);
        case Ease::InOutBounce: return s < 0.5f ? InBounce(s * 2.0f) * 0.5f : OutBounce(s * 2.0f - 1.0f) * 0.5f + 0.5f;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash: return FlashShape(ease, s, overshoot, period);
    }
    // Reached only by a value outside the named eases, which then runs linearly.
    return s;
}

}  // namespace engine
