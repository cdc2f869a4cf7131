#pragma once
// The dance party, on "GameCanvas/huDongUI": after a won level the girl dances to the level's song while taps
// send stars to the progress bar; milestones at 30 %, 60 % and 100 % pay 5 coins each; the party ends on its
// timer or once the bar is full, and opens the result screen.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/math/Math.h"
#include "engine/ui/Ui.h"
#include "foundation/MyTool.h"

// One song of the dance party: its music volume, its party length and the dance states with the time each is
// held before the next starts (the last is held to the end).
struct DanceSong {
    float volume;
    float partyLength;
    std::vector<std::pair<std::string, float>> states;
};

class KO_HuDongUI : public engine::Behaviour {
    RW_COMPONENT(KO_HuDongUI, engine::Behaviour)
    using ObjList = std::vector<engine::Ref<engine::GameObject>>;

    engine::Ref<engine::GameObject> upUIPanel;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> coinPanel;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> keyText;
    ObjList cnObjs, enObjs;
    TweenList allTweens;
    engine::Ref<engine::GameObject> tipAni;
    // Pool of tap effects (UI skeleton animations).
    ObjList tapStartAnis;
    engine::Ref<engine::GameObject> uiScene;
    // The bar (an image filled by progress) and its marker, the stars' target.
    engine::Ref<engine::GameObject> progress_valImgObj;
    engine::Ref<engine::GameObject> progress_titleImgObj;
    ObjList moneyNews;
    ObjList lights;
    float progress = 0;
    bool hasAddMoney_1 = false, hasAddMoney_2 = false, hasAddMoney_3 = false;
    // Milestone markers: the coin burst of milestone k starts at states[k - 1].
    ObjList states;
    // Pool of stars; each has a child "weiBa" (its tail).
    ObjList clickStarts;
    float sceenSizeBili = 1;
    bool canClick = true;
    ObjList addMoneyValIcons;

    static constexpr float kStarProgress = 0.015f;
    static constexpr float kStepProgress = 0.0003f;
    static constexpr int32_t kMilestoneCoins = 5;

    KO_HuDongUI() = default;
    // A copy takes the settings, not the running tweens.
    KO_HuDongUI(const KO_HuDongUI& o);

    void VisitFields(engine::FieldVisitor& v) override;

    // The song of an id (0 to 4); ids outside fall back to song 0.
    static const DanceSong& Song(int32_t songId);
    // The seconds a star flies from a tap at that distance from the marker.
    float StarFlightTime(float distance) const;

    void SetUI();
    void PlayAddMoneyAni(int index);
    void PlayStartClickAni(engine::Vector3 mousePos);
    void Continue();
    void ShowAd();
    void HideAd();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void ReSetUIData();
    void ShowTapEffect(engine::Vector3 mousePos);
    void StarArrived(engine::GameObject* star);
};
