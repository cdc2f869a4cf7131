// A saved state edited by hand: for each stored key the game reads, runway plays one level, and from level 2 on
// one home visit before it, from a save holding each hostile value of that key (negative, 0, the ends of the
// 32-bit range, 64-bit, text where a number is, other types, NULL, blobs, huge strings, short and long lists).
// Every run ends at the level's result, or with a clear refusal; none crashes, hangs or trips the sanitizers.
// The values of a key are the ones that reach different code; one test per key keeps each within the time-out.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/app/RunwayProcess.h"

using namespace runwaytest;

namespace {

constexpr int64_t kMax = 2147483647;
constexpr int64_t kMin = -2147483648LL;

// The store's type tags (integer, float, text) and one it does not know.
enum Tag : int { kInt = 1, kFloat = 2, kText = 3, kUnknown = 7 };

struct Blob {
    std::string bytes;
};
using Value = std::variant<std::nullptr_t, int64_t, double, std::string, Blob>;

// One entry as an edited file can hold it: any type tag with any SQLite value.
struct Row {
    std::string key;
    int tag;
    Value value;
};

Row Int(std::string key, int64_t v) { return {std::move(key), kInt, v}; }
Row Text(std::string key, std::string v) { return {std::move(key), kText, std::move(v)}; }

std::string Repeat(const std::string& item, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += (i ? "_" : "") + item;
    return s;
}
const std::string kHuge(1 << 20, '7');  // one item of a million digits

struct Case {
    std::string name;
    std::vector<Row> rows;  // with no level counter among them the save is at counter 6, so the home is visited
};

struct KeyCases {
    const char* key;
    std::vector<Case> cases;
};

void Write(const fs::path& file, const std::vector<Row>& rows) {
    {
        // The game's own store makes the file and its table.
        std::string error;
        ASSERT_TRUE(engine::SqlitePrefsStore::Open(file.string(), &error)) << error;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* put = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &put, nullptr),
              SQLITE_OK);
    for (const Row& row : rows) {
        sqlite3_bind_text(put, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(put, 2, row.tag);
        if (auto* i = std::get_if<int64_t>(&row.value)) sqlite3_bind_int64(put, 3, *i);
        if (auto* d = std::get_if<double>(&row.value)) sqlite3_bind_double(put, 3, *d);
        if (auto* t = std::get_if<std::string>(&row.value))
            sqlite3_bind_text(put, 3, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
        if (auto* b = std::get_if<Blob>(&row.value))
            sqlite3_bind_blob(put, 3, b->bytes.data(), static_cast<int>(b->bytes.size()), SQLITE_TRANSIENT);
        if (std::holds_alternative<std::nullptr_t>(row.value)) sqlite3_bind_null(put, 3);
        EXPECT_EQ(sqlite3_step(put), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
}

class HostileSaves : public ::testing::TestWithParam<KeyCases> {};

TEST_P(HostileSaves, EndAtTheResultOrWithAClearRefusal) {
    for (const Case& c : GetParam().cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<Row> rows = c.rows;
        bool counted = false;
        for (const Row& r : rows) counted = counted || r.key == "KO_CurrLevel";
        if (!counted) rows.insert(rows.begin(), Int("KO_CurrLevel", 6));
        Write(dir.path / "save" / "prefs.sqlite", rows);
        if (HasFailure()) return;
        // A visit and a level take well under 20,000 frames: a run stuck anywhere ends at the frame limit.
        const Outcome r = Runway({"play", "-q", "--home", "--levels", "1", "--seed", "3", "--max-frames", "20000",
                                  "--save", (dir.path / "save").string()},
                                 dir.path);
        EXPECT_FALSE(Has(r.err, "runtime error:") || Has(r.err, "Sanitizer")) << r.err.substr(0, 4000);
        ASSERT_LT(r.status, 128) << "ended by a signal\n" << r.err.substr(0, 4000);
        if (r.status == 0) {
            EXPECT_TRUE(Has(r.out, "level 1: ") && Has(r.out, "levels played: 1 of 1")) << r.out << r.err.substr(0, 4000);
        } else {
            EXPECT_TRUE(Has(r.err, "runway: ")) << "status " << r.status << " without its reason\n" << r.err.substr(0, 4000);
        }
    }
}

const std::vector<KeyCases> kKeys = {
    {"KO_CurrLevel",
     {{"top", {Int("KO_CurrLevel", kMax)}},
      {"bottom", {Int("KO_CurrLevel", kMin)}},
      {"zero", {Int("KO_CurrLevel", 0)}},
      {"2^31 in 64 bits", {Int("KO_CurrLevel", kMax + 1)}},
      {"past the last layout", {Int("KO_CurrLevel", 121)}}}},
    // The store's own reading of an entry, on one integer key: every type tag with every kind of SQLite value.
    {"KO_CurrMoney",
     {{"top", {Int("KO_CurrMoney", kMax)}},
      {"bottom", {Int("KO_CurrMoney", kMin)}},
      {"64-bit", {Int("KO_CurrMoney", -9223372036854775807LL - 1)}},
      {"NULL", {Row{"KO_CurrMoney", kInt, nullptr}}},
      {"blob", {Row{"KO_CurrMoney", kInt, Blob{std::string("\0\xff\x7f", 3)}}}},
      {"text where a number is", {Row{"KO_CurrMoney", kInt, std::string("lots")}}},
      {"a real where an integer is", {Row{"KO_CurrMoney", kInt, 1e30}}},
      {"a text entry", {Text("KO_CurrMoney", "12")}},
      {"a float entry", {Row{"KO_CurrMoney", kFloat, 5.5}}},
      {"an unknown type", {Row{"KO_CurrMoney", kUnknown, int64_t{5}}}}}},
    {"KO_CurrKey",
     {{"top", {Int("KO_CurrKey", kMax)}}, {"bottom", {Int("KO_CurrKey", kMin)}}, {"boxes", {Int("KO_CurrKey", 3)}}}},
    {"KO_CurrDance", {{"top", {Int("KO_CurrDance", kMax)}}, {"bottom", {Int("KO_CurrDance", kMin)}}}},
    {"KO_IsOpenSound",
     {{"off", {Text("KO_IsOpenSound", "false")}},
      {"capitals", {Text("KO_IsOpenSound", "TRUE")}},
      {"an integer", {Int("KO_IsOpenSound", 1)}},
      {"NULL text", {Row{"KO_IsOpenSound", kText, nullptr}}}}},
    // Counter 2 is a car level: its win garages the car.
    {"KO_GetCars",
     {{"twelve slots", {Int("KO_CurrLevel", 2), Text("KO_GetCars", Repeat("-1", 12))}},
      {"empty", {Int("KO_CurrLevel", 2), Text("KO_GetCars", "")}},
      {"ids outside the garage", {Int("KO_CurrLevel", 2), Text("KO_GetCars", "3_99_-7_0_2147483647_x")}},
      {"huge", {Int("KO_CurrLevel", 2), Text("KO_GetCars", kHuge)}},
      {"an integer", {Int("KO_CurrLevel", 2), Int("KO_GetCars", 3)}}}},
    {"KO_GetCarsColors",
     {{"empty", {Int("KO_CurrLevel", 2), Text("KO_GetCars", "3"), Text("KO_GetCarsColors", "")}},
      {"long", {Int("KO_CurrLevel", 2), Text("KO_GetCars", "3"), Text("KO_GetCarsColors", Repeat("999", 40))}},
      {"not numbers", {Int("KO_CurrLevel", 2), Text("KO_GetCars", "3"), Text("KO_GetCarsColors", "x_y_z")}}}},
    {"KO_CarSaveShiPins",
     {{"empty", {Text("KO_GetCars", "3"), Text("KO_CarSaveShiPins_3", "")}},
      {"short", {Text("KO_GetCars", "3"), Text("KO_CarSaveShiPins_3", "0_1")}},
      {"not a number", {Text("KO_GetCars", "3"), Text("KO_CarSaveShiPins_3", "0_1_a")}},
      {"long", {Text("KO_GetCars", "3"), Text("KO_CarSaveShiPins_3", Repeat("1", 40))}},
      {"huge", {Text("KO_GetCars", "3"), Text("KO_CarSaveShiPins_3", kHuge)}}}},
    {"KO_FurnituresCostMoneys",
     {{"one item", {Text("KO_FurnituresCostMoneys", "0")}},
      {"empty", {Text("KO_FurnituresCostMoneys", "")}},
      {"four items", {Text("KO_FurnituresCostMoneys", "0_0_0_0")}},
      {"a long run of digits", {Text("KO_FurnituresCostMoneys", kHuge)}},
      {"long", {Text("KO_FurnituresCostMoneys", Repeat("0", 200))}},
      {"all at the top", {Text("KO_FurnituresCostMoneys", Repeat("2147483647", 91))}},
      {"all at the bottom", {Text("KO_FurnituresCostMoneys", Repeat("-2147483648", 91))}},
      {"a blob", {Row{"KO_FurnituresCostMoneys", kText, Blob{std::string("\xff\0_\x01", 4)}}}}}},
    // Counter 7 is the turtle's layout.
    {"hasGet_wuGui",
     {{"top", {Int("KO_CurrLevel", 7), Int("hasGet_wuGui", kMax)}},
      {"negative", {Int("KO_CurrLevel", 7), Int("hasGet_wuGui", -1)}}}},
    {"color_chongWuZuoQi_1_huiLu",
     {{"top", {Int("hasGet_chongWuZuoQi_1_huiLu", 1), Int("color_chongWuZuoQi_1_huiLu", kMax)}},
      {"bottom", {Int("hasGet_chongWuZuoQi_1_huiLu", 1), Int("color_chongWuZuoQi_1_huiLu", kMin)}}}},
    {"ShouJiPinNum",
     {{"top", {Int("ShouJiPinNum", kMax)}}, {"bottom", {Int("ShouJiPinNum", kMin)}}, {"nearly full", {Int("ShouJiPinNum", 19)}}}},
    {"ShouJiPinJinDu",
     {{"top", {Int("ShouJiPinJinDu", kMax)}}, {"bottom", {Int("ShouJiPinJinDu", kMin)}}, {"done", {Int("ShouJiPinJinDu", 2)}}}},
    {"hasTipHouseTip", {{"bottom", {Int("hasTipHouseTip", kMin)}}}},
    {"HasCostShaYu", {{"top", {Int("HasCostShaYu", kMax)}}, {"bottom", {Int("HasCostShaYu", kMin)}}}},
    {"HasUpdateShaYu",
     {{"top", {Int("HasUpdateShaYu", kMax)}}, {"bottom", {Int("HasUpdateShaYu", kMin)}}, {"four", {Int("HasUpdateShaYu", 4)}}}},
    {"HasUpdateFurnitures", {{"top", {Int("HasUpdateFurnitures", kMax)}}, {"bottom", {Int("HasUpdateFurnitures", kMin)}}}},
    // The first level's guides are read on counter 1 only.
    {"HasWatchLevel_1_Guide",
     {{"bottom", {Int("KO_CurrLevel", 1), Int("HasWatchLevel_1_Guide", kMin), Int("HasWatchLevel_1_Guide2", kMin)}},
      {"top", {Int("KO_CurrLevel", 1), Int("HasWatchLevel_1_Guide", kMax), Int("HasWatchLevel_1_Guide2", kMax)}}}},
    // The SDK's own entries in the same store.
    {"SdkEntries",
     {{"levels completed at the top", {Int("levelComplateCount", kMax)}},
      {"review flag a blob", {Row{"can_show_good_review", kText, Blob{std::string("\0\0", 2)}}}},
      {"uid at the bottom", {Int("st_key_uid", kMin)}},
      {"uuid huge", {Text("st_key_uuid", kHuge)}},
      {"privacy consent at the top", {Int("st_key_privacy_panel", kMax)}}}},
};

INSTANTIATE_TEST_SUITE_P(Keys, HostileSaves, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<KeyCases>& info) { return std::string(info.param.key); });

// A level counter the store cannot read is no success: the run plays from the first level, as from a fresh save,
// names the key and exits 4.
TEST(UnreadableSave, ALevelCounterThatCannotBeReadPlaysFromItsDefaultAndExits4) {
    const Case cases[] = {{"a blob", {Row{"KO_CurrLevel", kInt, Blob{std::string("\x05\0\0\0", 4)}}}},
                          {"an unknown type", {Row{"KO_CurrLevel", kUnknown, int64_t{5}}}},
                          {"2^40 + 5", {Int("KO_CurrLevel", (int64_t{1} << 40) + 5)}},
                          {"a text entry", {Text("KO_CurrLevel", "5")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Write(dir.path / "save" / "prefs.sqlite", c.rows);
        if (HasFailure()) return;
        const Outcome r = Runway({"play", "--levels", "1", "--save", (dir.path / "save").string()}, dir.path);
        EXPECT_EQ(r.status, 4) << r.err;
        EXPECT_TRUE(Has(r.out, "level 1: counter 1, ") && Has(r.out, "levels played: 1 of 1")) << r.out;
        EXPECT_TRUE(Has(r.err, "runway: 1 key of the saved state could not be read: KO_CurrLevel (")) << r.err;
        EXPECT_TRUE(Has(r.out, " (1 key of the saved state could not be read: KO_CurrLevel)\n")) << r.out;
    }
}

}  // namespace
