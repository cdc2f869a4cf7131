/*
 * Steps particle systems and trails through fixed 0.02 s frames and checks their state and counts
 * after known spans of time. Expected counts follow from rate, lifetime and elapsed time, so
 * changing a frame count or an effect setting means recomputing them. Nothing is drawn or compared
 * as an image.
 */
#include "RenderFixture.h"

using namespace engine;

namespace {

ParticleSystem* MakeEffect(bool playOnAwake = true, bool loop = true) {
    auto* go = GameObject::Create("tx_smoke", true);
    // The object stays inactive during setup, so playOnAwake takes effect on activation with the
    // values below in place.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main().playOnAwake = playOnAwake;
    ps->main().loop = loop;
    ps->main().duration = 1;
    ps->main().startLifetime = 0.5f;
    ps->emission().rateOverTime = 50;
    go->SetActive(true);
    return ps;
}

TEST_F(RenderTest, ParticleSystemStates) {
    ParticleSystem* ps = MakeEffect();
    EXPECT_TRUE(ps->isPlaying()) << "plays when activated";
    World::RunFrames(25, 0.02f);
    EXPECT_NEAR(ps->particleCount(), 25, 1) << "50 per second living half a second";

    ps->emission().rateOverTime = 5;
    // One second outlasts the particles of the old rate. The new steady count is 5 * 0.5 = 2.5.
    World::RunFrames(50, 0.02f);
    EXPECT_NEAR(ps->particleCount(), 2.5f, 1.5f);
    EXPECT_FLOAT_EQ(ps->emission().rateOverTime, 5);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_TRUE(ps->IsAlive()) << "stopping lets the particles live out";
    // 30 frames are 0.6 s, longer than the 0.5 s lifetime.
    World::RunFrames(30, 0.02f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->emission().rateOverTime = 50;
    ps->Play();
    World::RunFrames(10, 0.02f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    int held = ps->particleCount();
    // The same 0.6 s would empty the system if paused particles aged.
    World::RunFrames(30, 0.02f);
    EXPECT_EQ(ps->particleCount(), held) << "paused particles do not age";
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());

    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderTest, ParticleSystemWithoutLoopEndsAfterItsDuration) {
    ParticleSystem* ps = MakeEffect(true, false);
    // 1.1 s is past the 1 s duration but before 1.5 s, when the last particles die. The next 30
    // frames reach 1.7 s.
    World::RunFrames(55, 0.02f);
    EXPECT_TRUE(ps->isPlaying()) << "still playing while particles live";
    EXPECT_FALSE(ps->isEmitting());
    World::RunFrames(30, 0.02f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderTest, ParticleSystemPlayReachesChildrenAndDeactivationStopsIt) {
    ParticleSystem* parent = MakeEffect(false);
    ParticleSystem* child = MakeEffect(false);
    child->transform()->SetParent(parent->transform());
    EXPECT_FALSE(parent->isPlaying());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // Passing false limits the stop to the parent, while the plain Play above reached the child
    // too.
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying());
    // These frames let the child emit, so the zero count below proves that deactivating the parent
    // cleared it.
    World::RunFrames(5, 0.02f);
    parent->gameObject()->SetActive(false);
    EXPECT_TRUE(child->isStopped());
    EXPECT_EQ(child->particleCount(), 0);
}

TEST_F(RenderTest, TrailRecordsMovementWhileEmittingAndClears) {
    auto* go = GameObject::Create("cheHen");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time(0.5f);
    trail->minVertexDistance(0.1f);
    // Steps of 1 unit exceed the 0.1 minimum distance, and 0.1 s in total is too short for points
    // to expire.
    for (int i = 0; i < 5; ++i) {
        go->transform()->position({0, 0, i * 1.0f});
        World::Step(0.02f);
    }
    EXPECT_EQ(trail->positionCount(), 5);
    ExpectNear(trail->GetPosition(4), {0, 0, 4});
    World::Step(0.02f);
    EXPECT_EQ(trail->positionCount(), 5) << "standing still adds nothing";

    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting(false);
    // A move well past the minimum distance shows that the emitting flag alone holds points back.
    go->transform()->position({0, 0, 10});
    World::Step(0.02f);
    EXPECT_EQ(trail->positionCount(), 0);

    trail->emitting(true);
    // The first point after emission resumes needs no movement.
    World::Step(0.02f);
    EXPECT_EQ(trail->positionCount(), 1);
    // 0.6 s exceeds the trail time of 0.5 s, and the object stands still, so no new point replaces
    // the old one.
    World::RunFrames(30, 0.02f);
    EXPECT_EQ(trail->positionCount(), 0) << "old points fade out";
}

}  // namespace
