#pragma once
// The one door to the preference store for the SDK and the game's saved state: typed items with a default
// on read; every write is saved at once; writes are skipped on the OPPO quick-game channel.
#include <cstdint>
#include <string>

class VellLocalStorage {
public:
    static void setIntItem(const std::string& key, int32_t value);
    static void setStringItem(const std::string& key, const std::string& value);
    static void setFloatItem(const std::string& key, float value);
    static int32_t getIntItem(const std::string& key, int32_t defaultValue);
    static std::string getStringItem(const std::string& key, const std::string& defaultValue);
    static float getFloatItem(const std::string& key, float defaultValue);
};
