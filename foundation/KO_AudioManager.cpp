/*
 * Plays effects, music and clicks, asking the saved sound switch at each start. PlaySound takes a
 * source without a clip from the pool, and a delayed callback empties it again after a one-shot.
 * These delays and the music fade are tweens in allTweens, which OnDestroy kills so that none
 * outlives the player.
 */
#include "foundation/KO_AudioManager.h"

#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "sdk/PlatUtils.h"

using namespace engine;

namespace {

// The saved sound switch; off while there is no global root or save manager.
bool SoundOn() {
    ProjectStart* root = ProjectStart::Instance.get();
    return root && root->saveManager && root->saveManager->IsOpenSound();
}

}  // namespace

// The switch is tested first, so a null clip is logged only while sound is on.
AudioSource* KO_AudioManager::PlaySound(AudioClip* clip, bool isloop, float volume, float pitch) {
    if (!SoundOn()) return nullptr;
    if (!clip) {
        Debug::LogError("音频文件为空");
        return nullptr;
    }
    AudioSource* source = nullptr;
    for (const Ref<AudioSource>& s : soundAudioSources)
        if (s && !s->clip()) {
            source = s.get();
            break;
        }
    // The new source joins the pool for later calls: with four sources taken, a fifth sound adds
    // one, and the pool stays at five until more are needed at once.
    if (!source) {
        Transform* pool = transform()->Find("AudioSources_sound");
        GameObject* go = GameObject::Create("newAudio");
        go->transform()->SetParent(pool ? pool : transform(), false);
        source = go->AddComponent<AudioSource>();
        source->playOnAwake(false);
        source->loop(false);
        soundAudioSources.emplace_back(source);
    }
    source->clip(clip);
    // Set on every play, because the previous sound may have left the source looping.
    source->loop(isloop);
    if (!PlatUtils::isOppoKyx()) {
        source->volume(volume);
        source->pitch(pitch);
    }
    source->Play();
    if (!isloop) {
        Ref<AudioSource> held(source);
        Ref<AudioClip> played(clip);
        // Frees the source only if it still holds this sound: a caller may have emptied it and another sound
        // taken it since.
        MyTool::DelayToDo(
            [held, played] {
                if (held && held->clip() == played.get()) held->clip(nullptr);
            },
            clip->length, &allTweens);
    }
    return source;
}

void KO_AudioManager::PlayGameBgm() {
    gameBgmAudioSource->clip(ProjectCommonFun::LoadOtherRes<AudioClip>("Prefabs/OtherRes/bgm"));
    if (!SoundOn()) {
        gameBgmAudioSource->Stop();
        return;
    }
    // StopGameBgm fades the volume to 0, so without this reset the next start would be silent.
    if (!PlatUtils::isOppoKyx()) gameBgmAudioSource->volume(0.1f);
    gameBgmAudioSource->Play();
}

void KO_AudioManager::StopGameBgm() {
    if (PlatUtils::isOppoKyx()) {
        gameBgmAudioSource->Stop();
        return;
    }
    // The callbacks hold their own Ref and test it, because the source may be gone before the fade
    // ends.
    Ref<AudioSource> music = gameBgmAudioSource;
    Tween fade = tw::To([music] { return music ? music->volume() : 0.0f; },
                        [music](float v) {
                            if (music) music->volume(v);
                        },
                        0.0f, 1.0f);
    fade.SetTarget(music.get()).OnComplete([music] {
        if (music) music->Stop();
    });
    allTweens.push_back(fade);
}

void KO_AudioManager::PlayClickUISound() {
    if (SoundOn()) clickAudioSource->Play();
}

void KO_AudioManager::PlaySound_Click_1() { PlayClickUISound(); }

void KO_AudioManager::OnDestroy() { KillTweenList(allTweens); }

void AudioSourcePlay::OnEnable() {
    bool on = SoundOn();
    if (audioSource) {
        if (on)
            audioSource->Play();
        else
            audioSource->Stop();
    }
    // The pair counts only when both are set. With sound on, just the first starts; with sound
    // off, both stop.
    if (audioSource_1 && audioSource_2) {
        if (on) {
            audioSource_1->Play();
        } else {
            audioSource_1->Stop();
            audioSource_2->Stop();
        }
    }
}
