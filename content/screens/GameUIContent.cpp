// The HUD's children: the top bar with the level, coin and key counters, the box icon and the restart button; the
// collection panel; the hold-to-run hint; the pest overlays of the car levels.
#include "content/screens/UiKit.h"
#include "foundation/FoundationContent.h"
#include "foundation/UiEffects.h"
#include "screens/KO_GameUI.h"

using namespace engine;
using namespace content::uikit;

namespace {

constexpr float kWidth = 1080, kHeight = 2400;

// Builds a hidden full-screen holder with two large images named "1" and "2". The images take no
// touches, so the finger still steers the runner while an overlay covers the view.
GameObject* Overlay(const std::string& name, GameObject* parent) {
    GameObject* go = Hidden(Ui(name, parent, {kWidth, kHeight}));
    for (const char* child : {"1", "2"})
        uibuild::AddImage(Ui(child, go, {700, 700}), Color(0.3f, 0.2f, 0.1f, 0.8f), false);
    return go;
}

void FillGameUI(GameObject* screen) {
    auto* hud = screen->GetComponent<KO_GameUI>();
    TopBar top = AddTopBar(screen, "Level 1");
    GameObject* up = top.bar;
    hud->upUIPanel = up;
    hud->levelText = top.level;
    hud->coinPanel = top.coinPanel;
    hud->coinText = top.coins;
    hud->keyText = top.keys;
    hud->boxImg = Ui("boxImg", up, {90, 90}, {360, -70});
    uibuild::AddImage(hud->boxImg.get(), Color(0.9f, 0.5f, 0.9f, 1), false);
    ButtonTo(up, "btn_restart", {-360, -80}, screen, "ResStartGame");

    hud->shouJiPinJunPanel = Hidden(CollectionPanel(screen, {0, 880}));

    GameObject* hint = Hidden(Ui("tipOreapeater", screen, {600, 300}, {0, -600}));
    // The two language lists of the HUD are handed over to be filled with the Chinese and the
    // English label.
    LanguagePair(hint, "holdToRun", "按住屏幕开始跑", "Hold to run", {0, 100}, hud->cnObjs, hud->enObjs);
    auto* repeater = hint->AddComponent<TipOreapeater>();
    GameObject* hand = Ui("hand", hint, {120, 120}, {0, -40});
    uibuild::AddImage(hand, Color::white(), false);
    // The hint is already hidden when the repeater is added, and the hand is assigned here before
    // anything can show it.
    repeater->hand = hand;
    hud->tipOreapeater = hint;

    GameObject* splat = Hidden(Ui("nongYeAni", screen, {kWidth, kHeight}));
    UiSkeleton(splat, "nongYeAni", {{"animation", 0.67f}});
    hud->nongYeAni = splat;
    hud->laoShus = Overlay("laoShus", screen);
    hud->zhangLangs = Overlay("zhangLangs", screen);

    const char* hints[] = {"showTipAni_slide_left", "showTipAni_slide_lefthand", "showTipAni_slide_right",
                           "showTipAni_slide_righthand"};
    // The two arrays run in parallel: hints[i] names the node that is stored in *fields[i]. Entry
    // 2, for example, puts "showTipAni_slide_right" into the field of that name. Add or reorder
    // entries in both arrays and adjust the loop's count of 4.
    Ref<GameObject>* fields[] = {&hud->showTipAni_slide_left, &hud->showTipAni_slide_lefthand,
                                 &hud->showTipAni_slide_right, &hud->showTipAni_slide_righthand};
    for (int i = 0; i < 4; ++i) *fields[i] = Hidden(Ui(hints[i], screen, {200, 200}, {0, -300}));
}

// Runs at program start and ties the filler to the screen name "gameUI".
const bool registered = [] {
    foundationcontent::AddScreenFiller("gameUI", FillGameUI);
    return true;
}();

}  // namespace
