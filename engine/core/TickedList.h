#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Advances a clock's listed components (animators, skeleton players, audio sources) by walking the list in
// place: one listed during the walk joins at its end and waits for the next tick. Those gone or switched off
// leave the list (unlist(t) is told of the live ones) and rejoin when enabled again.
template <class T, class Advance, class Unlist>
void TickListed(std::vector<Ref<T>>& list, Advance&& advance, Unlist&& unlist) {
    bool compact = false;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        T* t = list[i].get();
        if (!t || !t->isActiveAndEnabled()) {
            compact = true;
            continue;
        }
        advance(t);  // game callbacks inside are guarded where they are called
    }
    if (!compact) return;
    std::erase_if(list, [&unlist](const Ref<T>& r) {
        T* t = r.get();
        if (t && t->isActiveAndEnabled()) return false;
        if (t) unlist(t);
        return true;
    });
}

}  // namespace engine
