/*
 * Builds a clip, moves its ownership to World::Adopt and returns the raw pointer taken before the
 * move emptied owned.
 */
#include "engine/audio/AudioClip.h"

#include <memory>

#include "engine/core/World.h"

namespace engine {

AudioClip* AudioClip::Create(const std::string& name, float lengthSeconds) {
    auto owned = std::make_unique<AudioClip>();
    AudioClip* c = owned.get();
    c->name = name;
    c->length = lengthSeconds;
    World::Adopt(std::move(owned));
    return c;
}

}  // namespace engine
