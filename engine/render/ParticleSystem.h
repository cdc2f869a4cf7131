#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

// A particle effect's observable state: playing, paused or stopped, emitting, and a count of live particles
// that follows the emission rate and the particles' lifetime on the scaled frame clock.
class ParticleSystem : public Behaviour {
    RW_COMPONENT(ParticleSystem, Behaviour)
    ParticleSystem() = default;
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        float startDelay = 0;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::white();
        float simulationSpeed = 1.0f;
        bool playOnAwake = true;
        int maxParticles = 1000;
        bool useUnscaledTime = false;
        void VisitFields(FieldVisitor& v);
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;
        float rateOverDistance = 0;
        void VisitFields(FieldVisitor& v);
    };
    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }

    // These act on the active particle systems below this one too, unless withChildren is false.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Simulate(float t, bool withChildren = true, bool restart = true);
    void Emit(int count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emittingNow_; }
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(ages_.size()); }
    float time() const { return time_; }

    // Advances the simulation by dt seconds (the frame update calls it).
    void Advance(float dt);

private:
    enum class State { Stopped, Playing, Paused };
    std::vector<ParticleSystem*> Family(bool withChildren);
    MainModule main_;
    EmissionModule emission_;
    State state_ = State::Stopped;
    bool emittingNow_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    Vector3 lastPosition_;
    std::vector<float> ages_;
};

}  // namespace engine
