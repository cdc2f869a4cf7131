/*
 * Fills the wash screen's counters when it opens, zeroes the progress bar, sets up the wiping tool
 * and starts the hint's slide. The level's own sounds are stopped while the screen is open, and
 * closing it kills the hint's tween and plays them again. The bar moves through ShowProgress,
 * which needs no other set-up.
 */
#include "screens/KO_QiCheCaCuUI.h"

#include "engine/tween/Tweens.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_MainUI.h"
#include "screens/TouchToWorld.h"

using namespace engine;

// allTweens is left out so that a copy being disabled cannot kill the tweens of the screen it was
// copied from.
KO_QiCheCaCuUI::KO_QiCheCaCuUI(const KO_QiCheCaCuUI& o)
    : Behaviour(o),
      upUIPanel(o.upUIPanel),
      levelText(o.levelText),
      coinPanel(o.coinPanel),
      coinText(o.coinText),
      keyText(o.keyText),
      progreessImg(o.progreessImg),
      progreessText(o.progreessText),
      tipAni(o.tipAni),
      erasedMaterialMapTool(o.erasedMaterialMapTool) {}

// Lists the same fields as the copy constructor; a new setting belongs in both.
void KO_QiCheCaCuUI::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("upUIPanel", upUIPanel);
    v("levelText", levelText);
    v("coinPanel", coinPanel);
    v("coinText", coinText);
    v("keyText", keyText);
    v("progreessImg", progreessImg);
    v("progreessText", progreessText);
    v("tipAni", tipAni);
    v("erasedMaterialMapTool", erasedMaterialMapTool);
}

void KO_QiCheCaCuUI::Awake() { ProjectCommonFun::Adjust_UI_UpPanel(upUIPanel.get()); }

void KO_QiCheCaCuUI::ShowProgress(float progress) {
    if (progreessImg) progreessImg->fillAmount(progress);
    if (progreessText) progreessText->text(screens::PercentText(progress));
}

void KO_QiCheCaCuUI::OnEnable() {
    // The wash is the loaded level's car.
    if (!ProjectStart::Has("the car wash", &ProjectStart::mainUI, &ProjectStart::saveManager)) return;
    ProjectStart* root = ProjectStart::Instance.get();
    KO_SavaManager* save = root->saveManager.get();
    if (levelText) levelText->text("Level " + std::to_string(root->mainUI->showLevelNum));
    if (coinText) coinText->text(std::to_string(save->CurrMoney()));
    if (keyText) keyText->text(std::to_string(save->CurrKey()));
    ShowProgress(0);
    if (erasedMaterialMapTool) erasedMaterialMapTool->Init();
    // A killed slide leaves the hint wherever it was, so it is put back at x -150 before the
    // endless swing to 150 and back, 1.5 seconds each way.
    if (GameObject* tip = tipAni.get()) {
        tip->SetActive(true);
        tip->transform()->localPosition({-150, 0, 0});
        allTweens.push_back(tw::DOLocalMoveX(tip->transform(), 150, 1.5f).SetLoops(-1, LoopType::Yoyo));
    }
    if (LevelCharacter* player = root->mainUI->levelPlayer.get()) player->StopLevelAudioSourceObjs();
}

void KO_QiCheCaCuUI::OnDisable() {
    KillTweenList(allTweens);
    ProjectStart* root = ProjectStart::Instance.get();
    // The root or the start screen may already be gone when this screen is disabled.
    if (!root || !root->mainUI) return;
    if (LevelCharacter* player = root->mainUI->levelPlayer.get()) player->PlayLevelAudioSourceObjs();
}
