#pragma once
// The start screen and level loader, on "GameCanvas/mainUI". Each activation loads and dresses the level of the
// saved counter under the level scene, then shows the level number, coins, keys and buttons over it (Play, Home,
// Shop, and Help on a few levels), or moves on by itself (home reveal, first-level auto play, restart). It owns
// the per-level state the rest of the game reads: the layout, its local number, the runners, the finish platforms,
// the song and sky, and the remote switches. The loader half is in KO_MainUI_Loader.cpp.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Graphic.h"
#include "foundation/MyTool.h"

namespace engine {
class Material;
}
class LevelCharacter;

class KO_MainUI : public engine::Behaviour {
    RW_COMPONENT(KO_MainUI, engine::Behaviour)
    template <class T>
    using Ref = engine::Ref<T>;
    using GameObject = engine::GameObject;
    using ObjList = std::vector<Ref<GameObject>>;
    using Action = std::function<void()>;

    // Top and bottom bars, placed for the screen ratio on creation.
    Ref<GameObject> upUIPanel;
    Ref<GameObject> downUIPanel;
    // The loaded level's root under the level scene; none while no level is loaded. Whoever leaves a level
    // destroys it at once and clears the field.
    Ref<GameObject> levelObj;
    // The layout's own level number (the name of the first child of its "localLevelNum"); 0 when it does not parse.
    int32_t currLocalLevelNum = 0;
    // The stands of the show-model scene; a screen showing a model there shows only its own stand.
    Ref<GameObject> showModelPars;
    Ref<engine::Text> levelText;
    Ref<engine::Text> coinText;
    Ref<engine::Text> keyText;
    // The player's and the rival's runner of the loaded level (the rival is none in levels without one).
    Ref<LevelCharacter> levelPlayer;
    Ref<LevelCharacter> levelAI;
    // Play (its ButtonEffect's press-down runs Btn_Play), Home, Shop, the shade behind the screen, Help.
    Ref<GameObject> btn_StartObj;
    Ref<GameObject> btn_HomeObj;
    Ref<GameObject> btn_ShopObj;
    Ref<GameObject> shadowImgObj;
    Ref<GameObject> btn_GetHelp;
    ObjList cnObjs;
    ObjList enObjs;
    TweenList allTweens;
    // The finish platforms; the second only on levels that change scene.
    Ref<GameObject> endLeiTai_1;
    Ref<GameObject> endLeiTai_2;
    // The collection-progress panel (children "Text" and "bar").
    Ref<GameObject> shouJiPinJunPanel;
    // Song index of the level, 0 to 4: its dance music is "Prefabs/OtherRes/danceMusic_" + (value + 1).
    int32_t curLevelSongId = 0;
    // The level counter the player sees: the saved counter on creation, then one more on each win.
    int32_t showLevelNum = 1;
    // The first Home press after creation goes through the loading screen.
    bool isFirstEnterHouse = true;
    int32_t minEnterHouseLevel = 4;
    // Set by the HUD's restart before it activates this screen; consumed by the next activation.
    bool isRestartGame = false;
    // Remote switches (read as text, true exactly when "true").
    bool isDirectEndLevel = false;
    std::string rightDoorColor = "green";
    Ref<engine::Material> door_1_material_blue;
    Ref<engine::Material> door_1_material_green;
    Ref<engine::Material> door_2_material_blue;
    Ref<engine::Material> door_2_material_green;
    // The sky last applied (1 to 11).
    int32_t curSkyBoxId = 1;
    bool isAutoEnterLevel_1 = false;
    bool isUseNiBaRen = true;
    bool isOpenAdPoint_Level_5 = false;
    bool isOpenLevelGuide = true;
    bool isAutoEnterHouse = false;
    // The "new" badge on the Home button.
    Ref<GameObject> homeBtnNewNode;
    // Sound-emitting track objects of the player's line; emptied at each load.
    ObjList otherLevelAudioSource;
    // The road pieces the level view retextures, one list per group of level kinds.
    ObjList aiRandomClothes_roads_play;
    ObjList aiRandomClothes_roads_ai;
    ObjList carLevel_roads;
    ObjList eggAndZuoQiLevel_roads;
    ObjList normalClothesRoads;

    KO_MainUI() = default;
    // A copy takes the settings and references, not the running tweens or the pending ad routine.
    KO_MainUI(const KO_MainUI& o);

    void VisitFields(engine::FieldVisitor& v) override;

    // ---- the loader (KO_MainUI_Loader.cpp) ----
    // Loads, instantiates and dresses the level of the saved counter, then runs onFinish. A missing layout is
    // logged ("levelRes == null"), closes the loading screen and leaves the start screen without a level.
    void loadRes(Action onFinish);
    // Chooses the layout and fetches its template (now or in a later frame); none when it is missing.
    void DownloadLevel(std::function<void(GameObject*)> action);
    void InitLevel();
    void ChangeCarLevelDoorScale();
    void GetAllRoads();
    void SetLevelView();
    // The finish platform in use: the first one while it is active in the hierarchy, else the second, else none.
    GameObject* CurLeiTai() const;
    // The layout number chosen by the last DownloadLevel (the counter's layout).
    int32_t lastLayoutNum() const { return lastLayoutNum_; }

    // ---- the screen (KO_MainUI.cpp) ----
    void SetUI();
    void ShowLevelIcon();
    void CheckShowBtnHelp();
    void ShowAd();
    void HideAd();
    // Shows the Home badge for a pending reveal and tells whether to go home at once.
    bool CheckAutoEnterXiaoWu();
    bool canAutoEnterHouseScene() const;
    void Btn_Play(bool canPlayClickSound);
    void EnterGame();
    void Btn_Home(bool isBtn);
    void Btn_Shop();
    void Btn_GetHeLP();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelDressed();
    void QueueAdRoutine(Action routine);
    void ReadSwitchesOfAdRoutine();
    void LeaveLevelForHome();
    int32_t lastLayoutNum_ = 0;
    // An ad routine waits in the SDK's ready queue.
    bool adRoutinePending_ = false;
    // A load of this activation is under way (a level bundle is downloading).
    bool loading_ = false;
};
