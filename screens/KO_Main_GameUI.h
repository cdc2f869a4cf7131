#pragma once
// The level target panel, on "GameCanvas/main_Game_UI": over the start screen a large panel with what the level
// asks for (the girl in the target outfit on a turntable, the girl with the object she will grow, the pet she will
// ride, or a picture of the goal); when play begins it shrinks into a corner of the HUD or hides. It also carries the
// level-progress icons the start screen fills. Its 3D models live under showModePar in the show-model scene.
#include <cstdint>

#include "engine/core/Core.h"
#include "foundation/MyTool.h"
#include "screens/KO_GameUI.h"

class KO_Main_GameUI : public engine::Behaviour {
    RW_COMPONENT(KO_Main_GameUI, engine::Behaviour)
    template <class T>
    using Ref = engine::Ref<T>;
    using GameObject = engine::GameObject;

    // The rendered 3D target; the goal pictures with their large and corner holders (children "Level_" + number).
    Ref<GameObject> modelPanel;
    Ref<GameObject> ImgPanel;
    Ref<GameObject> ImgPanel_center;
    Ref<GameObject> ImgPanel_side;
    // Holder of the target model in the show-model scene.
    Ref<GameObject> showModePar;
    Ref<GameObject> missionBg_mainUI;
    Ref<GameObject> missionBg_gameUI;
    // Titles as children ("matchClothes", "growYourEgg", ...).
    Ref<GameObject> modePanelTitle;
    // The turntable runs (clothes races only).
    bool canRotate = false;
    // Level kind and local level number at the last build.
    LevelType lty = LevelType::matchClother_normal;
    int32_t curLevel = 1;
    // When false, activating the panel restores it without re-initialising the level's data.
    bool canEnableInit = true;
    std::vector<Ref<GameObject>> cnObjs;
    std::vector<Ref<GameObject>> enObjs;
    // The level-progress icons, filled by the start screen.
    Ref<GameObject> showLevelIcons;
    Ref<GameObject> showLevelIcons_progross;
    Ref<GameObject> showLevelIcons_valLine;
    Ref<GameObject> showLevelIcons_node_2;
    Ref<GameObject> showLevelIcons_node_3;
    Ref<GameObject> showLevelIcons_node_level8_off;
    Ref<GameObject> showLevelIcons_node_level45_off;
    TweenList allTweens;

    KO_Main_GameUI() = default;
    // A copy takes the settings and references, not the running tweens.
    KO_Main_GameUI(const KO_Main_GameUI& o);

    void VisitFields(engine::FieldVisitor& v) override;

    // Moves the panel to its in-play form; called by the start screen's EnterGame.
    void Btn_TransGameStart();
    // The progress icons' buttons: the locked-levels tips.
    void Btn_Car();
    void Btn_Clothes();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    GameObject* BuildGirl();
    void ShowModelSetUp();
    void LargeForm();
    void ShowTitle(const char* title);
    void BuildGrownObject(GameObject* girl);
    void BuildPet();
    void ToCornerForm();
};
