#pragma once
// A preference store that tells the run every write its backend has made durable, so a trace shows exactly what
// a process killed at any moment must still hold when it starts again, every change it could not make, and every
// key whose stored entry could not be read as what the key holds.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

class ReportingStore final : public engine::PrefsStore {
public:
    using Listener = std::function<void(std::string_view key, const engine::PrefsValue& value)>;
    ReportingStore(std::unique_ptr<engine::PrefsStore> inner, Listener onWrite, std::function<void()> onFailure = {},
                   UnreadableHandler onUnreadable = {});

    std::optional<engine::PrefsValue> Get(std::string_view key) override { return inner_->Get(key); }
    // Reports the write once the backend answers it durable.
    bool Set(std::string_view key, const engine::PrefsValue& value) override;
    bool Has(std::string_view key) override { return inner_->Has(key); }
    bool Delete(std::string_view key) override { return Told(inner_->Delete(key)); }
    bool DeleteAll() override { return Told(inner_->DeleteAll()); }
    bool Flush() override { return inner_->Flush(); }
    bool IsPersistent() const override { return inner_->IsPersistent(); }

private:
    bool Told(bool done) {
        if (!done && onFailure_) onFailure_();
        return done;
    }
    std::unique_ptr<engine::PrefsStore> inner_;
    Listener onWrite_;
    std::function<void()> onFailure_;
};
