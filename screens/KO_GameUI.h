#pragma once
// The in-level HUD, on "GameCanvas/gameUI": level number, coins and keys, the per-level dress-up score tables the
// runners fill and the catwalk sums, the coin pulse and the car levels' pest overlays. Activating it for a new
// level starts the level.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Graphic.h"
#include "foundation/MyTool.h"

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
    template <class T>
    using Ref = engine::Ref<T>;
    using GameObject = engine::GameObject;

    // Top bar, placed for the screen ratio on creation.
    Ref<GameObject> upUIPanel;
    // The hold-to-run hint of the first level; the player's runner hides it at the first press.
    Ref<GameObject> tipOreapeater;
    // "Level " followed by the level counter.
    Ref<engine::Text> levelText;
    // The coin panel (children "icon" and "Text"): the pulse and the coin bursts animate it.
    Ref<GameObject> coinPanel;
    Ref<engine::Text> coinText;
    // The key counter; its parent holds the child "icon", the target of the key fly-in.
    Ref<engine::Text> keyText;
    // Target of the gift-box fly-in.
    Ref<GameObject> boxImg;
    std::vector<Ref<GameObject>> cnObjs;
    std::vector<Ref<GameObject>> enObjs;
    // The slot names the catwalk adds up, in display order.
    std::vector<std::string> levelclothersOrder;
    // Slot name to score of each runner, filled when the HUD is set up for the level.
    std::map<std::string, int32_t> scorces_player;
    std::map<std::string, int32_t> scorces_ai;
    // Written per level, read by nothing; kept with the score table.
    int32_t fullScore_Line = 100;
    // Points of a slot dressed right; half of it (integer division) for a slot dressed wrong.
    int32_t eachRightScore = 10;
    bool gameIsStart = false;
    // The kind of the running level, written by the level loader before the runners are enabled.
    LevelType levelType = LevelType::matchClother_normal;
    TweenList allTweens;
    // When false, activating the HUD restores it without re-initialising the level's data.
    bool canEnableInit = true;
    // The collection progress panel (children "Text" and "bar").
    Ref<GameObject> shouJiPinJunPanel;
    // Collection pieces won in the running level.
    int32_t currLevelAddBox = 0;
    // The splat overlay (a UI skeleton animation), the mouse and the cockroach overlays (children "1" and "2").
    Ref<GameObject> nongYeAni;
    Ref<GameObject> laoShus;
    Ref<GameObject> zhangLangs;
    Ref<GameObject> showTipAni_slide_left;
    Ref<GameObject> showTipAni_slide_lefthand;
    Ref<GameObject> showTipAni_slide_right;
    Ref<GameObject> showTipAni_slide_righthand;

    KO_GameUI() = default;
    // A copy takes the settings and references, not the running tweens.
    KO_GameUI(const KO_GameUI& o);

    void VisitFields(engine::FieldVisitor& v) override;

    // "Level " + the shown level, the saved coins and keys.
    void SetUI();
    // The coin panel pulses to 1.3 and back when it is at rest (scale 1); otherwise nothing.
    void PlayCoinPanelAni();
    // The girl runs on foot or rides (kinds 0, 2, 3, 5, 6), rather than driving or pushing money (1, 4).
    bool IsManRunLevel() const;
    // The car levels' overlays: each shows for 0.67 s and is dropped while it shows.
    void PlayNongYeAni();
    void PlayLaoShu();
    void PlayZhangLang();
    // Fills the order list, both score maps and the two score values from the score table for the loaded layout.
    void FillScoreTables(int32_t localLevelNum, LevelType type);
    // Set-up steps of a level's first activation: the score tables, then the runners' start (player first).
    void InitGameData();
    void StartGame();
    // The restart button: the level is loaded again behind the loading screen and starts without the start screen.
    void ResStartGame();
    // Detaches the main camera from any parent.
    void ResetCamera();
    // Stops the level's sounds and fades the game music out.
    void StopAllGameSceneSound();
    // Reports the level start and shows the level banner (at once on activation).
    void ShowAd();
    void HideAd();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayPestOverlay(GameObject* overlay);
    bool languageShown_ = false;
};
