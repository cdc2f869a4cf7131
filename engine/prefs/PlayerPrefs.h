#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace engine {

enum class PrefsOpenResult { Opened, Unusable, Locked };

// The game's saved state: typed entries by key, over a pluggable PrefsStore.
// A read answers the caller's default when the key is missing or its entry is unreadable (another kind than the
// reader's, or a stored value the backend cannot take; logged once per key); a write replaces the entry whatever
// its type. Failures are logged and play goes on. Main thread only.
class PlayerPrefs {
public:
    // Opens (or creates, with its folders) the SQLite file at path. When it cannot be opened the
    // reason is logged and a fresh in-memory store takes its place; answers whether the file opened.
    static bool Open(const std::string& path);
    // Opens like Open but falls back to nothing: on failure no store is open and *error says why (Locked: another
    // store, in this process or another, holds the file).
    static PrefsOpenResult TryOpen(const std::string& path, std::string* error = nullptr);
    // Switches to a fresh in-memory store.
    static void UseMemory();
    // Switches to the given backend (null closes).
    static void UseStore(std::unique_ptr<PrefsStore> store);
    // Closes the current store; a later call works on a fresh in-memory store.
    static void Close();
    // Whether the current store outlives the process.
    static bool IsPersistent();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Makes every write durable; the SQLite store commits each write at once, so this is cheap.
    static void Save();

    // Where log lines go until the engine log exists; an empty function restores stderr.
    static void SetLogSink(std::function<void(const std::string&)> sink);
};

}  // namespace engine
