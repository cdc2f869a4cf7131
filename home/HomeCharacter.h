#pragma once
// The walking girl of the home scene, on the body object under "Scenes/HomeScene": while the joystick is held she
// runs at a fixed speed the way the finger moved since the press, turned that way, with her run animation and
// footsteps; the camera keeps a fixed offset above and behind her. Her trigger contacts go to the home screen by
// the other collider's name: the payment rings, the garage's side wall and the garage entrance.
#include "engine/core/Core.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
class Rigidbody;
}  // namespace engine
class KO_HomeUI;

class HomeCharacter : public engine::Behaviour {
    RW_COMPONENT(HomeCharacter, engine::Behaviour)
    // The girl's body: turned, followed by the camera; its child "ModePar" holds the model.
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Rigidbody> player_rb;
    engine::Vector3 cameraOffset{0, 11.4f, 8.9f};
    // Screen point where the current press began.
    engine::Vector2 mouseDownPositon;
    // The model: the first child of player's "ModePar".
    engine::Ref<engine::GameObject> characterMode;
    // The looping footsteps; none while the sound switch is off.
    engine::Ref<engine::AudioSource> jiaoBuAudioSource;
    // The no-coins message may show.
    bool canCheckCostMoney = true;
    // Seconds in the ring the girl stands in (one value for every ring).
    float inCostQuanTime = 0;
    engine::Ref<KO_HomeUI> homeUI;

    // The walking speed, in units per second, whatever the finger's distance.
    static constexpr float kSpeed = 5;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void PlaceCamera();
    void Contact(engine::Collider* other, int phase);
};
