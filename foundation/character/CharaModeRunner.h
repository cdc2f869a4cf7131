#pragma once
// What a level runner offers the character model service. The runner behaviour implements this next to its
// engine base, so a piece, a model or the level's player can be reached as a runner without the service
// knowing the runner's class: GetComponentInParent<CharaModeRunner>() from anything under the runner.
#include <cstdint>

namespace engine {
class AudioSource;
}

class CharaModeRunner {
public:
    virtual ~CharaModeRunner() = default;
    // The body-skin material id in use (0: the template's own skin).
    virtual int32_t CharaModeSkinId() const = 0;
    // The runner's clothes are muddy.
    virtual bool CharaModeClothesMuddy() const = 0;
    // The runner's footstep source; null until it has one.
    virtual engine::AudioSource* CharaModeFootsteps() const = 0;
    // Records whether the runner starts its level in the long skirt, resp. the tails.
    virtual void CharaModeSetStartDress(bool longSkirt, bool tails) = 0;
};
