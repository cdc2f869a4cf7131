/*
 * Registers the audio types, then the clock; Ensure returns early on repeat calls, so sources keep
 * a single tick.
 */
#include "engine/audio/Register.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Clock.h"

namespace engine {

void RegisterAudioTypes() {
    TypeRegistry::Add<AudioSource>();
    TypeRegistry::Add<AudioListener>();
    AssetTypeRegistry::Add<AudioClip>();
    AudioClock::Ensure();
}

}  // namespace engine
