#pragma once
#include <memory>
#include <string>

#include "engine/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Entries in one SQLite file, table "prefs" (key, type, value).
// The file runs in WAL mode with synchronous NORMAL and every write is a single prepared upsert in
// autocommit mode: it is committed when Set returns, so a killed process loses no acknowledged
// write, and a write costs a WAL append rather than a rewrite of the store.
// Keys and texts are bound as parameters of prepared statements; no SQL is ever built from them.
// Not thread-safe: one thread uses a store.
class SqlitePrefsStore final : public PrefsStore {
public:
    // Opens or creates the file, creating missing parent folders. Null with *error set on failure
    // (unwritable folder, a file that is not a database or not a store, ...); a file that fails is left
    // untouched. The store holds a kernel lock on path + ".lock" while it is open, so one file has one store
    // at a time across processes; a file held elsewhere fails with *locked set.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path, std::string* error = nullptr,
                                                  bool* locked = nullptr);
    ~SqlitePrefsStore() override;

    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::optional<PrefsValue> Get(std::string_view key) override;
    bool Set(std::string_view key, const PrefsValue& value) override;
    bool Has(std::string_view key) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    // Every write is already committed; nothing is buffered.
    bool Flush() override { return true; }
    bool IsPersistent() const override { return true; }

    const std::string& path() const { return path_; }
    // "wal" normally; another mode only where the file system refuses WAL (writes stay atomic).
    const std::string& journalMode() const { return journalMode_; }

private:
    SqlitePrefsStore() = default;
    // Binds key to ?1 and steps once; answers the SQLite result code, reporting failures.
    int Run(sqlite3_stmt* stmt, std::string_view key, const char* what);
    void Fail(const char* what);

    std::string path_;
    std::string journalMode_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    int lockFd_ = -1;
};

}  // namespace engine
