#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "screens/LevelTables.h"

using namespace leveltables;

namespace {

TEST(LevelTables, EveryLocalLevelHasExactlyOneKindAndNoOtherNumberHasOne) {
    std::map<LevelType, int> counts;
    for (int32_t n : AllLocalLevels()) {
        auto type = LevelTypeOf(n);
        ASSERT_TRUE(type) << n;
        ++counts[*type];
    }
    EXPECT_EQ(AllLocalLevels().size(), 127u);
    const std::map<LevelType, int> expected = {
        {LevelType::matchClother_normal, 33},       {LevelType::carLevel, 60},
        {LevelType::randomSelectClother_alone, 2},  {LevelType::danRenJianDanMode, 14},
        {LevelType::danRenJianQianMode, 2},         {LevelType::danRenZuoQiMode, 9},
        {LevelType::randomSelectClother_playerAi, 7}};
    EXPECT_EQ(counts, expected);
    for (int32_t n : {0, -1, 127, 500, 502}) EXPECT_FALSE(LevelTypeOf(n)) << n;
    EXPECT_EQ(LevelTypeOf(17), LevelType::matchClother_normal);
}

// The platform's kind follows the level's kind; the scene-change rows hold clothes races and car levels.
std::string PlatformKind(LevelType t) {
    switch (t) {
        case LevelType::matchClother_normal: return "endTai_normal";
        case LevelType::carLevel: return "endTai_car";
        case LevelType::randomSelectClother_alone: return "endTai_noTu_aloneRoad";
        case LevelType::danRenJianDanMode:
        case LevelType::danRenJianQianMode: return "endTai_smallTai_aloneRoad2";
        case LevelType::danRenZuoQiMode: return "endTai_smallTai_aloneRoad3";
        case LevelType::randomSelectClother_playerAi: return "endTai_noTu_playerAi";
    }
    return "";
}

TEST(LevelTables, EveryLocalLevelHasTheFinishPlatformOfItsKind) {
    int changeScene = 0;
    for (int32_t n : AllLocalLevels()) {
        FinishPlatforms p = FinishPlatformsOf(n);
        ASSERT_NE(p.before, nullptr) << n;
        std::string before = p.before;
        std::string kind = PlatformKind(*LevelTypeOf(n));
        if (p.after) {
            ++changeScene;
            EXPECT_EQ(before, "SpecialChangeScene/before/" + kind) << n;
            EXPECT_EQ(std::string(p.after), "SpecialChangeScene/after/" + kind) << n;
        } else {
            EXPECT_EQ(before, "GameTools/" + kind) << n;
        }
    }
    EXPECT_EQ(changeScene, 30);
    EXPECT_EQ(std::string(FinishPlatformsOf(17).before), "GameTools/endTai_normal");
    EXPECT_EQ(FinishPlatformsOf(0).before, nullptr);
    EXPECT_EQ(FinishPlatformsOf(127).before, nullptr);
}

TEST(LevelTables, TheViewTableHas120RowsInLevelOrderWithSkiesAndRoadsInRange) {
    auto rows = LevelViewTable();
    ASSERT_EQ(rows.size(), 120u);
    std::vector<int32_t> order;
    for (int32_t n = 1; n <= 121; ++n)
        if (n != 12 && n != 33) order.push_back(n);
    order.push_back(501);
    const std::set<int32_t> skies = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].level, order[i]);
        EXPECT_TRUE(skies.count(rows[i].sky)) << rows[i].level;
        LevelType t = *LevelTypeOf(rows[i].level);
        // Random-outfit levels alone keep their roads; their row says road 1.
        if (t == LevelType::randomSelectClother_alone)
            EXPECT_EQ(rows[i].road, 1);
        else
            EXPECT_LE(rows[i].road, RoadIdCount(t)) << rows[i].level;
        EXPECT_GE(rows[i].road, 1);
    }
    for (int32_t n : {12, 33, 122, 126}) {
        EXPECT_EQ(LevelViewOf(n).sky, 1) << n;
        EXPECT_EQ(LevelViewOf(n).road, 1) << n;
    }
    EXPECT_EQ(LevelViewOf(121).sky, 10);
    EXPECT_EQ(LevelViewOf(121).road, 7);
}

// The sky and road of every level that has a row, grouped by (sky, road) as the level design lists them.
TEST(LevelTables, TheViewTableGivesEachLevelItsSkyAndRoad) {
    struct Group {
        int32_t sky, road;
        std::vector<int32_t> levels;
    };
    const Group groups[] = {
        {1, 1, {2, 3, 4, 5, 7, 8, 22, 23, 50, 51, 52, 70, 93, 94, 95, 108, 110, 120, 501}},
        {2, 2, {9, 10, 47, 48, 49, 56, 57, 58, 101, 114}},
        {3, 2, {11, 66}},
        {3, 3, {15, 41, 42, 43, 75, 84, 85, 86, 100, 118}},
        {3, 10, {6, 13, 14}},
        {4, 1, {20}},
        {4, 3, {21, 106, 107}},
        {4, 4, {1, 19, 44, 45, 46, 64, 87, 88, 89, 119}},
        {5, 5, {35, 36, 37, 59, 60, 61, 63, 65, 67, 71, 98}},
        {6, 5, {18, 68, 69, 102, 103}},
        {6, 6, {17, 24, 25, 26, 53, 54, 55, 72, 73, 96}},
        {7, 4, {38, 39, 40, 62, 76, 79, 80, 82, 83, 99}},
        {7, 6, {77, 78, 112, 113}},
        {8, 3, {16, 74}},
        {8, 8, {30, 31, 34, 81, 90, 91, 92, 97, 104, 109}},
        {8, 9, {116, 117}},
        {10, 4, {32}},
        {10, 7, {27, 28, 29, 105, 111, 115, 121}},
    };
    size_t listed = 0;
    for (const Group& g : groups)
        for (int32_t level : g.levels) {
            ++listed;
            EXPECT_EQ(LevelViewOf(level).sky, g.sky) << level;
            EXPECT_EQ(LevelViewOf(level).road, g.road) << level;
        }
    EXPECT_EQ(listed, LevelViewTable().size());
}

TEST(LevelTables, ScoreRowsNameKnownSlotsAndBelongToTheirKind) {
    std::set<std::string> keys(SlotKeys().begin(), SlotKeys().end());
    for (int32_t n : AllLocalLevels()) {
        for (LevelType t : {LevelType::matchClother_normal, LevelType::randomSelectClother_playerAi}) {
            const ScoreRow* row = ScoreRowOf(t, n);
            if (!row) continue;
            EXPECT_EQ(*LevelTypeOf(n), t) << n;
            for (const SlotScore& s : row->slots) EXPECT_TRUE(keys.count(s.slot)) << s.slot;
        }
    }
    EXPECT_EQ(ScoreRowOf(LevelType::carLevel, 1), nullptr);
}

struct CounterCase {
    int32_t counter;
    int32_t layout;
    int32_t bundle;
};

class Counter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(Counter, ChoosesTheLayoutAndItsBundle) {
    const CounterCase& c = GetParam();
    int32_t layout = LayoutForCounter(c.counter, 120);
    EXPECT_EQ(layout, c.layout);
    EXPECT_EQ(LevelBundleOf(layout), c.bundle);
}

INSTANTIATE_TEST_SUITE_P(Table, Counter,
                         ::testing::Values(CounterCase{1, 1, 1}, CounterCase{30, 30, 1}, CounterCase{31, 31, 2},
                                           CounterCase{120, 120, 4}, CounterCase{121, 2, 1},
                                           CounterCase{150, 31, 2}, CounterCase{239, 120, 4},
                                           CounterCase{240, 2, 1}, CounterCase{0, 1, 1}, CounterCase{-5, 1, 1}));

// What the egg levels grow on the girl's back on the target panel; the layouts 122 to 126 grow nothing.
TEST(LevelTables, TheGrownObjectsOfTheEggLevels) {
    const std::pair<int32_t, const char*> grown[] = {
        {6, "Prefabs/OtherRes/model_right_egg_2_20"},        {13, "Prefabs/OtherRes/model_right_egg_4_20"},
        {68, "Prefabs/OtherRes/model_right_egg_4_20"},       {112, "Prefabs/OtherRes/model_right_egg_4_20"},
        {77, "Prefabs/OtherRes/model_right_giftEggBox_4_20"}, {102, "Prefabs/OtherRes/langTou/model_right_egg_3_20"},
        {106, "Prefabs/OtherRes/chiBang"},                    {116, "Prefabs/OtherRes/egg_yellow/model_right_egg_4_20"},
        {121, "Prefabs/OtherRes/erDuo/erDuoBody"},
    };
    for (const auto& [level, resource] : grown) {
        ASSERT_NE(GrownObjectOf(level), nullptr) << level;
        EXPECT_STREQ(GrownObjectOf(level), resource) << level;
    }
    for (int32_t level = 122; level <= 126; ++level) EXPECT_EQ(GrownObjectOf(level), nullptr) << level;
}

TEST(LevelTables, TheHelpButtonShowsOnItsEightLevels) {
    int shown = 0;
    for (int32_t n : AllLocalLevels()) shown += ShowsHelpButton(n) ? 1 : 0;
    EXPECT_EQ(shown, 8);
    EXPECT_TRUE(ShowsHelpButton(10));
    EXPECT_FALSE(ShowsHelpButton(11));
}

}  // namespace
