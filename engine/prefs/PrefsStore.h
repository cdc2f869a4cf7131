#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One stored entry: each key holds exactly one of these types.
using PrefsValue = std::variant<int32_t, float, std::string>;

// Backend of the preference store. Implementations report failures through the error handler
// (the facade routes it to its log) and answer as if the entry were absent; they never throw.
class PrefsStore {
public:
    using ErrorHandler = std::function<void(const std::string&)>;
    // Told of a key whose stored entry cannot be what the key holds (a number out of range, a value of another
    // kind, a text past the bound, ...): the read answered as if the key were missing and the entry stays as it
    // is. Called once per key, after the line naming it went to the error handler.
    using UnreadableHandler = std::function<void(std::string_view key)>;

    // The longest text an entry may hold, in bytes: far above the longest the game writes (its longest list, the
    // 91 furniture payments, is a few hundred bytes). A longer stored text is unreadable and a longer write is
    // refused, so no read of the saved state costs more than this.
    static constexpr size_t kMaxTextBytes = size_t(64) << 10;

    virtual ~PrefsStore() = default;

    // The entry under key; nothing when it is missing or unreadable.
    virtual std::optional<PrefsValue> Get(std::string_view key) = 0;
    // The entry under key as a T; nothing when it is missing or unreadable. An entry of another kind is
    // unreadable to this reader (a text where a number is kept): reported once and answered as missing.
    template <class T>
    std::optional<T> GetAs(std::string_view key) {
        std::optional<PrefsValue> value = Get(key);
        if (!value) return std::nullopt;
        if (T* typed = std::get_if<T>(&*value)) return std::move(*typed);
        ReportUnreadable(key, "unreadable entry \"" + std::string(key) + "\": " + KindName(value->index()) + " where " +
                                  KindName(PrefsValue(T{}).index()) + " is kept; read as missing and left as stored");
        return std::nullopt;
    }
    // Stores the value under key, replacing an entry of any type. True once the write is durable
    // as far as the backend goes. A text longer than kMaxTextBytes is refused (logged, false) and the key keeps
    // what it held.
    virtual bool Set(std::string_view key, const PrefsValue& value) = 0;
    virtual bool Has(std::string_view key) = 0;
    virtual bool Delete(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;
    // Makes every earlier write durable.
    virtual bool Flush() = 0;
    // Whether entries outlive the process.
    virtual bool IsPersistent() const = 0;

    void SetErrorHandler(ErrorHandler handler) { onError_ = std::move(handler); }
    void SetUnreadableHandler(UnreadableHandler handler) { onUnreadable_ = std::move(handler); }

protected:
    void ReportError(const std::string& message) const {
        if (onError_) onError_(message);
    }
    // The first time for key: logs line (when given) through the error handler, then tells the unreadable
    // handler. Later calls for the same key do nothing, so a value read every frame is reported once.
    void ReportUnreadable(std::string_view key, const std::string& line = {}) const {
        if (reportedUnreadable_.find(key) != reportedUnreadable_.end()) return;
        reportedUnreadable_.emplace(key);
        if (!line.empty()) ReportError(line);
        if (onUnreadable_) onUnreadable_(key);
    }
    // "an integer", "a float" or "a text", by the index of the kind in PrefsValue.
    static const char* KindName(size_t index) {
        static constexpr const char* kNames[] = {"an integer", "a float", "a text"};
        return index < 3 ? kNames[index] : "an unknown kind";
    }
    static std::string TooLongText(size_t bytes) {
        return "a text of " + std::to_string(bytes) + " bytes, longer than the bound of " +
               std::to_string(kMaxTextBytes);
    }

private:
    ErrorHandler onError_;
    UnreadableHandler onUnreadable_;
    mutable std::set<std::string, std::less<>> reportedUnreadable_;
};

// Entries in a map, gone with the process: for tests and as the fallback when no file can be opened.
class MemoryPrefsStore final : public PrefsStore {
public:
    std::optional<PrefsValue> Get(std::string_view key) override {
        auto it = entries_.find(key);
        if (it == entries_.end()) return std::nullopt;
        return it->second;
    }
    bool Set(std::string_view key, const PrefsValue& value) override {
        if (auto* text = std::get_if<std::string>(&value); text && text->size() > kMaxTextBytes) {
            ReportError("write failed: \"" + std::string(key) + "\" would hold " + TooLongText(text->size()));
            return false;
        }
        auto it = entries_.find(key);
        if (it == entries_.end())
            entries_.emplace(std::string(key), value);
        else
            it->second = value;
        return true;
    }
    bool Has(std::string_view key) override { return entries_.find(key) != entries_.end(); }
    bool Delete(std::string_view key) override {
        auto it = entries_.find(key);
        if (it != entries_.end()) entries_.erase(it);
        return true;
    }
    bool DeleteAll() override {
        entries_.clear();
        return true;
    }
    bool Flush() override { return true; }
    bool IsPersistent() const override { return false; }

private:
    std::map<std::string, PrefsValue, std::less<>> entries_;
};

}  // namespace engine
