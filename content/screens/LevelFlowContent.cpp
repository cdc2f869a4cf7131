// The level flow's screens: the start screen, the level target panel with its stand in the show-model scene, the
// first-level tutorial and the result screen; and the materials the loader and the gates load by path (gate
// colours, skies, road looks).
#include "content/Builder.h"
#include "content/Writer.h"
#include "content/screens/UiKit.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Render.h"
#include "foundation/FoundationContent.h"
#include "foundation/UiEffects.h"
#include "screens/KO_GuideUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_ResultUI.h"

using namespace engine;
using namespace content::uikit;

namespace {

constexpr float kWidth = 1080, kHeight = 2400;

// Adds a plain coloured image. Touches are off by default, so decoration never swallows a press;
// buttons and blocking backgrounds must ask for them with true.
Image* Fill(GameObject* go, Color color, bool raycast = false) { return uibuild::AddImage(go, color, raycast); }

// The goal pictures of the random-outfit levels, named by local level number.
constexpr int32_t kPictureLevels[] = {4, 8, 11, 16, 32, 66, 70, 74, 501};

// Stacks one picture per entry of kPictureLevels in the same place, named by level, such as
// "Level_8". The target panel calls it twice, so its centre and side holders have the same child
// names.
GameObject* Pictures(const std::string& name, GameObject* parent, Vector2 size) {
    GameObject* holder = Ui(name, parent, size);
    for (int32_t level : kPictureLevels) Fill(Ui("Level_" + std::to_string(level), holder, size), Color::white());
    return holder;
}

// ---- the start screen ----

void FillMainUI(GameObject* screen) {
    auto* ui = screen->GetComponent<KO_MainUI>();
    // Created first so that the bar, the collection panel and the buttons are drawn over the
    // shade. It takes no touches.
    ui->shadowImgObj = Ui("shadowImgObj", screen, {kWidth, kHeight});
    Fill(ui->shadowImgObj.get(), Color(0, 0, 0, 0.25f));

    TopBar top = AddTopBar(screen, "1");
    GameObject* up = top.bar;
    ui->upUIPanel = up;
    ui->levelText = top.level;
    ui->coinText = top.coins;
    ui->keyText = top.keys;
    ui->shouJiPinJunPanel = CollectionPanel(up, {0, -80});
    LanguagePair(up, "title", "时尚跑酷", "Runway Rush", {0, -200}, ui->cnObjs, ui->enObjs);

    GameObject* down = Ui("downUIPanel", screen, {kWidth, 600}, {0, -900});
    ui->downUIPanel = down;
    // Play answers the press itself (its handler is set before the first frame).
    GameObject* play = Ui("btn_Start", down, {420, 160}, {0, 120});
    // The image has to take touches, as it is the surface the press lands on.
    Fill(play, Color(0.95f, 0.45f, 0.6f, 1), true);
    play->AddComponent<ButtonEffect>()->buttonEffectEnum = ButtonEffectEnum::scale;
    // A glow under its label fades in and out while the screen shows.
    GameObject* glow = Ui("glow", play, {460, 200});
    // The effect sits on the button but works on the glow's image. The label is added afterwards,
    // so it is drawn above the glow.
    play->AddComponent<ImageEffect>()->targetImages.emplace_back(Fill(glow, Color(1, 0.85f, 0.92f, 1)));
    Label(play, "Text", "PLAY", {}, 60);
    ui->btn_StartObj = play;
    ui->btn_HomeObj = ButtonTo(down, "btn_Home", {-380, -120}, screen, "Btn_Home", 1);
    // The mark is a child of the home button, so it moves and hides with it; it starts hidden.
    ui->homeBtnNewNode = Hidden(Ui("newNode", ui->btn_HomeObj.get(), {40, 40}, {110, 45}));
    Fill(ui->homeBtnNewNode.get(), Color(1, 0.2f, 0.2f, 1));
    ui->btn_ShopObj = ButtonTo(down, "btn_Shop", {380, -120}, screen, "Btn_Shop");
    ui->btn_GetHelp = Hidden(ButtonTo(down, "btn_GetHelp", {0, -120}, screen, "Btn_GetHeLP"));
}

// ---- the level target panel ----

constexpr const char* kTitles[] = {"matchClothes",  "growYourEgg",   "growYourWolf",    "growYourGift",    "growYourWings",
                                   "growYourEars", "growYourMoney", "growYourSnowMan", "daBanYourChongWu"};

// Builds the target panel for two uses: a large title background on the screen itself and a small
// one inside the model panel. It leaves showModePar unset, because the stand belongs to another
// scene and is filled in by FillShowModelStand.
void FillMainGameUI(GameObject* screen) {
    auto* ui = screen->GetComponent<KO_Main_GameUI>();
    GameObject* model = Ui("modelPanel", screen, {500, 700}, {0, 0});
    // The raw image gets no texture here, and it takes no touches.
    model->AddComponent<RawImage>()->raycastTarget(false);
    ui->modelPanel = model;
    GameObject* img = Ui("ImgPanel", screen, {kWidth, kHeight});
    ui->ImgPanel = img;
    ui->ImgPanel_center = Pictures("ImgPanel_center", img, {600, 600});
    ui->ImgPanel_side = Pictures("ImgPanel_side", img, {240, 240});
    // Pictures takes no position, so the side set is moved to its place afterwards.
    ui->ImgPanel_side->transform()->localPosition({427, 600, 0});
    ui->missionBg_mainUI = Ui("missionBg_mainUI", screen, {700, 160}, {0, 500});
    Fill(ui->missionBg_mainUI.get(), Color(1, 1, 1, 0.6f));
    // Its parent is the model panel rather than the screen, so it moves and hides together with
    // the model's picture.
    ui->missionBg_gameUI = Ui("missionBg_gameUI", model, {400, 100}, {0, 138});
    Fill(ui->missionBg_gameUI.get(), Color(1, 1, 1, 0.6f));
    GameObject* titles = Ui("modePanelTitle", ui->missionBg_mainUI.get(), {700, 160});
    // The titles share one place, and the name of each is also its text. Code that picks a title
    // can find it by the key in kTitles.
    for (const char* title : kTitles) Label(titles, title, title, {}, 44);
    ui->modePanelTitle = titles;

    GameObject* icons = Hidden(Ui("showLevelIcons", screen, {900, 200}, {0, -500}));
    // Both buttons are built at the same spot, so they overlap if they are shown together.
    ButtonTo(icons, "car", {300, 0}, screen, "Btn_Car");
    ButtonTo(icons, "clothes", {300, 0}, screen, "Btn_Clothes");
    ui->showLevelIcons = icons;
    GameObject* progress = Hidden(Ui("showLevelIcons_progross", screen, {700, 60}, {-80, -500}));
    ui->showLevelIcons_progross = progress;
    Image* line = Fill(Ui("valLine", progress, {700, 30}), Color(1, 0.6f, 0.8f, 1));
    line->type(ImageType::Filled);
    line->fillMethod(FillMethod::Horizontal);
    ui->showLevelIcons_valLine = line->gameObject();
    // Measured from its centre, the 700 wide line runs from -350 to 350. Node 2 at -70 is at (-70
    // + 350) / 700 = 0.4 of it, node 3 at 140 is at 0.7, and the two end nodes share the right end
    // at 350.
    ui->showLevelIcons_node_2 = Fill(Ui("node_2", progress, {50, 50}, {-70, 0}), Color::white())->gameObject();
    ui->showLevelIcons_node_3 = Fill(Ui("node_3", progress, {50, 50}, {140, 0}), Color::white())->gameObject();
    ui->showLevelIcons_node_level8_off = Ui("node_level8_off", progress, {60, 60}, {350, 0});
    ui->showLevelIcons_node_level45_off = Ui("node_level45_off", progress, {60, 60}, {350, 0});
}

// The panel's stand under the show-model scene's stands (made there when the stands holder is missing).
void FillShowModelStand(GameObject* scene) {
    // Takes the existing stands holder if the scene has one, so that stands already in it are
    // kept, and adds the new stand to it.
    Transform* found = scene->transform()->Find("showModelPars");
    GameObject* pars = found ? found->gameObject() : Node("showModelPars", scene);
    GameObject* stand = Node("MainUIModePar", pars, {0, -1, 4});
    // The canvas is searched from the root of the scene's tree. Without it the stand still exists,
    // but no screen is told about it.
    Transform* canvas = scene->transform()->root()->Find("GameCanvas");
    if (!canvas) return;
    // The two screens are wired only if they are already under the canvas and carry their
    // component at this moment; a missing one is skipped. The target panel gets the single stand,
    // the start screen the whole holder.
    if (Transform* t = canvas->Find("main_Game_UI"))
        if (auto* ui = t->gameObject()->GetComponent<KO_Main_GameUI>()) ui->showModePar = stand;
    if (Transform* t = canvas->Find("mainUI"))
        if (auto* ui = t->gameObject()->GetComponent<KO_MainUI>()) ui->showModelPars = pars;
}

// ---- the tutorial ----

RenderTexture* GuideTexture() {
    // The static reference keeps one texture alive for the whole run, so later calls return the
    // same object. The asset is written only on the first call, and only when an output root is
    // set.
    static Ref<RenderTexture> made;
    if (!made) {
        // The size of 540 by 960 equals that of the tutorial's "rawImage" node, so the picture is
        // shown without stretching.
        made = RenderTexture::New(540, 960, 24, "guideCameraTexture");
        if (!content::OutputRoot().empty()) content::WriteAsset("Prefabs/OtherRes/guideCameraTexture", made.get());
    }
    return made.get();
}

// A swipe hint with its hand.
GameObject* SwipeHint(const std::string& name, GameObject* parent, Ref<GameObject>& hand) {
    // Returns the hidden hint and hands its hand back through the reference. The hand's name is
    // derived from the hint's, such as "slide_left_hand".
    GameObject* hint = Hidden(Ui(name, parent, {kWidth, 400}, {0, -300}));
    hand = Ui(name + "_hand", hint, {120, 120});
    Fill(hand.get(), Color::white());
    return hint;
}

void FillGuideUI(GameObject* screen) {
    auto* ui = screen->GetComponent<KO_GuideUI>();
    // The tap area lies under the close button; it closes only after the first pass.
    GameObject* tap = Ui("fullScreenBtn", screen, {kWidth, kHeight});
    uibuild::Stretch(tap);
    auto* button = tap->AddComponent<Button>();
    // The fill is fully transparent but takes touches: without a graphic that can be hit, the
    // button would never receive a tap. The close button is created last, so it lies above this
    // area and gets its own presses.
    button->targetGraphic(Fill(tap, Color(0, 0, 0, 0), true));
    button->onClick.AddPersistentCall(screen, "Btn_Close_FullScreen");
    GameObject* pictures = Ui("targetImgs", screen, {500, 300}, {0, 800});
    for (const char* name : {"targetImgs_1", "targetImgs_501"}) Fill(Ui(name, pictures, {500, 300}), Color::white());
    ui->targetImgs = pictures;
    GameObject* raw = Ui("rawImage", screen, {540, 960}, {0, 100});
    auto* image = raw->AddComponent<RawImage>();
    image->raycastTarget(false);
    // Asks for the shared texture, which is created here if nobody has asked for it before.
    image->texture(GuideTexture());
    ui->rawImage = image;
    ui->slide_left = SwipeHint("slide_left", screen, ui->slide_left_hang);
    ui->slide_right = SwipeHint("slide_right", screen, ui->slide_right_hang);
    ButtonTo(screen, "btn_Close", {400, 1050}, screen, "Btn_Close");
}

// ---- the result screen ----

// The multiplier cells along the pointer's path (local x -320 to 320) and their button faces.
struct Cell {
    float x;
    int multiplier;
};
// The cells are 128 apart and 120 wide, which leaves gaps of 8. The first covers -316 to -196 and
// the second -188 to -68. The pointer's box is only 4 wide, so it cannot touch two cells at once;
// keep it narrower than the gap when changing sizes.
constexpr Cell kCells[] = {{-256, 2}, {-128, 3}, {0, 5}, {128, 3}, {256, 2}};
// The distinct multipliers of kCells. A new multiplier there needs an entry here, or the video
// button has no face for it.
constexpr int kFaces[] = {2, 3, 5};

// Stacks the faces "x2", "x3" and "x5" in one place. The position given here does not last:
// FillResultUI moves both groups to the button's centre.
GameObject* Faces(const std::string& name, GameObject* parent) {
    GameObject* group = Ui(name, parent, {300, 100}, {-200, -150});
    for (int m : kFaces) Label(group, "x" + std::to_string(m), "x" + std::to_string(m), {}, 44);
    return group;
}

void FillResultUI(GameObject* screen) {
    auto* ui = screen->GetComponent<KO_ResultUI>();
    // Takes touches, so the game behind the result cannot be pressed. The panels follow it and are
    // therefore drawn above it.
    Fill(Ui("bg", screen, {kWidth, kHeight}), Color(0, 0, 0, 0.5f), true);
    TopBar top = AddTopBar(screen, "Level 1");
    ui->upUIPanel = top.bar;
    ui->levelText = top.level;
    ui->coinPanel = top.coinPanel;
    ui->coinText = top.coins;
    ui->keyText = top.keys;

    // The win and fail panels occupy the same place and both start hidden, as does the panel with
    // the buttons further down.
    GameObject* win = Hidden(Ui("winPanel", screen, {900, 800}, {0, 300}));
    LanguagePair(win, "title", "胜利", "You win!", {0, 300}, ui->cnObjs, ui->enObjs);
    ui->winScoresText = Label(win, "scoreText", "0%", {0, 100}, 80);
    ui->caiDaiObj = Ui("caiDai", win, {900, 400}, {0, 350});
    UiSkeleton(ui->caiDaiObj.get(), "caiDai", {{"animation1", 1.567f}, {"animation2", 2.0f}});
    ui->winPanel = win;
    GameObject* fail = Hidden(Ui("failPanel", screen, {900, 800}, {0, 300}));
    LanguagePair(fail, "title", "失败", "You lose", {0, 300}, ui->cnObjs, ui->enObjs);
    ui->failScoresText = Label(fail, "scoreText", "0%", {0, 100}, 80);
    ui->failPanel = fail;

    GameObject* down = Hidden(Ui("downPanel", screen, {kWidth, 500}, {0, -650}));
    ui->downPanel = down;
    GameObject* bar = Ui("beiPrices", down, {700, 80}, {0, 150});
    for (const Cell& c : kCells) {
        // The name carries the multiplier, so names repeat: there are two cells ending in "_2" and
        // two in "_3". Use the order in xNums, left to right, to tell them apart.
        GameObject* cell = Ui("resUIbeiPrice_" + std::to_string(c.multiplier), bar, {120, 80}, {c.x, 0});
        Label(cell, "Text", "x" + std::to_string(c.multiplier), {}, 40);
        auto* box = cell->AddComponent<BoxCollider2D>();
        // The boxes are triggers, so they report the pointer's contact without pushing it.
        box->isTrigger = true;
        box->size = {120, 80};
        ui->xNums.emplace_back(cell);
    }
    // Starts at the left end of the path. Its box then covers -322 to -318, just outside the first
    // cell, which begins at -316. In height it reaches from -77 to 23 and so overlaps the cells,
    // which span -40 to 40.
    GameObject* pointer = Ui("point", bar, {20, 100}, {-320, -27});
    Fill(pointer, Color(1, 1, 1, 1));
    auto* pointBox = pointer->AddComponent<BoxCollider2D>();
    pointBox->isTrigger = true;
    pointBox->size = {4, 100};
    // In Unity-style 2D physics, trigger contacts need a rigidbody on at least one side. Being
    // kinematic, this one is moved by code and does not fall under gravity.
    pointer->AddComponent<Rigidbody2D>()->isKinematic = true;
    // The pointer's own component gets a reference back to the screen's, linking the contacts on
    // this node to the result screen.
    pointer->AddComponent<KO_ResultUI_Point>()->resultUI = ui;
    ui->point = pointer;
    GameObject* video = ButtonTo(down, "btn_VedioGetCoin", {-200, -100}, screen, "Btn_VedioGetCoin");
    ui->btnNumsPar_cn = Faces("btnNums_cn", video);
    ui->btnNumsPar_en = Faces("btnNums_en", video);
    ui->btnNumsPar_cn->transform()->localPosition(Vector3::zero());
    ui->btnNumsPar_en->transform()->localPosition(Vector3::zero());
    ButtonTo(down, "btn_noThanks", {200, -100}, screen, "Btn_noThanks");
}

// Runs at program start. The last entry is keyed by a scene path instead of a screen name, so its
// filler receives that scene's object.
const bool registered = [] {
    foundationcontent::AddScreenFiller("mainUI", FillMainUI);
    foundationcontent::AddScreenFiller("main_Game_UI", FillMainGameUI);
    foundationcontent::AddScreenFiller("guideUI", FillGuideUI);
    foundationcontent::AddScreenFiller("resultUI", FillResultUI);
    foundationcontent::AddScreenFiller("Scenes/ShowModeScene", FillShowModelStand);
    return true;
}();

// ---- materials loaded by path ----

Material* Look(const std::string& name, Color color) {
    // Creates a new material on each call, so recolouring one does not change another.
    Material* m = Material::New(name, "Lit");
    m->SetColor("_BaseColor", color);
    return m;
}

// A pale colour that changes with i (1 to n).
Color Hue(int i, int n) {
    // The casts keep the division from being cut to 0 for i < n, and n must not be 0. With i = 4
    // and n = 8, t is 0.5 and the colour is (0.75, 0.7, 0.75); at i = n it is (1, 0.5, 0.6).
    float t = static_cast<float>(i) / static_cast<float>(n);
    return Color(0.5f + 0.5f * t, 0.9f - 0.4f * t, 0.6f + 0.3f * (1 - t), 1);
}

}  // namespace

RW_CONTENT_BUILDER(levelflow_content) {
    const std::string doors = "Prefabs/OtherRes/doorMaterials/";
    for (const char* door : {"door_1", "door_2"}) {
        // The door's name appears in both the path and the material's name, as in
        // "door_1_material_blue". The two loops' worth of colours gives four materials.
        content::WriteAsset(doors + door + "_material_blue", Look(std::string(door) + "_material_blue", Color(0.3f, 0.5f, 1, 1)));
        content::WriteAsset(doors + door + "_material_green", Look(std::string(door) + "_material_green", Color(0.3f, 0.9f, 0.4f, 1)));
    }
    for (int k = 1; k <= 11; ++k) {
        const std::string n = std::to_string(k);
        // The number occurs twice in the path, once in the folder and once in the file: k = 3
        // gives "s3/skyBox_mainScene_3".
        content::WriteAsset("Prefabs/SkyBoxs/MainSceneSkyBoxs/s" + n + "/skyBox_mainScene_" + n,
                            Look("skyBox_mainScene_" + n, Hue(k, 11)));
    }
    struct RoadSet {
        const char* folder;
        const char* prefix;
        int count;
    };
    // Two sets share the folder "aiRomdomClothes", so their prefixes must differ or one would
    // overwrite the other. The count sets both the number of files and the spread of the colours.
    const RoadSet roads[] = {{"normalClothes", "nc_", 8}, {"carLevel", "cl_", 8}, {"eggAndZuoQi", "ez_", 10},
                             {"aiRomdomClothes", "ar_p_", 4}, {"aiRomdomClothes", "ar_a_", 4}};
    for (const RoadSet& set : roads)
        for (int r = 1; r <= set.count; ++r) {
            const std::string name = set.prefix + std::to_string(r);
            content::WriteAsset(std::string("Prefabs/RoadMaterials/") + set.folder + "/" + name, Look(name, Hue(r, set.count)));
        }
    // Models the target panel puts on its girl besides the runner's own: the snowflake of the snowball level and
    // the small egg beside the wings.
    for (const char* model : {"xueHua_GunXueQiuLevelMode_300", "model_right_egg_3_20"}) {
        GameObject* root = GameObject::Create(model, false);
        // The child is parented without keeping its world pose, so its local pose stays as
        // created. It is the root's only child, which is why GetChild(0) below finds it.
        GameObject::Create("mode", false)->transform()->SetParent(root->transform(), false);
        root->transform()->GetChild(0)->gameObject()->AddComponent<MeshRenderer>();
        content::WritePrefab(std::string("Prefabs/OtherRes/") + model, root);
    }
    // The result screen's sounds.
    ClipOf("Prefabs/OtherRes/shengli", 2.5f);
    ClipOf("Prefabs/OtherRes/shibai", 2.0f);
    ClipOf("Prefabs/OtherRes/jinbi", 1.0f);
}
