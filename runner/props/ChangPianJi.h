#pragma once
// The record player beside the track: silent with its notes hidden until the player's runner enters its first
// zone trigger, it plays the level's dance music (fading in over 4 s) until she enters the second, then it is
// closed for the rest of the level. Its notes and triggers keep their world place while its parent moves.
#include <cstdint>

#include "engine/core/Core.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
}

class ChangPianJi : public engine::Behaviour {
    RW_COMPONENT(ChangPianJi, engine::Behaviour)
    engine::Ref<engine::AudioSource> audioSource;
    // The flying notes (a 2D skeleton animation object).
    engine::Ref<engine::GameObject> skeletonAnimation_note;
    // The zone triggers the runner reacts to.
    engine::Ref<engine::GameObject> onTrigger_in_chuangPianJi;
    engine::Ref<engine::GameObject> onTrigger_out_chuangPianJi;
    // Where the notes and the triggers stay in the world.
    engine::Vector3 skeletonAnimation_note_lockWorldPos;
    engine::Vector3 skeletonAnimation_note_lockWorldAngle;
    engine::Vector3 onTrigger_in_chuangPianJi_lockWorldPos;
    engine::Vector3 onTrigger_in_chuangPianJi_lockWorldAngle;
    engine::Vector3 onTrigger_out_chuangPianJi_lockWorldPos;
    engine::Vector3 onTrigger_out_chuangPianJi_lockWorldAngle;

    // Seconds of the fade-in when the girl arrives.
    static constexpr float kFadeInTime = 4;
    // The music's volume for a song id (0 to 4); a negative answer keeps the source's volume.
    static float SongVolume(int32_t songId);

    void VisitFields(engine::FieldVisitor& v) override;

    // The girl arrived: the notes show and, with the sound on, the music fades in from silence and plays.
    void OnPlayerTrigger();
    // The music stops, the notes and both triggers hide and the prop stops pinning them.
    void Close();

protected:
    void Start() override;
    void Update() override;
};
