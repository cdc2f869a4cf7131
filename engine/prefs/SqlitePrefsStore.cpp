#include "engine/prefs/SqlitePrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// Stored type tags; the value column has no affinity, so values keep the storage class they were bound with.
enum : int { kInt = 1, kFloat = 2, kText = 3 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

// Resets a statement on every exit path so it never holds a read transaction open.
struct StmtReset {
    sqlite3_stmt* stmt;
    ~StmtReset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

int BindKey(sqlite3_stmt* stmt, std::string_view key) {
    return sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string Message(sqlite3* db, const std::string& context) {
    return context + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

// Why the file's "prefs" is not a store of ours, or null when it is (or does not exist yet); rc is set to the
// SQLite result of the check. Names are compared as SQLite compares them, in any letter case.
const char* ForeignPrefs(sqlite3* db, int& rc) {
    static constexpr const char* kCheck =
        "SELECT "
        "(SELECT count(*) FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE), "
        "(SELECT count(*) FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE AND type = 'table' "
        "  AND sql NOT LIKE 'CREATE VIRTUAL%'), "
        "(SELECT count(*) FROM pragma_table_xinfo('prefs')), "
        "(SELECT count(*) FROM pragma_table_xinfo('prefs') WHERE hidden = 0 AND name COLLATE NOCASE IN ('key', 'type', 'value')), "
        "(SELECT count(*) FROM pragma_table_xinfo('prefs') WHERE pk > 0), "
        "(SELECT count(*) FROM pragma_table_xinfo('prefs') WHERE pk = 1 AND name = 'key' COLLATE NOCASE), "
        // An automatic index (no SQL of its own) is the primary key's.
        "(SELECT count(*) FROM sqlite_schema WHERE tbl_name = 'prefs' COLLATE NOCASE AND type IN ('trigger', 'index') "
        "  AND sql IS NOT NULL)";
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, kCheck, -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    int n[7] = {};
    if (rc == SQLITE_ROW)
        for (int i = 0; i < 7; ++i) n[i] = sqlite3_column_int(check, i);
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return nullptr;
    rc = SQLITE_OK;
    const auto [named, tables, columns, ours, keys, keyIsKey, extras] = n;
    if (named == 0) return nullptr;
    if (tables != 1) return "not a plain table";
    if (columns != 3 || ours != 3) return "not the columns key, type and value";
    if (keys != 1 || keyIsKey != 1) return "key is not its primary key";
    if (extras != 0) return "it has a trigger or an index";
    return nullptr;
}

// Flushes a file or folder to the disk; false with errno set when it cannot.
bool FlushToDisk(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

// Makes a new store's file whole beside its place and renames it into place: the schema and the WAL mode are one
// unjournalled write, then one flush of the file and one of its folder. Made in place, the switch to WAL and the
// table were two journalled commits, twice as many flushes. A crash leaves no store or a whole one (a leftover
// beside it is made again). Empty when done, else why not.
std::string CreateNewStore(const std::string& path, int pageSize, const char* schema) {
    const std::string made = path + ".new";
    ::unlink(made.c_str());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(made.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::string sql = "PRAGMA page_size=" + std::to_string(pageSize) +
                            "; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; " + schema + "; PRAGMA journal_mode=WAL";
    char* execError = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &execError);
    std::string why;
    if (rc != SQLITE_OK) why = execError ? execError : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_free(execError);
    if (sqlite3_close(db) != SQLITE_OK && why.empty()) why = "cannot close " + made;
    if (why.empty() && !FlushToDisk(made, O_RDONLY)) why = "cannot flush " + made + ": " + std::strerror(errno);
    if (why.empty() && ::rename(made.c_str(), path.c_str()) != 0)
        why = "cannot rename " + made + ": " + std::strerror(errno);
    if (!why.empty()) {
        ::unlink(made.c_str());
        return why;
    }
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (!FlushToDisk(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY))
        return "cannot flush the folder of " + path + ": " + std::strerror(errno);
    return {};
}

}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path, std::string* error, bool* locked) {
    if (locked) *locked = false;
    auto fail = [&](const std::string& message) -> std::unique_ptr<SqlitePrefsStore> {
        if (error) *error = message;
        return nullptr;
    };

    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) return fail("cannot open " + path + ": cannot create folder " + parent.string() + ": " + ec.message());
    }

    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return fail("cannot open " + path + ": it is a folder");
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore());
    store->path_ = path;
    // The lock comes first, so a second process never touches the file. The kernel drops it with the process.
    const std::string lockPath = path + ".lock";
    store->lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (store->lockFd_ < 0) return fail("cannot open " + path + ": cannot create " + lockPath + ": " + std::strerror(errno));
    if (flock(store->lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) return fail("cannot open " + path + ": cannot lock " + lockPath + ": " + std::strerror(errno));
        if (locked) *locked = true;
        return fail("cannot open " + path + ": it is in use by another process");
    }

    // A name that is nothing yet (not even a dangling link, which SQLite refuses to follow) gets a new store.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        std::string why = CreateNewStore(path, kPageSize, kSchema);
        if (!why.empty()) return fail("cannot open " + path + ": " + why);
    }

    int rc = sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(Message(store->db_, "cannot open " + path));
    // SQLite quietly opens an unwritable file read-only; a store that cannot keep writes is not open.
    if (sqlite3_db_readonly(store->db_, "main") == 1) return fail("cannot open " + path + ": file is read-only");
    sqlite3_extended_result_codes(store->db_, 1);
    sqlite3_busy_timeout(store->db_, 2000);

    // Checked before anything writes (the journal mode below rewrites the header), so a file that is not ours stays
    // as it was. Reading the schema reads the header, so a file that is not a database fails here. A "prefs" that
    // exists must be a table of ours: a plain table (no view, no virtual table) of exactly the columns key, type
    // and value with key its primary key, and no trigger or index of its own, which would run or grow at every
    // write. A new file has no "prefs" yet; the game's schema below makes it.
    const char* reason = ForeignPrefs(store->db_, rc);
    if (rc != SQLITE_OK) return fail(Message(store->db_, "cannot open " + path));
    if (reason) return fail("cannot open " + path + ": its prefs table is not a preference store (" + reason + ")");

    // Takes effect only on a file that has no pages yet; an existing file keeps its own, untouched.
    const std::string pageSize = "PRAGMA page_size=" + std::to_string(kPageSize);
    rc = sqlite3_exec(store->db_, pageSize.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(Message(store->db_, "cannot open " + path));

    sqlite3_stmt* mode = nullptr;
    rc = sqlite3_prepare_v2(store->db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(mode);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(mode, 0);
            store->journalMode_ = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(mode);
    if (rc != SQLITE_OK) return fail(Message(store->db_, "cannot open " + path));

    char* execError = nullptr;
    rc = sqlite3_exec(store->db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, &execError);
    if (rc == SQLITE_OK) rc = sqlite3_exec(store->db_, kSchema, nullptr, nullptr, &execError);
    if (rc != SQLITE_OK) {
        std::string message = "cannot open " + path + ": " + (execError ? execError : sqlite3_errstr(rc));
        sqlite3_free(execError);
        return fail(message);
    }

    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&store->get_, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&store->upsert_,
         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&store->has_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&store->delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&store->deleteAll_, "DELETE FROM prefs"},
    };
    for (auto& s : statements) {
        rc = sqlite3_prepare_v3(store->db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(Message(store->db_, "cannot prepare statements for " + path));
    }
    if (store->journalMode_ == "wal") store->StartCheckpointer();
    return store;
}

void SqlitePrefsStore::StartCheckpointer() {
    // Without a second connection the automatic checkpoint stays on: slower at times, never unbounded.
    if (sqlite3_open_v2(path_.c_str(), &checkpointDb_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(checkpointDb_);
        checkpointDb_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(checkpointDb_, 2000);
    // A connection finds the WAL at its first read; before that a checkpoint on it copies nothing and still
    // answers success.
    if (sqlite3_exec(checkpointDb_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(checkpointDb_);
        checkpointDb_ = nullptr;
        return;
    }
    // An existing file keeps the page size it was made with.
    sqlite3_stmt* size = nullptr;
    int pageSize = kPageSize;
    if (sqlite3_prepare_v2(db_, "PRAGMA page_size", -1, &size, nullptr) == SQLITE_OK && sqlite3_step(size) == SQLITE_ROW)
        pageSize = std::max(sqlite3_column_int(size, 0), 512);
    sqlite3_finalize(size);
    checkpointPages_ = nextCheckpointAt_ = kCheckpointBytes / pageSize;
    sqlite3_wal_autocheckpoint(db_, 0);
    sqlite3_wal_hook(db_, &SqlitePrefsStore::OnWalCommit, this);
    checkpointer_ = std::thread([this] { CheckpointLoop(); });
}

int SqlitePrefsStore::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    auto* store = static_cast<SqlitePrefsStore*>(self);
    store->lastCommit_.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    // Urgent once per kCheckpointBytes: a checkpoint running beside the writes copies what was there when it
    // began, and asking again at every later write would keep one running all the time.
    if (pages < store->lastWalPages_) store->nextCheckpointAt_ = store->checkpointPages_;  // the WAL started over
    store->lastWalPages_ = pages;
    const bool urgent = pages >= store->nextCheckpointAt_;
    if (urgent) store->nextCheckpointAt_ = pages + store->checkpointPages_;
    // The lock is taken at the first commit after a checkpoint began and at the urgent ones, never at the others.
    const bool wasPending = store->pending_.exchange(true, std::memory_order_acq_rel);
    if (urgent || !wasPending) {
        std::lock_guard<std::mutex> lock(store->mutex_);
        if (urgent) store->urgent_ = true;
        store->wake_.notify_one();
    }
    return SQLITE_OK;
}

void SqlitePrefsStore::CheckpointLoop() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_.load(std::memory_order_acquire) || stopping_; });
        // A quiet moment: no write for kQuietMillis, unless the WAL grew too long meanwhile.
        while (!stopping_ && !urgent_) {
            const Clock::time_point due = Clock::time_point(Clock::duration(lastCommit_.load(std::memory_order_relaxed))) +
                                          std::chrono::milliseconds(kQuietMillis);
            if (Clock::now() >= due) break;
            wake_.wait_until(lock, due);
        }
        if (stopping_) return;
        // Commits from here on may come after what this checkpoint copies: they ask for the next one.
        pending_.store(false, std::memory_order_release);
        urgent_ = false;
        lock.unlock();
        // Passive: copies what no reader needs and never blocks the writer; the writer starts the WAL over once
        // it was copied whole.
        int walFrames = -1;
        int rc = sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walFrames, nullptr);
        lock.lock();
        // Counted only when it worked on the WAL (-1: the connection saw none).
        if (rc == SQLITE_OK && walFrames >= 0) ++checkpoints_;
    }
}

int SqlitePrefsStore::checkpoints() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return checkpoints_;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (checkpointer_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        checkpointer_.join();
    }
    if (checkpointDb_) sqlite3_close(checkpointDb_);
    for (sqlite3_stmt* stmt : {get_, upsert_, has_, delete_, deleteAll_}) sqlite3_finalize(stmt);
    // The last connection to close checkpoints the WAL into the main file.
    if (db_) sqlite3_close(db_);
    if (lockFd_ >= 0) ::close(lockFd_);
}

void SqlitePrefsStore::Fail(const char* what) { ReportError(Message(db_, std::string(what) + " in " + path_)); }

void SqlitePrefsStore::Remember(std::string_view key, std::optional<PrefsValue> value) {
    if (auto it = unreadableRows_.find(key); it != unreadableRows_.end()) unreadableRows_.erase(it);
    if (auto it = known_.find(key); it != known_.end())
        it->second = std::move(value);
    else
        known_.emplace(std::string(key), std::move(value));
}

void SqlitePrefsStore::Forget(std::string_view key) {
    if (auto it = known_.find(key); it != known_.end()) known_.erase(it);
    if (auto it = unreadableRows_.find(key); it != unreadableRows_.end()) unreadableRows_.erase(it);
}

std::optional<PrefsValue> SqlitePrefsStore::Get(std::string_view key) {
    if (auto it = known_.find(key); it != known_.end()) return it->second;
    if (unreadableRows_.find(key) != unreadableRows_.end()) return std::nullopt;
    bool known = false;
    std::optional<PrefsValue> value = Read(key, known);
    if (known) Remember(key, value);
    return value;
}

namespace {

const char* StorageName(int storage) {
    switch (storage) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a real number";
        case SQLITE_TEXT: return "a text";
        case SQLITE_BLOB: return "binary data";
        default: return "NULL";
    }
}

}  // namespace

std::optional<PrefsValue> SqlitePrefsStore::Read(std::string_view key, bool& known) {
    known = false;
    StmtReset reset{get_};
    int rc = BindKey(get_, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) {
        known = true;
        return std::nullopt;
    }
    if (rc != SQLITE_ROW) {
        Fail("read failed");
        return std::nullopt;
    }
    // The value must be of the storage class its tag names: the store binds each kind as one class, so anything
    // else was written by another hand, and a guess (a 64-bit integer cut to 32 bits, a blob read as 0) would
    // silently change the saved state.
    const int tagStorage = sqlite3_column_type(get_, 0);
    const sqlite3_int64 tag = sqlite3_column_int64(get_, 0);
    const int storage = sqlite3_column_type(get_, 1);
    std::string why;
    if (tagStorage != SQLITE_INTEGER || (tag != kInt && tag != kFloat && tag != kText)) {
        why = tagStorage == SQLITE_INTEGER ? "an unknown type tag (" + std::to_string(tag) + ")"
                                            : std::string("an unknown type tag (") + StorageName(tagStorage) + ")";
    } else if (tag == kInt) {
        if (storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(get_, 1);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                known = true;
                return PrefsValue(static_cast<int32_t>(v));
            }
            why = "an integer outside the 32-bit range (" + std::to_string(v) + ")";
        } else {
            why = std::string(StorageName(storage)) + " where an integer is kept";
        }
    } else if (tag == kFloat) {
        // SQLite stores a NaN as NULL.
        if (storage == SQLITE_NULL) {
            known = true;
            return PrefsValue(std::numeric_limits<float>::quiet_NaN());
        }
        if (storage == SQLITE_FLOAT) {
            const double v = sqlite3_column_double(get_, 1);
            if (!std::isfinite(v) || std::fabs(v) <= std::numeric_limits<float>::max()) {
                known = true;
                return PrefsValue(static_cast<float>(v));
            }
            why = "a real number outside the range of a float";
        } else {
            why = std::string(StorageName(storage)) + " where a float is kept";
        }
    } else if (storage != SQLITE_TEXT) {
        why = std::string(StorageName(storage)) + " where a text is kept";
    } else {
        const size_t bytes = static_cast<size_t>(sqlite3_column_bytes(get_, 1));
        if (bytes <= kMaxTextBytes) {
            const unsigned char* text = sqlite3_column_text(get_, 1);
            known = true;
            return PrefsValue(std::string(text ? reinterpret_cast<const char*>(text) : "", bytes));
        }
        why = TooLongText(bytes);
    }
    // Kept as unreadable: the entry is there (Has says so), it reads as missing, and it is reported once. The row
    // itself is never touched by a read; the game's next write of the key replaces it.
    unreadableRows_.emplace(key);
    ReportUnreadable(key, "unreadable entry \"" + std::string(key) + "\" in " + path_ + ": " + why +
                              "; read as missing and left as stored");
    return std::nullopt;
}

bool SqlitePrefsStore::Set(std::string_view key, const PrefsValue& value) {
    if (auto* text = std::get_if<std::string>(&value); text && text->size() > kMaxTextBytes) {
        ReportError("write failed in " + path_ + ": \"" + std::string(key) + "\" would hold " + TooLongText(text->size()));
        return false;
    }
    StmtReset reset{upsert_};
    int rc = BindKey(upsert_, key);
    if (rc == SQLITE_OK) {
        if (auto i = std::get_if<int32_t>(&value)) {
            rc = sqlite3_bind_int(upsert_, 2, kInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, *i);
        } else if (auto f = std::get_if<float>(&value)) {
            rc = sqlite3_bind_int(upsert_, 2, kFloat);
            if (rc == SQLITE_OK) rc = sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            rc = sqlite3_bind_int(upsert_, 2, kText);
            if (rc == SQLITE_OK) rc = sqlite3_bind_text64(upsert_, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) {
        Forget(key);
        Fail("write failed");
        return false;
    }
    // As the file gives it back: a NaN is stored as NULL and read as the quiet NaN.
    const float* f = std::get_if<float>(&value);
    Remember(key, f && std::isnan(*f) ? PrefsValue(std::numeric_limits<float>::quiet_NaN()) : value);
    return true;
}

int SqlitePrefsStore::Run(sqlite3_stmt* stmt, std::string_view key, const char* what) {
    StmtReset reset{stmt};
    int rc = BindKey(stmt, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) Fail(what);
    return rc;
}

bool SqlitePrefsStore::Has(std::string_view key) {
    if (auto it = known_.find(key); it != known_.end()) return it->second.has_value();
    if (unreadableRows_.find(key) != unreadableRows_.end()) return true;
    return Run(has_, key, "read failed") == SQLITE_ROW;
}

bool SqlitePrefsStore::Delete(std::string_view key) {
    if (Run(delete_, key, "delete failed") != SQLITE_DONE) {
        Forget(key);
        return false;
    }
    Remember(key, std::nullopt);
    return true;
}

bool SqlitePrefsStore::DeleteAll() {
    known_.clear();
    unreadableRows_.clear();
    StmtReset reset{deleteAll_};
    if (sqlite3_step(deleteAll_) != SQLITE_DONE) {
        Fail("delete failed");
        return false;
    }
    return true;
}

}  // namespace engine
