#pragma once

namespace engine {

// Registers the audio components and clips for content loading and starts the sources' frame clock.
// Safe to call more than once.
void RegisterAudioTypes();

}  // namespace engine
