#pragma once
// The shared feedback overlay, on "GameCanvas/tipUI", above every other screen and active for the life of "Main":
// named tips, coin and number toasts, the good or bad text tip, praise images, the gift-box and key fly-ins and
// the coin burst that counts a coin panel up. It holds no game state: callers save coins, keys and pieces first.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "foundation/MyTool.h"

class KO_TipUI : public engine::Behaviour {
    RW_COMPONENT(KO_TipUI, engine::Behaviour)
    using Action = std::function<void()>;

    // Parent of the coin sprites of the coin burst (at least 20 children).
    engine::Ref<engine::GameObject> aniMoneys;
    // The overlay's centre object: the world start point of a coin burst.
    engine::Ref<engine::GameObject> centerPoint;
    // No coin burst is running.
    bool can_Play_Money_Add_FanGun_UI_TweenAni = true;
    engine::Ref<engine::GameObject> boxImg;
    engine::Ref<engine::GameObject> keyImg;
    // Parent of the praise images "Image_" + id.
    engine::Ref<engine::GameObject> guLiYus;
    // The good and the bad text tip, each with its text at "bg/Text".
    engine::Ref<engine::GameObject> goodTip;
    engine::Ref<engine::GameObject> badTip;
    bool isShowingGuLiYuTween = false;
    // Motion of the current text tip; motions of the current named tip and toasts; everything kept.
    TweenList commonTipTweens;
    TweenList tipTweens;
    TweenList allTweens;

    KO_TipUI() = default;
    // A copy takes the references, not the running tweens or the busy flags.
    KO_TipUI(const KO_TipUI& o)
        : Behaviour(o),
          aniMoneys(o.aniMoneys),
          centerPoint(o.centerPoint),
          boxImg(o.boxImg),
          keyImg(o.keyImg),
          guLiYus(o.guLiYus),
          goodTip(o.goodTip),
          badTip(o.badTip) {}

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("aniMoneys", aniMoneys);
        v("centerPoint", centerPoint);
        v("boxImg", boxImg);
        v("keyImg", keyImg);
        v("guLiYus", guLiYus);
        v("goodTip", goodTip);
        v("badTip", badTip);
    }

    // The named tip "tipPanel/" + tipName rises and disappears; its siblings (the toasts included) hide.
    void ShowTip(const std::string& tipName);
    // The coin toast "+" + addVal; the coins are not touched.
    void ShowTip_AddMoney(int32_t addVal);
    // The number toast with the text as given ("+300", "X1.5").
    void ShowTip_AddNum(const std::string& str);
    // The good or the bad text tip with tipText; a new one replaces a tip still moving.
    void ShowCommonTip(bool isGood, const std::string& tipText);
    // The gift-box and key icons fly to a world position; onFinish runs on arrival. Only one of each flies at a
    // time: a call while one flies is dropped without its animation or onFinish, and onDropped runs at once
    // instead, so that a caller can still pay the reward the animation stood for.
    void ShowAddBoxAni(engine::Vector3 targetWorldPos, Action onFinish, Action onDropped = {});
    void ShowAddKeyAni(engine::Vector3 targetWorldPos, Action onFinish, Action onDropped = {});
    // Praise image "Image_" + id; dropped while one shows.
    void ShowGuLiYuAni(int32_t id);
    // Coins burst from a world point, fly to the panel's "icon" and count its "Text" up to the saved coins (the
    // caller has saved them already). While a burst runs, a new one only runs its onFinish, at once.
    void Play_Money_Add_FanGun_UI_TweenAni(engine::Vector3 startCenterWorldPos, int32_t addVal,
                                           engine::GameObject* coinPanel, Action onFinish);
    void ClearTweens_Tip();
    void ClearTweens_All();

protected:
    void OnDisable() override;

private:
    void ShowToast(const std::string& path, const std::string& text);
    void ShowFlyIn(engine::GameObject* icon, engine::Vector3 targetWorldPos, bool isKey, Action onFinish,
                   Action onDropped);
    void FlyCoinsAndCount(int coinCount, int32_t addVal, engine::Ref<engine::GameObject> coinPanel, Action onFinish);
};
