/*
 * Answers the car levels' questions from constant tables and short rules, keeping no state between
 * calls. Names and exclusions are found by position, with ids counted from 1, while colours and
 * hit effects are searched by key. Ids or keys outside the tables get a fixed fallback.
 */
#include "runner/CarCatalogue.h"

#include <algorithm>
#include <array>

namespace runnercars {

namespace {

// Ordered by car id, as the lookup uses id - 1: car 3 is at index 2.
const std::array<std::string, 11> kCarNames = {
    "car_1_xiaoJiaoChe_1", "car_2_motuo_1",    "car_3_normalCar_1", "car_4_tuoLaJi_1",
    "car_5_suv_1",         "car_6_paoChe_1",   "car_7_poChe_1",     "car_8_jiPu_1",
    "car_9_sanLunChe_1",   "car_10_luoBoChe_1", "car_11_nanGuangChe_1",
};

using Ids = std::vector<int32_t>;

// Cars 1 and 2 list, for each ornament n (index n - 1), the ornaments it hides.
const std::array<Ids, kShiPinCount> kCar1Exclusions = {{
    {6, 14, 15, 19, 20, 21}, {}, {8, 10, 17}, {18}, {20}, {14}, {11, 12, 15, 16},
    {10, 17}, {14, 19, 21}, {3, 8, 17}, {7}, {4, 7, 13, 16, 18}, {4, 7, 12, 16}, {1, 6, 15, 20},
    {14, 19}, {7, 12, 13}, {3, 8, 10}, {4, 12}, {1, 9, 14, 15}, {14}, {1, 9, 14, 15, 19},
}};
// Only the fitted ornament's own row is read: fitting 3 hides 8 and 10. To make two ornaments hide
// each other, both rows must list the other.
const std::array<Ids, kShiPinCount> kCar2Exclusions = {{
    {5, 14, 15, 19, 20}, {5, 14, 15, 19, 20}, {8, 10}, {12, 13, 16, 18}, {14}, {14}, {11, 12, 13, 15, 16},
    {3, 10, 18}, {14, 15, 17, 20}, {3, 8, 18}, {1, 2, 14, 15, 19, 21}, {4, 7, 13, 16, 18}, {4, 7, 12, 16, 18},
    {5, 6, 9, 20}, {1, 5, 14}, {4, 7, 12, 13, 18}, {9, 14, 15, 20}, {3, 4, 8, 10, 12, 13, 16},
    {1, 2, 9, 11, 14, 15, 20, 21}, {1, 9, 14}, {1, 5, 9, 14, 15, 19, 20},
}};
// Cars 3 to 11 share mount places: every group holding n is cleared. Car 4 mounts ornament 17 with the sixth
// group instead of the second.
const std::array<Ids, 7> kMountGroups = {{
    {4, 7, 12, 13, 16, 18}, {3, 8, 10, 17}, {2, 7}, {2, 7, 11}, {2, 7}, {1, 5, 6, 9, 14, 15, 20, 21}, {19},
}};
const std::array<Ids, 7> kCar4MountGroups = {{
    {4, 7, 12, 13, 16, 18}, {3, 8, 10}, {2, 7}, {2, 7, 11}, {2, 7}, {1, 5, 6, 9, 14, 15, 17, 20, 21}, {19},
}};

bool Holds(const Ids& ids, int32_t n) { return std::find(ids.begin(), ids.end(), n) != ids.end(); }

struct RideColorRow {
    int32_t id;
    engine::Color32 color;
};
constexpr RideColorRow kRideColors[] = {
    {2, {238, 192, 0, 255}}, {3, {215, 72, 80, 255}}, {5, {90, 164, 47, 255}},
    {6, {68, 39, 166, 255}}, {8, {69, 164, 138, 255}},
};

struct HitRow {
    int32_t hpBefore;
    HitEffect effect;
};
// The rates for 4, 3 and 2 points before the hit (5, 15, 50) equal DamageSmokeRate for 3, 2 and 1
// after it, as a hit costing one point leaves. Change both together.
constexpr HitRow kHits[] = {
    {6, {true, true, 0}}, {5, {true, true, 0}}, {4, {true, true, 5}},
    {3, {true, true, 15}}, {2, {true, true, 50}},
};

}  // namespace

const std::string& CarTemplateName(int32_t carId) {
    if (carId < 1 || carId > 11) return kCarNames[0];
    return kCarNames[static_cast<size_t>(carId - 1)];
}

// Cars 1 and 2 read one row; the others join all groups holding n. On car 3, ornament 7 is in four
// groups, which together give 2, 4, 11, 12, 13, 16, 18.
std::vector<int32_t> ExcludedShiPins(int32_t carId, int32_t n) {
    std::vector<int32_t> out;
    if (!IsShiPinId(n) || carId < 1 || carId > 11) return out;
    if (carId == 1 || carId == 2) {
        out = (carId == 1 ? kCar1Exclusions : kCar2Exclusions)[static_cast<size_t>(n - 1)];
    } else {
        for (const Ids& group : carId == 4 ? kCar4MountGroups : kMountGroups) {
            if (!Holds(group, n)) continue;
            for (int32_t m : group)
                if (m != n) out.push_back(m);
        }
    }
    // Sorting must come first, since unique drops only neighbouring duplicates; 2 arrives three
    // times in the case of ornament 7.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

RideKind RideKindOf(const std::string& zaiJuType) {
    if (zaiJuType == "car") return RideKind::Car;
    if (zaiJuType == "feiXingQi") return RideKind::Plane;
    if (zaiJuType == "ufo") return RideKind::Ufo;
    if (zaiJuType == "xiaoChuang") return RideKind::SmallBoat;
    if (zaiJuType == "kuaiTing") return RideKind::SpeedBoat;
    return RideKind::Unknown;
}

std::optional<std::string> RideTemplateName(RideKind kind, int32_t id) {
    if (id != 1) return std::nullopt;
    switch (kind) {
        case RideKind::Plane: return std::string("feiXingQi_1");
        case RideKind::Ufo: return std::string("ufo_1");
        case RideKind::SmallBoat: return std::string("xiaoChuang_1");
        case RideKind::SpeedBoat: return std::string("kuaiTing_1");
        default: return std::nullopt;
    }
}

// Table colours all have alpha 255, so alpha 0 marks an id without a colour.
engine::Color32 RideColor(int32_t colorId) {
    for (const RideColorRow& row : kRideColors)
        if (row.id == colorId) return row.color;
    return {0, 0, 0, 0};
}

HitEffect HitEffectFor(int32_t hpBefore) {
    for (const HitRow& row : kHits)
        if (row.hpBefore == hpBefore) return row.effect;
    // Above 6 nothing shows; at 1 or less the ride explodes before this is asked.
    return {false, false, 0};
}

float DamageSmokeRate(int32_t hp) {
    switch (hp) {
        case 1: return 50;
        case 2: return 15;
        case 3: return 5;
        default: return 0;
    }
}

// With base 2 and atLeast 0.5, speed 24 gives 2, speed 48 gives 1 and speed 240 gives 0.5 instead
// of 0.2. The test for zero comes first to avoid the division, and there base is returned even
// below atLeast.
float SpeedScaled(float base, float speed, float atLeast) {
    if (speed <= 0) return base;
    return std::max(base / (speed / 24), atLeast);
}

}  // namespace runnercars
