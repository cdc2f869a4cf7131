#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefsStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test; tests run as parallel processes.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Answers one line of a single-column pragma or query on its own connection.
std::string QueryText(const fs::path& db, const char* sql) {
    sqlite3* conn = nullptr;
    std::string out = "<open failed>";
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        out = "<prepare failed>";
        if (sqlite3_prepare_v2(conn, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            out = sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                                                   : "<no row>";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(conn);
    return out;
}

PrefsValue Read(std::string_view key, const PrefsValue& defaultValue) {
    switch (defaultValue.index()) {
        case 0: return PlayerPrefs::GetInt(key, std::get<int32_t>(defaultValue));
        case 1: return PlayerPrefs::GetFloat(key, std::get<float>(defaultValue));
        default: return PlayerPrefs::GetString(key, std::get<std::string>(defaultValue));
    }
}

void Write(std::string_view key, const PrefsValue& value) {
    switch (value.index()) {
        case 0: PlayerPrefs::SetInt(key, std::get<int32_t>(value)); break;
        case 1: PlayerPrefs::SetFloat(key, std::get<float>(value)); break;
        default: PlayerPrefs::SetString(key, std::get<std::string>(value)); break;
    }
}

// Floats must come back bit for bit; a NaN only as some NaN.
bool SameValue(const PrefsValue& a, const PrefsValue& b) {
    if (a.index() != b.index()) return false;
    if (a.index() != 1) return a == b;
    float x = std::get<float>(a), y = std::get<float>(b);
    if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
    return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y);
}

struct Backend {
    const char* name;
    bool sqlite;
};

class PlayerPrefsBackends : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        PlayerPrefs::SetLogSink([this](const std::string& line) { logs.push_back(line); });
        Reopen();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        PlayerPrefs::SetLogSink({});
        EXPECT_TRUE(logs.empty()) << logs.front();
    }
    // Reopens the file; the memory store stays as it is.
    void Reopen() {
        if (GetParam().sqlite) {
            ASSERT_TRUE(PlayerPrefs::Open((dir.path / "prefs.db").string()));
        } else if (!opened) {
            PlayerPrefs::UseMemory();
        }
        opened = true;
    }

    TempDir dir;
    std::vector<std::string> logs;
    bool opened = false;
};

INSTANTIATE_TEST_SUITE_P(All, PlayerPrefsBackends, ::testing::Values(Backend{"Memory", false}, Backend{"Sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PlayerPrefsBackends, TypedReadsWritesDefaultsAndMismatches) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<PrefsValue> writes;  // applied in order to the key
        PrefsValue readDefault;          // its type chooses the getter
        PrefsValue expected;
    } cases[] = {
        {"missing int", {}, int32_t{7}, int32_t{7}},
        {"missing float", {}, 1.25f, 1.25f},
        {"missing text", {}, std::string("none"), std::string("none")},
        {"int", {int32_t{42}}, int32_t{0}, int32_t{42}},
        {"int min", {std::numeric_limits<int32_t>::min()}, int32_t{0}, std::numeric_limits<int32_t>::min()},
        {"int max", {std::numeric_limits<int32_t>::max()}, int32_t{0}, std::numeric_limits<int32_t>::max()},
        {"float exact", {0.1f}, 0.0f, 0.1f},
        {"float negative zero", {-0.0f}, 1.0f, -0.0f},
        {"float denormal", {1e-45f}, 0.0f, 1e-45f},
        {"float infinity", {-inf}, 0.0f, -inf},
        {"float nan", {nan}, 0.0f, nan},
        {"empty text is an entry", {std::string()}, std::string("default"), std::string()},
        {"utf8 text", {std::string("女孩 ✓ é")}, std::string(), std::string("女孩 ✓ é")},
        {"text with nul", {std::string("a\0b", 3)}, std::string(), std::string("a\0b", 3)},
        {"text at the bound", {std::string(PrefsStore::kMaxTextBytes, 'x')}, std::string(),
         std::string(PrefsStore::kMaxTextBytes, 'x')},
        {"overwrite same type", {int32_t{1}, int32_t{2}}, int32_t{0}, int32_t{2}},
        {"text replaces int", {int32_t{5}, std::string("a")}, std::string(), std::string("a")},
        {"float replaces text", {std::string("a"), 3.5f}, 0.0f, 3.5f},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string key = "key" + std::to_string(n++);
        for (const auto& w : c.writes) Write(key, w);
        EXPECT_EQ(PlayerPrefs::HasKey(key), !c.writes.empty()) << c.name;
        EXPECT_TRUE(SameValue(Read(key, c.readDefault), c.expected)) << c.name;
    }
    // Same answers from what the backend kept.
    PlayerPrefs::Save();
    Reopen();
    n = 0;
    for (const auto& c : cases) {
        std::string key = "key" + std::to_string(n++);
        EXPECT_TRUE(SameValue(Read(key, c.readDefault), c.expected)) << c.name << " after reopen";
    }
}

TEST_P(PlayerPrefsBackends, DeleteKeyDeleteAllAndHasKey) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("b", 2.0f);
    PlayerPrefs::SetString("c", "three");
    PlayerPrefs::DeleteKey("b");
    PlayerPrefs::DeleteKey("never written");
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetFloat("b", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("c"), "three");

    PlayerPrefs::DeleteAll();
    Reopen();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(PlayerPrefs::GetInt("a", 5), 5);
    PlayerPrefs::SetInt("a", 6);  // the store still takes writes after clearing
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 6);
}

TEST_P(PlayerPrefsBackends, KeysAndTextsHoldingQuotesAndSql) {
    const std::string keys[] = {"'); DROP TABLE prefs; --", "\"quoted\" 'single'", "a' OR '1'='1", "%_*?"};
    PlayerPrefs::SetInt("a", 1);  // would match a LIKE pattern or an injected OR
    for (const auto& key : keys) PlayerPrefs::SetString(key, key + "'; DELETE FROM prefs; --");
    PlayerPrefs::DeleteKey("a' OR '1'='1");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("a' OR '1'='1"));
    for (const auto& key : {keys[0], keys[1], keys[3]})
        EXPECT_EQ(PlayerPrefs::GetString(key), key + "'; DELETE FROM prefs; --") << key;
}

// An entry of another kind than its reader asks for is unreadable to that reader: the default, one line naming the
// key and the kinds, one call of the handler however often it is read, and the entry left for the next write.
TEST_P(PlayerPrefsBackends, AnEntryOfAnotherKindReadsAsMissingAndIsReportedOnce) {
    struct Case {
        const char* name;
        std::vector<PrefsValue> writes;
        PrefsValue readDefault;
        const char* why;
    } cases[] = {
        {"int read as float", {int32_t{5}}, 1.5f, "an integer where a float is kept"},
        {"float read as int", {2.5f}, int32_t{3}, "a float where an integer is kept"},
        {"digits read as int", {std::string("12")}, int32_t{-1}, "a text where an integer is kept"},
        {"int read as text", {int32_t{5}}, std::string("x"), "an integer where a text is kept"},
        {"replaced int read as int", {int32_t{5}, std::string("a")}, int32_t{9}, "a text where an integer is kept"},
    };
    std::vector<std::string> told;
    auto install = [&] {
        PlayerPrefs::Close();  // releases the file before it opens again
        std::unique_ptr<PrefsStore> store;
        if (GetParam().sqlite)
            store = SqlitePrefsStore::Open((dir.path / "kinds.db").string());
        else
            store = std::make_unique<MemoryPrefsStore>();
        ASSERT_TRUE(store);
        store->SetUnreadableHandler([&](std::string_view key) { told.emplace_back(key); });
        PlayerPrefs::UseStore(std::move(store));
    };
    install();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = "kind" + std::to_string(n++);
        for (const auto& w : c.writes) Write(key, w);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameValue(Read(key, c.readDefault), c.readDefault));
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0], "PlayerPrefs: unreadable entry \"" + key + "\": " + c.why + "; read as missing and left as stored");
        EXPECT_EQ(told, std::vector<std::string>{key});
        EXPECT_TRUE(PlayerPrefs::HasKey(key));
        EXPECT_TRUE(SameValue(Read(key, c.writes.back()), c.writes.back()));  // its own reader still reads it
        Write(key, c.readDefault);
        EXPECT_TRUE(SameValue(Read(key, PrefsValue(c.readDefault.index() == 2 ? PrefsValue(std::string("?"))
                                                                             : c.readDefault)),
                              c.readDefault));
        logs.clear();
        told.clear();
    }
    if (!GetParam().sqlite) return;
    // A new store of the same file reports what it finds again, once.
    install();
    EXPECT_EQ(PlayerPrefs::GetInt("kind0", 4), 4);  // kind0 was rewritten as a float
    EXPECT_EQ(PlayerPrefs::GetInt("kind0", 4), 4);
    EXPECT_EQ(told, std::vector<std::string>{"kind0"});
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetFloat("kind0", 0.0f), 1.5f);
    logs.clear();
}

TEST_P(PlayerPrefsBackends, ATextPastTheBoundIsRefusedAndTheKeyKeepsItsValue) {
    PlayerPrefs::SetString("list", "1_2_3");
    PlayerPrefs::SetString("list", std::string(PrefsStore::kMaxTextBytes + 1, '7'));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("write failed"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("\"list\" would hold a text of 65537 bytes, longer than the bound of 65536"), std::string::npos)
        << logs[0];
    logs.clear();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("list"), "1_2_3");
}

// A row as a hand-edited file can hold it: any tag with any SQLite value.
struct StoredRow {
    const char* name;
    const char* tag;    // SQL for the type column
    const char* value;  // SQL for the value column
    PrefsValue readDefault;  // its type chooses the getter
    PrefsValue expected;     // what the read answers
    const char* why;         // the reason the line gives; null when the row reads as stored
};

// Every row that cannot be what its key holds reads as the default, exactly as a missing key, with one line naming
// the key and one call of the handler, however often it is read; the row in the file is never rewritten by a read,
// and the next write of the key replaces it. Rows of the right kind read as stored.
TEST(SqlitePrefs, StoredRowsThatCannotBeWhatTheirKeyHoldsReadAsMissing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string atBound(PrefsStore::kMaxTextBytes, '1');
    const StoredRow rows[] = {
        {"int", "1", "-2147483648", int32_t{1}, int32_t{-2147483648}, nullptr},
        {"int top", "1", "2147483647", int32_t{1}, int32_t{2147483647}, nullptr},
        {"coins of 2^40 + 5", "1", "1099511627781", int32_t{1500}, int32_t{1500},
         "an integer outside the 32-bit range (1099511627781)"},
        {"just below the range", "1", "-2147483649", int32_t{0}, int32_t{0},
         "an integer outside the 32-bit range (-2147483649)"},
        {"blob", "1", "x'00ff7f'", int32_t{1}, int32_t{1}, "binary data where an integer is kept"},
        {"null", "1", "NULL", int32_t{1}, int32_t{1}, "NULL where an integer is kept"},
        {"digits", "1", "'12'", int32_t{1}, int32_t{1}, "a text where an integer is kept"},
        {"real", "1", "5.0", int32_t{1}, int32_t{1}, "a real number where an integer is kept"},
        {"float entry read as int", "2", "5.5", int32_t{1}, int32_t{1}, "a float where an integer is kept"},
        {"text entry read as int", "3", "'12'", int32_t{1}, int32_t{1}, "a text where an integer is kept"},
        {"int entry read as text", "1", "12", std::string("d"), std::string("d"), "an integer where a text is kept"},
        {"unknown tag", "7", "5", int32_t{1}, int32_t{1}, "an unknown type tag (7)"},
        {"tag of text", "'x'", "5", int32_t{1}, int32_t{1}, "an unknown type tag (a text)"},
        {"tag of a real", "1.5", "5", int32_t{1}, int32_t{1}, "an unknown type tag (a real number)"},
        {"float", "2", "0.25", 1.0f, 0.25f, nullptr},
        {"float nan", "2", "NULL", 1.0f, nan, nullptr},
        {"float infinity", "2", "9e999", 1.0f, std::numeric_limits<float>::infinity(), nullptr},
        {"float past its range", "2", "1e300", 1.0f, 1.0f, "a real number outside the range of a float"},
        {"float as an integer", "2", "3", 1.0f, 1.0f, "an integer where a float is kept"},
        {"float as text", "2", "'3'", 1.0f, 1.0f, "a text where a float is kept"},
        {"text", "3", "'0_1'", std::string("d"), std::string("0_1"), nullptr},
        {"text at the bound", "3", "printf('%.*c', 65536, '1')", std::string("d"), atBound, nullptr},
        {"text past the bound", "3", "printf('%.*c', 65537, '1')", std::string("d"), std::string("d"),
         "a text of 65537 bytes, longer than the bound of 65536"},
        {"text as a blob", "3", "x'ff005f01'", std::string("d"), std::string("d"), "binary data where a text is kept"},
        {"text as null", "3", "NULL", std::string("d"), std::string("d"), "NULL where a text is kept"},
        {"text as an integer", "3", "12", std::string("d"), std::string("d"), "an integer where a text is kept"},
        {"text as a real", "3", "1.5", std::string("d"), std::string("d"), "a real number where a text is kept"},
    };
    TempDir dir;
    const fs::path file = dir.path / "prefs.db";
    {
        ASSERT_TRUE(SqlitePrefsStore::Open(file.string()));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        for (const StoredRow& r : rows) {
            const std::string sql = std::string("INSERT INTO prefs VALUES('") + r.name + "', " + r.tag + ", " + r.value + ")";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        }
        sqlite3_close(db);
    }
    auto stored = [&](const char* key) {
        const std::string sql = std::string("SELECT type || ' ' || typeof(value) || ' ' || quote(value) FROM prefs WHERE key = '") +
                                key + "'";
        return QueryText(file, sql.c_str());
    };
    std::vector<std::string> before;
    for (const StoredRow& r : rows) before.push_back(stored(r.name));

    std::vector<std::string> logs, told;
    PlayerPrefs::SetLogSink([&](const std::string& line) { logs.push_back(line); });
    std::unique_ptr<SqlitePrefsStore> store = SqlitePrefsStore::Open(file.string());
    ASSERT_TRUE(store);
    store->SetUnreadableHandler([&](std::string_view key) { told.emplace_back(key); });
    PlayerPrefs::UseStore(std::move(store));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const StoredRow& r = rows[i];
        SCOPED_TRACE(r.name);
        for (int n = 0; n < 3; ++n) {
            EXPECT_TRUE(SameValue(Read(r.name, r.readDefault), r.expected));
            EXPECT_TRUE(PlayerPrefs::HasKey(r.name));
        }
        if (r.why) {
            ASSERT_EQ(logs.size(), 1u);
            EXPECT_NE(logs[0].find("unreadable entry \"" + std::string(r.name) + "\""), std::string::npos) << logs[0];
            EXPECT_NE(logs[0].find(std::string(": ") + r.why + "; read as missing and left as stored"), std::string::npos)
                << logs[0];
            EXPECT_EQ(told, std::vector<std::string>{r.name});
        } else {
            EXPECT_EQ(logs, std::vector<std::string>{});
            EXPECT_EQ(told, std::vector<std::string>{});
        }
        EXPECT_EQ(stored(r.name), before[i]) << "a read rewrote the row";
        logs.clear();
        told.clear();
    }
    // The game's next write replaces an unreadable row, and the key reads again.
    PlayerPrefs::SetInt("coins of 2^40 + 5", 7);
    PlayerPrefs::SetString("text past the bound", "0_0");
    EXPECT_EQ(PlayerPrefs::GetInt("coins of 2^40 + 5"), 7);
    EXPECT_EQ(PlayerPrefs::GetString("text past the bound"), "0_0");
    EXPECT_EQ(stored("coins of 2^40 + 5"), "1 integer 7");
    EXPECT_EQ(logs, std::vector<std::string>{});
    PlayerPrefs::Close();
    PlayerPrefs::SetLogSink({});
}

TEST(SqlitePrefs, PersistsAcrossCloseAndReopenInWalMode) {
    TempDir dir;
    fs::path file = dir.path / "nested" / "folders" / "prefs.db";
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("name", "Zoë");
    // Written and committed without Save or Close: another connection sees it now.
    EXPECT_EQ(QueryText(file, "SELECT value FROM prefs WHERE key = 'level'"), "12");
    EXPECT_EQ(QueryText(file, "PRAGMA journal_mode"), "wal");
    PlayerPrefs::Close();

    PlayerPrefs::UseMemory();
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Zoë");
    PlayerPrefs::Close();
}

// A new store is made whole beside its place and renamed into it, so what a crash while making one left there (a
// half-made file) is made again; the new file is a WAL store of small pages from its first write.
TEST(SqlitePrefs, ANewStoreIsMadeWholeOverWhatACrashLeftBesideIt) {
    TempDir dir;
    fs::path file = dir.path / "prefs.sqlite";
    std::ofstream(file.string() + ".new") << std::string(100, 'x');
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    PlayerPrefs::SetInt("coins", 5);
    EXPECT_FALSE(fs::exists(file.string() + ".new"));
    EXPECT_EQ(QueryText(file, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(QueryText(file, "PRAGMA page_size"), std::to_string(SqlitePrefsStore::kPageSize));
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    PlayerPrefs::Close();
}

TEST(SqlitePrefs, UnopenableStoreFallsBackToMemoryAndSaysWhy) {
    TempDir dir;
    fs::path garbage = dir.path / "garbage.db";
    std::ofstream(garbage) << std::string(4096, 'x');
    fs::path fileAsFolder = dir.path / "plain";
    std::ofstream(fileAsFolder) << "not a folder";
    struct Case {
        const char* name;
        fs::path path;
    } cases[] = {
        {"not a database", garbage},
        {"parent is a file", fileAsFolder / "prefs.db"},
        {"path is a folder", dir.path},
    };
    for (const auto& c : cases) {
        std::vector<std::string> logs;
        PlayerPrefs::SetLogSink([&](const std::string& line) { logs.push_back(line); });
        EXPECT_FALSE(PlayerPrefs::Open(c.path.string())) << c.name;
        ASSERT_EQ(logs.size(), 1u) << c.name;
        EXPECT_NE(logs[0].find(c.path.string()), std::string::npos) << logs[0];
        EXPECT_FALSE(PlayerPrefs::IsPersistent()) << c.name;
        PlayerPrefs::SetInt("k", 3);
        EXPECT_EQ(PlayerPrefs::GetInt("k"), 3) << c.name;
        EXPECT_EQ(logs.size(), 1u) << c.name;
    }
    PlayerPrefs::Close();
    PlayerPrefs::SetLogSink({});
    // The unreadable file is left as it was, not replaced by an empty store.
    EXPECT_EQ(fs::file_size(garbage), 4096u);
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A database that is not a store of ours is refused before anything is written to it: not even its journal mode
// changes. "prefs" must be a plain table of the columns key, type and value, key its primary key, with no trigger
// or index of its own (a planted trigger would run at every write).
struct ForeignCase {
    const char* name;
    const char* sql;
    const char* reason;  // in the refusal
};

class ForeignFiles : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignFiles, AreRefusedAndLeftByteForByte) {
    const ForeignCase& c = GetParam();
    TempDir dir;
    fs::path file = dir.path / "prefs.sqlite";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    sqlite3_close(other);
    const std::string before = Bytes(file);

    std::string error;
    PrefsOpenResult result = PlayerPrefs::TryOpen(file.string(), &error);
    EXPECT_EQ(result, PrefsOpenResult::Unusable);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    PlayerPrefs::Close();
    EXPECT_TRUE(Bytes(file) == before) << "the file changed";
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    EXPECT_EQ(QueryText(file, "PRAGMA journal_mode"), "delete");
}

INSTANTIATE_TEST_SUITE_P(
    Schemas, ForeignFiles,
    ::testing::Values(
        ForeignCase{"OtherColumns", "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', x'00')",
                    "not the columns"},
        ForeignCase{"NoPrimaryKey", "CREATE TABLE prefs(key TEXT, type INTEGER, value)", "key is not its primary key"},
        ForeignCase{"AnotherPrimaryKey", "CREATE TABLE prefs(key TEXT, type INTEGER PRIMARY KEY, value)",
                    "key is not its primary key"},
        ForeignCase{"AWiderPrimaryKey", "CREATE TABLE prefs(key TEXT, type INTEGER, value, PRIMARY KEY(key, type))",
                    "key is not its primary key"},
        ForeignCase{"AFourthColumn", "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value, extra)",
                    "not the columns"},
        ForeignCase{"AView",
                    "CREATE TABLE t(key TEXT PRIMARY KEY, type INTEGER, value); CREATE VIEW prefs AS SELECT * FROM t",
                    "not a plain table"},
        ForeignCase{"AViewInCapitals",
                    "CREATE TABLE t(key TEXT PRIMARY KEY, type INTEGER, value); CREATE VIEW PREFS AS SELECT * FROM t",
                    "not a plain table"},
        ForeignCase{"ATrigger",
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID; "
                    "CREATE TABLE log(x); "
                    "CREATE TRIGGER grow AFTER UPDATE ON prefs BEGIN INSERT INTO log VALUES(randomblob(100000)); END",
                    "trigger or an index"},
        ForeignCase{"AnIndex",
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID; "
                    "CREATE INDEX byValue ON prefs(value)",
                    "trigger or an index"}),
    [](const ::testing::TestParamInfo<ForeignCase>& info) { return std::string(info.param.name); });

// The game's own schema opens, and so does the same table kept with row ids, whose primary key is an automatic
// index.
TEST(SqlitePrefs, OurSchemaWithOrWithoutRowIdsOpens) {
    for (const char* sql : {"CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"}) {
        TempDir dir;
        fs::path file = dir.path / "prefs.sqlite";
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        std::string error;
        EXPECT_EQ(PlayerPrefs::TryOpen(file.string(), &error), PrefsOpenResult::Opened) << sql << ": " << error;
        PlayerPrefs::SetInt("coins", 5);
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
        PlayerPrefs::Close();
    }
}

// One store per file: a second opening, from this process or another, is refused while the first holds it, and
// the kernel releases the hold when the holder ends, however it ends.
TEST(SqlitePrefs, ASecondOpeningOfAHeldFileIsRefused) {
    TempDir dir;
    fs::path file = dir.path / "prefs.sqlite";
    std::string error;
    auto first = SqlitePrefsStore::Open(file.string(), &error);
    ASSERT_TRUE(first) << error;
    first->Set("coins", PrefsValue(int32_t{7}));

    bool locked = false;
    EXPECT_FALSE(SqlitePrefsStore::Open(file.string(), &error, &locked));
    EXPECT_TRUE(locked);
    EXPECT_NE(error.find("in use by another process"), std::string::npos) << error;
    EXPECT_EQ(PlayerPrefs::TryOpen(file.string(), &error), PrefsOpenResult::Locked);
    EXPECT_FALSE(PlayerPrefs::IsPersistent());

    // The refused opening touched nothing: the holder goes on.
    EXPECT_TRUE(first->Set("coins", PrefsValue(int32_t{8})));
    first.reset();
    EXPECT_EQ(PlayerPrefs::TryOpen(file.string(), &error), PrefsOpenResult::Opened) << error;
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 8);
    PlayerPrefs::Close();
}

TEST(SqlitePrefs, FailedWriteIsLoggedAndPlayGoesOn) {
    TempDir dir;
    fs::path file = dir.path / "prefs.db";
    std::vector<std::string> logs;
    PlayerPrefs::SetLogSink([&](const std::string& line) { logs.push_back(line); });
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    PlayerPrefs::SetInt("coins", 10);
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("write failed"), std::string::npos) << logs.back();
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
    PlayerPrefs::Close();
    PlayerPrefs::SetLogSink({});
}

// The store keeps what the file holds for the keys it read or wrote, so a read is answered from memory; another
// writer (which the lock keeps out in play) stands in for the file changing behind it. A write or delete that fails
// sends the next read of its key back to the file, and deleting everything sends every read there.
TEST(SqlitePrefs, ReadsAnswerFromMemoryAndAFailedWriteReadsTheFileAgain) {
    TempDir dir;
    fs::path file = dir.path / "prefs.db";
    std::vector<std::string> logs;
    PlayerPrefs::SetLogSink([&](const std::string& line) { logs.push_back(line); });
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(PlayerPrefs::GetInt("absent", -1), -1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    auto exec = [&](const char* sql) { ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; };
    exec("UPDATE prefs SET value = 7 WHERE key = 'coins'; INSERT INTO prefs VALUES('absent', 1, 3)");
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", -1), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 0)));

    exec("CREATE TRIGGER refuse BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END");
    PlayerPrefs::SetInt("coins", 9);
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("write failed"), std::string::npos) << logs.back();
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 7);  // what the file holds
    exec("DROP TRIGGER refuse");

    PlayerPrefs::DeleteAll();
    exec("INSERT INTO prefs VALUES('coins', 1, 11)");
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 11);
    sqlite3_close(other);
    PlayerPrefs::Close();
    PlayerPrefs::SetLogSink({});
}

TEST(PlayerPrefsFacade, UseWithoutOpenStoreKeepsEntriesInMemoryAndSaysSo) {
    std::vector<std::string> logs;
    PlayerPrefs::SetLogSink([&](const std::string& line) { logs.push_back(line); });
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("k", 4), 4);
    PlayerPrefs::SetInt("k", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("k", 4), 5);
    EXPECT_EQ(logs.size(), 1u);
    PlayerPrefs::Close();
    PlayerPrefs::SetLogSink({});
}

// Reads one acknowledged index from the pipe; false at end of file.
bool ReadAck(int fd, int32_t& value) {
    char* out = reinterpret_cast<char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        ssize_t n = read(fd, out + got, sizeof value - got);
        if (n == 0) return false;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

// A long run of writes without a pause: once the WAL has grown by kCheckpointBytes the store's own thread
// checkpoints beside the writes, and nothing written is lost across the checkpoints and the close.
TEST(SqlitePrefs, TheCheckpointThreadKeepsEveryWrite) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.db";
    constexpr int kKeys = 200;
    {
        auto store = SqlitePrefsStore::Open(file.string());
        ASSERT_NE(store, nullptr);
        // Each write appends at least one page, so the bound comes well before the end of the loop.
        const int most = 4 * SqlitePrefsStore::kCheckpointBytes / SqlitePrefsStore::kPageSize;
        for (int n = 0; n < most && store->checkpoints() == 0; ++n)
            ASSERT_TRUE(store->Set("k" + std::to_string(n % kKeys), PrefsValue(n)));
        EXPECT_GT(store->checkpoints(), 0);
        for (int k = 0; k < kKeys; ++k) ASSERT_TRUE(store->Set("k" + std::to_string(k), PrefsValue(-k)));
    }
    auto store = SqlitePrefsStore::Open(file.string());
    ASSERT_NE(store, nullptr);
    for (int k = 0; k < kKeys; ++k) EXPECT_EQ(store->Get("k" + std::to_string(k)), PrefsValue(-k)) << k;
}

// The WAL header's checkpoint sequence number, which goes up each time the WAL starts over.
uint32_t WalSequence(const fs::path& db) {
    std::ifstream in(db.string() + "-wal", std::ios::binary);
    unsigned char header[16] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    return in ? uint32_t(header[12]) << 24 | uint32_t(header[13]) << 16 | uint32_t(header[14]) << 8 | header[15] : 0;
}

// A few writes, far fewer pages than a checkpoint waits for while writes go on, then a pause: the thread
// copies the WAL back, and the next write starts it over instead of growing it.
TEST(SqlitePrefs, APauseInTheWritesLetsTheWalStartOver) {
    TempDir dir;
    const fs::path file = dir.path / "prefs.db";
    auto store = SqlitePrefsStore::Open(file.string());
    ASSERT_NE(store, nullptr);
    for (int k = 0; k < 10; ++k) ASSERT_TRUE(store->Set("k" + std::to_string(k), PrefsValue(k)));
    const uint32_t before = WalSequence(file);
    for (int i = 0; i < 1000 && store->checkpoints() == 0; ++i) usleep(10'000);
    ASSERT_GT(store->checkpoints(), 0);
    ASSERT_TRUE(store->Set("k0", PrefsValue(-1)));
    EXPECT_GT(WalSequence(file), before);
    store.reset();
    store = SqlitePrefsStore::Open(file.string());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Get("k0"), PrefsValue(-1));
    EXPECT_EQ(store->Get("k9"), PrefsValue(9));
}

TEST(SqlitePrefs, KilledWriterLosesNoAcknowledgedWrite) {
    TempDir dir;
    const fs::path file = dir.path / "save" / "prefs.db";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        if (!PlayerPrefs::Open(file.string())) _exit(2);
        // Bounded, but far more writes than the parent waits for before killing.
        for (int32_t i = 0; i < 2'000'000; ++i) {
            PlayerPrefs::SetInt("k" + std::to_string(i), i);
            PlayerPrefs::SetString("last", std::to_string(i));
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
        }
        _exit(0);
    }
    close(fds[1]);
    std::vector<int32_t> acked;
    int32_t value = 0;
    bool killed = false;
    while (ReadAck(fds[0], value)) {
        acked.push_back(value);
        if (!killed && acked.size() == 300) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited with status " << status;
    ASSERT_GE(acked.size(), 300u);

    EXPECT_EQ(QueryText(file, "PRAGMA integrity_check"), "ok");
    ASSERT_TRUE(PlayerPrefs::Open(file.string()));
    for (size_t n = 0; n < acked.size(); ++n) {
        ASSERT_EQ(acked[n], static_cast<int32_t>(n));
        ASSERT_EQ(PlayerPrefs::GetInt("k" + std::to_string(n), -1), acked[n]) << "lost acknowledged write " << n;
    }
    int32_t last = std::stoi(PlayerPrefs::GetString("last", "-1"));
    EXPECT_GE(last, acked.back());
    EXPECT_LE(last, acked.back() + 1);  // at most the write under way when it died
    PlayerPrefs::Close();
}

}  // namespace
