/*
 * Connects a component's own state to the object that holds it and to the world. A changed enabled
 * flag reaches OnEnabledChanged, where a behaviour asks World to switch it on or off, and
 * coroutines are started in Routines with the behaviour as their owner.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace engine {

// The copy belongs to no object until one takes it; only the name and the enabled flag carry over.
Component::Component(const Component& other) : Object(other), gameObject_(nullptr), enabled_(other.enabled_) {}

const std::string& Component::tag() const {
    static const std::string none;
    return gameObject_ ? gameObject_->tag : none;
}
bool Component::CompareTag(const std::string& t) const { return gameObject_ && gameObject_->tag == t; }

void Component::enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    OnEnabledChanged();
}

Behaviour::Behaviour(const Behaviour& other) : Component(other) {}
Behaviour::~Behaviour() { World::ForgetBehaviour(this); }

// Before Awake the flag is only stored; GameObject::AddComponent looks at it once Awake has run.
void Behaviour::OnEnabledChanged() {
    GameObject* go = gameObject();
    if (!go || !go->inWorld() || !go->activeInHierarchy() || !awoken_) return;
    if (enabled() && !live_)
        World::EnableBehaviour(this);
    else if (!enabled() && live_)
        World::DisableBehaviour(this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return Routines::Start(this, std::move(routine)); }
void Behaviour::StopCoroutine(const RoutineHandle& h) { Routines::Stop(h); }
void Behaviour::StopAllCoroutines() { Routines::StopAll(this); }

}  // namespace engine
