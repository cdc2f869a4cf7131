#pragma once
// The revive offer, on "GameCanvas/reviveUI", shown after a fatal hit: a video revives the girl and she runs on,
// another video skips the level as won, or the player gives up and sees the fail result.
#include "engine/core/Core.h"
#include "foundation/MyTool.h"

class KO_ReviveUI : public engine::Behaviour {
    RW_COMPONENT(KO_ReviveUI, engine::Behaviour)
    TweenList allTweens;

    KO_ReviveUI() = default;
    KO_ReviveUI(const KO_ReviveUI& o) : Behaviour(o) {}

    void Btn_Vedio_Revive();
    void Btn_Vedio_SkipLevel();
    void Btn_NoThanks();

protected:
    void OnDisable() override { KillTweenList(allTweens); }

private:
    void Revive();
    void SkipLevel();
};
