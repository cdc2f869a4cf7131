// The end-of-level screens' content: their children (through the screen fillers), the sounds, effects and
// songs they load by path.
#include "content/Builder.h"
#include "content/Writer.h"
#include "content/screens/UiKit.h"
#include "foundation/FoundationContent.h"
#include "screens/KO_MaskTipUI.h"

using namespace engine;
using namespace content::uikit;

namespace {

void FillHaoPing(GameObject* screen) {
    uibuild::AddImage(Ui("mask", screen, {1080, 2400}), Color(0, 0, 0, 0.6f), true);
    GameObject* panel = Ui("panel", screen, {900, 700});
    uibuild::AddImage(panel, Color(1, 0.95f, 0.97f, 1), false);
    Label(panel, "title", "Do you like the game?", {0, 220}, 48);
    ButtonTo(panel, "btn_oneStar", {-220, -150}, screen, "OneStart");
    ButtonTo(panel, "btn_fiveStar", {220, -150}, screen, "FiveStart");
    ButtonTo(panel, "btn_close", {380, 300}, screen, "Btn_Close");
}

void FillMaskTip(GameObject* screen) {
    auto* ui = screen->GetComponent<KO_MaskTipUI>();
    uibuild::AddImage(Ui("mask", screen, {1080, 2400}), Color(0, 0, 0, 0.5f), false);
    GameObject* quan = Ui("quan", screen, {260, 260});
    uibuild::AddImage(quan, Color(1, 1, 1, 0.3f), false);
    GameObject* text = Ui("tipText", screen, {500, 120}, {260, -40});
    uibuild::AddText(text, "Watch a video here!", 40, Color::white());
    ui->quan = quan;
    ui->tipText = text;
    ui->quanStartPosObj = Ui("quanStartPos", screen, {10, 10}, {-155, 377});
    ui->quanEndPosObj = Ui("quanEndPos", screen, {10, 10}, {-304, 155});
}

const bool registered = [] {
    foundationcontent::AddScreenFiller("haoPingUI", FillHaoPing);
    foundationcontent::AddScreenFiller("maskTipUI", FillMaskTip);
    return true;
}();

}  // namespace

RW_CONTENT_BUILDER(endlevel_content) {}
