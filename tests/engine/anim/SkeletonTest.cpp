/*
 * Drives a skeleton player through a fresh world frame by frame and checks what it shows, how far
 * its track has moved and which completions it reports. The fixture supplies one player over three
 * animations of 1, 0.5 and 0.25 seconds and gathers the completed names in a list. Tests change
 * the player or its state, step the world and read the track back, so the expected times follow
 * from frame length, durations and time scales.
 */
#include <gtest/gtest.h>

#include "engine/anim/Anim.h"
#include "engine/core/Core.h"
#include "tests/engine/anim/FieldTape.h"

using namespace engine;

namespace {

// One eighth is exact in binary, so sums of frames land exactly on the animations' ends.
constexpr float kFrame = 0.125f;

class SkeletonFixture : public ::testing::Test {
public:
    SkeletonData* data = nullptr;
    UISkeletonPlayer* player = nullptr;
    std::vector<std::string> completions;
    void SetUp() override {
        World::Reset();
        RegisterAnimTypes();
        data = SkeletonData::Create("boxAni");
        data->AddAnimation("daiji", 1.0f).AddAnimation("kai", 0.5f).AddAnimation("z1", 0.25f);
        player = GameObject::Create("box")->AddComponent<UISkeletonPlayer>();
        player->skeletonData = data;
        // Set on the state rather than on an entry, so it hears completions of whatever plays
        // later, also after a Restart.
        player->state().onComplete = [this](SkeletonTrackEntry& e) { completions.push_back(e.animationName); };
    }
    void TearDown() override { World::Reset(); }
    SkeletonAnimationState& S() { return player->state(); }
};

}  // namespace

TEST_F(SkeletonFixture, TrackSetQueueRestartAndComplete) {
    // Each row: an operation, then frames, then what track 0 shows and which completions happened.
    struct Case {
        const char* what;
        std::function<void(SkeletonFixture&)> op;
        int frames;
        const char* expectName;
        float expectTrackTime;
        std::vector<std::string> expectCompletions;
    } cases[] = {
        {"set looping", [](SkeletonFixture& f) { f.S().SetAnimation(0, "daiji", true); }, 10, "daiji", 1.25f,
         {"daiji"}},
        {"set once holds", [](SkeletonFixture& f) { f.S().SetAnimation(0, "kai", false); }, 8, "kai", 1.0f,
         {"kai"}},
        {"queue after a one-shot",
         [](SkeletonFixture& f) {
             // kai fills four frames, so the fifth is daiji's first and reads 0.125.
             f.S().SetAnimation(0, "kai", false);
             f.S().AddAnimation(0, "daiji", true);
         },
         5, "daiji", 0.125f, {"kai"}},
        {"queue after a loop's pass",
         [](SkeletonFixture& f) {
             // A loop has no end of its own; the queued animation waits for the current pass, here
             // eight frames.
             f.S().SetAnimation(0, "daiji", true);
             f.S().AddAnimation(0, "z1", false);
         },
         9, "z1", 0.125f, {"daiji"}},
        {"queue with a delay",
         [](SkeletonFixture& f) {
             // A delay of 0.25 s cuts in after two frames, well before daiji's pass is over, so
             // nothing completes.
             f.S().SetAnimation(0, "daiji", true);
             f.S().AddAnimation(0, "kai", false, 0.25f);
         },
         3, "kai", 0.125f, {}},
        {"queue on an empty track waits",
         [](SkeletonFixture& f) {
             // With nothing playing, the delay still counts: two frames of waiting, then one of
             // kai.
             f.S().ClearTracks();
             f.S().AddAnimation(0, "kai", false, 0.25f);
         },
         3, "kai", 0.125f, {}},
        {"set replaces the queue",
         [](SkeletonFixture& f) {
             // The second SetAnimation drops both kai and the queued daiji; neither has run a
             // frame, so only z1 completes.
             f.S().SetAnimation(0, "kai", false);
             f.S().AddAnimation(0, "daiji", true);
             f.S().SetAnimation(0, "z1", false);
         },
         8, "z1", 1.0f, {"z1"}},
        {"restart plays the starting animation again",
         [](SkeletonFixture& f) {
             // z1 completes its first pass at 0.25 s; the next would end at 0.5 s, after the three
             // frames run here.
             f.player->startingAnimation = "z1";
             f.player->startingLoop = true;
             f.S().SetAnimation(0, "daiji", true);
             f.player->Restart();
         },
         3, "z1", 0.375f, {"z1"}},
        {"clear", [](SkeletonFixture& f) { f.player->ClearState(); }, 2, "", 0.0f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one player. Clearing the starting name before Restart keeps one row's
        // choice from playing in the next, and completions are emptied last so that each row
        // counts its own.
        player->startingAnimation.clear();
        player->Restart();
        completions.clear();
        c.op(*this);
        World::RunFrames(c.frames, kFrame);
        EXPECT_EQ(player->animationName(), c.expectName);
        // The clear row may leave no entry, so the time is compared only when there is one.
        if (auto e = S().GetCurrent(0)) {
            EXPECT_FLOAT_EQ(e->trackTime, c.expectTrackTime);
        }
        EXPECT_EQ(completions, c.expectCompletions);
    }
}

TEST_F(SkeletonFixture, UnknownAnimationIsLoggedOnceAndChangesNothing) {
    LogCapture log;
    S().SetAnimation(0, "daiji", true);
    EXPECT_EQ(S().SetAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(S().AddAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(S().SetAnimation(-1, "daiji", true), nullptr);
    // Three refused calls give two warnings: the unknown name is reported once for both calls, the
    // negative track gives the other.
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_TRUE(log.Contains("\"fly\""));
    EXPECT_EQ(player->animationName(), "daiji");
}

TEST_F(SkeletonFixture, StartingAnimationPlaysOnAwakeAndSurvivesEarlyUse) {
    GameObject* go = GameObject::Create("ribbon");
    // Inactive while it is set up, so that it awakes with its skeleton and starting name already
    // in place.
    go->SetActive(false);
    auto* p = go->AddComponent<SkeletonPlayer>();
    p->skeletonData = data;
    p->startingAnimation = "daiji";
    p->startingLoop = true;
    go->SetActive(true);  // awakes: starting animation
    EXPECT_EQ(p->animationName(), "daiji");

    // Used before it ever awoke: what the game set is kept.
    GameObject* spectator = GameObject::Create("2");
    spectator->SetActive(false);
    auto* s = spectator->AddComponent<SkeletonPlayer>();
    s->skeletonData = data;
    s->startingAnimation = "daiji";
    s->state().SetAnimation(0, "kai", true);
    spectator->SetActive(true);
    EXPECT_EQ(s->animationName(), "kai");

    // Setting the name plays it unless it already plays.
    s->animationName("z1");
    World::Step(kFrame);
    // Had this call restarted z1, the track would read 0 instead of one frame.
    s->animationName("z1");
    EXPECT_FLOAT_EQ(s->state().GetCurrent(0)->trackTime, kFrame);
}

TEST_F(SkeletonFixture, ColourTimeScaleAndEntryCallbacks) {
    EXPECT_EQ(player->color(), Color::white());
    player->color(Color(1, 1, 1, 200 / 255.0f));
    EXPECT_EQ(Color32(player->color()).a, 200);

    int entryCompletions = 0;
    auto e = S().SetAnimation(0, "kai", false);
    e->onComplete = [&](SkeletonTrackEntry&) { ++entryCompletions; };
    player->timeScale = 2;
    S().timeScale = 0.5f;
    e->timeScale = 4;  // 2 * 0.5 * 4: kai's 0.5 s take one 0.125 s frame
    World::Step(kFrame);
    EXPECT_EQ(entryCompletions, 1);
    EXPECT_TRUE(e->isComplete());
    EXPECT_FLOAT_EQ(e->animationTime(), 0.5f);

    // A callback may replace the animation; the replacement starts clean.
    S().timeScale = 1;  // z1's 0.25 s pass takes one frame at the player's scale 2
    auto loop = S().SetAnimation(0, "z1", true);
    // The callback runs within the step that ends z1's pass; that same step must not also advance
    // daiji, whose track still reads 0.
    loop->onComplete = [this](SkeletonTrackEntry&) { S().SetAnimation(0, "daiji", false); };
    World::Step(kFrame);
    EXPECT_EQ(player->animationName(), "daiji");
    EXPECT_FLOAT_EQ(S().GetCurrent(0)->trackTime, 0.0f);

    // A switched-off player holds.
    player->enabled(false);
    World::Step(kFrame);
    EXPECT_FLOAT_EQ(S().GetCurrent(0)->trackTime, 0.0f);
}

TEST_F(SkeletonFixture, SkeletonFieldsDescribeItAsData) {
    auto made = AssetTypeRegistry::Create("SkeletonData");
    ASSERT_NE(made, nullptr);
    // The raw pointer stays usable after the move below, which hands ownership to the world.
    auto* loaded = static_cast<SkeletonData*>(made.get());
    FieldTape tape;
    tape.Record(*data);
    tape.Replay(*loaded);
    World::Adopt(std::move(made));
    ASSERT_NE(loaded->FindAnimation("kai"), nullptr);
    EXPECT_FLOAT_EQ(loaded->FindAnimation("kai")->duration, 0.5f);
    EXPECT_TRUE(TypeRegistry::Has("UISkeletonPlayer"));
    EXPECT_TRUE(TypeRegistry::Has("SkeletonPlayer"));

    // A copy of a player keeps its settings and starts afresh.
    player->startingAnimation = "kai";
    player->color(Color::red());
    // The original awoke with no starting name and plays nothing, so kai on the copy comes from
    // the copy's own awakening, not from copied playback.
    GameObject* copy = Instantiate(player->gameObject());
    auto* p = copy->GetComponent<UISkeletonPlayer>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->color(), Color::red());
    EXPECT_EQ(p->animationName(), "kai");
}
