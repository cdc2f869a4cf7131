/*
 * Small lookups and tween helpers for the props. Those that start from the global root check each
 * link on the way and answer false or null when one is absent, so props can call them before
 * everything is up. SwitchOnAtOnce turns a queued read into an immediate yes or no.
 */
#include "runner/props/PropTools.h"

#include <memory>

#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "screens/KO_MainUI.h"
#include "sdk/VellUtils.h"

using namespace engine;

namespace proptools {

bool SoundOn() {
    ProjectStart* root = ProjectStart::Instance.get();
    return root && root->saveManager && root->saveManager->IsOpenSound();
}

// Zero levels gives the object itself; climbing past the root gives null, and the loop stops
// there.
GameObject* Ancestor(GameObject* go, int levels) {
    for (int i = 0; go && i < levels; ++i) {
        Transform* parent = go->transform()->parent();
        go = parent ? parent->gameObject() : nullptr;
    }
    return go;
}

bool AncestorNamed(GameObject* go, int levels, const std::string& name) {
    GameObject* a = Ancestor(go, levels);
    return a && a->name == name;
}

GameObject* LevelObj() {
    ProjectStart* root = ProjectStart::Instance.get();
    return root && root->mainUI ? root->mainUI->levelObj.get() : nullptr;
}

}  // namespace proptools

namespace proptools {

void KeepLooping(TweenList& list, const Tween& tween) {
    // Tweens that are still active stay in the list, so killing it later still reaches them.
    std::erase_if(list, [](const Tween& t) { return !t.IsActive(); });
    list.push_back(tween);
}

}  // namespace proptools

namespace proptools {

bool SwitchOnAtOnce(const std::string& key) {
    // The callback may run after this function has returned, so it shares ownership of the two
    // flags and copies the key. References to locals would dangle by then.
    auto on = std::make_shared<bool>(false);
    auto ran = std::make_shared<bool>(false);
    VellUtils::registerServerInitEvent([on, ran, key] {
        *on = VellUtils::getConfigStrValue(key, "false") == "true";
        *ran = true;
    });
    // If the callback has not run yet, the answer is false, even when the switch later turns out
    // to be "true".
    return *ran && *on;
}

}  // namespace proptools
