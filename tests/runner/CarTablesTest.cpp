// The car levels' tables: ornaments that share a mount place, ride colours, hit-point effects, damage smoke and
// the speed-scaled durations.
#include <gmock/gmock.h>

#include "runner/CarCatalogue.h"

using namespace runnercars;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// For each ornament: what it hides on car 1, on car 2, on cars 3 and 5 to 11, and on car 4.
struct ExclusionRow {
    int n;
    // The lists are matched element by element, so ExcludedShiPins has to return its numbers in
    // this ascending order, not just the same set.
    std::vector<int32_t> car1, car2, others, car4;
};
// Hiding is not mutual, so one direction can't be derived from the other: on car 1 ornament 1
// hides 6, while 6 hides just 14. Car 4 differs from the other late cars through ornament 17
// alone: there it joins the group of 1, 5, 6, 9, 14, 15, 20 and 21 instead of that of 3, 8 and 10.
const ExclusionRow kExclusions[] = {
    {1, {6, 14, 15, 19, 20, 21}, {5, 14, 15, 19, 20}, {5, 6, 9, 14, 15, 20, 21}, {5, 6, 9, 14, 15, 17, 20, 21}},
    {2, {}, {5, 14, 15, 19, 20}, {7, 11}, {7, 11}},
    {3, {8, 10, 17}, {8, 10}, {8, 10, 17}, {8, 10}},
    {4, {18}, {12, 13, 16, 18}, {7, 12, 13, 16, 18}, {7, 12, 13, 16, 18}},
    {5, {20}, {14}, {1, 6, 9, 14, 15, 20, 21}, {1, 6, 9, 14, 15, 17, 20, 21}},
    {6, {14}, {14}, {1, 5, 9, 14, 15, 20, 21}, {1, 5, 9, 14, 15, 17, 20, 21}},
    {7, {11, 12, 15, 16}, {11, 12, 13, 15, 16}, {2, 4, 11, 12, 13, 16, 18}, {2, 4, 11, 12, 13, 16, 18}},
    {8, {10, 17}, {3, 10, 18}, {3, 10, 17}, {3, 10}},
    {9, {14, 19, 21}, {14, 15, 17, 20}, {1, 5, 6, 14, 15, 20, 21}, {1, 5, 6, 14, 15, 17, 20, 21}},
    {10, {3, 8, 17}, {3, 8, 18}, {3, 8, 17}, {3, 8}},
    {11, {7}, {1, 2, 14, 15, 19, 21}, {2, 7}, {2, 7}},
    {12, {4, 7, 13, 16, 18}, {4, 7, 13, 16, 18}, {4, 7, 13, 16, 18}, {4, 7, 13, 16, 18}},
    {13, {4, 7, 12, 16}, {4, 7, 12, 16, 18}, {4, 7, 12, 16, 18}, {4, 7, 12, 16, 18}},
    {14, {1, 6, 15, 20}, {5, 6, 9, 20}, {1, 5, 6, 9, 15, 20, 21}, {1, 5, 6, 9, 15, 17, 20, 21}},
    {15, {14, 19}, {1, 5, 14}, {1, 5, 6, 9, 14, 20, 21}, {1, 5, 6, 9, 14, 17, 20, 21}},
    {16, {7, 12, 13}, {4, 7, 12, 13, 18}, {4, 7, 12, 13, 18}, {4, 7, 12, 13, 18}},
    {17, {3, 8, 10}, {9, 14, 15, 20}, {3, 8, 10}, {1, 5, 6, 9, 14, 15, 20, 21}},
    {18, {4, 12}, {3, 4, 8, 10, 12, 13, 16}, {4, 7, 12, 13, 16}, {4, 7, 12, 13, 16}},
    {19, {1, 9, 14, 15}, {1, 2, 9, 11, 14, 15, 20, 21}, {}, {}},
    {20, {14}, {1, 9, 14}, {1, 5, 6, 9, 14, 15, 21}, {1, 5, 6, 9, 14, 15, 17, 21}},
    {21, {1, 9, 14, 15, 19}, {1, 5, 9, 14, 15, 19, 20}, {1, 5, 6, 9, 14, 15, 20}, {1, 5, 6, 9, 14, 15, 17, 20}},
};

TEST(CarTables, EveryOrnamentHidesItsMountNeighboursOnEveryCar) {
    for (const ExclusionRow& row : kExclusions) {
        EXPECT_THAT(ExcludedShiPins(1, row.n), ElementsAreArray(row.car1)) << "car 1, ornament " << row.n;
        EXPECT_THAT(ExcludedShiPins(2, row.n), ElementsAreArray(row.car2)) << "car 2, ornament " << row.n;
        EXPECT_THAT(ExcludedShiPins(4, row.n), ElementsAreArray(row.car4)) << "car 4, ornament " << row.n;
        for (int car : {3, 5, 6, 7, 8, 9, 10, 11})
            EXPECT_THAT(ExcludedShiPins(car, row.n), ElementsAreArray(row.others)) << "car " << car << ", ornament " << row.n;
    }
}

// Valid cars are 1 to 11 and valid ornaments 1 to 21; the calls step just past each end. Ornament
// 12 hides five others on every valid car, so an empty list for cars 0 and 12 can come only from
// the car number.
TEST(CarTables, OutOfRangeCarsAndOrnamentsHideNothing) {
    EXPECT_THAT(ExcludedShiPins(0, 12), IsEmpty());
    EXPECT_THAT(ExcludedShiPins(12, 12), IsEmpty());
    EXPECT_THAT(ExcludedShiPins(1, 0), IsEmpty());
    EXPECT_THAT(ExcludedShiPins(1, 22), IsEmpty());
}

TEST(CarTables, CarNamesRideKindsAndColours) {
    EXPECT_EQ(CarTemplateName(2), "car_2_motuo_1");
    EXPECT_EQ(CarTemplateName(11), "car_11_nanGuangChe_1");
    // An id outside the catalogue falls back to car 1 rather than to an empty name, unlike an
    // unknown ride kind, which yields no name at all.
    for (int id : {0, -3, 12}) EXPECT_EQ(CarTemplateName(id), "car_1_xiaoJiaoChe_1") << id;
    EXPECT_EQ(RideTemplateName(RideKindOf("feiXingQi"), 1), "feiXingQi_1");
    EXPECT_EQ(RideTemplateName(RideKindOf("kuaiTing"), 1), "kuaiTing_1");
    EXPECT_FALSE(RideTemplateName(RideKindOf("ufo"), 2).has_value());
    EXPECT_EQ(RideKindOf("bike"), RideKind::Unknown);
    EXPECT_EQ(RideColor(2), engine::Color32(238, 192, 0, 255));
    EXPECT_EQ(RideColor(8), engine::Color32(69, 164, 138, 255));
    // An id without a colour gives zero in all four channels, so alpha 0 tells it from a real
    // colour, whose alpha is 255.
    EXPECT_EQ(RideColor(4), engine::Color32(0, 0, 0, 0));
}

TEST(CarTables, HitsAndSmokeByHitPoints) {
    struct Case {
        int hp;
        bool sparks, smokeChanged;
        float hitSmoke, changeSmoke;
    };
    // DamageSmokeRate at one count equals the hit's rate at the count above: 5 for a hit at 4 and
    // for a change at 3, then 15 and 50 likewise.
    for (const Case& c : {Case{7, false, false, 0, 0}, Case{6, true, true, 0, 0}, Case{5, true, true, 0, 0},
                          Case{4, true, true, 5, 0}, Case{3, true, true, 15, 5}, Case{2, true, true, 50, 15},
                          Case{1, false, false, 0, 50}, Case{0, false, false, 0, 0}}) {
        const HitEffect hit = HitEffectFor(c.hp);
        EXPECT_EQ(hit.sparks, c.sparks) << c.hp;
        // At 6 and 5 the smoke counts as changed although its rate is 0, so the flag can't be
        // inferred from the rate.
        EXPECT_EQ(hit.smokeChanged, c.smokeChanged) << c.hp;
        EXPECT_EQ(hit.smokeRate, c.hitSmoke) << c.hp;
        EXPECT_EQ(DamageSmokeRate(c.hp), c.changeSmoke) << c.hp;
    }
}

TEST(CarTables, SpeedScaledTimesKeepTheirFloorAndSurviveAStandingRunner) {
    EXPECT_FLOAT_EQ(SpeedScaled(0.8f, 24, 0.1f), 0.8f);
    EXPECT_FLOAT_EQ(SpeedScaled(0.8f, 48, 0.1f), 0.4f);
    EXPECT_FLOAT_EQ(SpeedScaled(0.8f, 240, 0.1f), 0.1f);
    EXPECT_FLOAT_EQ(SpeedScaled(0.8f, 240, 0), 0.08f);
    EXPECT_FLOAT_EQ(SpeedScaled(0.4f, 35, 0), 0.4f / (35.0f / 24));
    // Zero or negative speed leaves the base time unscaled, which avoids a division by zero and a
    // negative duration.
    EXPECT_FLOAT_EQ(SpeedScaled(0.4f, 0, 0), 0.4f);
    EXPECT_FLOAT_EQ(SpeedScaled(0.4f, -5, 0.1f), 0.4f);
}

}  // namespace
