// The car-wash screen: counters, the progress bar, the sliding hint and the wiping tool, and its scrub sound.
#include "content/screens/MiniGameContent.h"
#include "content/screens/UiKit.h"
#include "foundation/FoundationContent.h"
#include "screens/KO_QiCheCaCuUI.h"

using namespace engine;
using namespace content::uikit;

namespace {

void FillCarWashUI(GameObject* screen) {
    auto* ui = screen->GetComponent<KO_QiCheCaCuUI>();
    minigamecontent::TopPanel top = minigamecontent::AddTopPanel(screen);
    ui->upUIPanel = top.panel;
    ui->levelText = top.levelText;
    ui->coinPanel = top.coinPanel;
    ui->coinText = top.coinText;
    ui->keyText = top.keyText;
    minigamecontent::ProgressBar bar = minigamecontent::AddProgressBar(screen);
    ui->progreessImg = bar.fill;
    ui->progreessText = bar.text;
    // The hint takes no touches: the finger wipes through it.
    GameObject* hint = Ui("tipAni", screen, {200, 200}, {0, -300});
    uibuild::AddImage(hint, Color(1, 1, 1, 0.8f), false);
    ui->tipAni = hint;
    ui->erasedMaterialMapTool = Node("erasedMaterialMapTool", screen)->AddComponent<ErasedMaterialMapTool>();
}

const bool registered = [] {
    foundationcontent::AddScreenFiller("qiCheCaCuUI", FillCarWashUI);
    return true;
}();

}  // namespace

