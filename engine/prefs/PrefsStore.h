#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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

    virtual ~PrefsStore() = default;

    virtual std::optional<PrefsValue> Get(std::string_view key) = 0;
    // Stores the value under key, replacing an entry of any type. True once the write is durable
    // as far as the backend goes.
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
    void ReportUnreadable(std::string_view key) const {
        if (onUnreadable_) onUnreadable_(key);
    }

private:
    ErrorHandler onError_;
    UnreadableHandler onUnreadable_;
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
