/*
 * Keeps one shared list of the listeners that have been enabled, in the order they were first
 * enabled. Disabling removes nothing, so the queries test isActiveAndEnabled on each entry; refs
 * that have gone empty are erased in OnEnable and current.
 */
#include "engine/audio/AudioListener.h"

#include <vector>

namespace engine {

namespace {
std::vector<Ref<AudioListener>>& Listeners() {
    static auto* v = new std::vector<Ref<AudioListener>>();
    return *v;
}
}  // namespace

void AudioListener::OnEnable() {
    auto& list = Listeners();
    std::erase_if(list, [](const Ref<AudioListener>& r) { return !r; });
    for (const auto& r : list)
        if (r.get() == this) return;
    list.emplace_back(this);
}

AudioListener* AudioListener::current() {
    auto& list = Listeners();
    std::erase_if(list, [](const Ref<AudioListener>& r) { return !r; });
    for (const auto& r : list)
        if (r->isActiveAndEnabled()) return r.get();
    return nullptr;
}

int AudioListener::activeCount() {
    int n = 0;
    for (const auto& r : Listeners())
        if (r && r->isActiveAndEnabled()) ++n;
    return n;
}

}  // namespace engine
