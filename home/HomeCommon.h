#pragma once
// Small steps the home's screens and behaviours share.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Core.h"

namespace engine {
class AudioSource;
}
class KO_SavaManager;

namespace homecommon {

// The object at path below parent; null when either is missing.
engine::GameObject* Child(engine::GameObject* parent, const std::string& path);
void Show(engine::GameObject* go, bool shown);
KO_SavaManager* Save();
bool SoundOn();
// A clip of the other resources through the sound player (nothing while the sound switch is off).
engine::AudioSource* PlayOtherClip(const char* path, bool loop = false);
// The smoke of reveals and upgrades at scale 0.6 under parent, active; null without its template.
engine::GameObject* Smoke(engine::Transform* parent);
// A tip of the current language (none for the language empty).
void ShowLanguageTip(const std::string& cn, const std::string& en);
// Coins burst from the tip overlay's centre to coinPanel, counting it up to the saved coins.
void CoinBurst(int32_t coins, engine::GameObject* coinPanel, std::function<void()> onFinish);

}  // namespace homecommon
