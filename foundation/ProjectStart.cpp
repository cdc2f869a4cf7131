/*
 * Starts the game and ties its scene to one global object. Start settles shadows, screen ratio,
 * language, erasure and test values in that order, then opens the loading screen with LoadRes as
 * its bar-full action. LoadRes takes the scene root from the scene itself or from a remote bundle
 * and hands it to OnLoadFinsh, which fills the screen and scene fields by fixed paths and then
 * activates the first screens. Code that runs before that point finds those fields unbound, which
 * is what the step-named lookups Get and Has report.
 */
#include "foundation/ProjectStart.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Render.h"
#include "foundation/AssestBundleManager.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/TestUI.h"
#include "foundation/character/KO_Res_Other.h"
#include "screens/KO_BoxUI.h"
#include "screens/KO_DaPaoUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_GuideUI.h"
#include "screens/KO_HaoPingUI.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MaskTipUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_QiCheCaCuUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_ReviveUI.h"
#include "screens/KO_TipUI.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellUtils.h"

using namespace engine;

// The error is logged here, so a caller only has to test the pointer and stop. The template
// overload in the header goes through this one first and adds its own error only when the root
// exists, so a missing root is reported once per lookup.
ProjectStart* ProjectStart::Get(std::string_view step) {
    ProjectStart* root = Instance.get();
    if (!root) LogMissing(step, "global root");
    return root;
}

// With step "CloseBox" and what "global root" the log reads "CloseBox: no global root".
void ProjectStart::LogMissing(std::string_view step, std::string_view what) {
    Debug::LogError(std::string(step) + ": no " + std::string(what));
}

// Hands over the base class's fields first, then its own by name. The names are plain strings, so
// renaming a member does not change the name the visitor sees.
void ProjectStart::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("testScene", testScene);
    v("loadingUI_game", loadingUI_game);
    v("fpsUI", fpsUI);
    v("audioManager", audioManager);
    v("saveManager", saveManager);
    v("abManager", abManager);
    v("mainUI", mainUI);
    v("main_Game_UI", main_Game_UI);
    v("gameUI", gameUI);
    v("huaZhuangUI", huaZhuangUI);
    v("qiCheCaCuUI", qiCheCaCuUI);
    v("reviveUI", reviveUI);
    v("matchUI", matchUI);
    // homeUI and shopUI are bound at run time by their type names; their classes belong to the home library.
    v("huDongUI", huDongUI);
    v("levelResultUI", levelResultUI);
    v("boxUI", boxUI);
    // shouJiFinishUI is bound at run time by its type name; its class belongs to the home library.
    v("tipUI", tipUI);
    v("guideUI", guideUI);
    v("daPaoUI", daPaoUI);
    v("maskTipUI", maskTipUI);
    v("haoPingUI", haoPingUI);
    v("testUI", testUI);
    v("ShowModeScene", ShowModeScene);
    v("levelScene", levelScene);
    v("levelTempScene", levelTempScene);
    v("homeScene", homeScene);
    v("resOther", resOther);
    v("mainLight", mainLight);
    v("screenWidth", screenWidth);
    v("screenHeight", screenHeight);
    v("screenRatios", screenRatios);
    v("lights", lights);
}

namespace {

// The child of the scene object "Lights", inactive ones included; any root of that name may hold it.
Transform* LightsChild(const std::string& name) {
    // The search goes on past a "Lights" root that lacks the child, so with several such roots the
    // first one that holds it wins. Callers must expect null.
    for (GameObject* root : World::roots())
        if (root->name == "Lights")
            if (Transform* t = root->transform()->Find(name)) return t;
    return nullptr;
}

}  // namespace

void ProjectStart::Awake() { Instance = this; }

void ProjectStart::Start() {
    // 1. The global root.
    Instance = this;

    // 2. A web-browser build draws no shadows.
    if (Application::platform() == RuntimePlatform::WebGLPlayer && lights) {
        // Reaches direct children only, and only a Light on the child object itself; lights nested
        // deeper keep their shadows.
        for (Transform* child : lights->transform()->children())
            if (Light* l = child->gameObject()->GetComponent<Light>()) l->shadows(LightShadows::None);
    }

    // 3. Screen size and the long side over the short side.
    screenWidth = static_cast<float>(Screen::width);
    screenHeight = static_cast<float>(Screen::height);
    // The result is the same in portrait and landscape and is at least 1 for any real screen: 1080
    // by 2400 and 2400 by 1080 both give about 2.22. Both sizes are already floats, so the
    // division keeps its fraction.
    screenRatios = screenWidth < screenHeight ? screenHeight / screenWidth : screenWidth / screenHeight;

    // 4. The SDK; start-up neither waits for it nor depends on it later.
    VellUtils::LaunchAdCompent();

    // 5.
    Debug::Log("本地包版本号：" + MyGameManager::locationVersionNum);

    // 6. The main light.
    Transform* main = LightsChild("mainLight");
    // Stays empty when the child or its Light component is missing, so users of mainLight have to
    // test it.
    mainLight = main ? main->gameObject()->GetComponent<Light>() : nullptr;

    // 7.
    if (testScene) testScene->SetActive(false);

    // 8.
    MyTool::SetShadowDistance(20);

    // 9. The language: the system's outside the editor, then the build's forced one.
    if (!Application::isEditor()) {
        // In the editor this block is skipped and the configured language stands. Elsewhere the
        // three Chinese variants all become Chinese and everything else becomes English.
        SystemLanguage sys = Application::systemLanguage();
        bool chinese = sys == SystemLanguage::Chinese || sys == SystemLanguage::ChineseSimplified ||
                       sys == SystemLanguage::ChineseTraditional;
        MyGameManager::language = chinese ? MyLanguage::Chinese : MyLanguage::English;
    }
    // Must stay after the system check, or the check would overwrite the forced language. The
    // value empty means nothing is forced.
    if (MyGameManager::mandatoryLanguage != MyLanguage::empty) MyGameManager::language = MyGameManager::mandatoryLanguage;

    // 10.
    Debug::Log(std::string("MyGameManager.language: ") + ToString(MyGameManager::language));

    // 11. Erasing comes before the test values.
    if (MyGameManager::isClearGameData) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        Debug::Log("游戏存档已清除。");
    }

    // 12.
    ApplyTestSwitches();

    // 13. The privacy panel on the OPPO quick-game channel only.
    bool oppo = PlatUtils::isOppoKyx() ||
                (Application::isEditor() && MyGameManager::testPlatform == RunningPlatform::OppoMiniGame);
    // Both conditions are required: openAd and the channel. In the editor a testPlatform of
    // OppoMiniGame stands in for the channel.
    if (VellUtils::openAd && oppo) VellUtils::showPrivacyPanel(false);

    // 14. The loading screen, with the scene-root load as its bar-full action.
    Ref<ProjectStart> self(this);
    // The action runs later, when the bar is full, and this object may have been destroyed by
    // then. It therefore holds a Ref and tests it instead of capturing the bare pointer.
    ProjectCommonFun::OpenLoadingUI(LoadingUiName::Game, [self] {
        if (self) self->LoadRes();
    });

    // 15.
    if (fpsUI) fpsUI->gameObject()->SetActive(MyGameManager::isShowFps);
}

// For the numeric switches -1 means leave the saved value alone, so 0 remains usable as a test
// value. The boolean switches only grant things; switched off, they take nothing back.
void ProjectStart::ApplyTestSwitches() {
    const KO_SavaManager* s = saveManager.operator->();
    if (MyGameManager::test_setLevel != -1) s->CuurrLevel(MyGameManager::test_setLevel);
    if (MyGameManager::test_setMoney != -1) s->CurrMoney(MyGameManager::test_setMoney);
    if (MyGameManager::test_setKey != -1) s->CurrKey(MyGameManager::test_setKey);
    if (MyGameManager::test_setShouJiPinJinDu != -1) s->ShouJiPinNum(MyGameManager::test_setShouJiPinJinDu);
    if (MyGameManager::test_setShouJiPinJinDuSum != -1) s->ShouJiPinJinDu(MyGameManager::test_setShouJiPinJinDuSum);
    if (MyGameManager::isTest_Own_XiaoNiao) s->hasGet_xiaoNiao(1);
    if (MyGameManager::isTest_Own_WuGui) s->hasGet_wuGui(1);
    // Runs after the single switches, so its ShouJiPinJinDu(2) is written later than a value from
    // test_setShouJiPinJinDuSum.
    if (MyGameManager::isTest_Own_AllXiaoWuChongWus) {
        s->ShouJiPinJinDu(2);
        s->hasGet_wuGui(1);
        s->hasGet_xiaoNiao(1);
        s->hasGet_xueRen(1);
        s->hasGet_chongWuZuoQi_1_huiLu(1);
        s->hasGet_chongWuZuoQi_2_konLong(1);
        s->hasGet_chongWuZuoQi_3_lang(1);
        s->hasGet_chongWuZuoQi_4_niu(1);
    }
    // Both ends are included, so car ids 1 to 11 are saved.
    if (MyGameManager::isTest_Own_AllCar)
        for (int id = 1; id <= 11; ++id) s->SaveNewCar(id);
}

// In resource mode the binding happens inside this call. In remote mode it waits for the callback
// given to the bundle manager, so the screens may still be unbound when this returns.
void ProjectStart::LoadRes() {
    GameObject* par = GameObject::Find("SceneRootPar");
    if (MyGameManager::loadAssestMode == LoadAssestMode::Resource) {
        Transform* root = par ? par->transform()->Find("scene_root") : nullptr;
        OnLoadFinsh(root ? root->gameObject() : nullptr);
    } else if (MyGameManager::loadAssestMode == LoadAssestMode::AssestBundle_Remote) {
        Ref<ProjectStart> self(this);
        // The same guard as in Start: the callback does nothing once this object is gone.
        abManager->Init([self] {
            if (!self) return;
            // The holder is looked up again here because the pointer found before Init could be
            // stale by the time the callback runs.
            GameObject* holder = GameObject::Find("SceneRootPar");
            // The scene's built-in copy stands in for the resource mode only: the bundle's root replaces it.
            if (Transform* builtIn = holder ? holder->transform()->Find("scene_root") : nullptr)
                DestroyImmediate(builtIn->gameObject());
            // The built-in copy is already gone at this point, so the two scene roots never stand
            // side by side under the holder.
            GameObject* prefab =
                AssestBundleManager::LoadAbRes<GameObject>(AssestBundleManager::scene_root.get(), "scene_root");
            if (!prefab) {
                Debug::LogError("scene_root could not be loaded from its bundle; the screens stay unbound");
                return;
            }
            GameObject* instance = Instantiate(prefab, holder ? holder->transform() : nullptr, false);
            self->OnLoadFinsh(instance);
        });
    }
}

namespace {

// Gives an empty Ref when the root, the path or the component is missing, and logs nothing. A path
// that no longer matches the scene therefore shows up only as an unbound field.
template <class T>
Ref<T> Bind(Transform* root, const char* path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? Ref<T>(t->gameObject()->GetComponent<T>()) : Ref<T>();
}

// For screens of libraries that stand above the foundation: the component is found by its registered type name.
void BindByTypeName(RefBase& field, Transform* root, const char* path, const char* typeName) {
    // Needs no class definition, only a type registered under typeName. A failed lookup clears the
    // field rather than keeping its earlier value.
    Transform* t = root ? root->Find(path) : nullptr;
    field.setObject(t ? t->gameObject()->GetComponent(typeName) : nullptr);
}

// Binds the object itself, for the scene roots, where no particular component is wanted.
Ref<GameObject> BindObject(Transform* root, const char* path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? Ref<GameObject>(t->gameObject()) : Ref<GameObject>();
}

}  // namespace

// The paths are relative to sceneRoot and must match the object names in the scene.
void ProjectStart::OnLoadFinsh(GameObject* sceneRoot) {
    Transform* root = sceneRoot ? sceneRoot->transform() : nullptr;
    mainUI = Bind<KO_MainUI>(root, "GameCanvas/mainUI");
    main_Game_UI = Bind<KO_Main_GameUI>(root, "GameCanvas/main_Game_UI");
    gameUI = Bind<KO_GameUI>(root, "GameCanvas/gameUI");
    huaZhuangUI = Bind<KO_HuaZhuangUI>(root, "GameCanvas/huaZhuangUI");
    qiCheCaCuUI = Bind<KO_QiCheCaCuUI>(root, "GameCanvas/qiCheCaCuUI");
    reviveUI = Bind<KO_ReviveUI>(root, "GameCanvas/reviveUI");
    matchUI = Bind<KO_MatchUI>(root, "GameCanvas/matchUI");
    BindByTypeName(homeUI, root, "GameCanvas/homeUI", "KO_HomeUI");
    BindByTypeName(shopUI, root, "GameCanvas/shopUI", "KO_ShopUI");
    huDongUI = Bind<KO_HuDongUI>(root, "GameCanvas/huDongUI");
    // The field and the object have different names here: levelResultUI is found at "resultUI".
    levelResultUI = Bind<KO_ResultUI>(root, "GameCanvas/resultUI");
    boxUI = Bind<KO_BoxUI>(root, "GameCanvas/boxUI");
    BindByTypeName(shouJiFinishUI, root, "GameCanvas/shouJiFinishUI", "KO_ShouJiFinishUI");
    tipUI = Bind<KO_TipUI>(root, "GameCanvas/tipUI");
    maskTipUI = Bind<KO_MaskTipUI>(root, "GameCanvas/maskTipUI");
    guideUI = Bind<KO_GuideUI>(root, "GameCanvas/guideUI");
    daPaoUI = Bind<KO_DaPaoUI>(root, "GameCanvas/daPaoUI");
    haoPingUI = Bind<KO_HaoPingUI>(root, "GameCanvas/haoPingUI");
    // The scene roots have to be bound before mainUI is activated below, because in resource mode
    // a level is loaded inside that activation.
    ShowModeScene = BindObject(root, "Scenes/ShowModeScene");
    levelScene = BindObject(root, "Scenes/LevelScene");
    levelTempScene = BindObject(root, "Scenes/LevelTempScene");
    homeScene = BindObject(root, "Scenes/HomeScene");

    // In resource mode the start screen loads the level inside this call.
    tipUI->gameObject()->SetActive(true);
    mainUI->gameObject()->SetActive(true);

    // testUI is not looked up under the scene root like the screens above; it keeps the reference
    // it already had.
    if (testUI) testUI->gameObject()->SetActive(MyGameManager::test_isOpenTestUI);

    Camera* cam = Camera::main();
    if (cam) {
        auto* layer = cam->gameObject()->AddComponent<PostProcessLayer>();
        layer->volumeTrigger = cam->transform();
        // The mask is found by layer name, which RegisterFoundationTypes assigns, so that
        // registration has to come first.
        layer->volumeLayer = LayerMask::GetMask("PostProcessing");
        layer->antialiasingMode = AntialiasingMode::None;
        // Keeps invalid pixels from spreading through later effects such as blurs.
        layer->stopNaNPropagation = true;
    }

    // The volume is optional: when the prefab is missing, nothing is instantiated and the game
    // goes on without it.
    GameObject* volume = MyTool::LoadRes<GameObject>("Prefabs/GlobalVolume", AssestBundleManager::prefab_bundle.get());
    GameObject* others = GameObject::Find("SceneOthers");
    if (volume) Instantiate(volume, others ? others->transform() : nullptr, false);
}

// The light is searched for on each call, inactive objects included. That is what lets this method
// find it again after CloseCarLight has deactivated it. Without a "carLight" child both methods do
// nothing.
void ProjectStart::OpenCarLight() {
    if (Transform* car = LightsChild("carLight")) car->gameObject()->SetActive(true);
}

void ProjectStart::CloseCarLight() {
    if (Transform* car = LightsChild("carLight")) car->gameObject()->SetActive(false);
}

// Fires once per key press, not while Space is held, and runs the same handler that is registered
// for the test panel's button.
void ProjectStart::Update() {
    if (Input::GetKeyDown(KeyCode::Space) && testUI) testUI->Btn_GuoGuan();
}

// -1 switches the artificial load off; any other value is passed on at every fixed step.
void ProjectStart::FixedUpdate() {
    if (MyGameManager::test_HeavyOperation != -1) MyTool::HeavyOperation(MyGameManager::test_HeavyOperation);
}
