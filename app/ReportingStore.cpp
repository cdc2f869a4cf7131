#include "app/ReportingStore.h"

#include <utility>

ReportingStore::ReportingStore(std::unique_ptr<engine::PrefsStore> inner, Listener onWrite, std::function<void()> onFailure,
                               UnreadableHandler onUnreadable)
    : inner_(std::move(inner)),
      onWrite_(std::move(onWrite)),
      onFailure_(std::move(onFailure)),
      onUnreadable_(std::move(onUnreadable)) {
    // The backend's failures reach whatever handler the facade gives this store; its unreadable keys reach the run
    // and that handler too.
    inner_->SetErrorHandler([this](const std::string& message) { ReportError(message); });
    inner_->SetUnreadableHandler([this](std::string_view key) {
        if (onUnreadable_) onUnreadable_(key);
        ReportUnreadable(key);
    });
}

bool ReportingStore::Set(std::string_view key, const engine::PrefsValue& value) {
    if (!Told(inner_->Set(key, value))) return false;
    if (onWrite_) onWrite_(key, value);
    return true;
}
