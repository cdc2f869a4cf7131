/*
 * Takes one wall-clock reading and advances it by game time, so 1.5 game seconds add 1500 ms.
 */
#include "app/GameClock.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Time.h"
#include "sdk/VellUtils.h"

namespace autoplay {

void SdkClockOnGameTime() {
    using engine::Time;
    // Cleared first, so a repeated call starts from the wall clock, not the earlier override.
    VellUtils::clockOverride = {};
    const int64_t startMs = VellUtils::ConvertDateTimeToLong();
    const double startGame = Time::realtimeSinceStartup;
    VellUtils::clockOverride = [startMs, startGame] {
        return startMs + static_cast<int64_t>(std::llround((Time::realtimeSinceStartup - startGame) * 1000.0));
    };
}

}  // namespace autoplay
