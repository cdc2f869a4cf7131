/*
 * Checks audio playback by its state and records alone: whether a source plays, its time, its
 * volumes and the entries in AudioRecord. The fixture builds one source with a one-second clip,
 * and tests move time on by stepping the world in frames of an eighth of a second. Playback
 * advances only with those steps, so expected times can be worked out from frames, pitch and time
 * scale. Listener volume and pause are global, which is why the fixture sets them before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so sums of frames compare exactly

class AudioFixture : public ::testing::Test {
public:
    AudioClip* clip = nullptr;  // 1 s
    AudioClip* blip = nullptr;  // 0.25 s
    AudioSource* source = nullptr;
    void SetUp() override {
        World::Reset();
        RegisterAudioTypes();
        // The counts and the front and back entries checked below cover the whole record, so it
        // has to start out empty.
        AudioRecord::Clear();
        AudioListener::volume = 1;
        AudioListener::pause = false;
        clip = AudioClip::Create("chiBang", 1.0f);
        blip = AudioClip::Create("cuowu", 0.25f);
        // The object's name matters: the play record carries it, and a test compares it.
        source = GameObject::Create("newAudio")->AddComponent<AudioSource>();
        source->clip(clip);
    }
    void TearDown() override {
        AudioListener::volume = 1;
        AudioListener::pause = false;
        World::Reset();
    }
};

}  // namespace

TEST_F(AudioFixture, PlayStopPauseUnpause) {
    // Rows run in order on one source; each op is followed by two frames (0.25 s).
    struct Case {
        const char* what;
        std::function<void(AudioSource*)> op;
        bool expectPlaying;
        float expectTime;
    } cases[] = {
        {"play", [](AudioSource* s) { s->Play(); }, true, 0.25f},
        {"pause holds the time", [](AudioSource* s) { s->Pause(); }, false, 0.25f},
        {"unpause goes on", [](AudioSource* s) { s->UnPause(); }, true, 0.5f},
        {"stop rewinds", [](AudioSource* s) { s->Stop(); }, false, 0.0f},
        {"pause while stopped does nothing", [](AudioSource* s) { s->Pause(); }, false, 0.0f},
        {"play again", [](AudioSource* s) { s->Play(); }, true, 0.25f},
        {"play while playing restarts", [](AudioSource* s) { s->Play(); }, true, 0.25f},
        {"play while paused restarts",
         [](AudioSource* s) {
             // Had Play merely resumed, the time would be 0.25 + 0.25 = 0.5 after the two frames;
             // the expected 0.25 shows a start from zero.
             s->Pause();
             s->Play();
         },
         true, 0.25f},
        {"unpause while playing changes nothing", [](AudioSource* s) { s->UnPause(); }, true, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.op(source);
        World::RunFrames(2, kFrame);
        EXPECT_EQ(source->isPlaying(), c.expectPlaying);
        EXPECT_FLOAT_EQ(source->time(), c.expectTime);
    }
    // The four rows that call Play each leave a record, including the restarts; UnPause leaves
    // none.
    EXPECT_EQ(AudioRecord::Count(AudioRecordEntry::Kind::Play, "chiBang"), 4);
    const AudioRecordEntry& last = AudioRecord::back();
    EXPECT_EQ(last.object, "newAudio");
    EXPECT_EQ(last.source.get(), source);
}

TEST_F(AudioFixture, NonLoopingSourceStopsAtTheClipsEndAtItsPitch) {
    // The expected time is frames * 0.125 * pitch: 15 frames at pitch 0.5 give 0.9375. A looping
    // source wraps at the clip's length, so 9 frames at pitch 2 give 2.25 and read 0.25. A
    // negative pitch starts at the end, so two frames at -1 leave 1 - 0.25 = 0.75.
    struct Case {
        float pitch;
        bool loop;
        int frames;
        bool expectPlaying;
        float expectTime;
    } cases[] = {
        {1.0f, false, 7, true, 0.875f},
        {1.0f, false, 8, false, 0.0f},  // 1 s clip over at 1 s; time rewinds
        {2.0f, false, 3, true, 0.75f},
        {2.0f, false, 4, false, 0.0f},  // twice as fast: over at 0.5 s
        {0.5f, false, 15, true, 0.9375f},
        {0.5f, false, 16, false, 0.0f},
        {1.0f, true, 10, true, 0.25f},  // looping wraps
        {2.0f, true, 9, true, 0.25f},
        {-1.0f, false, 2, true, 0.75f},  // backwards from the end
        {-1.0f, false, 8, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + (c.loop ? " loop " : " once ") + std::to_string(c.frames));
        source->pitch(c.pitch);
        source->loop(c.loop);
        source->Play();
        World::RunFrames(c.frames, kFrame);
        EXPECT_EQ(source->isPlaying(), c.expectPlaying);
        EXPECT_FLOAT_EQ(source->time(), c.expectTime);
        // Rows that are still playing, such as the looping ones, must not run on into the next
        // row.
        source->Stop();
    }
    // The frame clock is scaled time.
    source->pitch(1);
    source->loop(false);
    Time::timeScale = 0.5f;
    source->Play();
    // Four frames are 0.5 s unscaled; at half speed the clip moves on by 0.25 s.
    World::RunFrames(4, kFrame);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    // The time scale is global, so it is put back for whatever runs next.
    Time::timeScale = 1;
}

TEST_F(AudioFixture, SettingsAndClipChanges) {
    // Setters clamp instead of rejecting: volume to the range 0 to 1, and pitch to at most 3.
    source->volume(1.5f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    source->volume(-1);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    source->pitch(5);
    EXPECT_FLOAT_EQ(source->pitch(), 3.0f);
    source->pitch(1);
    source->volume(0.4f);

    source->Play();
    World::Step(kFrame);
    source->clip(clip);  // the same clip: goes on
    EXPECT_TRUE(source->isPlaying());
    source->clip(nullptr);  // a pooled source handed back: silent, ready for another clip
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip(), nullptr);
    // Play without a clip is harmless and leaves the source silent.
    source->Play();  // nothing to play
    EXPECT_FALSE(source->isPlaying());
    source->clip(blip);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // A clip destroyed under a playing source ends its playback.
    DestroyImmediate(blip);
    // The check waits for a step, so the test does not require playback to end at the very moment
    // the clip is destroyed.
    World::Step(kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, OneShotsPlayOverTheClipAndEndAfterTheirLength) {
    source->volume(0.5f);
    source->PlayOneShot(blip, 0.5f);
    // A one-shot counts for isPlaying, but time follows only the source's own clip and so stays at
    // zero.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->oneShotsPlaying(), 1);
    EXPECT_EQ(source->clip(), clip);  // the clip stays
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    source->Play();
    source->PlayOneShot(blip);
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    // Two frames last 0.25 s, exactly the length of blip, so both one-shots are over while the
    // one-second clip still has 0.75 s to go.
    World::RunFrames(2, kFrame);
    EXPECT_EQ(source->oneShotsPlaying(), 0);
    EXPECT_TRUE(source->isPlaying());  // the clip plays on
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // Alone, a one-shot is what makes the source play; pitch shortens it; Stop ends it.
    source->pitch(2);
    source->PlayOneShot(blip);
    // At pitch 2 the 0.25 s sound lasts 0.125 s, which is one frame.
    World::Step(kFrame);
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(blip);
    source->Stop();
    EXPECT_EQ(source->oneShotsPlaying(), 0);

    // Two one-shots before the pitch change and two after it; the single Play is counted apart
    // from them.
    ASSERT_EQ(AudioRecord::Count(AudioRecordEntry::Kind::OneShot, "cuowu"), 4);
    EXPECT_EQ(AudioRecord::Count(AudioRecordEntry::Kind::Play), 1);
    const auto& first = AudioRecord::front();
    EXPECT_EQ(first.kind, AudioRecordEntry::Kind::OneShot);
    // The recorded volume is the source's volume times the scale of the call: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(first.volume, 0.25f);

    LogCapture log;
    // A null clip logs one error and starts nothing.
    source->PlayOneShot(nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(source->oneShotsPlaying(), 0);
}

// Covers the two ways a source can become enabled, then switching it off and on again.
TEST_F(AudioFixture, PlayOnAwakePlaysWhenTheSourceIsEnabled) {
    struct Case {
        const char* what;
        bool playOnAwake;
        bool withClip;
        bool byComponent;  // enable the component instead of activating the object
        bool expectPlaying;
    } cases[] = {
        {"activated", true, true, false, true},
        {"component enabled", true, true, true, true},
        {"play-on-awake off", false, true, false, false},
        {"no clip", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = GameObject::Create("AudioSourcePlay");
        // An active object would enable the source inside AddComponent, before playOnAwake and the
        // clip could be set.
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake(c.playOnAwake);
        if (c.withClip) s->clip(clip);
        if (c.byComponent) {
            // With the component off, activating the object must not start playback; only enabling
            // the component does.
            s->enabled(false);
            go->SetActive(true);
            EXPECT_FALSE(s->isPlaying());
            s->enabled(true);
        } else {
            go->SetActive(true);
        }
        EXPECT_EQ(s->isPlaying(), c.expectPlaying);
    }

    // Switching a source off stops it; switched off, it does not play (said once).
    LogCapture log;
    source->loop(true);
    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    // The second call is there for the count below: two refused plays give one warning.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    source->gameObject()->SetActive(true);  // play on awake again
    EXPECT_TRUE(source->isPlaying());
    World::Step(kFrame);
    // One frame's worth of time shows that the clip began anew and did not carry on from before.
    EXPECT_FLOAT_EQ(source->time(), kFrame);
}

TEST_F(AudioFixture, ListenerVolumePauseAndSwitching) {
    source->volume(0.4f);
    source->Play();
    EXPECT_FLOAT_EQ(source->audibleVolume(), 0.4f);
    // A rewarded video mutes through the listener: sources keep playing, nothing is heard.
    AudioListener::volume = 0;
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->audibleVolume(), 0.0f);
    source->PlayOneShot(blip);
    // A record keeps two values: volume is the source's own 0.4, while audible includes the
    // listener and is 0 here.
    EXPECT_FLOAT_EQ(AudioRecord::back().audible, 0.0f);
    EXPECT_FLOAT_EQ(AudioRecord::back().volume, 0.4f);
    AudioListener::volume = 1;
    EXPECT_FLOAT_EQ(source->audibleVolume(), 0.4f);
    source->mute(true);
    EXPECT_FLOAT_EQ(source->audibleVolume(), 0.0f);
    source->mute(false);

    // The listener pause holds every source that does not ignore it.
    auto* ui = GameObject::Create("click")->AddComponent<AudioSource>();
    ui->clip(clip);
    ui->ignoreListenerPause(true);
    ui->Play();
    AudioListener::pause = true;
    World::RunFrames(2, kFrame);
    // The pause was set before any frame had passed since Play, so the time is still zero; once it
    // is lifted, the source goes on without a new Play.
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_FLOAT_EQ(ui->time(), 0.25f);
    AudioListener::pause = false;
    World::Step(kFrame);
    EXPECT_FLOAT_EQ(source->time(), kFrame);

    // The level set-up moves the listener from the sound player to the runner.
    auto* soundPlayer = GameObject::Create("KO_AudioManager")->AddComponent<AudioListener>();
    auto* runner = GameObject::Create("player")->AddComponent<AudioListener>();
    // Both listeners are active when created, so the runner's is switched off first to leave the
    // sound player's as the current one.
    runner->enabled(false);
    EXPECT_EQ(AudioListener::current(), soundPlayer);
    soundPlayer->enabled(false);
    runner->enabled(true);
    EXPECT_EQ(AudioListener::current(), runner);
    EXPECT_EQ(AudioListener::activeCount(), 1);
    // Deactivating the object takes its listener out just as disabling the component does, and the
    // other one is still off, so none is current.
    runner->gameObject()->SetActive(false);
    EXPECT_EQ(AudioListener::current(), nullptr);
    EXPECT_TRUE(TypeRegistry::Has("AudioListener"));
    EXPECT_TRUE(AssetTypeRegistry::Has("AudioClip"));
}
