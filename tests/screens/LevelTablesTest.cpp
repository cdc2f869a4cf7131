/*
 * Checks the level lookups against a second copy of the level design written out here, without
 * booting the game. The design's cells list levels as text; Levels turns them into numbers, and
 * each number is looked up and compared with its row. Most tables are also checked from the other
 * side: the numbers seen are collected or counted, and those outside the list must give null or
 * nothing. Since both copies have to agree, a change to a level's kind, platform, look or scores
 * needs the same change here.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "screens/LevelTables.h"

using namespace leveltables;

namespace {

// The level numbers of a table cell as the level design writes them: "1, 3, 63-65" (runs inclusive).
std::vector<int32_t> Levels(const std::string& cell) {
    // Works for numbers from 0 up only, since the first '-' of an item is read as the sign of a
    // run.
    std::vector<int32_t> out;
    std::istringstream in(cell);
    // Splitting at the commas leaves a space in front of later items, which stoi skips: " 63-65"
    // gives 63, 64 and 65.
    for (std::string item; std::getline(in, item, ',');) {
        const size_t dash = item.find('-');
        // Without a dash find returns npos, and substr then takes the whole item, so "17" needs no
        // case of its own here.
        const int32_t first = std::stoi(item.substr(0, dash));
        const int32_t last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
        for (int32_t n = first; n <= last; ++n) out.push_back(n);
    }
    return out;
}

TEST(LevelTables, EveryLocalLevelHasExactlyOneKindAndNoOtherNumberHasOne) {
    std::map<LevelType, int> counts;
    for (int32_t n : AllLocalLevels()) {
        auto type = LevelTypeOf(n);
        // Stops the test before the empty optional is dereferenced on the next line.
        ASSERT_TRUE(type) << n;
        ++counts[*type];
    }
    // The numbers 1 to 126 and 501 make 127, which is also the sum of the seven counts below.
    EXPECT_EQ(AllLocalLevels().size(), 127u);
    const std::map<LevelType, int> expected = {
        {LevelType::matchClother_normal, 33},       {LevelType::carLevel, 60},
        {LevelType::randomSelectClother_alone, 2},  {LevelType::danRenJianDanMode, 14},
        {LevelType::danRenJianQianMode, 2},         {LevelType::danRenZuoQiMode, 9},
        {LevelType::randomSelectClother_playerAi, 7}};
    EXPECT_EQ(counts, expected);
    // These lie just outside the two ranges: 0 and 127 around 1 to 126, 500 and 502 around 501.
    for (int32_t n : {0, -1, 127, 500, 502}) EXPECT_FALSE(LevelTypeOf(n)) << n;
    EXPECT_EQ(LevelTypeOf(17), LevelType::matchClother_normal);
}

// The kind of every level, grouped by kind as the level design lists them; no other number has one.
TEST(LevelTables, TheKindTableGivesEachLevelItsKind) {
    const std::pair<LevelType, const char*> kinds[] = {
        {LevelType::matchClother_normal,
         "1, 3, 5, 9, 10, 12, 15, 17, 19, 33, 63-65, 67, 71-73, 75, 76, 79-81, 104, 105, 108-111, 114, 115, 118-120"},
        {LevelType::carLevel, "2, 22-31, 34-62, 82-101"},
        {LevelType::randomSelectClother_alone, "4, 501"},
        {LevelType::danRenJianDanMode, "6, 13, 68, 77, 102, 106, 112, 116, 121-126"},
        {LevelType::danRenJianQianMode, "18, 20"},
        {LevelType::danRenZuoQiMode, "7, 14, 21, 69, 78, 103, 107, 113, 117"},
        {LevelType::randomSelectClother_playerAi, "8, 11, 16, 32, 66, 70, 74"},
    };
    std::set<int32_t> listed;
    for (const auto& [type, cell] : kinds)
        for (int32_t level : Levels(cell)) {
            EXPECT_TRUE(listed.insert(level).second) << level << " listed twice";
            EXPECT_EQ(LevelTypeOf(level), type) << level;
        }
    // Covers a negative number, zero, the gap from 127 to 500 and the numbers after 501.
    for (int32_t n = -1; n <= 600; ++n)
        if (!listed.count(n)) {
            EXPECT_FALSE(LevelTypeOf(n)) << n;
        }
    // The loop above has shown that unlisted numbers have no kind; equal sizes then show that the
    // design lists as many levels as the code knows.
    EXPECT_EQ(listed.size(), AllLocalLevels().size());
}

// The platform's kind follows the level's kind; the scene-change rows hold clothes races and car levels.
std::string PlatformKind(LevelType t) {
    // Two kinds share the aloneRoad2 platform, so the kind cannot be worked out backwards from a
    // platform's name. There is no default label, which lets a compiler warn when a new kind has
    // no case; a value without one gets an empty name and fails the path comparison.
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
        // A second platform marks a level that changes scene, and both paths then move under
        // SpecialChangeScene. Level 3 has before/endTai_normal and after/endTai_normal there,
        // while level 17 has the single GameTools/endTai_normal.
        if (p.after) {
            ++changeScene;
            EXPECT_EQ(before, "SpecialChangeScene/before/" + kind) << n;
            EXPECT_EQ(std::string(p.after), "SpecialChangeScene/after/" + kind) << n;
        } else {
            EXPECT_EQ(before, "GameTools/" + kind) << n;
        }
    }
    // Fifteen clothes races and fifteen car levels, as the first two rows of the next test list
    // them.
    EXPECT_EQ(changeScene, 30);
    EXPECT_EQ(std::string(FinishPlatformsOf(17).before), "GameTools/endTai_normal");
    EXPECT_EQ(FinishPlatformsOf(0).before, nullptr);
    EXPECT_EQ(FinishPlatformsOf(127).before, nullptr);
}

// The finish platforms of every level, grouped as the level design lists them; no other number has one.
TEST(LevelTables, TheFinishPlatformTableGivesEachLevelItsPlatforms) {
    struct Row {
        const char* levels;
        const char* before;
        const char* after;  // null: none
    };
    const Row rows[] = {
        {"3, 9, 10, 12, 15, 19, 33, 63, 67, 75, 79, 105, 109, 111, 118", "SpecialChangeScene/before/endTai_normal",
         "SpecialChangeScene/after/endTai_normal"},
        {"29, 42, 46, 52, 55, 60, 62, 83, 85, 89, 90, 94, 95, 99, 100", "SpecialChangeScene/before/endTai_car",
         "SpecialChangeScene/after/endTai_car"},
        {"1, 5, 17, 64, 65, 71-73, 76, 80, 81, 104, 108, 110, 114, 115, 119, 120", "GameTools/endTai_normal", nullptr},
        {"2, 22-28, 30, 31, 34-41, 43-45, 47-51, 53, 54, 56-59, 61, 82, 84, 86-88, 91-93, 96-98, 101",
         "GameTools/endTai_car", nullptr},
        {"6, 13, 18, 20, 68, 77, 102, 106, 112, 116, 121-126", "GameTools/endTai_smallTai_aloneRoad2", nullptr},
        {"7, 14, 21, 69, 78, 103, 107, 113, 117", "GameTools/endTai_smallTai_aloneRoad3", nullptr},
        {"8, 11, 16, 32, 66, 70, 74", "GameTools/endTai_noTu_playerAi", nullptr},
        {"4, 501", "GameTools/endTai_noTu_aloneRoad", nullptr},
    };
    std::set<int32_t> listed;
    for (const Row& row : rows)
        for (int32_t level : Levels(row.levels)) {
            EXPECT_TRUE(listed.insert(level).second) << level << " listed twice";
            FinishPlatforms p = FinishPlatformsOf(level);
            // STREQ would accept a null pointer and merely report a mismatch; stopping here names
            // the level that has no platform at all.
            ASSERT_NE(p.before, nullptr) << level;
            EXPECT_STREQ(p.before, row.before) << level;
            // A null in the row is an expectation too: level 17 must report that it has no second
            // platform, not just leave it unchecked.
            if (row.after) {
                ASSERT_NE(p.after, nullptr) << level;
                EXPECT_STREQ(p.after, row.after) << level;
            } else {
                EXPECT_EQ(p.after, nullptr) << level;
            }
        }
    for (int32_t n = -1; n <= 600; ++n)
        if (!listed.count(n)) {
            EXPECT_EQ(FinishPlatformsOf(n).before, nullptr) << n;
        }
    EXPECT_EQ(listed.size(), AllLocalLevels().size());
}

TEST(LevelTables, TheViewTableHas120RowsInLevelOrderWithSkiesAndRoadsInRange) {
    auto rows = LevelViewTable();
    // Has to stop the test on a mismatch, because the loop below uses the row index on the
    // expected order as well.
    ASSERT_EQ(rows.size(), 120u);
    std::vector<int32_t> order;
    // Leaving out 12 and 33 gives 119 numbers, and 501 at the end makes the 120 rows.
    for (int32_t n = 1; n <= 121; ++n)
        if (n != 12 && n != 33) order.push_back(n);
    order.push_back(501);
    // No row uses sky 9, so it is not in the set although it lies between the lowest and the
    // highest.
    const std::set<int32_t> skies = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].level, order[i]);
        EXPECT_TRUE(skies.count(rows[i].sky)) << rows[i].level;
        // The kind decides the upper limit of the road. RoadIdCount is 0 for
        // randomSelectClother_alone, so the general check would reject the road 1 of levels 4 and
        // 501; they are compared exactly instead.
        LevelType t = *LevelTypeOf(rows[i].level);
        // Random-outfit levels alone keep their roads; their row says road 1.
        if (t == LevelType::randomSelectClother_alone)
            EXPECT_EQ(rows[i].road, 1);
        else
            EXPECT_LE(rows[i].road, RoadIdCount(t)) << rows[i].level;
        EXPECT_GE(rows[i].road, 1);
    }
    // These are known levels without a row, and they fall back to sky 1 and road 1 instead of
    // failing.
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
    // A level put in two groups would fail in one of them, as LevelViewOf gives one sky and road
    // per level.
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
    // Needed because of the fallback: level 12 added to the group {1, 1} by mistake would pass the
    // checks above, but it would raise the count from 120 to 121.
    EXPECT_EQ(listed, LevelViewTable().size());
}

TEST(LevelTables, ScoreRowsNameKnownSlotsAndBelongToTheirKind) {
    std::set<std::string> keys(SlotKeys().begin(), SlotKeys().end());
    for (int32_t n : AllLocalLevels()) {
        // Every level is asked for under both kinds, so a row filed under the wrong one is caught.
        // Level 17 has a row as a clothes race and none as a race in random outfits; levels
        // without a row are skipped.
        for (LevelType t : {LevelType::matchClother_normal, LevelType::randomSelectClother_playerAi}) {
            const ScoreRow* row = ScoreRowOf(t, n);
            if (!row) continue;
            EXPECT_EQ(*LevelTypeOf(n), t) << n;
            for (const SlotScore& s : row->slots) EXPECT_TRUE(keys.count(s.slot)) << s.slot;
        }
    }
    // Layout 1 has a row as a clothes race, so this null shows that the kind takes part in the
    // lookup and not the number alone.
    EXPECT_EQ(ScoreRowOf(LevelType::carLevel, 1), nullptr);
    // Compared as vectors because the order of the keys counts here; the set above has lost it.
    EXPECT_EQ(std::vector<std::string>(SlotKeys().begin(), SlotKeys().end()),
              (std::vector<std::string>{"hair", "head", "outfit", "skin", "skirt", "torso", "hat", "neck", "wings",
                                        "tail", "glasses", "cloak", "shoe"}));
}

// Starting scores as the level design writes them: the slots it names, and a value for every other slot.
struct Scores {
    std::map<std::string, int32_t> named;
    int32_t others = 0;
    // A named slot wins over the common value: with {{{"skin", 12}}, 6}, skin gives 12 and hat
    // gives 6. Where no common value is written it is 0, so a slot left out by mistake is expected
    // to start at 0.
    int32_t Of(const std::string& slot) const { return named.count(slot) ? named.at(slot) : others; }
    static Scores Each(int32_t value) {
        Scores s;
        s.others = value;
        return s;
    }
};

// One row can serve several layouts, since layouts is a cell for Levels, and order is the exact
// sequence of slots expected. In the clothes race rows fullScore_Line equals the number of slots
// times eachRightScore: layout 3 has 8 slots at 12, which makes 96. The random-outfit rows have
// 100 and 0 instead.
struct ScoreTableRow {
    LevelType type;
    const char* layouts;
    std::vector<std::string> order;
    Scores player, rival;
    int32_t fullScore_Line, eachRightScore;
};

// The dress-up score rows of the clothes races and of the races against the rival in random outfits, as the level
// design lists them; no other layout has one.
TEST(LevelTables, TheScoreTablesGiveEachListedLayoutItsSlotsAndStartingScores) {
    using enum LevelType;
    // Scores used on both sides or too long for a row are named after their layout; the rows below
    // write the short ones in place.
    const Scores s1{{{"hair", 7}, {"head", 14}, {"outfit", 7}, {"skin", 14}, {"skirt", 7}, {"torso", 7}, {"hat", 7}}};
    const Scores s5{{{"outfit", 8}, {"head", 16}, {"hair", 8}, {"skin", 16}, {"neck", 16}, {"tail", 6}}};
    const Scores s17{{{"torso", 25}, {"hair", 12}, {"outfit", 12}, {"skin", 25}}};
    const Scores s8Player{{{"outfit", 20}, {"hat", 5}, {"hair", 20}, {"skirt", 15}, {"shoe", 20}}};
    const Scores s8Rival{{{"outfit", 15}, {"hat", 10}, {"hair", 15}, {"skirt", 10}, {"shoe", 20}}};
    const Scores s11Rival{{{"outfit", 20}, {"hair", 15}, {"skirt", 15}, {"shoe", 20}}};
    const ScoreTableRow rows[] = {
        {matchClother_normal, "1", {"hair", "head", "outfit", "skin", "skirt", "torso", "hat"}, s1, s1, 98, 14},
        {matchClother_normal, "3", {"outfit", "torso", "head", "hair", "skin", "neck", "wings", "hat"},
         {{{"skin", 12}}, 6}, {{{"skin", 12}}, 6}, 96, 12},
        {matchClother_normal, "5", {"outfit", "head", "hair", "skin", "neck", "tail"}, s5, s5, 96, 16},
        {matchClother_normal, "9", {"hair", "head", "outfit", "skin", "skirt", "torso"}, {{{"head", 16}}, 8},
         {{{"head", 16}}, 8}, 96, 16},
        {matchClother_normal, "10, 12", {"hair", "head", "outfit", "skin", "skirt", "torso"},
         {{{"head", 16}, {"skin", 16}}, 8}, {{{"head", 16}, {"skin", 16}}, 8}, 96, 16},
        {matchClother_normal, "15", {"hair", "glasses", "head", "outfit", "skin", "skirt", "torso"},
         {{{"head", 14}}, 7}, {{{"head", 14}}, 7}, 98, 14},
        {matchClother_normal, "17", {"torso", "hair", "outfit", "skin"}, s17, s17, 100, 25},
        {matchClother_normal, "19", {"hair", "head", "outfit", "skin", "cloak", "torso", "hat"},
         {{{"head", 14}, {"skin", 14}}, 7}, {{{"head", 14}, {"skin", 14}}, 7}, 98, 14},
        {matchClother_normal, "33", {"hair", "head", "outfit", "skin", "torso"}, {{{"skin", 20}}, 10},
         {{{"skin", 20}}, 10}, 100, 20},
        {randomSelectClother_playerAi, "8", {"outfit", "hat", "hair", "skirt", "shoe"}, s8Player, s8Rival, 100, 0},
        {randomSelectClother_playerAi, "11, 16, 32", {"outfit", "hair", "skirt", "shoe"}, Scores::Each(20), s11Rival,
         100, 0},
    };
    // Kept per kind, because a layout listed under one kind must still give null under the other.
    std::map<LevelType, std::set<int32_t>> listed;
    for (const ScoreTableRow& row : rows)
        for (int32_t layout : Levels(row.layouts)) {
            listed[row.type].insert(layout);
            const ScoreRow* got = ScoreRowOf(row.type, layout);
            ASSERT_NE(got, nullptr) << layout;
            std::vector<std::string> order;
            for (const SlotScore& slot : got->slots) {
                order.push_back(slot.slot);
                EXPECT_EQ(slot.player, row.player.Of(slot.slot)) << layout << " " << slot.slot;
                EXPECT_EQ(slot.ai, row.rival.Of(slot.slot)) << layout << " " << slot.slot;
            }
            // The loop compares only the slots that came back, so this is the check that notices
            // one left out, added or moved.
            EXPECT_EQ(order, row.order) << layout;
            EXPECT_EQ(got->fullScore_Line, row.fullScore_Line) << layout;
            EXPECT_EQ(got->eachRightScore, row.eachRightScore) << layout;
        }
    // Layout 8, for example, is listed as a race in random outfits and must have no row as a
    // clothes race.
    for (LevelType type : {matchClother_normal, randomSelectClother_playerAi})
        for (int32_t n : AllLocalLevels())
            if (!listed[type].count(n)) {
                EXPECT_EQ(ScoreRowOf(type, n), nullptr) << n;
            }
}

// Past the last level the road is drawn from its kind's materials: 1 to 8 on clothes races and car levels, 1 to
// 10 on the growing, money and riding levels, 1 to 4 against the rival in random outfits; alone in random outfits
// the roads keep their own look.
TEST(LevelTables, EachKindDrawsItsRoadFromItsOwnMaterials) {
    using enum LevelType;
    const std::pair<LevelType, int32_t> ranges[] = {
        {matchClother_normal, 8}, {carLevel, 8},        {randomSelectClother_alone, 0},    {danRenJianDanMode, 10},
        {danRenJianQianMode, 10}, {danRenZuoQiMode, 10}, {randomSelectClother_playerAi, 4},
    };
    // The cast is there for the message only, as a scoped enum does not print as a number by
    // itself.
    for (const auto& [type, count] : ranges) EXPECT_EQ(RoadIdCount(type), count) << static_cast<int>(type);
}

struct CounterCase {
    int32_t counter;
    int32_t layout;
    int32_t bundle;
};

class Counter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(Counter, ChoosesTheLayoutAndItsBundle) {
    const CounterCase& c = GetParam();
    // The bundle is looked up by the layout and not by the counter: counter 150 becomes layout 31,
    // which lies in bundle 2.
    int32_t layout = LayoutForCounter(c.counter, 120);
    EXPECT_EQ(layout, c.layout);
    EXPECT_EQ(LevelBundleOf(layout), c.bundle);
}

// Counters 30 and 31 sit on either side of a bundle border. Past 120 the values fit 2 + (counter -
// 2) mod 119, so 150 gives 2 + 29 = 31 and 240 gives 2 again. Zero and negative counters take
// layout 1.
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
    // These five are of the same kind as the nine above, so the kind alone does not tell whether
    // something grows; callers have to allow for null.
    for (int32_t level = 122; level <= 126; ++level) EXPECT_EQ(GrownObjectOf(level), nullptr) << level;
}

TEST(LevelTables, TheHelpButtonShowsOnItsEightLevels) {
    std::vector<int32_t> shown;
    for (int32_t n : AllLocalLevels())
        if (ShowsHelpButton(n)) shown.push_back(n);
    // The comparison is in order, so it also relies on AllLocalLevels giving these eight numbers
    // in ascending order.
    EXPECT_EQ(shown, Levels("10, 12, 15, 19, 63, 76, 110, 119"));
    EXPECT_TRUE(ShowsHelpButton(10));
    EXPECT_FALSE(ShowsHelpButton(11));
}

}  // namespace
