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

}  // namespace screenstest
