/*
 * Fixed tables keyed by local level number, with lookups that scan them and return a value, a
 * pointer into static data or a fallback. Kinds and finish platforms are stored as inclusive runs
 * of levels; views, grown objects and score rows list their levels one by one. LayoutForCounter
 * turns an ever-growing counter into a layout number, the form of number that LevelBundleOf takes.
 * The run tables depend on each other, so moving a level from one kind to another usually means
 * changing its platform runs too.
 */
#include "screens/LevelTables.h"

#include <algorithm>
#include <array>

namespace leveltables {

namespace {

// Inclusive runs of local level numbers.
struct Run {
    // Both ends belong to the run, so a single level is written with first equal to last.
    int32_t first;
    int32_t last;
};

// Tests the runs one by one, so their order does not matter and an empty span gives false.
bool InRuns(std::span<const Run> runs, int32_t n) {
    return std::any_of(runs.begin(), runs.end(), [n](const Run& r) { return n >= r.first && n <= r.last; });
}

// ---- level kinds ----

constexpr Run kType0[] = {{1, 1},   {3, 3},   {5, 5},   {9, 10},  {12, 12}, {15, 15},   {17, 17},
                          {19, 19}, {33, 33}, {63, 65}, {67, 67}, {71, 73}, {75, 76},   {79, 81},
                          {104, 105}, {108, 111}, {114, 115}, {118, 120}};
constexpr Run kType1[] = {{2, 2}, {22, 31}, {34, 62}, {82, 101}};
// 501 stands apart from the continuous range 1 to 126 and has to be listed wherever a table should
// cover it.
constexpr Run kType2[] = {{4, 4}, {501, 501}};
constexpr Run kType3[] = {{6, 6},     {13, 13},   {68, 68},   {77, 77},   {102, 102},
                          {106, 106}, {112, 112}, {116, 116}, {121, 126}};
constexpr Run kType4[] = {{18, 18}, {20, 20}};
// This array, kType6 and kType2 also serve as platform runs further down, so changing one changes
// both the kind and the platform.
constexpr Run kType5[] = {{7, 7},     {14, 14},   {21, 21},   {69, 69},  {78, 78},
                          {103, 103}, {107, 107}, {113, 113}, {117, 117}};
constexpr Run kType6[] = {{8, 8}, {11, 11}, {16, 16}, {32, 32}, {66, 66}, {70, 70}, {74, 74}};

struct TypeRow {
    LevelType type;
    std::span<const Run> levels;
};
// Each level from 1 to 126, and 501, lies in exactly one of these arrays, so the order of the rows
// has no effect. Keep it that way: a level listed twice would silently take the earlier row's
// kind.
constexpr TypeRow kLevelTypes[] = {
    {LevelType::matchClother_normal, kType0},
    {LevelType::carLevel, kType1},
    {LevelType::randomSelectClother_alone, kType2},
    {LevelType::danRenJianDanMode, kType3},
    {LevelType::danRenJianQianMode, kType4},
    {LevelType::danRenZuoQiMode, kType5},
    {LevelType::randomSelectClother_playerAi, kType6},
};

// ---- finish platforms ----

constexpr Run kChangeSceneNormal[] = {{3, 3},   {9, 10},  {12, 12}, {15, 15}, {19, 19},   {33, 33},   {63, 63},
                                      {67, 67}, {75, 75}, {79, 79}, {105, 105}, {109, 109}, {111, 111}, {118, 118}};
// Together with kCar this splits kType1 exactly: 29 is here, while 28 and 30 are there.
constexpr Run kChangeSceneCar[] = {{29, 29}, {42, 42}, {46, 46}, {52, 52}, {55, 55}, {60, 60}, {62, 62}, {83, 83},
                                   {85, 85}, {89, 90}, {94, 95}, {99, 100}};
// Together with kChangeSceneNormal this covers exactly the levels of kType0. A level left in both
// would get the change-scene pair, as that row comes first in kPlatforms.
constexpr Run kNormal[] = {{1, 1},   {5, 5},     {17, 17},   {64, 65},   {71, 73},   {76, 76},  {80, 81},
                           {104, 104}, {108, 108}, {110, 110}, {114, 115}, {119, 120}};
constexpr Run kCar[] = {{2, 2},   {22, 28}, {30, 31}, {34, 41}, {43, 45}, {47, 51}, {53, 54}, {56, 59},
                        {61, 61}, {82, 82}, {84, 84}, {86, 88}, {91, 93}, {96, 98}, {101, 101}};
// Holds the levels of kType3 and kType4 together, since both kinds end on the same platform. A
// level added to either kind needs an entry here as well.
constexpr Run kAloneRoad2[] = {{6, 6},     {13, 13},   {18, 18},   {20, 20},   {68, 68},  {77, 77},
                               {102, 102}, {106, 106}, {112, 112}, {116, 116}, {121, 126}};

struct PlatformRow {
    std::span<const Run> levels;
    FinishPlatforms platforms;
};
// Only the two change-scene rows name a second platform; the others leave it null, so users of the
// second path must expect null.
const PlatformRow kPlatforms[] = {
    {kChangeSceneNormal, {"SpecialChangeScene/before/endTai_normal", "SpecialChangeScene/after/endTai_normal"}},
    {kChangeSceneCar, {"SpecialChangeScene/before/endTai_car", "SpecialChangeScene/after/endTai_car"}},
    {kNormal, {"GameTools/endTai_normal", nullptr}},
    {kCar, {"GameTools/endTai_car", nullptr}},
    {kAloneRoad2, {"GameTools/endTai_smallTai_aloneRoad2", nullptr}},
    {kType5, {"GameTools/endTai_smallTai_aloneRoad3", nullptr}},
    {kType6, {"GameTools/endTai_noTu_playerAi", nullptr}},
    {kType2, {"GameTools/endTai_noTu_aloneRoad", nullptr}},
};

// ---- sky and road: {sky, road, level}, levels 1 to 121 without 12 and 33, then 501 ----

constexpr LevelViewRow kLevelView[] = {
    {4, 4, 1},    {1, 1, 2},    {1, 1, 3},    {1, 1, 4},    {1, 1, 5},    {3, 10, 6},   {1, 1, 7},    {1, 1, 8},
    {2, 2, 9},    {2, 2, 10},   {3, 2, 11},   {3, 10, 13},  {3, 10, 14},  {3, 3, 15},   {8, 3, 16},   {6, 6, 17},
    {6, 5, 18},   {4, 4, 19},   {4, 1, 20},   {4, 3, 21},   {1, 1, 22},   {1, 1, 23},   {6, 6, 24},   {6, 6, 25},
    {6, 6, 26},   {10, 7, 27},  {10, 7, 28},  {10, 7, 29},  {8, 8, 30},   {8, 8, 31},   {10, 4, 32},  {8, 8, 34},
    {5, 5, 35},   {5, 5, 36},   {5, 5, 37},   {7, 4, 38},   {7, 4, 39},   {7, 4, 40},   {3, 3, 41},   {3, 3, 42},
    {3, 3, 43},   {4, 4, 44},   {4, 4, 45},   {4, 4, 46},   {2, 2, 47},   {2, 2, 48},   {2, 2, 49},   {1, 1, 50},
    {1, 1, 51},   {1, 1, 52},   {6, 6, 53},   {6, 6, 54},   {6, 6, 55},   {2, 2, 56},   {2, 2, 57},   {2, 2, 58},
    {5, 5, 59},   {5, 5, 60},   {5, 5, 61},   {7, 4, 62},   {5, 5, 63},   {4, 4, 64},   {5, 5, 65},   {3, 2, 66},
    {5, 5, 67},   {6, 5, 68},   {6, 5, 69},   {1, 1, 70},   {5, 5, 71},   {6, 6, 72},   {6, 6, 73},   {8, 3, 74},
    {3, 3, 75},   {7, 4, 76},   {7, 6, 77},   {7, 6, 78},   {7, 4, 79},   {7, 4, 80},   {8, 8, 81},   {7, 4, 82},
    {7, 4, 83},   {3, 3, 84},   {3, 3, 85},   {3, 3, 86},   {4, 4, 87},   {4, 4, 88},   {4, 4, 89},   {8, 8, 90},
    {8, 8, 91},   {8, 8, 92},   {1, 1, 93},   {1, 1, 94},   {1, 1, 95},   {6, 6, 96},   {8, 8, 97},   {5, 5, 98},
    {7, 4, 99},   {3, 3, 100},  {2, 2, 101},  {6, 5, 102},  {6, 5, 103},  {8, 8, 104},  {10, 7, 105}, {4, 3, 106},
    {4, 3, 107},  {1, 1, 108},  {8, 8, 109},  {1, 1, 110},  {10, 7, 111}, {7, 6, 112},  {7, 6, 113},  {2, 2, 114},
    {10, 7, 115}, {8, 9, 116},  {8, 9, 117},  {3, 3, 118},  {4, 4, 119},  {1, 1, 120},  {10, 7, 121}, {1, 1, 501},
};

// ---- dress-up scores ----

const std::vector<ScoreRow>& Type0Scores() {
    // Built on the first call and kept until the program ends, which is why ScoreRowOf can hand
    // out pointers into it. In each row the third value is the number of slots times the fourth:
    // seven slots at 14 give 98, eight at 12 give 96 and four at 25 give 100. Adding or removing a
    // slot means adjusting these values too.
    static const std::vector<ScoreRow> rows = {
        {{1},
         {{"hair", 7, 7}, {"head", 14, 14}, {"outfit", 7, 7}, {"skin", 14, 14}, {"skirt", 7, 7}, {"torso", 7, 7},
          {"hat", 7, 7}},
         98, 14},
        {{3},
         {{"outfit", 6, 6}, {"torso", 6, 6}, {"head", 6, 6}, {"hair", 6, 6}, {"skin", 12, 12}, {"neck", 6, 6},
          {"wings", 6, 6}, {"hat", 6, 6}},
         96, 12},
        {{5},
         {{"outfit", 8, 8}, {"head", 16, 16}, {"hair", 8, 8}, {"skin", 16, 16}, {"neck", 16, 16}, {"tail", 6, 6}},
         96, 16},
        {{9},
         {{"hair", 8, 8}, {"head", 16, 16}, {"outfit", 8, 8}, {"skin", 8, 8}, {"skirt", 8, 8}, {"torso", 8, 8}},
         96, 16},
        {{10, 12},
         {{"hair", 8, 8}, {"head", 16, 16}, {"outfit", 8, 8}, {"skin", 16, 16}, {"skirt", 8, 8}, {"torso", 8, 8}},
         96, 16},
        {{15},
         {{"hair", 7, 7}, {"glasses", 7, 7}, {"head", 14, 14}, {"outfit", 7, 7}, {"skin", 7, 7}, {"skirt", 7, 7},
          {"torso", 7, 7}},
         98, 14},
        {{17}, {{"torso", 25, 25}, {"hair", 12, 12}, {"outfit", 12, 12}, {"skin", 25, 25}}, 100, 25},
        {{19},
         {{"hair", 7, 7}, {"head", 14, 14}, {"outfit", 7, 7}, {"skin", 14, 14}, {"cloak", 7, 7}, {"torso", 7, 7},
          {"hat", 7, 7}},
         98, 14},
        {{33}, {{"hair", 10, 10}, {"head", 10, 10}, {"outfit", 10, 10}, {"skin", 20, 20}, {"torso", 10, 10}}, 100, 20},
    };
    return rows;
}

const std::vector<ScoreRow>& Type6Scores() {
    // Levels 66, 70 and 74 are of the same kind but have no row here, so ScoreRowOf returns null
    // for them.
    static const std::vector<ScoreRow> rows = {
        {{8},
         {{"outfit", 20, 15}, {"hat", 5, 10}, {"hair", 20, 15}, {"skirt", 15, 10}, {"shoe", 20, 20}},
         kType6FullScoreLine, kType6EachRightScore},
        {{11, 16, 32},
         {{"outfit", 20, 20}, {"hair", 20, 15}, {"skirt", 20, 15}, {"shoe", 20, 20}},
         kType6FullScoreLine, kType6EachRightScore},
    };
    return rows;
}

// Contains each slot name used in the two score tables; "shoe" occurs only in the second.
constexpr const char* kSlotKeys[] = {"hair", "head",  "outfit",  "skin",  "skirt", "torso", "hat",
                                     "neck", "wings", "tail", "glasses", "cloak", "shoe"};

struct GrownObject {
    int32_t level;
    const char* resource;
};
// The levels listed here all belong to kType3, but not the reverse: 122 to 126 have no entry and
// yield null.
constexpr GrownObject kGrownObjects[] = {
    {6, "Prefabs/OtherRes/model_right_egg_2_20"},
    {13, "Prefabs/OtherRes/model_right_egg_4_20"},
    {68, "Prefabs/OtherRes/model_right_egg_4_20"},
    {112, "Prefabs/OtherRes/model_right_egg_4_20"},
    {77, "Prefabs/OtherRes/model_right_giftEggBox_4_20"},
    {102, "Prefabs/OtherRes/langTou/model_right_egg_3_20"},
    {106, "Prefabs/OtherRes/chiBang"},
    {116, "Prefabs/OtherRes/egg_yellow/model_right_egg_4_20"},
    {121, "Prefabs/OtherRes/erDuo/erDuoBody"},
};

// These levels are all in kType0; ShowsHelpButton tests only this list, not the kind.
constexpr int32_t kHelpLevels[] = {10, 12, 15, 19, 63, 76, 110, 119};

}  // namespace

// Gives 127 numbers in ascending order, with 501 after the gap.
std::vector<int32_t> AllLocalLevels() {
    std::vector<int32_t> all;
    for (int32_t n = 1; n <= 126; ++n) all.push_back(n);
    all.push_back(501);
    return all;
}

// Level 22, for example, matches nothing in kType0 and then the run 22 to 31 in kType1, which
// makes it a car level. Numbers in no run, such as 0 or 127, give nullopt.
std::optional<LevelType> LevelTypeOf(int32_t localLevelNum) {
    for (const TypeRow& row : kLevelTypes)
        if (InRuns(row.levels, localLevelNum)) return row.type;
    return std::nullopt;
}

// Level 29 gets the before and after platforms of the car scene change, level 30 the single car
// platform. An unlisted level gets an empty FinishPlatforms, not an error.
FinishPlatforms FinishPlatformsOf(int32_t localLevelNum) {
    for (const PlatformRow& row : kPlatforms)
        if (InRuns(row.levels, localLevelNum)) return row.platforms;
    return {};
}

// The span points at static data, so callers may keep it without copying.
std::span<const LevelViewRow> LevelViewTable() { return kLevelView; }

LevelViewRow LevelViewOf(int32_t localLevelNum) {
    // Levels without a row, such as 12, 33 or 122, keep this default of sky 1 and road 1 under
    // their own number.
    LevelViewRow view{1, 1, localLevelNum};
    // A later row would override an earlier one, as the scan goes.
    for (const LevelViewRow& row : kLevelView)
        if (row.level == localLevelNum) view = row;
    return view;
}

int32_t RoadIdCount(LevelType type) {
    switch (type) {
        case LevelType::matchClother_normal:
        case LevelType::carLevel: return 8;
        case LevelType::danRenJianDanMode:
        case LevelType::danRenJianQianMode:
        case LevelType::danRenZuoQiMode: return 10;
        case LevelType::randomSelectClother_playerAi: return 4;
        case LevelType::randomSelectClother_alone: return 0;
    }
    // Reached only by a value outside the listed kinds.
    return 0;
}

// Only two kinds have score tables. Other kinds, and levels without a row such as 63, give null,
// so callers must check. The row belongs to the static table and must not be freed.
const ScoreRow* ScoreRowOf(LevelType type, int32_t localLevelNum) {
    const std::vector<ScoreRow>* rows = nullptr;
    if (type == LevelType::matchClother_normal) rows = &Type0Scores();
    if (type == LevelType::randomSelectClother_playerAi) rows = &Type6Scores();
    if (!rows) return nullptr;
    for (const ScoreRow& row : *rows)
        if (std::find(row.layouts.begin(), row.layouts.end(), localLevelNum) != row.layouts.end()) return &row;
    return nullptr;
}

std::span<const char* const> SlotKeys() { return kSlotKeys; }

int32_t LayoutForCounter(int32_t counter, int32_t maxLevel) {
    int32_t n = counter < 1 ? 1 : counter;
    // The cycle's constants are fixed: they do not follow maxLevel.
    if (n > maxLevel) n = ((n - 121) % 119) + 2;
    return n;
}

// Thirty layouts share a bundle: 30 is in bundle 1 and 31 in bundle 2. The last bundle is
// open-ended and takes everything from 91 on, 501 included.
int32_t LevelBundleOf(int32_t layoutNum) {
    if (layoutNum <= 30) return 1;
    if (layoutNum <= 60) return 2;
    if (layoutNum <= 90) return 3;
    return 4;
}

// Null means that the level has no such object. No level is listed twice, so the order of the rows
// is free.
const char* GrownObjectOf(int32_t localLevelNum) {
    for (const GrownObject& row : kGrownObjects)
        if (row.level == localLevelNum) return row.resource;
    return nullptr;
}

bool ShowsHelpButton(int32_t localLevelNum) {
    return std::find(std::begin(kHelpLevels), std::end(kHelpLevels), localLevelNum) != std::end(kHelpLevels);
}

}  // namespace leveltables
