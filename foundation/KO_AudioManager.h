#pragma once
// The sound player: sound effects from a pool of sources, the game music and its fade, and the click sound.
// Nothing new starts while the saved sound switch is off.
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "foundation/MyTool.h"

class KO_AudioManager : public engine::Behaviour {
    RW_COMPONENT(KO_AudioManager, engine::Behaviour)
    // The pool: a source is free when it has no clip. Sources made at run time are "newAudio" objects under
    // the child "AudioSources_sound"; none is destroyed before the player.
    std::vector<engine::Ref<engine::AudioSource>> soundAudioSources;
    engine::Ref<engine::AudioSource> gameBgmAudioSource;
    // The dance-party music; the dance-party screen plays, fades and stops it itself.
    engine::Ref<engine::AudioSource> huDongUIBgmSource;
    engine::Ref<engine::AudioSource> clickAudioSource;
    // The music fade and the release delays of one-shot sounds.
    TweenList allTweens;

    KO_AudioManager() = default;
    // A copy takes the sources, not the running tweens.
    KO_AudioManager(const KO_AudioManager& o)
        : Behaviour(o),
          soundAudioSources(o.soundAudioSources),
          gameBgmAudioSource(o.gameBgmAudioSource),
          huDongUIBgmSource(o.huDongUIBgmSource),
          clickAudioSource(o.clickAudioSource) {}

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("soundAudioSources", soundAudioSources);
        v("gameBgmAudioSource", gameBgmAudioSource);
        v("huDongUIBgmSource", huDongUIBgmSource);
        v("clickAudioSource", clickAudioSource);
    }

    // Plays the clip on the first free source (a new one when none is free); a one-shot frees its source after
    // the clip's length, a loop stays taken until its caller empties the clip. Null while the sound switch is
    // off or without a clip.
    engine::AudioSource* PlaySound(engine::AudioClip* clip, bool isloop = false, float volume = 1, float pitch = 1);
    void PlayGameBgm();
    // Fades the music out over 1 s, then stops it.
    void StopGameBgm();
    void PlayClickUISound();
    // The hook bound to buttons: the same as PlayClickUISound.
    void PlaySound_Click_1();

protected:
    void OnDestroy() override;
};

// Starts or stops a scene object's own sources by the sound switch when the object is activated.
class AudioSourcePlay : public engine::Behaviour {
    RW_COMPONENT(AudioSourcePlay, engine::Behaviour)
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> audioSource_1;
    engine::Ref<engine::AudioSource> audioSource_2;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("audioSource", audioSource);
        v("audioSource_1", audioSource_1);
        v("audioSource_2", audioSource_2);
    }

protected:
    void OnEnable() override;
};
