#pragma once
// The in-level HUD, on "GameCanvas/gameUI". The global root binds it at start-up; its behaviour is its own screen's.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Graphic.h"

// The kind of the loaded level; the runner, the HUD, the target panel, the catwalk and the result screen pick
// their per-kind rules by it.
enum class LevelType {
    matchClother_normal = 0,
    carLevel = 1,
    randomSelectClother_alone = 2,
    danRenJianDanMode = 3,
    danRenJianQianMode = 4,
    danRenZuoQiMode = 5,
    randomSelectClother_playerAi = 6,
};

class KO_GameUI : public engine::Behaviour {
    RW_COMPONENT(KO_GameUI, engine::Behaviour)
    // The kind of the running level, written by the level loader before the runners are enabled.
    LevelType levelType = LevelType::matchClother_normal;
    // The repeating hint object; the player's run step hides it at the first press.
    engine::Ref<engine::GameObject> tipOreapeater;
    // When false, activating the HUD restores it without re-initialising the level's data.
    bool canEnableInit = true;
    // The coin panel (target of coin bursts), the box icon and the key counter text.
    engine::Ref<engine::GameObject> coinPanel;
    engine::Ref<engine::GameObject> boxImg;
    engine::Ref<engine::Text> keyText;
    // The collection progress panel (children "Text" and "bar").
    engine::Ref<engine::GameObject> shouJiPinJunPanel;
    // Gift boxes picked up in the running level.
    int32_t currLevelAddBox = 0;
    // Slot name to score of each runner, filled when the HUD is set up for the level.
    std::map<std::string, int32_t> scorces_player;
    std::map<std::string, int32_t> scorces_ai;
    // Points of a slot dressed right for the level.
    int32_t eachRightScore = 10;
    // The slot names the catwalk adds up, in display order.
    std::vector<std::string> levelclothersOrder;
    engine::Ref<engine::GameObject> nongYeAni;
    engine::Ref<engine::GameObject> laoShus;
    engine::Ref<engine::GameObject> zhangLangs;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("levelType", levelType);
        v("tipOreapeater", tipOreapeater);
        v("canEnableInit", canEnableInit);
        v("coinPanel", coinPanel);
        v("boxImg", boxImg);
        v("keyText", keyText);
        v("shouJiPinJunPanel", shouJiPinJunPanel);
        v("currLevelAddBox", currLevelAddBox);
        v("eachRightScore", eachRightScore);
        v("levelclothersOrder", levelclothersOrder);
        v("nongYeAni", nongYeAni);
        v("laoShus", laoShus);
        v("zhangLangs", zhangLangs);
        // The score maps are filled at run time for the running level.
    }
};
