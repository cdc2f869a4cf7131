#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Entries in one SQLite file, table "prefs" (key, type, value).
// The file runs in WAL mode with synchronous NORMAL and every write is a single prepared upsert in
// autocommit mode: it is committed when Set returns, so a killed process loses no acknowledged
// write, and a write costs a WAL append rather than a rewrite of the store.
// Keys and texts are bound as parameters of prepared statements; no SQL is ever built from them.
// Reads answer from memory: the store keeps what the file holds for each key it has read or written (the lock
// makes it the file's only writer), so a key is read from the file once. A row whose value is not of the kind its
// tag names (a 64-bit integer, a blob, NULL, a text past kMaxTextBytes, an unknown tag) is unreadable: it reads as
// missing, is reported once (ReportUnreadable) and is left in the file as it is. A write or delete that fails forgets
// the key, so the next read goes to the file again; deleting everything forgets them all.
// The WAL is copied back into the main file (checkpointed) by a thread of the store's own, on a connection of
// its own, at quiet moments: once no write came for kQuietMillis, or at once when the WAL grew by
// kCheckpointBytes since the last one; and at close. A write never waits for a checkpoint.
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
    // WAL growth after which the checkpoint thread runs without waiting for a quiet moment (SQLite's own
    // automatic checkpoint is off): it bounds the WAL's size and the checkpoint's disk flush during a long run
    // of writes, which a checkpoint beside them cannot start over.
    static constexpr int kCheckpointBytes = 16 << 20;
    // A pause in the writes this long is a quiet moment: a checkpoint then copies the whole WAL and the next
    // write starts it over, so it stays small.
    static constexpr int kQuietMillis = 200;
    // Page size of a new file: an entry is a few bytes and every write appends one page to the WAL.
    static constexpr int kPageSize = 1024;
    // Checkpoints the store's thread has completed (for tests).
    int checkpoints() const;

private:
    SqlitePrefsStore() = default;
    // Binds key to ?1 and steps once; answers the SQLite result code, reporting failures.
    int Run(sqlite3_stmt* stmt, std::string_view key, const char* what);
    // Reads the entry from the file; known is false when the read failed (nothing can be said of the entry).
    std::optional<PrefsValue> Read(std::string_view key, bool& known);
    void Remember(std::string_view key, std::optional<PrefsValue> value);
    void Forget(std::string_view key);
    void Fail(const char* what);
    // Starts the checkpoint thread on a second connection; without it SQLite's automatic checkpoint stays on.
    void StartCheckpointer();
    void CheckpointLoop();
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);

    std::string path_;
    std::string journalMode_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    int lockFd_ = -1;
    // What the file holds for the keys read or written so far: the value, or nothing for a key it does not hold.
    std::map<std::string, std::optional<PrefsValue>, std::less<>> known_;
    // Keys whose row is there but cannot be what its tag says (see Read): read as missing until written.
    std::set<std::string, std::less<>> unreadableRows_;

    sqlite3* checkpointDb_ = nullptr;
    std::thread checkpointer_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // Set by the writer at the first commit after a checkpoint began; cleared by the thread as one begins.
    std::atomic<bool> pending_{false};
    bool urgent_ = false;  // the WAL grew by kCheckpointBytes
    bool stopping_ = false;
    int checkpoints_ = 0;
    // Steady-clock time of the last commit, written by the writer at every commit.
    std::atomic<std::chrono::steady_clock::rep> lastCommit_{0};
    // Read and written by the writing thread only (the commit hook).
    int checkpointPages_ = 0;  // kCheckpointBytes in the file's pages
    int lastWalPages_ = 0;
    int nextCheckpointAt_ = 0;
};

}  // namespace engine
