#include "app/ReportingStore.h"

#include <utility>

ReportingStore::ReportingStore(std::unique_ptr<engine::PrefsStore> inner, Listener onWrite, std::function<void()> onFailure,
                               UnreadableHandler onUnreadable)
    : inner_(std::move(inner)),
      onWrite_(std::move(onWrite)),
      onFailure_(std::move(onFailure)) {
    // The backend's failures reach whatever handler the facade gives this store. Unreadable keys reach the run once
    // each, whether the backend finds the row unreadable or a reader finds an entry of another kind here (GetAs).
    inner_->SetErrorHandler([this](const std::string& message) { ReportError(message); });
    SetUnreadableHandler(std::move(onUnreadable));
    inner_->SetUnreadableHandler([this](std::string_view key) { ReportUnreadable(key); });
}

bool ReportingStore::Set(std::string_view key, const engine::PrefsValue& value) {
    if (!Told(inner_->Set(key, value))) return false;
    if (onWrite_) onWrite_(key, value);
    return true;
}
