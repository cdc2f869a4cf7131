#pragma once
// Small helpers the screens share.
#include <string>

#include "engine/core/Core.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectStart.h"

namespace screens {

// The component a handle names, whatever its declared type (the runner's class is not needed to reach its
// transform or object).
inline engine::Component* AsComponent(const engine::RefBase& ref) {
    return dynamic_cast<engine::Component*>(ref.getObject());
}

// The tip name for the language: the Chinese one, the English one, or "" (no tip) for the language empty.
inline std::string LanguageTip(const std::string& cnName, const std::string& enName) {
    switch (MyGameManager::language) {
        case MyLanguage::Chinese: return cnName;
        case MyLanguage::English: return enName;
        default: return "";
    }
}

// Shows or hides an object when it is set.
inline void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Shows or hides a screen by its handle, whatever its declared type.
inline void ShowScreen(const engine::RefBase& screen, bool on) {
    if (engine::Component* c = AsComponent(screen)) c->gameObject()->SetActive(on);
}

// The click of a screen's button; a button pressed once the sound manager is gone only logs it.
inline void Click() {
    if (KO_AudioManager* audio = ProjectStart::Get(&ProjectStart::audioManager, "a button's click")) audio->PlaySound_Click_1();
}

}  // namespace screens
