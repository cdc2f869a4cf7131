#pragma once
// The revive offer, on "GameCanvas/reviveUI", shown after a fatal hit: a video revives the girl and she runs on,
// another video skips the level as won, or the player gives up and sees the fail result.
#include "engine/core/Core.h"
#include "foundation/MyTool.h"
#include "screens/OfferRound.h"

class KO_ReviveUI : public engine::Behaviour {
    RW_COMPONENT(KO_ReviveUI, engine::Behaviour)
    TweenList allTweens;

    KO_ReviveUI() = default;
    KO_ReviveUI(const KO_ReviveUI& o) : Behaviour(o) {}

    void Btn_Vedio_Revive();
    void Btn_Vedio_SkipLevel();
    void Btn_NoThanks();

protected:
    void OnDisable() override {
        KillTweenList(allTweens);
        videoRound_.Next();
    }

private:
    // The showing the revive's and the skip's videos belong to: ended when the screen closes.
    screens::OfferRound videoRound_;
    void Revive();
    void SkipLevel();
};
