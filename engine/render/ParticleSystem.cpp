/*
 * Tracks a particle effect as a play state, a clock and a list of particle ages; particles have no
 * position or velocity here. Update feeds frame time to Advance, which ages and removes particles,
 * emits new ones and ends a finished one-shot. Play, Stop, Pause, Clear and Simulate apply the
 * same change to each system that Family returns. Fractions of a particle are carried between
 * frames in emitDebt_.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void ParticleSystem::MainModule::VisitFields(FieldVisitor& v) {
    v("duration", duration);
    v("loop", loop);
    v("startDelay", startDelay);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("simulationSpeed", simulationSpeed);
    v("playOnAwake", playOnAwake);
    v("maxParticles", maxParticles);
    v("useUnscaledTime", useUnscaledTime);
}

void ParticleSystem::EmissionModule::VisitFields(FieldVisitor& v) {
    v("enabled", enabled);
    v("rateOverTime", rateOverTime);
    v("rateOverDistance", rateOverDistance);
}

// Only the settings are visited; play state, clock and ages are not.
void ParticleSystem::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("main", main_);
    v("emission", emission_);
}

void ParticleSystem::OnEnable() {
    // Starts this system alone, so a child with playOnAwake off is not started by its parent.
    if (main_.playOnAwake) Play(false);
}

// A deactivated effect stops and loses its particles.
void ParticleSystem::OnDisable() {
    state_ = State::Stopped;
    emittingNow_ = false;
    ages_.clear();
    time_ = 0;
}

void ParticleSystem::Update() { Advance(main_.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren || !gameObject()) return {this};
    std::vector<ParticleSystem*> all = gameObject()->GetComponentsInChildren<ParticleSystem>(false);
    // The search covers active objects only, so this system is added when the search leaves it
    // out.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), this);
    return all;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) {
        // Only a start from Stopped rewinds; a paused system resumes at its old time. Resetting
        // lastPosition_ keeps movement made while stopped from counting as distance to emit over.
        if (p->state_ == State::Stopped) {
            p->time_ = 0;
            p->emitDebt_ = 0;
            if (p->transform()) p->lastPosition_ = p->transform()->position();
        }
        p->state_ = State::Playing;
        p->emittingNow_ = true;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* p : Family(withChildren)) {
        // Advance still ages particles in the Stopped state, so with StopEmitting the live ones
        // run out their lifetime.
        p->state_ = State::Stopped;
        p->emittingNow_ = false;
        p->time_ = 0;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->ages_.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren))
        if (p->state_ == State::Playing) p->state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) p->ages_.clear();
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    for (ParticleSystem* p : Family(withChildren)) {
        if (restart) {
            p->ages_.clear();
            p->time_ = 0;
            p->emitDebt_ = 0;
        }
        // Advance does nothing while Paused, so the state must be Playing before the step.
        p->state_ = State::Playing;
        p->emittingNow_ = true;
        p->Advance(t);
        // Simulating leaves the system paused, as the platform does.
        if (p->state_ == State::Playing) p->state_ = State::Paused;
    }
}

void ParticleSystem::Emit(int count) {
    // Particles over maxParticles are dropped, not owed: Advance has already taken them off
    // emitDebt_.
    for (int i = 0; i < count && static_cast<int>(ages_.size()) < main_.maxParticles; ++i) ages_.push_back(0);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto* self = const_cast<ParticleSystem*>(this);
    for (ParticleSystem* p : self->Family(withChildren))
        if (p->state_ != State::Stopped || !p->ages_.empty()) return true;
    return false;
}

void ParticleSystem::Advance(float dt) {
    if (state_ == State::Paused || dt <= 0) return;
    dt *= main_.simulationSpeed;
    // Particles age and die whether or not the system still emits.
    for (float& a : ages_) a += dt;
    // Removal comes before emission, so new particles start at age 0 and first age on the next
    // step.
    std::erase_if(ages_, [this](float a) { return a >= main_.startLifetime; });
    if (state_ != State::Playing) return;

    float before = time_;
    time_ += dt;
    // Only the part of the step inside the emission window counts. With startDelay 1, a step from
    // 0.75 to 1.25 emits for 0.25 seconds.
    float emitStart = Mathf::Max(before, main_.startDelay);
    float emitEnd = main_.loop ? time_ : Mathf::Min(time_, main_.startDelay + main_.duration);
    if (emittingNow_ && emission_.enabled && emitEnd > emitStart) {
        emitDebt_ += emission_.rateOverTime * (emitEnd - emitStart);
        if (emission_.rateOverDistance > 0 && transform()) {
            Vector3 p = transform()->position();
            emitDebt_ += emission_.rateOverDistance * Vector3::Distance(p, lastPosition_);
            lastPosition_ = p;
        }
        // Whole particles are emitted and the fraction stays: at rate 10 and steps of 0.25, the
        // debt of 2.5 emits 2, then 0.5 + 2.5 emits 3.
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    if (main_.loop) {
        float end = main_.startDelay + main_.duration;
        // Wraps to just after the delay, so the delay is served once. With delay 1 and duration 5,
        // time 6.5 becomes 1.5.
        if (main_.duration > 0 && time_ >= end) time_ = main_.startDelay + Mathf::Repeat(time_ - main_.startDelay, main_.duration);
        return;
    }
    if (time_ >= main_.startDelay + main_.duration) {
        emittingNow_ = false;
        // A one-shot stays Playing after its emission ends, until its last particle has died.
        if (ages_.empty()) {
            state_ = State::Stopped;
            time_ = 0;
        }
    }
}

}  // namespace engine
