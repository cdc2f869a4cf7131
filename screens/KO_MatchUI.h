#pragma once
// The catwalk match, on "GameCanvas/matchUI", that ends every clothes race: three judges raise their boards for
// the rival and then for the player, the verdict plays out, and a losing player is pelted with eggs and offered a
// video that muddies the rival and has the judges score again as a sure win. EnterResultUI is the winner's exit
// of every won catwalk, podium and car level, and also runs with this screen inactive.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"
#include "screens/OfferRound.h"
#include "foundation/MyTool.h"

class KO_MatchUI : public engine::Behaviour {
    RW_COMPONENT(KO_MatchUI, engine::Behaviour)
    using ObjList = std::vector<engine::Ref<engine::GameObject>>;

    engine::Ref<engine::GameObject> upUIPanel;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> coinText, keyText;
    engine::Ref<engine::GameObject> targetRawImg;
    engine::Ref<engine::GameObject> aiNames;
    engine::Ref<engine::Text> playScore;
    engine::Ref<engine::GameObject> playerLightSkeletonObj;
    engine::Ref<engine::Text> aiScore;
    engine::Ref<engine::GameObject> defeatedPanel;
    // The player's score of the level, 0 to 100; every finish writes it. From activation until the verdict it
    // holds her slot sum, then the result score drawn with the verdict.
    int32_t playerSumScore = 0;
    int32_t aiSumScore = 0;
    engine::Ref<engine::GameObject> playerCheckPointsObj, aiCheckPointsObj;
    ObjList cnObjs, enObjs;
    // Their world y are a board's lowered and raised heights.
    engine::Ref<engine::GameObject> startPosYObj, targetPosYObj;
    // The three judges' boards (children "score" and "ani").
    ObjList paiZis;
    std::array<int32_t, 3> playerPaiZiScores{}, aiPaiZiScores{};
    // Running totals of the numbers the boards have shown.
    int32_t playerSumSorceCompareNum = 0, aiSumSorceCompareNum = 0;
    ObjList leiTaiQianPaiGuanZhongs;
    // The egg loop's pending delays and its four effects.
    TweenList diuJiDanTweens;
    ObjList diuJiDanTxs;
    TweenList allTweens;

    static constexpr float jianGeUpTime = 1;
    static constexpr float jianGeDownTime = 0.3f;

    KO_MatchUI() = default;
    // A copy takes the settings, not the running tweens, effects or spectators.
    KO_MatchUI(const KO_MatchUI& o);
    void VisitFields(engine::FieldVisitor& v) override;

    void SetUI();
    void DiuJiDan();
    void StopDiuJiDan();
    void CompareEnd(bool isVedioUp);
    void DaFen(std::function<void(bool)> onFinish, bool isVedioUp);
    bool FirstIsWin();
    void CompareWin();
    void EnterResultUI();
    void SetStateEffect();
    void Btn_VedioGet();
    void Btn_NoThanks();
    void DirtAiClothes();
    void ShowAd();
    void HideAd();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // The showing the retry video belongs to: ended when the screen closes.
    screens::OfferRound videoRound_;
    void CountSumScore();
    void ReSetUI();
    void AfterBoards(bool isWin);
    // One girl's round of three boards from now: raises, lowerings, then onDone once the third is down.
    void BoardRound(bool isPlayer, std::function<void()> onDone);
    void RaiseBoard(int i, bool isPlayer);
    void LowerBoard(int i, bool isPlayer, std::function<void()> onDown);
    void Throw();
    void PlaceEffect(engine::GameObject* effect);
};
