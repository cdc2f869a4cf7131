#pragma once
#include <cstdint>

namespace engine {

// Named eases: linear, the Penner set and the flash family.
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

constexpr float kDefaultOvershoot = 1.70158f;

// The eased fraction (0 at the start, 1 at the end; Back and Elastic leave [0, 1] on the way) at `time` of
// `duration` seconds. `overshootOrAmplitude` is the overshoot of Back, the amplitude of Elastic (below 1 means
// 1) and the number of flashes of the Flash eases; `period` is Elastic's period as a fraction of the duration
// (0: 0.3, or 0.45 for InOutElastic) and the power of the Flash eases (-1 to 1). Time outside [0, duration]
// is clamped; a zero duration is complete.
float EvaluateEase(Ease ease, float time, float duration, float overshootOrAmplitude = kDefaultOvershoot,
                   float period = 0.0f);

}  // namespace engine
