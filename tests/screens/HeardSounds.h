#pragma once
// What the sound manager plays now, for the screens' scenarios.
#include <string>

#include "engine/audio/Audio.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/ProjectStart.h"

namespace screenstest {

// Whether a one-shot of that clip plays now: the sound manager keeps it on a source of its pool for the clip's
// length.
inline bool SoundPlays(const std::string& clip) {
    ProjectStart* root = ProjectStart::Instance.get();
    if (!root || !root->audioManager) return false;
    for (const auto& s : root->audioManager->soundAudioSources)
        if (s && s->clip() && s->clip()->name == clip && s->isPlaying()) return true;
    return false;
}

// Whether an action plays the button click: the click's source is silenced first, so an earlier click does not count.
template <class Action>
bool Clicks(Action&& action) {
    ProjectStart* root = ProjectStart::Instance.get();
    engine::AudioSource* click = root && root->audioManager ? root->audioManager->clickAudioSource.get() : nullptr;
    if (!click) return false;
    click->Stop();
    action();
    return click->isPlaying();
}

}  // namespace screenstest
