/*
 * Builds the object trees of the scene in code and packs a content folder into bundles. Small
 * helpers create single objects, and the Build functions nest them, store references in component
 * fields and return the top object. Screens and scene roots are completed by callbacks from one
 * shared map, so these have to be registered before BuildSceneRoot runs. BuildMainSceneRoots joins
 * the parts and wires them into ProjectStart. WriteBundleFolder works on files alone.
 */
#include "foundation/FoundationContent.h"

#include <filesystem>
#include <map>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiBuild.h"
#include "foundation/AssestBundleManager.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/ProjectStart.h"
#include "foundation/TestUI.h"

using namespace engine;
namespace fs = std::filesystem;

namespace foundationcontent {

namespace {

// The layout size in canvas units. Positions count from the centre, so the screen spans -540 to
// 540 across and -1200 to 1200 in height.
constexpr float kWidth = 1080, kHeight = 2400;

// Created on first use and never deleted, so static initialisers in other files can register
// fillers whatever order they run in. AddScreenFiller and BuildSceneRoot share this one map
// through the reference.
std::map<std::string, std::vector<ScreenFiller>>& Fillers() {
    static auto* f = new std::map<std::string, std::vector<ScreenFiller>>();
    return *f;
}

// With a parent, the parent's inWorld wins and the argument is ignored, so a child is live or
// inert as its parent is. The position is set after parenting and is relative to the parent.
GameObject* Obj(const std::string& name, GameObject* parent, bool inWorld, Vector3 position = {}) {
    GameObject* go = GameObject::Create(name, parent ? parent->inWorld() : inWorld);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->localPosition(position);
    return go;
}

// A UI object: centred anchors, the given size and position.
GameObject* Ui(const std::string& name, GameObject* parent, Vector2 size, Vector2 position = {}) {
    // The parent must not be null, because its inWorld is read here. Canvases, which start without
    // a parent, come from RootCanvas.
    GameObject* go = uibuild::Node(name, parent, parent->inWorld(), size, position);
    go->layer = 5;
    return go;
}

void Stretch(GameObject* go) { uibuild::Stretch(go); }
Image* AddImage(GameObject* go, Color color, bool raycastTarget = false) {
    return uibuild::AddImage(go, color, raycastTarget);
}
Text* AddText(GameObject* go, const std::string& text, int size, Color color = Color::white()) {
    return uibuild::AddText(go, text, size, color);
}

// The canvas starts as a root; BuildSceneRoot parents it afterwards. A higher sortingOrder is
// drawn in front: StartCanvas has 100 and GameCanvas 0, so the loading screen covers the game
// screens.
GameObject* RootCanvas(const std::string& name, bool inWorld, int sortingOrder) {
    GameObject* go = GameObject::Create(name, inWorld);
    go->layer = 5;
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode(RenderMode::ScreenSpaceOverlay);
    canvas->sortingOrder(sortingOrder);
    go->AddComponent<CanvasScaler>();
    return go;
}

// A button that calls method on the handler object's components.
GameObject* AddButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 position,
                      GameObject* handler, const std::string& method, Text** labelOut = nullptr,
                      const std::string& labelName = "Text") {
    GameObject* go = Ui(name, parent, {260, 110}, position);
    // The image has to exist before the button looks it up for targetGraphic. As a raycast target
    // it is also what receives the presses.
    AddImage(go, Color(0.25f, 0.25f, 0.3f, 0.9f), true);
    auto* button = go->AddComponent<Button>();
    button->targetGraphic(go->GetComponent<Image>());
    // The method is bound by its name, so the string has to match a method of the handler's
    // components. Renaming the method alone breaks the button although the build still succeeds.
    button->onClick.AddPersistentCall(handler, method);
    GameObject* text = Ui(labelName, go, {260, 110});
    Text* t = AddText(text, label, 36);
    if (labelOut) *labelOut = t;
    return go;
}

// ---- the loading screen ----

GameObject* BuildLoadingScreen(GameObject* canvas) {
    GameObject* root = Ui("LoadingUI_game", canvas, {kWidth, kHeight});
    Stretch(root);
    auto* ui = root->AddComponent<LoadingUI_game>();

    GameObject* bg = Ui("bg", root, {kWidth, kHeight});
    const Color tileColours[] = {Color(0.98f, 0.80f, 0.86f, 1), Color(0.96f, 0.72f, 0.82f, 1)};
    // Pointers to the component's fields, in the same order as names, so one loop creates and
    // stores all six tiles. Both arrays have to change together.
    Ref<GameObject>* tiles[] = {&ui->p1, &ui->p2, &ui->p3, &ui->d1, &ui->d2, &ui->d3};
    const char* names[] = {"p1", "p2", "p3", "d1", "d2", "d3"};
    for (int i = 0; i < 6; ++i) {
        // P1 covers the screen; P2 and P3 wait above it for the drift down.
        GameObject* tile = Ui(names[i], bg, {kWidth, kHeight}, {0, kHeight * static_cast<float>(i % 3)});
        // i / 3 picks the colour and i % 3 the height. For i = 4 (d2) that is the second colour at
        // y = 2400, the same place as p2.
        AddImage(tile, tileColours[i / 3]);
        *tiles[i] = tile;
    }

    // Two halves 1200 high, centred at 600 and -600, meet at y = 0 and cover the screen.
    GameObject* up = Ui("bg_up", root, {kWidth, kHeight / 2}, {0, kHeight / 4});
    AddImage(up, Color(1, 0.9f, 0.94f, 1));
    GameObject* down = Ui("bg_down", root, {kWidth, kHeight / 2}, {0, -kHeight / 4});
    AddImage(down, Color(1, 0.9f, 0.94f, 1));
    ui->bg_up = up;
    ui->bg_down = down;
    // The curtains open off the screen.
    ui->bg_up_endLocalPosPoint = Ui("bg_up_endLocalPosPoint", root, {10, 10}, {0, kHeight * 0.75f});
    // A half centred at -1800 spans -2400 to -1200, so it ends exactly at the lower screen edge;
    // the upper one mirrors this.
    ui->bg_down_endLocalPosPoint = Ui("bg_down_endLocalPosPoint", root, {10, 10}, {0, -kHeight * 0.75f});

    GameObject* panel = Ui("startShowPanel", root, {kWidth, kHeight});
    ui->startShowPanel = panel;
    GameObject* logos = Ui("logos", panel, {800, 400}, {0, 500});
    for (const char* logo : {"duoLiWen", "suoMiKeBo", "fenGuLuoTa"}) AddImage(Ui(logo, logos, {800, 400}), Color::white());
    ui->logos = logos;
    GameObject* bar = Ui("progressBar", panel, {800, 40}, {0, -700});
    AddImage(bar, Color(0.3f, 0.3f, 0.3f, 1));
    GameObject* fill = Ui("progressValImg", bar, {800, 40});
    Image* fillImage = AddImage(fill, Color(1, 0.45f, 0.6f, 1));
    // A filled image shows only the share given by fillAmount, from 0 to 1, so the bar can grow
    // while its size stays the same.
    fillImage->type(ImageType::Filled);
    fillImage->fillMethod(FillMethod::Horizontal);
    fillImage->fillAmount(0);
    ui->progressValImg = fillImage;
    ui->progrossText = AddText(Ui("progrossText", panel, {300, 60}, {0, -770}), "0%", 40);
    ui->nianLing = Ui("nianLing", panel, {200, 260}, {-400, 1000});
    AddImage(ui->nianLing.get(), Color::white());
    ui->jianKangXinXi_oppo = Ui("jianKangXinXi_oppo", panel, {1000, 200}, {0, -1000});
    AddText(ui->jianKangXinXi_oppo.get(), "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。", 28);
    ui->weChatInfos = Ui("weChatInfos", panel, {1000, 120}, {0, -1120});
    AddText(ui->weChatInfos.get(), "健康游戏忠告", 28);

    // Created after its siblings, so it lies over them. With alpha 0 it is invisible, but as a
    // raycast target it stops presses from reaching what is below.
    GameObject* blocker = Ui("clickBgDang", root, {kWidth, kHeight});
    Stretch(blocker);
    AddImage(blocker, Color(0, 0, 0, 0), true);
    ui->clickBgDang = blocker;
    root->SetActive(false);
    return root;
}

// The simpler start-up bar: its bar with the marker that travels along it, the logos and the notices. Kept
// inactive: nothing opens it.
GameObject* BuildStartLoadingScreen(GameObject* canvas) {
    GameObject* root = Ui("LoadingUI_start", canvas, {kWidth, kHeight});
    Stretch(root);
    auto* ui = root->AddComponent<LoadingUI_start>();
    AddImage(root, Color(1, 0.9f, 0.94f, 1));
    GameObject* logos = Ui("logos", root, {800, 400}, {0, 500});
    for (const char* logo : {"duoLiWen", "suoMiKeBo", "fenGuLuoTa"}) AddImage(Ui(logo, logos, {800, 400}), Color::white());
    ui->logos = logos;
    GameObject* bar = Ui("progressBar", root, {860, 40}, {0, -700});
    AddImage(bar, Color(0.3f, 0.3f, 0.3f, 1));
    Image* fill = AddImage(Ui("progressValImg", bar, {860, 40}), Color(1, 0.45f, 0.6f, 1));
    fill->type(ImageType::Filled);
    fill->fillMethod(FillMethod::Horizontal);
    fill->fillAmount(0);
    ui->progressValImg = fill;
    // A child of the bar, so positions along it count from the bar's centre, from -430 to 430.
    ui->aniObj = Ui("aniObj", bar, {60, 60});
    AddImage(ui->aniObj.get(), Color::white());
    ui->nianLing = Ui("nianLing", root, {200, 260}, {-400, 1000});
    AddImage(ui->nianLing.get(), Color::white());
    ui->jianKangXinXi_oppo = Ui("jianKangXinXi_oppo", root, {1000, 200}, {0, -1000});
    AddText(ui->jianKangXinXi_oppo.get(), "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。", 28);
    root->SetActive(false);
    return root;
}

// ---- the developer panel, the frame-rate display and the hold-to-open area ----

GameObject* BuildTestUI(GameObject* canvas) {
    GameObject* root = Ui("TestUI", canvas, {kWidth, kHeight});
    Stretch(root);
    auto* ui = root->AddComponent<TestUI>();
    Text* caption = nullptr;
    // Parented to root and not to content, so it does not vanish when content is inactive. The
    // buttons inside content also name root as handler, because TestUI sits there.
    AddButton(root, "btn_zhanKaiShouQi", "收起", {-380, 1100}, root, "Btn_zhanKaiShouQi", &caption, "zhanKaiText");
    ui->zhanKaiText = caption;
    ui->fpsText = AddText(Ui("fpsText", root, {300, 60}, {-380, 1020}), "帧数:", 32);
    ui->platmText = AddText(Ui("platmText", root, {300, 60}, {-80, 1020}), "", 32);

    GameObject* content = Ui("content", root, {1000, 600}, {0, 700});
    AddImage(content, Color(0, 0, 0, 0.5f));
    ui->content = content;
    GameObject* field = Ui("inputField_SetLevel", content, {260, 100}, {-300, 200});
    AddImage(field, Color::white(), true);
    auto* input = field->AddComponent<InputField>();
    input->textComponent(AddText(Ui("Text", field, {260, 100}), "", 40, Color::black()));
    input->contentType(InputContentType::IntegerNumber);
    ui->inputField_SetLevel = input;
    AddButton(content, "btn_subLevelNum", "-", {-30, 200}, root, "Btn_subLevelNum");
    AddButton(content, "btn_addLevelNum", "+", {240, 200}, root, "Btn_addLevelNum");
    AddButton(content, "btn_SetLevel", "设置关卡", {-300, 60}, root, "Btn_SetLevel");
    AddButton(content, "btn_ClearGameData", "清除存档", {-30, 60}, root, "Btn_ClearGameData");
    Text* speed = nullptr;
    AddButton(content, "btn_AppPlayerSpeed", "加速:关", {240, 60}, root, "Btn_AppPlayerSpeed", &speed, "fastSpeedText");
    ui->fastSpeedText = speed;
    AddButton(content, "btn_GuoGuan", "过关", {-300, -80}, root, "Btn_GuoGuan");
    root->SetActive(false);
    return root;
}

GameObject* BuildFpsUI(GameObject* canvas) {
    GameObject* root = Ui("FpsUI", canvas, {300, 60}, {380, 1150});
    auto* fps = root->AddComponent<FpsUI>();
    fps->text = AddText(root, "帧数:", 32, Color::green());
    root->SetActive(false);
    return root;
}

GameObject* BuildCheckOpenTestUI(GameObject* canvas) {
    // A transparent corner that takes presses; drawn last on the top canvas.
    GameObject* area = Ui("CheckOpenTestUI", canvas, {120, 120}, {-kWidth / 2 + 60, kHeight / 2 - 60});
    // The area is centred at (-480, 1140), so its 120 square fills the upper left corner exactly.
    // The invisible image is needed: without a raycast target the object would get no presses.
    AddImage(area, Color(0, 0, 0, 0), true);
    area->AddComponent<CheckOpenTestUI>();
    return area;
}

// ---- the sound player ----

GameObject* BuildAudioManager(const Assets& assets, bool inWorld) {
    GameObject* root = Obj("AudioManager", nullptr, inWorld);
    root->AddComponent<AudioListener>();
    auto* audio = root->AddComponent<KO_AudioManager>();
    // Puts each source on an object of its own. With playOnAwake off, nothing sounds until code
    // calls Play.
    auto source = [&](const std::string& name, GameObject* parent, bool loop, AudioClip* clip) {
        GameObject* go = Obj(name, parent, inWorld);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake(false);
        s->loop(loop);
        s->clip(clip);
        return s;
    };
    // The music sources start without a clip; PlayGameBgm loads the one for the game music. The
    // click source gets its clip here because PlayClickUISound only calls Play.
    audio->gameBgmAudioSource = source("gameBgmAudioSource", root, true, nullptr);
    audio->huDongUIBgmSource = source("huDongUIBgmSource", root, true, nullptr);
    audio->clickAudioSource = source("clickAudioSource", root, false, assets.click);
    // PlaySound finds this child by name when it adds sources, so the name has to agree there. The
    // four sources have no clip, which marks them as free.
    GameObject* pool = Obj("AudioSources_sound", root, inWorld);
    for (int i = 1; i <= 4; ++i) audio->soundAudioSources.emplace_back(source("audio_" + std::to_string(i), pool, false, nullptr));
    return root;
}

}  // namespace

const std::vector<ScreenEntry>& Screens() {
    // The order is also the child order under GameCanvas, so later screens are drawn over earlier
    // ones. BuildSceneRoot adds the component by the typeName string, which therefore has to match
    // the component's type name.
    static const std::vector<ScreenEntry> screens = {
        {"mainUI", "KO_MainUI"},
        {"main_Game_UI", "KO_Main_GameUI"},
        {"gameUI", "KO_GameUI"},
        {"huaZhuangUI", "KO_HuaZhuangUI"},
        {"qiCheCaCuUI", "KO_QiCheCaCuUI"},
        {"reviveUI", "KO_ReviveUI"},
        {"matchUI", "KO_MatchUI"},
        {"homeUI", "KO_HomeUI"},
        {"shopUI", "KO_ShopUI"},
        {"huDongUI", "KO_HuDongUI"},
        {"resultUI", "KO_ResultUI"},
        {"boxUI", "KO_BoxUI"},
        {"shouJiFinishUI", "KO_ShouJiFinishUI"},
        {"tipUI", "KO_TipUI"},
        {"maskTipUI", "KO_MaskTipUI"},
        {"guideUI", "KO_GuideUI"},
        {"daPaoUI", "KO_DaPaoUI"},
        {"haoPingUI", "KO_HaoPingUI"},
    };
    return screens;
}

// Several fillers for one name all run, in the order of registration. A name that matches no
// screen or scene root is stored but never called, and a late registration affects only later
// builds.
void AddScreenFiller(const std::string& screenObjectName, ScreenFiller filler) {
    Fillers()[screenObjectName].push_back(std::move(filler));
}

Assets BuildAssets() {
    Assets a;
    a.bgm = AudioClip::Create("bgm", 96.0f);
    a.click = AudioClip::Create("clickClip", 0.15f);
    auto profile = std::make_unique<PostProcessProfile>();
    profile->name = "GlobalVolumeProfile";
    profile->effects = {"Bloom", "ColorGrading", "Vignette"};
    // The raw pointer is taken before the move, which leaves profile empty. The object itself
    // stays in place and belongs to the world from then on, so holders of Assets must not delete
    // it.
    a.volumeProfile = profile.get();
    World::Adopt(std::move(profile));
    return a;
}

GameObject* BuildGlobalVolume(PostProcessProfile* profile, bool inWorld) {
    GameObject* go = GameObject::Create("GlobalVolume", inWorld);
    go->layer = kPostProcessingLayer;
    auto* volume = go->AddComponent<PostProcessVolume>();
    volume->isGlobal = true;
    volume->sharedProfile = profile;
    return go;
}

GameObject* BuildSceneRoot(bool inWorld) {
    GameObject* root = GameObject::Create("scene_root", inWorld);
    GameObject* canvas = RootCanvas("GameCanvas", inWorld, 0);
    canvas->transform()->SetParent(root->transform(), false);
    for (const ScreenEntry& s : Screens()) {
        GameObject* screen = Ui(s.objectName, canvas, {kWidth, kHeight});
        Stretch(screen);
        screen->layer = 5;
        screen->AddComponent(s.typeName);
        auto it = Fillers().find(s.objectName);
        if (it != Fillers().end())
            for (const ScreenFiller& fill : it->second) fill(screen);
        // Comes after the fillers, so a screen ends up inactive even if a filler activated it. The
        // scene roots below are left active.
        screen->SetActive(false);
    }
    GameObject* scenes = Obj("Scenes", root, inWorld);
    for (const char* name : {"ShowModeScene", "LevelScene", "LevelTempScene", "HomeScene"}) {
        // Each root is created and filled before the next one: a filler for LevelScene can find
        // ShowModeScene, but HomeScene does not exist yet.
        GameObject* scene = Obj(name, scenes, inWorld);
        // Scene fillers run after every screen is built, so they may wire screens to what they add.
        auto it = Fillers().find(std::string("Scenes/") + name);
        if (it != Fillers().end())
            for (const ScreenFiller& fill : it->second) fill(scene);
    }
    return root;
}

std::vector<GameObject*> BuildMainSceneRoots(const Assets& assets, bool inWorld) {
    std::vector<GameObject*> roots;

    GameObject* cam = Obj("Main Camera", nullptr, inWorld, {0, 5, -10});
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    roots.push_back(cam);

    GameObject* lights = Obj("Lights", nullptr, inWorld);
    GameObject* main = Obj("mainLight", lights, inWorld, {0, 10, 0});
    main->transform()->localEulerAngles({50, -30, 0});
    // The one light active at first. The other three start inactive but stay children of Lights,
    // where they can be reached through ProjectStart's lights field.
    main->AddComponent<Light>()->shadows(LightShadows::Soft);
    GameObject* car = Obj("carLight", lights, inWorld, {0, 6, 0});
    car->transform()->localEulerAngles({30, 0, 0});
    car->AddComponent<Light>()->intensity(0.6f);
    car->SetActive(false);
    // The car levels' second light, switched by the level loader.
    GameObject* carLevel = Obj("carLevelLight2", lights, inWorld, {0, 8, -4});
    carLevel->transform()->localEulerAngles({60, 0, 0});
    carLevel->AddComponent<Light>()->intensity(0.5f);
    carLevel->SetActive(false);
    // The home's light: the home screen leaves it the only one on.
    GameObject* house = Obj("houseLight", lights, inWorld, {0, 12, 4});
    house->transform()->localEulerAngles({60, 180, 0});
    house->AddComponent<Light>()->intensity(0.9f);
    house->SetActive(false);

    GameObject* audio = BuildAudioManager(assets, inWorld);
    GameObject* events = Obj("EventSystem", nullptr, inWorld);
    events->AddComponent<EventSystem>();

    GameObject* startCanvas = RootCanvas("StartCanvas", inWorld, 100);
    // Siblings are drawn in the order they are created, so the developer panel and the frame rate
    // appear over the loading screens, and the corner area has to be built last to get presses
    // first.
    GameObject* loading = BuildLoadingScreen(startCanvas);
    BuildStartLoadingScreen(startCanvas);
    GameObject* testUI = BuildTestUI(startCanvas);
    GameObject* fps = BuildFpsUI(startCanvas);
    BuildCheckOpenTestUI(startCanvas);

    GameObject* rootPar = Obj("SceneRootPar", nullptr, inWorld);
    BuildSceneRoot(rootPar->inWorld())->transform()->SetParent(rootPar->transform(), false);
    GameObject* others = Obj("SceneOthers", nullptr, inWorld);
    GameObject* testScene = Obj("testScene", nullptr, inWorld);
    Obj("makeLevels", testScene, inWorld);

    GameObject* start = Obj("ProjectStart", nullptr, inWorld);
    auto* save = start->AddComponent<KO_SavaManager>();
    auto* bundles = start->AddComponent<AssestBundleManager>();
    auto* ps = start->AddComponent<ProjectStart>();
    ps->testScene = testScene;
    ps->loadingUI_game = loading->GetComponent<LoadingUI_game>();
    ps->fpsUI = fps->GetComponent<FpsUI>();
    ps->audioManager = audio->GetComponent<KO_AudioManager>();
    ps->saveManager = save;
    ps->abManager = bundles;
    ps->testUI = testUI->GetComponent<TestUI>();
    ps->lights = lights;

    // The start-up controller comes after the objects it drives, so that they are set up when it runs.
    for (GameObject* r : {lights, audio, events, startCanvas, rootPar, others, testScene, start}) roots.push_back(r);
    return roots;
}

std::vector<std::string> WriteBundleFolder(const std::string& contentRoot, const std::string& outFolder) {
    std::vector<std::string> errors;
    fs::path dir = fs::path(outFolder) / kDesktopBundleFolder;
    std::error_code ec;
    // An existing folder is no error, so the export can be repeated. A failure ends the export at
    // once, because no bundle could be written without the folder.
    fs::create_directories(dir, ec);
    if (ec) return {"cannot create " + dir.string() + ": " + ec.message()};
    std::vector<std::string> written;
    // An empty list makes no bundle and no error. Only bundles that succeed enter written, so the
    // manifest is built from those alone; a failure adds a message and the next bundle is still
    // tried.
    auto pack = [&](const std::string& name, const std::vector<std::string>& items) {
        if (items.empty()) return;
        std::string out = (dir / name).string();
        BundleWriteResult r = WriteBundle(name, items, out, contentRoot);
        if (r.ok)
            written.push_back(out);
        else
            errors.push_back(name + ": " + r.error);
    };
    auto folderIfPresent = [&](const std::string& folder) {
        return fs::is_directory(fs::path(contentRoot) / folder) ? std::vector<std::string>{folder}
                                                                : std::vector<std::string>{};
    };
    pack("scene_root", folderIfPresent("SceneRoot"));
    pack("prefab_bundle", folderIfPresent("Prefabs"));
    pack("house_bundle", folderIfPresent("House"));
    // Level bundle k holds the layouts 30 (k - 1) + 1 to 30 k.
    std::vector<std::string> levels[4];
    fs::path levelDir = fs::path(contentRoot) / "Levels";
    if (fs::is_directory(levelDir)) {
        for (const auto& entry : fs::directory_iterator(levelDir)) {
            std::string resourcePath;
            // Skips entries that KindOfFile does not count as resources. For the others,
            // resourcePath is what the name test below reads.
            if (KindOfFile(entry.path().filename().string(), &resourcePath) == ResourceKind::None) continue;
            const std::string prefix = "Level_";
            if (resourcePath.rfind(prefix, 0) != 0) continue;
            // atoi gives 0 when no number follows the prefix, so Level_x fails the range check.
            // Level 30 gives 29 / 30 = 0 and goes to levels_bundle_1, level 31 gives 30 / 30 = 1
            // and goes to levels_bundle_2, and level 120 gives 3, the last list.
            int n = std::atoi(resourcePath.c_str() + prefix.size());
            if (n >= 1 && n <= 120) levels[(n - 1) / 30].push_back("Levels/" + entry.path().filename().string());
        }
    }
    // Names count from 1 and lists from 0. A range without levels leaves its bundle out, and the
    // others keep their numbers.
    for (int k = 0; k < 4; ++k) pack("levels_bundle_" + std::to_string(k + 1), levels[k]);
    // Has to follow every pack call, because it takes the list they filled. It runs even if some
    // bundles failed or none was written.
    BundleWriteResult m = WriteManifestBundle("win64", written, (dir / "win64").string());
    if (!m.ok) errors.push_back("win64: " + m.error);
    return errors;
}

}  // namespace foundationcontent
