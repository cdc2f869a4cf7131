#pragma once
// The car levels' data: the eleven cars by id (each has one template "Prefabs/zaiJus/" + its name), the rides
// that are not cars, the ornaments that share a mount place, the ride colours and the hit-point effects.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace runnercars {

// The template name of car id (1 to 11); any other id names car 1.
const std::string& CarTemplateName(int32_t carId);

// Ornaments are numbered 1 to 21 ("shiPin_" + n under the car's "addObjs/mainCarBody/shiPins").
constexpr int32_t kShiPinCount = 21;
inline bool IsShiPinId(int32_t n) { return n >= 1 && n <= kShiPinCount; }

// The ornaments hidden when ornament n is fitted to car carId, in ascending order and never n itself (ornaments
// that share n's mount place). A car id outside 1 to 11, or an ornament outside 1 to 21, hides nothing.
std::vector<int32_t> ExcludedShiPins(int32_t carId, int32_t n);

// The kinds of ride a change names; Unknown for any other text.
enum class RideKind { Car, Plane, Ufo, SmallBoat, SpeedBoat, Unknown };
RideKind RideKindOf(const std::string& zaiJuType);
// The template of a ride that is not a car ("Prefabs/zaiJus/" + name); only id 1 exists.
std::optional<std::string> RideTemplateName(RideKind kind, int32_t id);

// The colour a plane, UFO or boat takes for a paint id; ids without a colour give (0, 0, 0, 0).
engine::Color32 RideColor(int32_t colorId);

// What an obstacle hit shows, by the hit points before the hit. No sparks above 6 (the smoke is left alone);
// a smoke rate of 0 hides the smoke.
struct HitEffect {
    bool sparks;
    bool smokeChanged;
    float smokeRate;
};
HitEffect HitEffectFor(int32_t hpBefore);

// The damage smoke a ride shows after a change, by its hit points: 0 hides it.
float DamageSmokeRate(int32_t hp);

// A speed-scaled duration: base / (speed / 24), at least atLeast; base itself when the runner does not move.
float SpeedScaled(float base, float speed, float atLeast);

}  // namespace runnercars
