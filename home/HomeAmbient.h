#pragma once
// What the home's ambient behaviours share: the house's points, the sound switch, animator states and tweens kept
// in a list. Moves and turns use the tween library's default ease; turns take the shortest way.
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/tween/Tween.h"
#include "foundation/MyTool.h"

namespace homeambient {

// The house's object at path ("luPoints/p1"); null without a loaded house.
engine::GameObject* HousePoint(const std::string& path);
bool SoundOn();
void Play(const engine::Ref<engine::Animator>& animator, const std::string& state);

// Appends t to the list, with its completion.
inline engine::Tween Keep(TweenList& list, engine::Tween t, std::function<void()> onComplete = {}) {
    if (onComplete) t.OnComplete(std::move(onComplete));
    list.push_back(t);
    return t;
}
// A wait of a random length in [min, max) in the list.
inline void Wait(TweenList& list, float min, float max, std::function<void()> then) {
    MyTool::DelayToDo(std::move(then), MyTool::GetRandomFloatNum(min, max), &list);
}
// The behaviour's step as an action that does nothing once the behaviour is gone.
template <class T>
std::function<void()> Then(T* behaviour, void (T::*step)()) {
    engine::Ref<T> self(behaviour);
    return [self, step] {
        if (T* b = self.get()) (b->*step)();
    };
}
// Places obj at a point with the point's world rotation.
void PlaceAt(engine::GameObject* obj, engine::GameObject* point);
// The move to a point's position and the turn to its world rotation.
engine::Tween MoveTo(engine::GameObject* obj, engine::GameObject* point, float seconds);
engine::Tween TurnTo(engine::GameObject* obj, engine::GameObject* point, float seconds);

}  // namespace homeambient
