// The home's screens and scenes: the home screen (coins, Back, the drag area with its joystick, the walking hint,
// the arrows to the house and the garage), the dance shop (coins, the coin video, Back and the dance buttons), the
// collection-complete screen, the stands of the show-model scene, and the home scene with the house's parent and
// the walking girl; and the house content itself (HouseContent.cpp).
#include "content/home/HomeContent.h"

#include "content/Builder.h"
#include "content/Writer.h"
#include "content/screens/UiKit.h"
#include "engine/physics/Physics.h"
#include "foundation/FoundationContent.h"
#include "home/HomeCharacter.h"
#include "home/HomeUI_ScrenImg.h"
#include "home/KO_HomeUI.h"
#include "home/KO_ShopUI.h"
#include "home/KO_ShouJiFinishUI.h"
#include "screens/KO_MainUI.h"

using namespace engine;
using namespace content::uikit;

namespace content::home {
void WriteHouseContent();

// The order fixes each button's slot in the shop's grid, so inserting a dance in the middle shifts
// the ones after it. A price of 0 marks a video dance, as with ids 1, 5 and 6.
const std::vector<ShopDance>& ShopDances() {
    static const std::vector<ShopDance> dances = {{1, 0}, {2, 300}, {3, 600}, {4, 900}, {5, 0}, {6, 0}};
    return dances;
}
}  // namespace content::home

namespace {

using content::home::ShopDance;

constexpr float kWidth = 1080, kHeight = 2400;

// The name serves both the object and its skeleton data. The skeleton is given just one animation,
// so startingAnimation has to stay "idle" unless the list changes with it.
GameObject* BuildStageAnimal(const std::string& name, Color colour) {
    GameObject* root = GameObject::Create(name, false);
    GameObject* body = Node("body", root);
    auto* skeleton = body->AddComponent<SkeletonPlayer>();
    skeleton->skeletonData = SkeletonOf(name, {{"idle", 2.0f}});
    skeleton->startingAnimation = "idle";
    skeleton->startingLoop = true;
    skeleton->color(colour);
    return root;
}

// A coin panel: its icon (the coin bursts' target) and the counter "Text".
GameObject* CoinPanel(GameObject* parent, Vector2 position, Text** text) {
    GameObject* panel = Ui("coinPanel", parent, {260, 90}, position);
    uibuild::AddImage(panel, Color(0, 0, 0, 0.35f), false);
    uibuild::AddImage(Ui("icon", panel, {80, 80}, {-90, 0}), Color(1, 0.85f, 0.2f, 1), false);
    *text = Label(panel, "Text", "0", {40, 0}, 44);
    return panel;
}

// The top panel: the coin panel and Back.
GameObject* TopPanel(GameObject* screen, Ref<GameObject>& coinPanel, Ref<Text>& coinText) {
    GameObject* up = Ui("upUIPanel", screen, {kWidth, 240}, {0, 1060});
    Text* coins = nullptr;
    coinPanel = CoinPanel(up, {-300, 40}, &coins);
    coinText = coins;
    ButtonTo(up, "btn_back", {400, 40}, screen, "Btn_Back");
    return up;
}

GameObject* Picture(GameObject* parent, const std::string& name, Vector2 size, Vector2 position, Color color) {
    GameObject* go = Ui(name, parent, size, position);
    uibuild::AddImage(go, color, false);
    return go;
}

// Expects KO_HomeUI to be on the screen already and fills its references as the nodes are made;
// playerModePar and houseModePar come from FillHomeScene.
void FillHomeUI(GameObject* screen) {
    auto* home = screen->GetComponent<KO_HomeUI>();
    // The drag area lies under everything else, so the buttons above it take their own presses.
    GameObject* drag = Ui("screenImg", screen, {kWidth, kHeight});
    uibuild::Stretch(drag);
    uibuild::AddImage(drag, Color(0, 0, 0, 0), true);
    drag->AddComponent<HomeUI_ScrenImg>()->homeUI = home;

    home->upUIPanel = TopPanel(screen, home->coinPanel, home->coinText);

    GameObject* base = Hidden(Picture(screen, "yaoGaoPanel", {400, 400}, {0, -700}, Color(1, 1, 1, 0.3f)));
    home->yaoGaoPanel = base;
    // The knob is a centred child of its base: 160 wide inside 400, it can move (400 - 160) / 2 =
    // 120 units from the middle before its edge passes the base's.
    home->yaoGaoPanel_node = Picture(base, "node", {160, 160}, {}, Color(1, 1, 1, 0.7f));
    GameObject* tip = Picture(screen, "tipPanel", {700, 200}, {0, -400}, Color(0, 0, 0, 0.4f));
    Label(tip, "Text", "Drag to walk", {}, 48);
    home->tipPanel = tip;

    GameObject* dirs = Ui("dirs", screen, {kWidth, 300}, {0, 800});
    home->houseDir_ui = Picture(dirs, "houseDir_ui", {160, 60}, {-300, 0}, Color(0.4f, 0.8f, 1, 1));
    home->houseDir_ui_icon = Picture(dirs, "houseDir_ui_icon", {90, 90}, {-300, -100}, Color(0.9f, 0.7f, 0.4f, 1));
    home->cheKuDir_ui = Picture(dirs, "cheKuDir_ui", {160, 60}, {300, 0}, Color(0.4f, 0.8f, 1, 1));
    home->cheKuDir_ui_icon = Picture(dirs, "cheKuDir_ui_icon", {90, 90}, {300, -100}, Color(0.6f, 0.6f, 0.7f, 1));

    // WallMaterial returns the same object for the same name, so the screen holds the very
    // material objects the garage walls use, not copies.
    home->buTouMing_oldWall_material_1 = content::home::WallMaterial("buTouMing_oldWall_material_1");
    home->buTouMing_newWall_material_1 = content::home::WallMaterial("buTouMing_newWall_material_1");
    home->touMing_oldWall_material_1 = content::home::WallMaterial("touMing_oldWall_material_1");
    home->touMing_newWall_material_1 = content::home::WallMaterial("touMing_newWall_material_1");
}

// A dance button "btnDance_<id>" calling Btn_Dance with itself.
void DanceButton(GameObject* row, GameObject* screen, const ShopDance& dance, int index) {
    const std::string id = std::to_string(dance.id);
    // Three columns 330 apart and two rows 320 apart: index 4 gives 4 % 3 = 1, so x = -330 + 330 =
    // 0, and lands in the lower row at y = -230. A seventh dance would fall on the lower row's
    // first button.
    Vector2 at{-330.0f + 330 * static_cast<float>(index % 3), index < 3 ? 90.0f : -230.0f};
    GameObject* b = ButtonTo(row, "btnDance_" + id, at, screen, "Btn_Dance");
    b->GetComponent<RectTransform>()->sizeDelta({280, 280});
    // ButtonTo has just added the call to Btn_Dance, so it is the last in the list; it must be
    // taken before anything else is added to onClick.
    PersistentCall& call = b->GetComponent<Button>()->onClick.persistentCalls.back();
    // The dance buttons share one handler, which tells them apart by the button passed as the
    // argument.
    call.argument = CallArgument::Object;
    call.objectArgument = b;
    Label(b, "name", "Dance " + id, {0, 100}, 40);
    GameObject* icons = Hidden(Ui("vedioIcons", b, {200, 80}, {0, -80}));
    Label(icons, "cn", "看视频", {}, 36);
    Label(icons, "en", "Video", {}, 36);
    GameObject* priceImg = Picture(b, "PriceImg", {60, 60}, {-80, -80}, Color(1, 0.85f, 0.2f, 1));
    // The coin picture goes with coin dances: id 2 at 300 shows it, id 1 at 0 hides it.
    priceImg->SetActive(dance.price > 0);
    Label(b, "Price", std::to_string(dance.price), {30, -80}, 40);
    Hidden(Picture(b, "selectKunag", {290, 290}, {}, Color(1, 1, 0.3f, 0.5f)));
    Picture(b, "mengBan", {280, 280}, {}, Color(0, 0, 0, 0.5f));
}

void FillShopUI(GameObject* screen) {
    auto* shop = screen->GetComponent<KO_ShopUI>();
    shop->upUIPanel = TopPanel(screen, shop->coinPanel, shop->coinText);
    GameObject* video = ButtonTo(screen, "btn_vedioGetMoney", {0, 600}, screen, "Btn_VedioGetMoney");
    LanguagePair(video, "title", "看视频得400金币", "Watch a video: 400 coins", {}, shop->cnObjs, shop->enObjs);
    GameObject* row = Ui("btnDances", screen, {kWidth, 700}, {0, -600});
    shop->btnDances = row;
    for (size_t i = 0; i < content::home::ShopDances().size(); ++i)
        DanceButton(row, screen, content::home::ShopDances()[i], static_cast<int>(i));
}

// The home scene: the house's parent and the girl's body, which the home screen's activation switches on.
void FillHomeScene(GameObject* scene) {
    // Switched off before anything is added, so the scene's behaviours stay idle until the home
    // screen turns it on.
    scene->SetActive(false);
    GameObject* houseModePar = Node("houseModePar", scene);
    GameObject* player = Node("player", scene, content::home::kGirlStart);
    auto* body = player->AddComponent<Rigidbody>();
    // Without gravity the girl keeps her height, so no floor collider is needed under her.
    body->useGravity = false;
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->radius(0.4f);
    capsule->height(1.6f);
    // Half of the 1.6 height, so the capsule reaches from 0 to 1.6 and her feet are at the node's
    // origin.
    capsule->center({0, 0.8f, 0});
    GameObject* modePar = Node("ModePar", player);
    auto* walker = player->AddComponent<HomeCharacter>();
    walker->player = player;
    walker->player_rb = body;

    // The scene and the canvas hang under one root, so the screen is looked up from there. If the
    // canvas, the screen or its component is missing, the scene is still built and the two
    // references stay unset; the screen therefore has to be made first.
    Transform* canvas = scene->transform()->root()->Find("GameCanvas");
    Transform* homeScreen = canvas ? canvas->Find("homeUI") : nullptr;
    if (auto* home = homeScreen ? homeScreen->gameObject()->GetComponent<KO_HomeUI>() : nullptr) {
        home->playerModePar = modePar;
        home->houseModePar = houseModePar;
    }
}

// The lambda runs during static initialisation, and its result just gives the initialiser a value.
// The fillers are keyed by screen or scene name and are called later with the object to fill.
const bool registered = [] {
    foundationcontent::AddScreenFiller("shouJiFinishUI", [](GameObject* screen) {
        Label(screen, "title", "Collection complete!", {0, 700}, 60);
        ButtonTo(screen, "btn_back", {0, -900}, screen, "Btn_Back");
    });
    foundationcontent::AddScreenFiller("homeUI", FillHomeUI);
    foundationcontent::AddScreenFiller("shopUI", FillShopUI);
    foundationcontent::AddScreenFiller("Scenes/HomeScene", FillHomeScene);
    // The stands: the collection screen's and the dance shop's, under the holder the start screen switches between.
    foundationcontent::AddScreenFiller("Scenes/ShowModeScene", [](GameObject* scene) {
        // Reuses the holder when the scene already has one, so the stands don't end up under a
        // second one of the same name.
        Transform* found = scene->transform()->Find("showModelPars");
        GameObject* pars = found ? found->gameObject() : Node("showModelPars", scene);
        GameObject* collectionStand = Node("ShouJiFinishUIModePar", pars, {0, 0, 3});
        GameObject* shopStand = Node("ShopUIModePar", pars, {0, 0, 3});
        Transform* canvas = scene->transform()->root()->Find("GameCanvas");
        if (!canvas) return;
        if (Transform* t = canvas->Find("shouJiFinishUI"))
            if (auto* ui = t->gameObject()->GetComponent<KO_ShouJiFinishUI>()) ui->showModePar = collectionStand;
        if (Transform* t = canvas->Find("shopUI"))
            if (auto* ui = t->gameObject()->GetComponent<KO_ShopUI>()) ui->showModelPar = shopStand;
        if (Transform* t = canvas->Find("mainUI"))
            if (auto* ui = t->gameObject()->GetComponent<KO_MainUI>()) ui->showModelPars = pars;
    });
    return true;
}();

}  // namespace

RW_CONTENT_BUILDER(home_content) {
    // The path comes from KO_ShouJiFinishUI, so the rule for it is kept in one place. Names and
    // tints match the collection pets in HouseContent.cpp.
    content::WritePrefab(KO_ShouJiFinishUI::StageAnimalPath(1), BuildStageAnimal("haiMa", Color(0.4f, 0.7f, 1, 1)));
    content::WritePrefab(KO_ShouJiFinishUI::StageAnimalPath(2), BuildStageAnimal("lu", Color(0.8f, 0.6f, 0.3f, 1)));
    content::home::WriteHouseContent();
}
