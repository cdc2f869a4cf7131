/*
 * Builds the SDK's UI trees, its facade object and its default configuration text in code. Each
 * widget is a root object with child nodes, and its buttons are bound by name to
 * OnBtnClickListener of a component on that root. BuildTemplates gathers six of the trees, and
 * BuildVellUtilsPar then hands them to the facade, so the templates have to be built first.
 * BuildCanvas and BuildConfigText stand apart and need nothing from the others.
 */
#include "sdk/VellContent.h"

#include "engine/json/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBuild.h"
#include "sdk/VellUtils.h"
#include "sdk/VellWidgets.h"

using namespace engine;

namespace vellcontent {

namespace {

// A UI object under parent (or a root): centred anchors, the given size and position.
using engine::uibuild::Node;
using engine::uibuild::Stretch;
Image* AddImage(GameObject* go, Color color, bool raycastTarget = true) {
    return uibuild::AddImage(go, color, raycastTarget);
}
Text* AddText(GameObject* go, const std::string& text, int size, Color color = Color::black()) {
    return uibuild::AddText(go, text, size, color);
}

// A button whose click calls handlerType's OnBtnClickListener on the handler object.
GameObject* AddButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 size,
                      Vector2 position, GameObject* handler, const char* handlerType) {
    GameObject* go = Node(name, parent, false, size, position);
    AddImage(go, Color(0.96f, 0.62f, 0.2f, 1));
    auto* button = go->AddComponent<Button>();
    // The Image has to be on the object already, because GetComponent looks it up here to make it
    // the button's graphic.
    button->targetGraphic(go->GetComponent<Image>());
    // The call is stored as an object, a method name and a component type name. The component
    // itself is not looked up here, so a builder may add it to the handler after its buttons, as
    // BuildNativeBanner does.
    button->onClick.AddPersistentCall(handler, "OnBtnClickListener").component = handlerType;
    // An empty label gives a button without a Text child; BuildRecommentIcon uses this for its
    // download button.
    if (!label.empty()) {
        GameObject* text = Node("Text", go, false, size);
        AddText(text, label, 36, Color::white());
    }
    return go;
}

}  // namespace

// Builds one root with three sibling layers: MainPanel, which starts visible, and CheckPanel and
// ContentPanel, which start inactive. Buttons of all three layers report to the PrivacyPanel
// component on the root. BtnOK and BtnCancel occur once in each layer, so a name alone does not
// identify a button; its parent is needed as well.
GameObject* BuildPrivacyPanel(bool inWorld) {
    GameObject* root = Node("PrivacyPanel", nullptr, inWorld, {0, 0});
    Stretch(root);
    AddImage(root, Color(0, 0, 0, 0.6f));
    root->AddComponent<PrivacyPanel>();
    const char* type = PrivacyPanel::TypeName;

    GameObject* main = Node("MainPanel", root, inWorld, {860, 900});
    AddImage(main, Color::white());
    AddText(Node("Title", main, inWorld, {800, 100}, {0, 360}), "用户协议与隐私政策", 48);
    AddText(Node("Desc", main, inWorld, {780, 420}, {0, 80}),
            "请您在使用本游戏前仔细阅读并同意《用户协议与隐私政策》。", 34);
    AddButton(main, "linkDesc", "《用户协议与隐私政策》", {600, 80}, {0, -190}, root, type);
    AddButton(main, "BtnOK", "同意", {320, 110}, {-190, -340}, root, type);
    AddButton(main, "BtnCancel", "不同意", {320, 110}, {190, -340}, root, type);

    GameObject* check = Node("CheckPanel", root, inWorld, {860, 620});
    AddImage(check, Color::white());
    AddText(Node("Desc", check, inWorld, {780, 300}, {0, 100}), "您需要同意《用户协议与隐私政策》才能继续游戏。", 34);
    AddButton(check, "BtnOK", "同意并继续", {320, 110}, {-190, -200}, root, type);
    AddButton(check, "BtnCancel", "退出游戏", {320, 110}, {190, -200}, root, type);
    // Deactivated only after its children are built, so that just the main panel shows at first.
    check->SetActive(false);

    GameObject* content = Node("ContentPanel", root, inWorld, {0, 0});
    Stretch(content);
    AddImage(content, Color::white());
    GameObject* scroll = Node("ContentScoView", content, inWorld, {0, 0});
    Stretch(scroll, 60);
    AddImage(scroll, Color(0.95f, 0.95f, 0.95f, 1));
    GameObject* viewport = Node("Viewport", scroll, inWorld, {0, 0});
    Stretch(viewport);
    GameObject* pages = Node("Content", viewport, inWorld, {0, 850});
    auto* pagesRect = dynamic_cast<RectTransform*>(pages->transform());
    // Both anchors lie on the viewport's top edge and span its width, and the pivot is at the top
    // centre. The page list therefore hangs from the top, and a larger height extends it
    // downwards.
    pagesRect->anchorMin({0, 1});
    pagesRect->anchorMax({1, 1});
    pagesRect->pivot({0.5f, 1});
    // With the anchors spanning the width, the x value is a difference from the viewport's width:
    // 0 means equally wide. The y value is a plain height because both anchors share the same y.
    pagesRect->sizeDelta({0, 850});
    Node("lastObjBu", pages, inWorld, {100, 200});
    auto* scrollRect = scroll->AddComponent<ScrollRect>();
    // The scroll view moves the Content node inside Viewport, and with horizontal switched off it
    // scrolls only up and down.
    scrollRect->content = pagesRect;
    scrollRect->viewport = dynamic_cast<RectTransform*>(viewport->transform());
    scrollRect->horizontal = false;

    GameObject* buttons = Node("BtnView", content, inWorld, {860, 160}, {0, -800});
    AddButton(buttons, "BtnOK", "同意", {320, 110}, {-190, 0}, root, type);
    AddButton(buttons, "BtnCancel", "不同意", {320, 110}, {190, 0}, root, type);
    // BtnView and SubjectView start hidden, while LoadingText and the close button stay active.
    // Activating ContentPanel alone thus shows the loading text first.
    buttons->SetActive(false);
    GameObject* subject = Node("SubjectView", content, inWorld, {860, 160}, {0, -600});
    AddText(Node("subject", subject, inWorld, {860, 70}, {0, 40}), "", 30);
    AddText(Node("email", subject, inWorld, {860, 70}, {0, -40}), "", 30);
    subject->SetActive(false);
    AddText(Node("LoadingText", content, inWorld, {600, 100}), "加载中...", 40);
    AddButton(content, "BtnCloseContent", "返回", {200, 90}, {400, 1100}, root, type);
    content->SetActive(false);
    return root;
}

namespace {

// Builds a button whose root is its own click handler. The privacy flag selects both the component
// and the type name stored in the click call; the two choices must agree, or the call would name a
// component the root does not carry.
GameObject* CornerWidget(const char* name, const char* label, bool inWorld, bool privacy) {
    GameObject* root = Node(name, nullptr, inWorld, {200, 100});
    AddImage(root, Color(0.2f, 0.6f, 0.95f, 1));
    if (privacy)
        root->AddComponent<PrivacyWidget>();
    else
        root->AddComponent<MoreGameWidget>();
    auto* button = root->AddComponent<Button>();
    button->targetGraphic(root->GetComponent<Image>());
    button->onClick.AddPersistentCall(root, "OnBtnClickListener").component =
        privacy ? PrivacyWidget::TypeName : MoreGameWidget::TypeName;
    AddText(Node("Text", root, inWorld, {200, 100}), label, 30, Color::white());
    return root;
}

// A simulated ad: a background that lets touches through, a label, and its two buttons.
GameObject* AdWidget(const char* name, Vector2 size, Vector2 position, const char* label, bool inWorld,
                     const char* handlerType) {
    GameObject* root = Node(name, nullptr, inWorld, size, position);
    AddImage(root, Color(0.3f, 0.3f, 0.3f, 0.9f), false);
    AddText(Node("AdLabel", root, inWorld, {size.x, 80}), label, 36, Color::white());
    // Centred 60 units above the bottom edge; being 80 high, it leaves a gap of 20. For the
    // 200-high banner, y is -100 + 60 = -40.
    AddButton(root, "BtnDownLoad", "下载", {220, 80}, {0, -size.y / 2 + 60}, root, handlerType);
    // Centred 45 units in from the right and top edges, which leaves 10 units around a 70-unit
    // square. For the 1080 x 200 banner this gives x = 540 - 45 = 495 and y = 100 - 45 = 55.
    AddButton(root, "BtnClose", "X", {70, 70}, {size.x / 2 - 45, size.y / 2 - 45}, root, handlerType);
    return root;
}

}  // namespace

GameObject* BuildPrivacyWidget(bool inWorld) { return CornerWidget("PrivacyWidget", "隐私协议", inWorld, true); }

GameObject* BuildMoreGamesWidget(bool inWorld) { return CornerWidget("MoreGamesWidget", "更多游戏", inWorld, false); }

GameObject* BuildNativeBanner(bool inWorld) {
    // The banner is 200 high and centred at -860, so it covers -960 to -760: flush with the bottom
    // of a 1920-high canvas whose origin is its centre.
    GameObject* root = AdWidget("NativeBanner", {1080, 200}, {0, -860}, "广告 Banner", inWorld, NativeBannerAd::TypeName);
    root->AddComponent<NativeBannerAd>();
    return root;
}

GameObject* BuildNativeIntersititial(bool inWorld) {
    GameObject* root = AdWidget("NativeIntersititial", {720, 900}, {0, 0}, "广告 插屏", inWorld,
                                NativeIntersititialAd::TypeName);
    root->AddComponent<NativeIntersititialAd>();
    return root;
}

GameObject* BuildNativeIcon(bool inWorld) {
    GameObject* root = AdWidget("NativeIcon", {200, 240}, {0, 0}, "ICON", inWorld, NativeIconAd::TypeName);
    root->AddComponent<NativeIconAd>();
    return root;
}

// Unlike the other widgets, this one keeps its visuals under a backGround child, and the root
// carries only the component. Its component also needs two references, set at the end of the
// build.
GameObject* BuildRecommentIcon(bool inWorld) {
    GameObject* root = Node("RecommentIcon", nullptr, inWorld, {200, 240});
    auto* icon = root->AddComponent<RecommentIcon>();
    GameObject* background = Node("backGround", root, inWorld, {200, 240});
    AddImage(background, Color(1, 0.85f, 0.3f, 1));
    AddButton(background, "BtnDownLoad", "", {180, 180}, {0, 20}, root, RecommentIcon::TypeName);
    AddButton(background, "BtnClose", "X", {60, 60}, {80, 100}, root, RecommentIcon::TypeName);
    GameObject* title = Node("txtTitle", background, inWorld, {200, 50}, {0, -95});
    // The component gets direct pointers to the background and the title text. The title is built
    // empty, so its text has to be filled in later through txtTitle.
    icon->backGround = background;
    icon->txtTitle = AddText(title, "", 28);
    return root;
}

// Builds the trees with the default inWorld = false. The RecommentIcon tree has no field in
// Templates and has to be built by its own call.
Templates BuildTemplates() {
    Templates t;
    t.privacyPanel = BuildPrivacyPanel();
    t.privacyWidget = BuildPrivacyWidget();
    t.moreGamesWidget = BuildMoreGamesWidget();
    t.nativeBanner = BuildNativeBanner();
    t.nativeIntersititial = BuildNativeIntersititial();
    t.nativeIcon = BuildNativeIcon();
    return t;
}

GameObject* BuildVellUtilsPar(const Templates& templates, bool inWorld) {
    GameObject* root = GameObject::Create("VellUtilsPar", inWorld);
    GameObject* child = GameObject::Create("VellUtils", inWorld);
    child->transform()->SetParent(root->transform(), false);
    // Inactive, so that the facade is created only when start-up activates it.
    child->SetActive(false);
    auto* facade = child->AddComponent<VellUtils>();
    // The facade receives the template pointers themselves, so the trees must stay alive as long
    // as it may instantiate from them. A null field in Templates is passed on as null.
    facade->privacyPanelPrefab = templates.privacyPanel;
    facade->privacyWidgetPrefab = templates.privacyWidget;
    facade->moreGamesWidgetPrefab = templates.moreGamesWidget;
    facade->nativeBannerPrefab = templates.nativeBanner;
    facade->nativeIntersititialPrefab = templates.nativeIntersititial;
    facade->nativeIconPrefab = templates.nativeIcon;
    return root;
}

GameObject* BuildCanvas(bool inWorld) {
    GameObject* root = GameObject::Create("Canvas", inWorld);
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode(RenderMode::ScreenSpaceOverlay);
    canvas->sortingOrder(100);
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    // 0 scales by width alone, so the canvas stays 1080 units wide and its height follows the
    // screen's shape. A 540 x 1200 screen has scale 0.5 and is 2400 units high, not 1920.
    scaler->matchWidthOrHeight = 0;
    return root;
}

std::string BuildConfigText() {
    JsonValue other = JsonValue::Object();
    other.Set("dorn_app_id", "runway");
    // Settings: given on the command line; secrets (the AES values) are never part of content.
    other.Set("main_url", "");
    other.Set("privacy_img_path", "");
    other.Set("company_subject", "");
    other.Set("company_contact", "");

    JsonValue locations = JsonValue::Array();
    // Gives seven entries, for locations 0 to 6 inclusive, each with both kinds of ad switched on.
    for (int location = 0; location <= 6; ++location) {
        JsonValue entry = JsonValue::Object();
        entry.Set("location", location);
        entry.Set("show_banner_ad", true);
        entry.Set("show_intersitial_ad", true);
        locations.Add(entry);
    }
    JsonValue test = JsonValue::Object();
    test.Set("show_log_to_console", false);
    test.Set("is_privacy", false);
    test.Set("is_more_game", false);
    test.Set("vell_game_real_name", 0);
    test.Set("show_good_review_interval", 3);
    test.Set("ad_location_configs", locations);
    test.Set("interval_time_show_cp", -1);
    test.Set("banner_refresh_time", -1);
    test.Set("native_icon_refresh_time", 15);
    test.Set("first_show_ad_time", 0);
    test.Set("interstitial_show_interval_time", 30);
    test.Set("interstitial_delay_show_time", 0);
    test.Set("move_btn_banner_show_interval", -1);
    test.Set("move_btn_banner_start_count", -1);
    test.Set("move_btn_banner_max_count", -1);
    test.Set("move_btn_banner_delay_time", -1);
    // showGameOverAd needs an interval above 0, so -1 keeps videos off at the end of a level. The
    // show type and video type below matter only once a configuration sets a positive interval.
    test.Set("auto_video_interval", -1);
    test.Set("auto_video_show_type", "all");
    test.Set("auto_video_type", "full_video");
    // The game's remote switches, as texts the game compares with "true".
    const std::pair<const char*, const char*> switches[] = {
        {"showGirlTip", "false"},
        {"showMakeup", "false"},
        {"showVedioGetTargetClothes", "false"},
        {"isShowIntersititial_houseUI", "false"},
        {"isShowIntersititial_shopUI", "false"},
        {"isShowIntersiti_restartGame", "true"},
        {"isShowBanner_gameUI", "true"},
        {"isShowBanner_huDongUI", "true"},
        {"isShowBanner_jieSuanUI", "true"},
        {"isShowBanner_matchUI", "true"},
        {"autoFinishMakeup", "true"},
        {"showDanceMoneyVal", "false"},
        {"minEnterHouseLevel", "4"},
        {"isDirectEndLevel", "false"},
        {"rightDoorColor", "green"},
        {"isAutoEnterLevel_1", "false"},
        {"isUseNiBaRen", "true"},
        {"isOpenAdPoint_Level_5", "false"},
        {"isOpenLevelGuide", "true"},
        {"isAutoEnterHouse", "false"},
    };
    // Each value is stored as a JSON string, including minEnterHouseLevel, which is the text "4"
    // and not the number 4.
    for (const auto& [key, value] : switches) test.Set(key, value);

    JsonValue doc = JsonValue::Object();
    doc.Set("other", other);
    doc.Set("test", test);
    return doc.ToJson();
}

}  // namespace vellcontent
