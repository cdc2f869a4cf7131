#pragma once
// What the track props share: a tween list that a copied prop starts empty, the saved sound switch, and
// lookups of the objects around a prop.
#include <string>

#include "engine/core/Core.h"
#include "foundation/MyTool.h"

namespace proptools {

// A prop's own tween list. A copy of the prop (a row copied at run time) starts with none: the running tweens
// belong to the original.
class OwnTweenList : public TweenList {
public:
    OwnTweenList() = default;
    OwnTweenList(const OwnTweenList&) : TweenList() {}
    OwnTweenList& operator=(const OwnTweenList&) { return *this; }
};

// The saved sound switch; off while there is no global root or save manager.
bool SoundOn();

// The parent of an object (null for a root or a null object), and its ancestor `levels` up.
engine::GameObject* Ancestor(engine::GameObject* go, int levels);
// The ancestor `levels` up is there and is named `name` (exactly).
bool AncestorNamed(engine::GameObject* go, int levels, const std::string& name);

// The object of a screen field of the global root is active in the hierarchy.
template <class Screen>
bool IsShown(const engine::Ref<Screen>& screen) {
    Screen* s = screen.get();
    return s && s->gameObject()->activeInHierarchy();
}

// The loaded level's root (null before a level is loaded).
engine::GameObject* LevelObj();

}  // namespace proptools

namespace proptools {

// Queues a read of a remote switch on the SDK's ready queue and answers whether it ran within the call (the SDK
// was ready) and read exactly "true". A later run of the queued read changes nothing: the prop has decided.
bool SwitchOnAtOnce(const std::string& key);

// Appends a tween to a list that re-schedules itself for as long as the prop lives, forgetting the ended ones
// first so that the list stays short.
void KeepLooping(TweenList& list, const engine::Tween& tween);

}  // namespace proptools
