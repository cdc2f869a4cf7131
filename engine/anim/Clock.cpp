/*
 * Lists enabled animators and skeleton players and advances them from one end-of-frame hook,
 * animators first, with the frame's deltaTime. The listed_ flag on each object mirrors its place
 * in the list.
 */
#include "engine/anim/Clock.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/TickedList.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::vector<Ref<Animator>>& Animators() {
    // Allocated once and never freed, so no destructor runs at program exit.
    static auto* v = new std::vector<Ref<Animator>>();
    return *v;
}
std::vector<Ref<SkeletonPlayer>>& Players() {
    static auto* v = new std::vector<Ref<SkeletonPlayer>>();
    return *v;
}

template <class T>
void TickList(std::vector<Ref<T>>& list, float dt) {
    TickListed(list, [dt](T* t) { t->Advance(dt); }, [](T* t) { AnimClock::Unlist(t); });
}
}  // namespace

void AnimClock::Ensure() {
    static bool registered = false;
    // A second hook would advance everything twice per frame.
    if (registered) return;
    registered = true;
    World::AddHook(FramePhase::EndOfFrame, [] { Tick(); });
}

void AnimClock::Add(Animator* a) {
    Ensure();
    // Enabling again must not add a second entry, which would double the playback speed.
    if (a->listed_) return;
    a->listed_ = true;
    Animators().emplace_back(a);
}

void AnimClock::Add(SkeletonPlayer* p) {
    Ensure();
    if (p->listed_) return;
    p->listed_ = true;
    Players().emplace_back(p);
}

void AnimClock::Unlist(Animator* a) { a->listed_ = false; }
void AnimClock::Unlist(SkeletonPlayer* p) { p->listed_ = false; }

void AnimClock::Tick() {
    float dt = Time::deltaTime;
    TickList(Animators(), dt);
    TickList(Players(), dt);
}

}  // namespace engine
