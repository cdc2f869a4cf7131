// The end-of-level screens' content: their children (through the screen fillers), the sounds, effects and
// songs they load by path.
#include "content/Builder.h"
#include "content/Writer.h"
#include "content/screens/UiKit.h"
#include "foundation/FoundationContent.h"
#include "content/screens/EndLevelContent.h"
#include "screens/KO_BoxUI.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_MaskTipUI.h"

using namespace engine;
using namespace content::uikit;

namespace {

// Every sound the end-of-level screens play, with its length.
const std::pair<const char*, float> kClips[] = {
    {"Prefabs/OtherRes/shengli", 2.0f},      {"Prefabs/OtherRes/shibai", 2.0f},
    {"Prefabs/OtherRes/jinbi", 0.8f},        {"Prefabs/OtherRes/baoZhaClip", 1.2f},
    {"Prefabs/OtherRes/jiFenPaiClip", 0.4f}, {"Prefabs/OtherRes/compareSound", 0.4f},
    {"Prefabs/OtherRes/fanQianClip", 0.5f},  {"Prefabs/OtherRes/jiDanClip", 0.5f},
    {"Prefabs/OtherRes/shiqu", 0.3f},        {"Prefabs/OtherRes/huDongUI_jinDu_finish", 0.8f},
    {"Prefabs/OtherRes/danceMusic_1", 30},   {"Prefabs/OtherRes/danceMusic_2", 30},
    {"Prefabs/OtherRes/danceMusic_3", 30},   {"Prefabs/OtherRes/danceMusic_4", 30},
    {"Prefabs/OtherRes/danceMusic_5", 30},
};

// The returned root is not attached to a parent; the builder at the end of the code passes it
// straight to WritePrefab. The one child "splash" carries no component here.
GameObject* BuildThrowEffect(const char* name) {
    GameObject* root = GameObject::Create(name, false);
    Node("splash", root);
    return root;
}

// Builds the match screen and stores the nodes in the fields of its KO_MatchUI as it goes. The
// component is used without a null check, so it must already be on the screen when the filler
// runs; FillBox, FillHuDong and FillMaskTip rely on the same.
void FillMatch(GameObject* screen) {
    auto* ui = screen->GetComponent<KO_MatchUI>();
    GameObject* up = Ui("upUIPanel", screen, {1080, 160}, {0, 850});
    ui->upUIPanel = up;
    ui->levelText = Label(up, "levelText", "Level 1", {-350, 0});
    ui->coinText = Label(up, "coinText", "0", {100, 0});
    ui->keyText = Label(up, "keyText", "0", {380, 0});
    ui->targetRawImg = Ui("targetRawImg", screen, {300, 300}, {-350, 600});
    GameObject* names = Ui("aiNames", screen, {400, 80}, {300, 500});
    // The five labels lie on top of each other at the holder's origin and are told apart by their
    // names "aiName_1" to "aiName_5".
    for (int n = 1; n <= 5; ++n) Label(names, "aiName_" + std::to_string(n), "Rival " + std::to_string(n), {0, 0});
    ui->aiNames = names;
    ui->playScore = Label(screen, "playScore", "0", {-300, 400}, 60);
    ui->aiScore = Label(screen, "aiScore", "0", {300, 400}, 60);
    GameObject* light = Ui("playerLight", screen, {600, 600}, {-300, 0});
    UiSkeleton(light, "matchPlayerLight", {{"animation1", 0.5f}, {"animation2", 1.0f}});
    ui->playerLightSkeletonObj = light;
    GameObject* defeated = Ui("defeatedPanel", screen, {900, 500}, {0, -600});
    // The buttons sit in the panel, but their handlers are looked up on the screen by method name.
    // Renaming such a method in the screen's class therefore means changing the string here too,
    // as the compiler will not notice.
    ButtonTo(defeated, "btn_vedioGet", {0, 80}, screen, "Btn_VedioGet");
    ButtonTo(defeated, "btn_noThanks", {0, -120}, screen, "Btn_NoThanks");
    ui->defeatedPanel = defeated;
    ui->playerCheckPointsObj = Ui("playerCheckPoints", screen, {10, 10});
    ui->aiCheckPointsObj = Ui("aiCheckPoints", screen, {10, 10});
    // These two small nodes only mark heights. The start height of -1500 is the same as the y the
    // three boards below are built at, so change both together.
    ui->startPosYObj = Ui("startPosY", screen, {10, 10}, {0, -1500});
    ui->targetPosYObj = Ui("targetPosY", screen, {10, 10}, {0, -700});
    for (int i = 0; i < 3; ++i) {
        // The boards stand 300 apart: i = 0, 1, 2 gives x = -300, 0, 300. The names count from 1
        // while the paiZis list counts from 0, so "paiZi_1" is paiZis[0].
        GameObject* board = Ui("paiZi_" + std::to_string(i + 1), screen, {240, 320}, {-300.0f + 300 * i, -1500});
        GameObject* score = Ui("score", board, {200, 100}, {6, 197});
        uibuild::AddText(score, "0", 60, Color::white());
        GameObject* ani = Ui("ani", board, {240, 320});
        UiSkeleton(ani, "matchPaiZi", {{"z1", 0.7f}, {"z2", 0.7f}});
        ui->paiZis.emplace_back(board);
    }
}

// A coin counter panel with the children the coin bursts need.
GameObject* CoinPanel(GameObject* parent, Vector2 position, Ref<Text>& text) {
    // Gives back two things: the panel as the return value and its counter label through the text
    // reference. A caller can so fill both of its fields in one call, as FillBox and FillHuDong
    // do.
    GameObject* panel = Ui("coinPanel", parent, {300, 100}, position);
    Ui("icon", panel, {80, 80}, {-100, 0});
    text = Label(panel, "Text", "0", {40, 0});
    return panel;
}

void FillBox(GameObject* screen) {
    auto* ui = screen->GetComponent<KO_BoxUI>();
    GameObject* up = Ui("upUIPanel", screen, {1080, 160}, {0, 850});
    ui->upUIPanel = up;
    ui->coinPanel = CoinPanel(up, {-200, 0}, ui->coinText);
    ui->keyText = Label(up, "keyText", "0", {300, 0});
    GameObject* boxes = Ui("boxsPar", screen, {900, 700});
    for (int i = 1; i <= 6; ++i) {
        // Lays the boxes out in two rows of three, using integer division for the row. Box 5 gives
        // column (5 - 1) % 3 = 1 and row (5 - 1) / 3 = 1, so it lands at x 0, y -200. The last
        // argument hands the box's number, from 1 to 6, to the one shared handler Btn_OpenBox.
        GameObject* box = ButtonTo(boxes, "box_" + std::to_string(i),
                                   {-300.0f + 300 * ((i - 1) % 3), 200.0f - 400 * ((i - 1) / 3)}, screen,
                                   "Btn_OpenBox", i);
        UiSkeleton(Ui("boxAni", box, {200, 200}), "boxAni", {{"daiji", 1.0f}, {"kai", 1.5f}});
        GameObject* val = Ui("val", box, {200, 200});
        // The three icons get no position of their own, so they share one place, and so do the six
        // number images below. Their names, counted from 1, are what tells them apart.
        GameObject* icons = Ui("moneyIcons", val, {100, 100});
        for (int k = 1; k <= 3; ++k) Ui(std::to_string(k), icons, {100, 100});
        GameObject* nums = Ui("numImgs", val, {100, 60}, {0, -80});
        for (int k = 1; k <= 6; ++k) Ui(std::to_string(k), nums, {100, 60});
    }
    ui->boxsPar = boxes;
    // This button is kept in a field so that the screen can reach it later; the back button needs
    // no reference because it is only wired to its handler.
    ui->vedioGetKeyBtnObj = ButtonTo(screen, "btn_vedioGetKey", {-200, -700}, screen, "Btn_VedioGetKey");
    ButtonTo(screen, "btn_back", {200, -700}, screen, "Btn_Back");
}

void FillHuDong(GameObject* screen) {
    auto* ui = screen->GetComponent<KO_HuDongUI>();
    GameObject* up = Ui("upUIPanel", screen, {1080, 160}, {0, 850});
    ui->upUIPanel = up;
    ui->levelText = Label(up, "levelText", "Level 1", {-350, 0});
    ui->coinPanel = CoinPanel(up, {50, 0}, ui->coinText);
    ui->keyText = Label(up, "keyText", "0", {380, 0});
    ui->tipAni = Ui("tipAni", screen, {400, 200}, {0, -400});
    GameObject* scene = Ui("uiScene", screen, {1080, 2400});
    ui->uiScene = scene;
    // The list keeps the order of creation, so tapStartAnis[0] is "tapStartAni_1". They are built
    // without a position of their own.
    for (int i = 0; i < 5; ++i) {
        GameObject* tap = Ui("tapStartAni_" + std::to_string(i + 1), screen, {150, 150});
        UiSkeleton(tap, "tapStartAni", {{"animation", 0.75f}});
        ui->tapStartAnis.emplace_back(tap);
    }
    GameObject* bar = Ui("progress", screen, {870, 60}, {0, 600});
    GameObject* fill = Ui("progress_valImg", bar, {870, 60});
    Image* image = uibuild::AddImage(fill, Color(1, 0.5f, 0.7f, 1), false);
    // A filled horizontal image shows progress through its fill amount, so the node keeps its full
    // width of 870 and the marks placed along the bar stay valid.
    image->type(ImageType::Filled);
    image->fillMethod(FillMethod::Horizontal);
    ui->progress_valImgObj = fill;
    ui->progress_titleImgObj = Ui("progress_titleImg", bar, {80, 80}, {-420, 0});
    // Places of the three reward marks in the bar's own coordinates. Measured from the centre, the
    // 870 wide bar runs from -435 to 435, so the marks lie at about 31%, 61% and 100% of it:
    // (-163.5 + 435) / 870 = 0.312, (93 + 435) / 870 = 0.607.
    const float stateX[] = {-163.5f, 93, 435};
    for (int k = 0; k < 3; ++k) {
        // The four lists grow together, so index k means the same mark in states, moneyNews,
        // lights and addMoneyValIcons. Keep one entry per mark in each of them.
        ui->states.emplace_back(Ui("state_" + std::to_string(k + 1), bar, {40, 40}, {stateX[k], 0}));
        ui->moneyNews.emplace_back(Ui("moneyNew_" + std::to_string(k + 1), bar, {60, 60}, {stateX[k], 70}));
        ui->lights.emplace_back(Ui("light_" + std::to_string(k + 1), bar, {60, 60}, {stateX[k], -70}));
        ui->addMoneyValIcons.emplace_back(Label(bar, "addMoneyVal_" + std::to_string(k + 1), "+5", {stateX[k], 130})->gameObject());
    }
    // A fixed set of twelve stars, each with its "weiBa" child, is made up front and kept in
    // clickStarts.
    for (int i = 0; i < 12; ++i) {
        GameObject* star = Ui("clickStart_" + std::to_string(i + 1), screen, {60, 60});
        Ui("weiBa", star, {40, 120});
        ui->clickStarts.emplace_back(star);
    }
}

void FillRevive(GameObject* screen) {
    // The mask takes touches, so what lies behind the screen cannot be pressed. It is created
    // before the buttons because later siblings are drawn above earlier ones and get the touch
    // first.
    uibuild::AddImage(Ui("mask", screen, {1080, 2400}), Color(0, 0, 0, 0.6f), true);
    ButtonTo(screen, "btn_vedioRevive", {0, 200}, screen, "Btn_Vedio_Revive");
    ButtonTo(screen, "btn_vedioSkipLevel", {0, 0}, screen, "Btn_Vedio_SkipLevel");
    ButtonTo(screen, "btn_noThanks", {0, -250}, screen, "Btn_NoThanks");
}

void FillHaoPing(GameObject* screen) {
    uibuild::AddImage(Ui("mask", screen, {1080, 2400}), Color(0, 0, 0, 0.6f), true);
    GameObject* panel = Ui("panel", screen, {900, 700});
    uibuild::AddImage(panel, Color(1, 0.95f, 0.97f, 1), false);
    Label(panel, "title", "Do you like the game?", {0, 220}, 48);
    // The buttons live in the panel but call the screen, which holds the handlers. The strings
    // must match the method names exactly, including the spelling "OneStart" and "FiveStart".
    ButtonTo(panel, "btn_oneStar", {-220, -150}, screen, "OneStart");
    ButtonTo(panel, "btn_fiveStar", {220, -150}, screen, "FiveStart");
    ButtonTo(panel, "btn_close", {380, 300}, screen, "Btn_Close");
}

void FillMaskTip(GameObject* screen) {
    auto* ui = screen->GetComponent<KO_MaskTipUI>();
    // Unlike the masks of the revive and rating screens, this one takes no touches, so it darkens
    // the view without blocking the controls under it.
    uibuild::AddImage(Ui("mask", screen, {1080, 2400}), Color(0, 0, 0, 0.5f), false);
    GameObject* quan = Ui("quan", screen, {260, 260});
    uibuild::AddImage(quan, Color(1, 1, 1, 0.3f), false);
    GameObject* text = Ui("tipText", screen, {500, 120}, {260, -40});
    uibuild::AddText(text, "Watch a video here!", 40, Color::white());
    ui->quan = quan;
    ui->tipText = text;
    // Two markers for the ring "quan", from (-155, 377) to (-304, 155). The ring itself is built
    // without a position.
    ui->quanStartPosObj = Ui("quanStartPos", screen, {10, 10}, {-155, 377});
    ui->quanEndPosObj = Ui("quanEndPos", screen, {10, 10}, {-304, 155});
}

// The cannon screen: its one button fires the cannon the runner has climbed into.
void FillDaPao(GameObject* screen) { ButtonTo(screen, "btn_shoot", {0, -700}, screen, "Btn_Shoot"); }

// Initialising this constant runs the lambda at program start, which ties each filler to its
// screen's name without a call from elsewhere. The bool only gives the lambda something to
// initialise.
const bool registered = [] {
    foundationcontent::AddScreenFiller("daPaoUI", FillDaPao);
    foundationcontent::AddScreenFiller("haoPingUI", FillHaoPing);
    foundationcontent::AddScreenFiller("maskTipUI", FillMaskTip);
    foundationcontent::AddScreenFiller("matchUI", FillMatch);
    foundationcontent::AddScreenFiller("reviveUI", FillRevive);
    foundationcontent::AddScreenFiller("boxUI", FillBox);
    foundationcontent::AddScreenFiller("huDongUI", FillHuDong);
    return true;
}();

}  // namespace

GameObject* endlevelcontent::BuildCatwalkTopState(GameObject* platform) {
    GameObject* top = Node("topState", platform);
    GameObject* stage = Node("Stage", top);
    GameObject* lamps = Node("Deng", stage);
    GameObject* big = Node("daDeng", lamps, {0, 4, 0});
    Node("Lamp_Left", big, {-2, 0, 0});
    Node("Lamp_right", big, {2, 0, 0});
    // Only the holder is switched off. The lamps below keep their own active state, so switching
    // "Deng" on again brings back the whole group at once; the curtain's holder "muBu" works the
    // same way.
    lamps->SetActive(false);
    GameObject* curtain = Node("muBu", stage);
    // With a y scale of 0 the cloth has no height, so activating "muBu" alone does not show it;
    // its y scale must grow as well.
    Node("bu", curtain, {0, 3, 2})->transform()->localScale({1, 0, 1});
    curtain->SetActive(false);
    GameObject* front = Node("qianPai", Node("aniGuanZhongs", top), {0, 0, -3});
    for (int n = 1; n <= 3; ++n) {
        // The spectators stand 2 apart around the middle: n = 1, 2, 3 gives x = -2, 0, 2.
        GameObject* spectator = Node(std::to_string(n), front, {-2.0f + 2 * (n - 1), 0, 0});
        auto* skeleton = spectator->AddComponent<SkeletonPlayer>();
        // The skeleton data names three animations, but only "animation" starts by itself and
        // loops; the other two have to be started by code that drives the spectators.
        skeleton->skeletonData = SkeletonOf("guanZhong", {{"animation", 1.0f}, {"ren", 1.0f}, {"animation2", 1.0f}});
        skeleton->startingAnimation = "animation";
        skeleton->startingLoop = true;
    }
    return top;
}

RW_CONTENT_BUILDER(endlevel_content) {
    // Makes a clip for each table row, so a new sound only needs a new row in kClips. The effect
    // prefabs below use the same name for the root object and the end of the path.
    for (const auto& [path, length] : kClips) ClipOf(path, length);
    content::WritePrefab("Prefabs/OtherRes/tx_jiDan", BuildThrowEffect("tx_jiDan"));
    content::WritePrefab("Prefabs/OtherRes/tx_xiHongShi", BuildThrowEffect("tx_xiHongShi"));
}
