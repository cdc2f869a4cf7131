#pragma once
// The dance shop, on "GameCanvas/shopUI": the girl, in her default clothes, turns on her stand in the show-model
// scene performing the selected dance (the one she dances at the end of won levels). The first dances are bought
// with coins, the later ones unlocked by a rewarded video; a video button gives coins. Back returns to the start
// screen behind the loading screen.
#include <cstdint>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class KO_ShopUI : public engine::Behaviour {
    RW_COMPONENT(KO_ShopUI, engine::Behaviour)
    template <class T>
    using Ref = engine::Ref<T>;
    using GameObject = engine::GameObject;

    Ref<GameObject> upUIPanel;
    Ref<GameObject> coinPanel;
    Ref<engine::Text> coinText;
    // The turning stand "ShopUIModePar"; the model is built under it.
    Ref<GameObject> showModelPar;
    Ref<engine::Animator> animator;
    std::vector<Ref<GameObject>> cnObjs;
    std::vector<Ref<GameObject>> enObjs;
    Ref<GameObject> charaMode;
    // The selection frame shown now.
    Ref<GameObject> lastSelectKunag;
    // The dance buttons: children named "<word>_<id>" with "vedioIcons" ("cn", "en"), "PriceImg", "Price" (the
    // price in coins), "selectKunag" and "mengBan".
    Ref<GameObject> btnDances;
    bool canClickBtnVedioGetMoney = true;

    // Dances below this id are bought with coins, the others unlocked by a video.
    static constexpr int32_t kFirstVideoDance = 5;
    static constexpr int32_t kVideoCoins = 400;
    // Degrees per second the stand turns.
    static constexpr float kTurnSpeed = 100;

    void VisitFields(engine::FieldVisitor& v) override;

    // The coin counter, the girl's dance and every dance button.
    void SetUI();
    void Btn_Dance(GameObject* btnObj);
    void Btn_VedioGetMoney();
    void Btn_Back();
    // Tip 1 (bought), 2 (not enough coins) or 3 (unlocked or received), in the current language.
    void TipAni(int32_t i);
    // The dance id of a button: part 1 of its name, 0 when it does not parse.
    static int32_t DanceId(const GameObject* btnObj);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Select(GameObject* btnObj, int32_t id);
    void ShowAds();
};
