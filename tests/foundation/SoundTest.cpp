/*
 * Runs sounds on a booted game world and checks how one-shots and loops share a pool of sources,
 * how the music and the click obey the sound switch, and what the OppoKyx channel changes. The
 * fixture takes the audio and save managers from ProjectStart and empties the pool's list, so the
 * first sound of a test has to get a new source. A pooled source counts as free while its clip is
 * null. Frames are stepped by hand, so timed releases and fades can be checked at exact moments.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "sdk/PlatUtils.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;
using foundationtest::GameWorld;

namespace {

class Sound : public GameWorld {
protected:
    KO_AudioManager* audio = nullptr;
    KO_SavaManager* save = nullptr;
    AudioClip* shortClip = nullptr;
    void SetUp() override {
        GameWorld::SetUp();
        Boot();
        // ProjectStart::Instance is read only after this step, because the start-up work runs in
        // the first frame and not in the boot call.
        World::Step(0.02f);
        audio = ProjectStart::Instance->audioManager.get();
        save = ProjectStart::Instance->saveManager.get();
        ASSERT_NE(audio, nullptr);
        // Start from an empty pool: the scene's sources are dropped from the list.
        audio->soundAudioSources.clear();
        // At 0.3 s the clip lasts 15 frames of 0.02 s, so runs of 20 or 30 such frames outlast it.
        shortClip = AudioClip::Create("hit", 0.3f);
    }
    // SetUp empties only the manager's list, not the pool object, so sources made by PlaySound are
    // told from other children by their object's name.
    int NewAudioCount() const {
        Transform* pool = audio->transform()->Find("AudioSources_sound");
        int n = 0;
        for (Transform* t : pool->children()) n += t->gameObject()->name == "newAudio";
        return n;
    }
};

TEST_F(Sound, NothingPlaysWhileTheSwitchIsOff) {
    audio->PlayGameBgm();  // the music was on when the switch went off
    ASSERT_TRUE(audio->gameBgmAudioSource->isPlaying());
    save->IsOpenSound(false);
    EXPECT_EQ(audio->PlaySound(shortClip, false, 1, 1), nullptr);
    EXPECT_TRUE(audio->soundAudioSources.empty());
    // Asking for the music again with the switch off must leave it silent, even though it was
    // playing before.
    audio->PlayGameBgm();
    EXPECT_FALSE(audio->gameBgmAudioSource->isPlaying());
    audio->PlayClickUISound();
    EXPECT_FALSE(audio->clickAudioSource->isPlaying());
}

TEST_F(Sound, AMissingClipIsLogged) {
    LogCapture capture;
    EXPECT_EQ(audio->PlaySound(nullptr, false, 1, 1), nullptr);
    EXPECT_TRUE(capture.Contains("音频文件为空"));
}

TEST_F(Sound, OneShotsFreeTheirSourcesAfterTheClipsLength) {
    AudioSource* a = audio->PlaySound(shortClip, false, 0.5f, 1.2f);
    // Asked for in the same frame as the first sound, whose clip is still set, so it can't share
    // that source and the pool grows to two.
    AudioSource* b = audio->PlaySound(shortClip, false, 1, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(NewAudioCount(), 2);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(a->volume(), 0.5f);
    EXPECT_EQ(a->pitch(), 1.2f);
    EXPECT_FALSE(a->playOnAwake());
    World::RunFrames(20, 0.02f);  // 0.4 s
    EXPECT_EQ(a->clip(), nullptr);
    EXPECT_EQ(b->clip(), nullptr);
    // The first free source in the pool's order is taken again.
    EXPECT_EQ(audio->PlaySound(shortClip, false, 1, 1), a);
    EXPECT_EQ(NewAudioCount(), 2);
}

TEST_F(Sound, ALoopKeepsItsSourceUntilItsCallerEmptiesIt) {
    AudioSource* loop = audio->PlaySound(shortClip, true, 1, 0.6f);
    // 30 frames are 0.6 s, twice the clip's length: a loop gets no timed release, and only setting
    // its clip to null frees it.
    World::RunFrames(30, 0.02f);
    EXPECT_EQ(loop->clip(), shortClip);
    EXPECT_TRUE(loop->loop());
    // No frame runs between this one-shot and the last request, so its source stays busy and the
    // emptied loop source is the one to be reused.
    AudioSource* other = audio->PlaySound(shortClip, false, 1, 1);
    EXPECT_NE(other, loop);
    loop->clip(nullptr);
    EXPECT_EQ(audio->PlaySound(shortClip, false, 1, 1), loop);
}

TEST_F(Sound, AReleaseDelayLeavesASourceTakenAgainAlone) {
    AudioSource* a = audio->PlaySound(shortClip, false, 1, 1);
    a->clip(nullptr);  // its caller returned it early
    AudioClip* longClip = AudioClip::Create("engine", 5.0f);
    // The source changes hands while the first sound's release, due at 0.3 s, is still pending. At
    // 0.6 s that release must not have cleared the new clip.
    EXPECT_EQ(audio->PlaySound(longClip, true, 1, 1), a);
    World::RunFrames(30, 0.02f);  // the first sound's release time has passed
    EXPECT_EQ(a->clip(), longClip);
}

TEST_F(Sound, VolumeAndPitchAreLeftAloneOnTheOppoChannel) {
    PlatUtils::channel = VellChannel::OppoKyx;
    AudioSource* a = audio->PlaySound(shortClip, false, 0.2f, 0.5f);
    EXPECT_EQ(a->volume(), 1.0f);
    EXPECT_EQ(a->pitch(), 1.0f);
}

TEST_F(Sound, MusicPlaysAtATenthLoopsAndFadesOutOverASecond) {
    audio->PlayGameBgm();
    AudioSource* music = audio->gameBgmAudioSource.get();
    ASSERT_NE(music->clip(), nullptr);
    EXPECT_EQ(music->clip()->name, "bgm");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->volume(), 0.1f);
    // A clip of 96 s would have ended within these 100 s, so music that still plays must be
    // looping.
    World::RunFrames(100, 1.0f);  // past the clip's 96 s
    EXPECT_TRUE(music->isPlaying());
    audio->StopGameBgm();
    // 25 frames are 0.5 s, half of the one-second fade, so the music is quieter but still on. The
    // next 30 bring it to 1.1 s, past the end.
    World::RunFrames(25, 0.02f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(music->volume(), 0.1f);
    World::RunFrames(30, 0.02f);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->volume(), 0.0f);
}

TEST_F(Sound, TheMusicStopsAtOnceOnTheOppoChannel) {
    audio->PlayGameBgm();
    // The channel changes after the music has started, so only the stop is affected. No frame runs
    // before the check, so a fade would be caught still playing.
    PlatUtils::channel = VellChannel::OppoKyx;
    audio->StopGameBgm();
    EXPECT_FALSE(audio->gameBgmAudioSource->isPlaying());
}

TEST_F(Sound, TheClickPlaysWithTheSwitchOn) {
    // The scene's sources wait to be played: nothing sounded as "Main" loaded.
    EXPECT_FALSE(audio->clickAudioSource->isPlaying());
    audio->PlaySound_Click_1();
    EXPECT_TRUE(audio->clickAudioSource->isPlaying());
}

TEST_F(Sound, OwnSourcesFollowTheSwitchWhenTheirObjectIsActivated) {
    // The sources sit on the prop itself, before the player component.
    GameObject* prop = GameObject::Create("prop");
    // Kept inactive until the player component has its three sources, since the activation hook
    // uses those fields.
    prop->SetActive(false);
    auto make = [&](const char*) {
        auto* s = prop->AddComponent<AudioSource>();
        s->playOnAwake(false);
        s->clip(shortClip);
        s->loop(true);
        return s;
    };
    AudioSource* single = make("a");
    AudioSource* first = make("b");
    AudioSource* second = make("c");
    auto* player = prop->AddComponent<AudioSourcePlay>();
    player->audioSource = single;
    player->audioSource_1 = first;
    player->audioSource_2 = second;
    prop->SetActive(true);
    EXPECT_TRUE(single->isPlaying());
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());  // only the first of a pair starts
    second->Play();
    prop->SetActive(false);
    save->IsOpenSound(false);
    // Sources that start by themselves on activation are stopped too.
    for (AudioSource* s : {single, first, second}) s->playOnAwake(true);
    // With playOnAwake set, activation would start all three by itself, so the player component
    // has to stop them, including the second, which it doesn't start itself.
    prop->SetActive(true);
    EXPECT_FALSE(single->isPlaying());
    EXPECT_FALSE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
}

}  // namespace
