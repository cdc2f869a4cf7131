/*
 * Forwards typed reads and writes to PlayerPrefs, asking PlatUtils for the channel on each write
 * instead of once. Reads make no such check: where writes are skipped, a get that follows a set
 * still answers what the store held before, or the caller's default, and the setter gives no sign
 * that nothing was stored.
 */
#include "sdk/VellLocalStorage.h"

#include "engine/prefs/PlayerPrefs.h"
#include "sdk/PlatUtils.h"

using engine::PlayerPrefs;

void VellLocalStorage::setIntItem(const std::string& key, int32_t value) {
    if (PlatUtils::isOppoKyx()) return;
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

void VellLocalStorage::setStringItem(const std::string& key, const std::string& value) {
    if (PlatUtils::isOppoKyx()) return;
    PlayerPrefs::SetString(key, value);
    PlayerPrefs::Save();
}

void VellLocalStorage::setFloatItem(const std::string& key, float value) {
    if (PlatUtils::isOppoKyx()) return;
    PlayerPrefs::SetFloat(key, value);
    PlayerPrefs::Save();
}

int32_t VellLocalStorage::getIntItem(const std::string& key, int32_t defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}

std::string VellLocalStorage::getStringItem(const std::string& key, const std::string& defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}

float VellLocalStorage::getFloatItem(const std::string& key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}
