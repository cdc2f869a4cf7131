#include "app/ReportingStore.h"

#include <utility>

ReportingStore::ReportingStore(std::unique_ptr<engine::PrefsStore> inner, Listener onWrite, std::function<void()> onFailure)
    : inner_(std::move(inner)), onWrite_(std::move(onWrite)), onFailure_(std::move(onFailure)) {
    // The backend's failures reach whatever handler the facade gives this store.
    inner_->SetErrorHandler([this](const std::string& message) { ReportError(message); });
}

bool ReportingStore::Set(std::string_view key, const engine::PrefsValue& value) {
    if (!Told(inner_->Set(key, value))) return false;
    if (onWrite_) onWrite_(key, value);
    return true;
}
