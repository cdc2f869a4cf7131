#pragma once
// A girl in the level's target outfit at a video point: she turns to face the player's girl once she comes
// near. Without the remote switch "showVedioGetTargetClothes" the video point gives way to a copy of the
// rival's row at the same place. (The prop sits at line / row / group / model.)
#include "engine/core/Core.h"

class VedioGetTargetChara : public engine::Behaviour {
    RW_COMPONENT(VedioGetTargetChara, engine::Behaviour)
    // Turn towards the player.
    bool canCheckLookAtPlayer = false;
    // The player runner's object, once it touched the prop.
    engine::Ref<engine::GameObject> player;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    // The rival's row of the same number takes this prop's place.
    void ReplaceByRivalRow();
};
