#pragma once
// The reward-box screen, on "GameCanvas/boxUI": six closed boxes, each opened with one key, each holding a
// different coin prize; a rewarded video gives three more keys once per visit.
#include <cstdint>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "foundation/MyTool.h"

class KO_BoxUI : public engine::Behaviour {
    RW_COMPONENT(KO_BoxUI, engine::Behaviour)
    engine::Ref<engine::GameObject> upUIPanel;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> keyText;
    // Parent of the boxes, one child per box, in button order.
    engine::Ref<engine::GameObject> boxsPar;
    engine::Ref<engine::GameObject> vedioGetKeyBtnObj;
    // The prizes of this visit, by box position.
    std::vector<int32_t> moneyList;
    std::vector<engine::Ref<engine::GameObject>> boxs;
    // Target of the coin bursts (children "icon" and "Text").
    engine::Ref<engine::GameObject> coinPanel;
    // No box is opening.
    bool canClickAddMoney = true;
    TweenList allTweens;

    KO_BoxUI() = default;
    KO_BoxUI(const KO_BoxUI& o)
        : Behaviour(o),
          upUIPanel(o.upUIPanel),
          coinText(o.coinText),
          keyText(o.keyText),
          boxsPar(o.boxsPar),
          vedioGetKeyBtnObj(o.vedioGetKeyBtnObj),
          moneyList(o.moneyList),
          boxs(o.boxs),
          coinPanel(o.coinPanel),
          canClickAddMoney(o.canClickAddMoney) {}

    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("upUIPanel", upUIPanel);
        v("coinText", coinText);
        v("keyText", keyText);
        v("boxsPar", boxsPar);
        v("vedioGetKeyBtnObj", vedioGetKeyBtnObj);
        v("moneyList", moneyList);
        v("boxs", boxs);
        v("coinPanel", coinPanel);
        v("canClickAddMoney", canClickAddMoney);
    }

    // The six prizes, one per box.
    static const std::vector<int32_t>& Prizes();

    // index 1 to 6: the box's position.
    void Btn_OpenBox(int index);
    void Btn_VedioGetKey();
    void Btn_Back();
    // A new shuffle of the prizes, the video button shown, every box closed.
    void ResetUI();
    void SetUI();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RevealBox(int index);
    // The box whose opening is under way (1 to 6), 0 when none: its key is spent, so leaving pays its prize.
    int openingIndex_ = 0;
};

// Hides its object once the collection has been completed twice.
class KO_BoxTool : public engine::Behaviour {
    RW_COMPONENT(KO_BoxTool, engine::Behaviour)

protected:
    void OnEnable() override;
};
