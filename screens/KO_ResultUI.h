#pragma once
// The result screen, on "GameCanvas/resultUI": the screen that ends every level. Whatever ends a level writes the
// result (isWin, the catwalk's playerSumScore) and activates it; it reports the level, shows the win or fail panel,
// on a win grants the level's reward, keeps the girl's look and advances the counter, then pays coins (a video for
// 100 times the multiplier under the moving pointer, or a small fixed amount) and continues to the next screen.
#include <cstdint>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Graphic.h"
#include "foundation/MyTool.h"
#include "screens/OfferRound.h"

class KO_ResultUI : public engine::Behaviour {
    RW_COMPONENT(KO_ResultUI, engine::Behaviour)
    template <class T>
    using Ref = engine::Ref<T>;
    using GameObject = engine::GameObject;

    Ref<GameObject> upUIPanel;
    Ref<engine::Text> levelText;
    // Coin counter panel (children "icon" and "Text"), the target of the coin bursts.
    Ref<GameObject> coinPanel;
    Ref<engine::Text> coinText;
    Ref<engine::Text> keyText;
    Ref<engine::Text> winScoresText;
    Ref<engine::Text> failScoresText;
    Ref<GameObject> winPanel;
    Ref<GameObject> failPanel;
    // The win panel's ribbon (a UI skeleton animation).
    Ref<GameObject> caiDaiObj;
    // The bottom panel: the pointer, the multiplier cells and both coin buttons.
    Ref<GameObject> downPanel;
    // Written by whatever ends the level, before the screen is activated.
    bool isWin = false;
    // The moving pointer (KO_ResultUI_Point and a 2D trigger).
    Ref<GameObject> point;
    float pointCheckTime = 0;
    // Coins the video button pays: 100 times the multiplier under the pointer.
    int32_t curGetCoin = 200;
    // The multiplier cells "resUIbeiPrice_" + multiplier.
    std::vector<Ref<GameObject>> xNums;
    // The button faces of the current language; each group has one child "x" + multiplier.
    Ref<GameObject> showBtnNumsPar;
    Ref<GameObject> btnNumsPar_cn;
    Ref<GameObject> btnNumsPar_en;
    // The pointer's endless back-and-forth.
    engine::Tween sequencePoint;
    std::vector<Ref<GameObject>> cnObjs;
    std::vector<Ref<GameObject>> enObjs;
    TweenList allTweens;

    KO_ResultUI() = default;
    // A copy takes the settings and references, not the running tweens.
    KO_ResultUI(const KO_ResultUI& o);

    void VisitFields(engine::FieldVisitor& v) override;

    void Btn_VedioGetCoin();
    void Btn_noThanks();
    // Leaves the result: the level is destroyed and the reward-box, collection-complete or start screen opens.
    void Continue();
    void ShowAd();
    void HideAd();
    void ResetUI();
    void SetUI();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void GrantWin();
    void GrantCar();
    void PayCoins(int32_t amount, bool withTip);
    bool firstEnable_ = true;
    // The showing the coin video's reward belongs to: ended by a reopening, no thanks or a reward.
    screens::OfferRound payRound_;
};

// On the result screen's pointer: a multiplier cell the pointer enters sets the video button's coins.
class KO_ResultUI_Point : public engine::Behaviour {
    RW_COMPONENT(KO_ResultUI_Point, engine::Behaviour)
    engine::Ref<KO_ResultUI> resultUI;

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("resultUI", resultUI);
    }
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};
