// The facade's widgets: simulated ads, the toast, the privacy panel and the corner buttons, and the
// placement rule.
#include "engine/assets/Resources.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellAdParame.h"
#include "sdk/VellLocalStorage.h"
#include "sdk/VellTimer.h"
#include "sdk/VellUtils.h"
#include "sdk/VellWidgets.h"

using namespace engine;

namespace {

// Builds the SDK's widgets from the facade's templates, places them under the scene object named
// "Canvas" and removes them again. Each templated widget has one static reference to its live
// object, and creating it again destroys the previous one first; the toast has no such reference
// and removes itself by timer. Corner buttons and the icon get their position from
// setNodeTransform, while banner, interstitial and panel set their own scale. The privacy panel is
// tied to a queue of close listeners, which wait until consent is stored or emitPrivacyEvent runs
// them.
GameObject* CanvasObject() { return GameObject::Find("Canvas"); }

Transform* CanvasTransform() {
    GameObject* canvas = CanvasObject();
    return canvas ? canvas->transform() : nullptr;
}

// Takes a pointer to member so that one lookup serves all the template fields. Null means either
// that there is no facade or that the scene left the template unset, and callers treat both as a
// missing prefab.
GameObject* Template(Ref<GameObject> VellUtils::*field) {
    VellUtils* facade = VellUtils::instance.get();
    return facade ? ((*facade).*field).get() : nullptr;
}

// Does nothing to an empty or already destroyed reference, so callers need not check first. The
// reference is cleared at once and cannot lead to the doomed object.
void DestroyLive(Ref<GameObject>& live) {
    if (GameObject* go = live.get()) Destroy(go);
    live = nullptr;
}

// Guards against a zero size: a canvas without a RectTransform measures 0, and 0 / 1080 would make
// the widget invisible.
float PositiveOrOne(float scale) { return scale > 0 ? scale : 1.0f; }

// A transform that is not a RectTransform, or a null one, measures zero, so the placement
// arithmetic treats it as a point.
Vector2 RectSize(const Transform* t) {
    const auto* rect = dynamic_cast<const RectTransform*>(t);
    if (!rect) return Vector2::zero();
    const Rect r = rect->rect();
    return {r.width, r.height};
}

// A new UI object under a parent, not keeping its world position.
GameObject* NewUiObject(const std::string& name, Transform* parent, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    auto* rect = go->AddComponent<RectTransform>();
    if (parent) rect->SetParent(parent, false);
    rect->sizeDelta(size);
    return go;
}

}  // namespace

// ---- simulated ads ----

NativeBannerAd* VellUtils::createNativeBanner() {
    showLog("[createNativeBanner]");
    // Runs before the template check, so when null is returned no old banner is left either.
    destroyBanner();
    GameObject* prefab = Template(&VellUtils::nativeBannerPrefab);
    if (!prefab) {
        showLog("原生Banner预制体不存在！");
        return nullptr;
    }
    GameObject* go = Instantiate(prefab, CanvasTransform(), false);
    float scale = 1;
    GameObject* canvasGo = CanvasObject();
    const Canvas* canvas = canvasGo ? canvasGo->GetComponent<Canvas>() : nullptr;
    // Only a world-space canvas needs a factor taken from its own size; other modes keep 1. A
    // canvas 2400 wide and 1080 high gives 2400 / 1920 = 1.25, and one 540 wide and 960 high gives
    // 540 / 1080 = 0.5.
    if (canvas && canvas->renderMode() == RenderMode::WorldSpace) {
        const Vector2 size = RectSize(canvasGo->transform());
        scale = size.x > size.y ? size.x / 1920.0f : size.x / 1080.0f;
    }
    scale = PositiveOrOne(scale);
    go->transform()->localScale({scale, scale, scale});
    nativeBanner = go;
    return go->GetComponent<NativeBannerAd>();
}

void VellUtils::destroyBanner() { DestroyLive(nativeBanner); }

NativeIntersititialAd* VellUtils::createNativeIntersitial() {
    showLog("[createNativeIntersitial]");
    DestroyLive(nativeIntersititial);
    GameObject* prefab = Template(&VellUtils::nativeIntersititialPrefab);
    if (!prefab) {
        showLog("原生插屏预制体不存在！");
        return nullptr;
    }
    GameObject* go = Instantiate(prefab, CanvasTransform(), false);
    const float w = static_cast<float>(Screen::width);
    // Landscape takes 70% of the width ratio: 1920 x 1080 gives 0.7, while portrait 1080 x 1920
    // gives 1. A square screen counts as portrait.
    const float scale = PositiveOrOne(Screen::height < Screen::width ? w / 1920.0f * 0.7f : w / 1080.0f);
    go->transform()->localScale({scale, scale, scale});
    go->transform()->localPosition(Vector3::zero());
    nativeIntersititial = go;
    return go->GetComponent<NativeIntersititialAd>();
}

NativeIconAd* VellUtils::createNativeIcon(VellAdParame& placement) {
    destroyNativeIcon();
    GameObject* prefab = Template(&VellUtils::nativeIconPrefab);
    if (!prefab) {
        showLog("原生悬浮ICON预制体不存在！");
        return nullptr;
    }
    GameObject* go = Instantiate(prefab, CanvasTransform(), false);
    // The icon starts under the Canvas, but this moves it to the placement's parent if there is
    // one; otherwise the Canvas is written into the caller's placement.
    setNodeTransform(go, placement);
    nativeIcon = go;
    return go->GetComponent<NativeIconAd>();
}

void VellUtils::destroyNativeIcon() { DestroyLive(nativeIcon); }

void VellUtils::showMsg(const std::string& text) {
    if (!openAd) return;
    Transform* canvas = CanvasTransform();
    // NewUiObject accepts a null parent and would leave the toast outside any canvas, so it stops
    // here.
    if (!canvas) {
        showLog("showMsg: no Canvas", VellLogType::Warn);
        return;
    }
    const float w = static_cast<float>(Screen::width);
    const bool landscape = Screen::width > Screen::height;
    // On a 1920 x 1080 screen the bar is 1344 wide; in portrait it spans the full screen width.
    GameObject* bar = NewUiObject("VellToast", canvas, {landscape ? w * 0.7f : w, 80});
    bar->AddComponent<Image>()->color(Color::black());
    GameObject* label = NewUiObject("Text", bar->transform(), {w, 60});
    auto* t = label->AddComponent<Text>();
    t->text(text);
    t->font(Resources::Load<Font>("Fonts/SIMHEI"));
    t->fontSize(45);
    t->color(Color::white());
    t->alignment(TextAnchor::MiddleCenter);
    bar->transform()->localPosition(Vector3::zero());
    // The timer holds a Ref, not a raw pointer: if a scene reload destroys the bar within the 3
    // seconds, get() gives null and nothing is destroyed twice.
    Ref<GameObject> doomed(bar);
    VellTimer::SetTimeout(3, [doomed] {
        if (GameObject* go = doomed.get()) Destroy(go);
    });
}

// ---- privacy panel and corner buttons ----

void VellUtils::showPrivacyPanel(bool isPrivacyWidgetClick) {
    if (!openAd) return;
    // -1 stands for nothing stored. Only a value above 0 counts as consent, so 0 and -1 both lead
    // to the panel.
    const int32_t consent = VellLocalStorage::getIntItem(VellConstant::ST_KEY_PRIVACY_PANEL, -1);
    showLog("[showPrivacyPanel] #privacyIsOk=" + std::to_string(consent));
    // With consent stored, the panel is skipped and the waiting listeners run right away. A click
    // on the corner button still opens it, so the player can read the agreement again.
    if (consent > 0 && !isPrivacyWidgetClick) {
        emitPrivacyEvent();
        return;
    }
    GameObject* prefab = Template(&VellUtils::privacyPanelPrefab);
    if (!prefab) {
        showLog("隐私协议弹窗预制体不存在！");
        return;
    }
    // Comes after the template check, so a missing template leaves an open panel alone. In that
    // case the listeners also stay queued.
    DestroyLive(privacyPanel);
    GameObject* go = Instantiate(prefab, CanvasTransform(), false);
    if (auto* panel = go->GetComponent<PrivacyPanel>()) panel->isWidgetClick = isPrivacyWidgetClick;
    go->transform()->localScale(Vector3::one());
    go->transform()->localPosition(Vector3::zero());
    privacyPanel = go;
}

void VellUtils::emitPrivacyEvent() {
    showLog("隐私弹窗关闭！ ");
    std::vector<std::function<void()>> listeners;
    // Swapping empties the queue before the first call, so each listener runs once, in order of
    // registration. A listener that registers another one adds to the fresh queue and does not
    // disturb this loop.
    listeners.swap(privacyPanelCloseEvents);
    for (const auto& action : listeners)
        if (action) World::Guard("privacy listener", action);
}

void VellUtils::registerPrivacyPanelCloseEvent(std::function<void()> action) {
    const int32_t consent = VellLocalStorage::getIntItem(VellConstant::ST_KEY_PRIVACY_PANEL, -1);
    showLog("[registerPrivacyPanelCloseEvent] #privacyIsOk=" + std::to_string(consent));
    // Without consent the action waits for emitPrivacyEvent; with it, the action runs inside this
    // call, so callers must be ready for that. An empty action may enter the queue, as the loop
    // there skips it.
    if (consent <= 0)
        privacyPanelCloseEvents.push_back(std::move(action));
    else if (action)
        World::Guard("privacy listener", action);
}

namespace {

// The common path of the two corner buttons.
void ShowCornerWidget(VellAdParame* placement, const char* what, bool (*allowed)(),
                      Ref<GameObject> VellUtils::*templateField, Ref<GameObject>& live, const char* missing) {
    if (!VellUtils::openAd) return;
    VellUtils::showLog(std::string(what) + " #adParame=" + (placement ? placement->ToString() : "null"));
    // The log line above accepts a null placement, but everything below dereferences it.
    if (!placement) {
        VellUtils::showLog("erro , 传入节点的参数异常");
        return;
    }
    // Refusal is silent and, like a missing template, comes before DestroyLive, so a button
    // already on screen stays.
    if (!allowed()) return;
    GameObject* prefab = Template(templateField);
    if (!prefab) {
        VellUtils::showLog(missing);
        return;
    }
    DestroyLive(live);
    Transform* parent = placement->parent.get();
    GameObject* go = Instantiate(prefab, parent ? parent : CanvasTransform(), false);
    // Sets the final parent, scale and position; a placement without a parent has the Canvas
    // stored in it here.
    VellUtils::setNodeTransform(go, *placement);
    live = go;
}

}  // namespace

void VellUtils::showPrivacyWidget(VellAdParame* placement) {
    ShowCornerWidget(placement, "ShowPrivacyWidget", &VellUtils::isShowPrivacyWidget, &VellUtils::privacyWidgetPrefab,
                     privacyWidget, "erro , 隐私协议挂件预制体不存在！");
}

void VellUtils::showMoreGamesWidget(VellAdParame* placement) {
    ShowCornerWidget(placement, "showMoreGamesWidget", &VellUtils::isShowMoreGamesWidget,
                     &VellUtils::moreGamesWidgetPrefab, moreGamesWidget, "erro , 更多游戏挂件预制体不存在！");
}

// Works on a copy because placing may write a parent back. The caller's placement therefore stays
// without one, and the next call looks the Canvas up again.
void VellUtils::showPrivacyWidget(const VellAdParame& placement) {
    VellAdParame copy = placement;
    showPrivacyWidget(&copy);
}

void VellUtils::showMoreGamesWidget(const VellAdParame& placement) {
    VellAdParame copy = placement;
    showMoreGamesWidget(&copy);
}

// Hiding destroys the object rather than deactivating it, so the next showPrivacyWidget builds a
// new one from the template.
void VellUtils::hidePrivacyWidget() {
    if (!openAd) return;
    showLog("隐藏隐私协议挂件！");
    DestroyLive(privacyWidget);
}

void VellUtils::hideMoreGamesWidget() {
    if (!openAd) return;
    showLog("warn:隐藏更多游戏挂件！");
    DestroyLive(moreGamesWidget);
}

void VellUtils::setNodeTransform(GameObject* widget, VellAdParame& placement) {
    if (!widget) return;
    if (!placement.parent) placement.parent = CanvasTransform();
    Transform* parent = placement.parent.get();
    // Parenting comes before measuring, because a rect anchored to its parent's edges takes its
    // size from that parent. Passing false keeps the local values instead of the world position.
    widget->transform()->SetParent(parent, false);
    const Vector2 size = RectSize(widget->transform());
    const Vector2 parentSize = RectSize(parent);
    const float s = placement.scale;
    // Positions count from the parent's centre, and a margin of 0 or more counts as set. Top wins
    // over bottom; with neither, the widget stays centred. With a parent 1080 high, a widget 100
    // high, scale 1 and top 20, y = 540 - 50 - 20 = 470; bottom 20 gives -470. Scale shrinks or
    // grows the widget's half size, not the margin: at scale 2 the same top gives 420.
    float y = 0;
    if (placement.top >= 0)
        y = parentSize.y / 2 - size.y * s / 2 - placement.top;
    else if (placement.bottom >= 0)
        y = -(parentSize.y / 2 - size.y * s / 2 - placement.bottom);
    // The same rule sideways, with left winning over right. With a parent 1920 wide, a widget 200
    // wide, scale 1 and left 30, x = 30 + 100 - 960 = -830; right 30 gives 830.
    float x = 0;
    if (placement.left >= 0)
        x = placement.left + size.x * s / 2 - parentSize.x / 2;
    else if (placement.right >= 0)
        x = parentSize.x / 2 - size.x * s / 2 - placement.right;
    widget->transform()->localScale({s, s, s});
    widget->transform()->localPosition({x, y, 0});
}
