/*
 * Forwards static preference calls to one process-wide store and puts an in-memory one in place
 * when a read or write finds none. Every store goes in through Install, which wires its errors to
 * the log. The log sink is kept beside the store, so it outlasts switching and closing.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <cstdio>
#include <utility>

#include "engine/prefs/SqlitePrefsStore.h"

namespace engine {

namespace {

struct State {
    std::unique_ptr<PrefsStore> store;
    std::function<void(const std::string&)> sink;
};

State& state() {
    // Built at the first call, so code running during static initialisation can use it too.
    static State s;
    return s;
}

void Log(const std::string& message) {
    auto& sink = state().sink;
    if (sink) {
        sink(message);
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

// The assignment destroys the previous store; for the SQLite one that closes the file and gives up
// its lock.
void Install(std::unique_ptr<PrefsStore> store) {
    if (store) store->SetErrorHandler([](const std::string& message) { Log("PlayerPrefs: " + message); });
    state().store = std::move(store);
}

PrefsStore& Store() {
    auto& s = state();
    if (!s.store) {
        // Used before Open or after Close: keep play going in memory, but say so, since nothing will be kept.
        Log("PlayerPrefs: no store open; keeping preferences in memory");
        Install(std::make_unique<MemoryPrefsStore>());
    }
    return *s.store;
}

template <class T>
T Read(std::string_view key, T defaultValue) {
    // After SetInt("a", 3), GetFloat("a", 1.5f) finds an entry of another kind, so it answers 1.5
    // and the 3 stays stored.
    std::optional<T> value = Store().GetAs<T>(key);
    return value ? std::move(*value) : std::move(defaultValue);
}

}  // namespace

PrefsOpenResult PlayerPrefs::TryOpen(const std::string& path, std::string* error) {
    Install(nullptr);  // release the old file before opening, in case it is the same one
    std::string reason;
    bool locked = false;
    std::unique_ptr<SqlitePrefsStore> store = SqlitePrefsStore::Open(path, &reason, &locked);
    if (!store) {
        if (error) *error = reason;
        // The previous store is already gone here, so after a failure the next read or write
        // starts in memory.
        return locked ? PrefsOpenResult::Locked : PrefsOpenResult::Unusable;
    }
    // Another mode still counts as opened, but the store runs its background checkpoints only in
    // wal.
    if (store->journalMode() != "wal")
        Log("PlayerPrefs: " + path + " runs in journal mode " + store->journalMode() + " instead of wal");
    Install(std::move(store));
    return PrefsOpenResult::Opened;
}

bool PlayerPrefs::Open(const std::string& path) {
    std::string error;
    if (TryOpen(path, &error) == PrefsOpenResult::Opened) return true;
    Log("PlayerPrefs: " + error + "; keeping preferences in memory");
    Install(std::make_unique<MemoryPrefsStore>());
    return false;
}

void PlayerPrefs::UseMemory() { Install(std::make_unique<MemoryPrefsStore>()); }

void PlayerPrefs::UseStore(std::unique_ptr<PrefsStore> store) { Install(std::move(store)); }

void PlayerPrefs::Close() { Install(nullptr); }

// Looks at the state directly, since going through Store() would create the in-memory fallback
// just by asking.
bool PlayerPrefs::IsPersistent() { return state().store && state().store->IsPersistent(); }

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) { return Read<int32_t>(key, defaultValue); }

// The result of Set is dropped, so a refused or failed write shows only in the log.
void PlayerPrefs::SetInt(std::string_view key, int32_t value) { Store().Set(key, PrefsValue(value)); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Read<float>(key, defaultValue); }

void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().Set(key, PrefsValue(value)); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Read<std::string>(key, std::string(defaultValue));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().Set(key, PrefsValue(std::string(value)));
}

bool PlayerPrefs::HasKey(std::string_view key) { return Store().Has(key); }

void PlayerPrefs::DeleteKey(std::string_view key) { Store().Delete(key); }

void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }

void PlayerPrefs::Save() { Store().Flush(); }

void PlayerPrefs::SetLogSink(std::function<void(const std::string&)> sink) { state().sink = std::move(sink); }

}  // namespace engine
