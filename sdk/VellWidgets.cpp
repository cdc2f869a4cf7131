/*
 * Click handlers for the SDK's own widgets, plus two behaviours that keep state: a consent panel
 * whose text arrives as page images, and an icon that rocks. Handlers that serve several buttons
 * branch on the selected object's name, so renaming a button in a scene silently disconnects it.
 * The panel runs from Awake (fallback settings) to Start (layout and child lookup) to
 * showContentPanel, which starts one coroutine a page. Each coroutine reports to PageEnded, and
 * the last report triggers Complete, which reveals the pages together. The icon is driven by
 * Update, with a timer ending its rests.
 */
#include "sdk/VellWidgets.h"

#include "engine/net/Http.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "sdk/PlatUtils.h"
#include "sdk/VellConfig.h"
#include "sdk/VellGameAnalytics.h"
#include "sdk/VellLocalStorage.h"
#include "sdk/VellTimer.h"
#include "sdk/VellTool.h"
#include "sdk/VellUtils.h"

using namespace engine;

// With no event system or no selection this gives an empty name, which matches no button, so the
// handlers then do nothing beyond logging.
std::string vell::SelectedButtonName() {
    EventSystem* events = EventSystem::current();
    GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    return selected ? selected->name : std::string();
}

namespace {

bool IsDownload(const std::string& name) { return name == "BtnDownLoad" || name == "BtnHideDownLoad"; }

// A descendant by name, inactive ones included.
Transform* FindDeep(Transform* root, const std::string& name) {
    if (!root) return nullptr;
    // Depth first: a child is tested before its own descendants, and its whole subtree before its
    // next sibling. The root itself is never matched.
    for (Transform* child : root->children()) {
        if (child->gameObject()->name == name) return child;
        if (Transform* found = FindDeep(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// ---- simulated ad widgets ----

void NativeBannerAd::OnBtnClickListener() {
    const std::string name = vell::SelectedButtonName();
    Debug::Log("NativeBanner btnName >>>" + name);
    // Closing destroys the whole widget object; a download click is only logged.
    if (name == "BtnClose")
        Destroy(gameObject());
    else if (IsDownload(name))
        VellUtils::showLog("点击了原生Banner广告");
}

void NativeIntersititialAd::OnBtnClickListener() {
    const std::string name = vell::SelectedButtonName();
    VellUtils::showLog("NativeIntersititialAd btnName >>>" + name);
    if (name == "BtnClose")
        Destroy(gameObject());
    else if (IsDownload(name))
        VellUtils::showLog("点击了原生插屏广告");
}

void NativeIconAd::OnBtnClickListener() {
    const std::string name = vell::SelectedButtonName();
    Debug::Log("NativeIcon btnName >>>" + name);
    if (name == "BtnClose")
        Destroy(gameObject());
    else if (IsDownload(name))
        VellUtils::showLog("点击了原生悬浮ICON广告");
}

// ---- corner buttons ----

void PrivacyWidget::OnBtnClickListener() {
    // On Android a missing tool makes the click do nothing; it does not fall back to the built-in
    // panel.
    if (PlatUtils::isAndroid()) {
        if (VellUtils::vellTool) VellUtils::vellTool->jumpPravicy();
    } else {
        VellUtils::showPrivacyPanel(true);
    }
}

void MoreGameWidget::OnBtnClickListener() {
    if (VellUtils::vellTool) VellUtils::vellTool->jumpMoreGame();
}

// ---- privacy panel ----

void PrivacyPanel::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("ratio", ratio);
    v("imgCount", imgCount);
    v("scale", scale);
    v("imgPath", imgPath);
    v("scrollViewHeight", scrollViewHeight);
    v("isLoadImage", isLoadImage);
    v("subject", subject);
    v("email", email);
    v("contentPanel", contentPanel);
    v("mainPanel", mainPanel);
    v("checkPanel", checkPanel);
    v("btnView", btnView);
    v("subjectView", subjectView);
    v("isWidgetClick", isWidgetClick);
    v("imageLoadedCount", imageLoadedCount);
}

void PrivacyPanel::Awake() {
    // The folder and the company lines are settings, never part of the panel's content.
    const VellSettings& s = VellUtils::settings();
    // Only empty fields take the settings, so values already set on the panel win. This must run
    // before Start, which appends to imgPath: a path of just "h_" would no longer count as empty.
    if (imgPath.empty()) imgPath = s.privacyImgPath.value_or("");
    if (subject.empty()) subject = s.companySubject.value_or("");
    if (email.empty()) email = "联系邮箱：" + s.companyContact.value_or("");
}

void PrivacyPanel::Show(Transform* t, bool on) {
    // A null transform is ignored, so callers can pass children that were not found.
    if (t) t->gameObject()->SetActive(on);
}

void PrivacyPanel::Start() {
    // Landscape has four pages (imgCount 5) and its own image scale; portrait, which includes a
    // square screen, keeps the field values. A 1920-wide landscape screen gives a ratio of 0.75.
    if (Screen::width > Screen::height) {
        imgCount = 5;
        ratio = static_cast<float>(Screen::width) / 1920.0f * 0.75f;
        imgPath += "h_";
        scale = 1.2f;
    } else {
        const float w = static_cast<float>(Screen::width) / 1080.0f;
        // Below the 1080 reference width the panels get 0.2 extra so they do not shrink in full
        // proportion: a 720-wide screen gives 0.67 + 0.2 = 0.87.
        ratio = w < 1 ? w + 0.2f : w;
        imgPath += "p_";
    }
    Transform* root = transform();
    contentPanel = root->Find("ContentPanel");
    mainPanel = root->Find("MainPanel");
    checkPanel = root->Find("CheckPanel");
    // Only these two panels use ratio; the pages inside the content panel are sized by scale
    // instead.
    for (Transform* t : {mainPanel.get(), checkPanel.get()})
        if (t) t->localScale({ratio, ratio, ratio});
    // Has to follow the imgPath prefix and the contentPanel lookup, since showContentPanel uses
    // both at once.
    if (isWidgetClick) {
        Show(mainPanel.get(), false);
        showContentPanel();
    }
    Transform* content = contentPanel.get();
    btnView = content ? content->Find("BtnView") : nullptr;
    subjectView = content ? content->Find("SubjectView") : nullptr;
    // A company entry in the config replaces both lines, even values set on the panel, and its
    // contact appears without the label that Awake adds.
    if (VellUtils::checkConfigHashKey("company")) {
        const JsonValue company = VellUtils::configJsonData["company"];
        VellUtils::showLog("VellUtils.checkConfigHashKey(company) == true");
        VellUtils::showLog("subject subject" + company["subject"].Text());
        VellUtils::showLog("subject contact" + company["contact"].Text());
        subject = company["subject"].Text() + " 生效时间: 2021/11/1";
        email = company["contact"].Text();
    } else {
        VellUtils::showLog("VellUtils.checkConfigHashKey(company) == false");
    }
    // The labels are written once, here, after the override; later changes to subject or email do
    // not reach them.
    if (Transform* view = subjectView.get()) {
        if (Transform* t = view->Find("subject"))
            if (auto* text = t->gameObject()->GetComponent<Text>()) text->text(subject);
        if (Transform* t = view->Find("email"))
            if (auto* text = t->gameObject()->GetComponent<Text>()) text->text(email);
    }
}

void PrivacyPanel::showContentPanel() {
    Show(contentPanel.get(), true);
    // Reopening the panel only shows it again. The flag is set before any page starts, so the
    // pages are requested once.
    if (isLoadImage) return;
    isLoadImage = true;
    // The agreement the player consents to comes only over TLS (or from this machine); from a folder refused, the
    // pages fail as they do with no folder.
    const bool allowed = VellUtils::isSecureAddress(imgPath, "privacy pages");
    // Every page task starts now, so the page nodes are made in page order.
    for (int page = 1; page < imgCount; ++page) StartPage(page, allowed);
}

namespace {

// The parameters are taken by value so that they live in the coroutine's frame after StartPage
// returns. The panel and node are held as Refs because either may be destroyed while the download
// runs.
Routine PageTask(Ref<PrivacyPanel> panel, Ref<GameObject> node, std::string url, bool allowed) {
    if (!allowed) {
        // Ends a frame later, as a failed download does, so the panel is set up first.
        co_await NextFrame();
        if (PrivacyPanel* p = panel.get()) p->PageEnded(node.get(), false, {});
        co_return;
    }
    VellUtils::showLog("GetRequest #url=" + url);
    std::shared_ptr<HttpRequest> request = Http::Get(url);
    // Polled each frame: no capturing temporaries live across the suspension.
    while (!request->isDone()) co_await NextFrame();
    // If the panel was closed during the download, the result is dropped.
    PrivacyPanel* p = panel.get();
    if (!p) co_return;
    if (!request->error().empty()) VellUtils::showLog("GetRequest #url=" + url + " #erro:" + request->error());
    p->PageEnded(node.get(), request->error().empty(), request->text());
}

}  // namespace

void PrivacyPanel::StartPage(int page, bool allowed) {
    // The node is parented and hidden before its download ends, so sibling order follows page
    // number whichever page arrives first, and nothing shows until Complete. In landscape, page 1
    // is fetched from imgPath ending in "h_1.png".
    Transform* content = contentPanel ? contentPanel->Find("ContentScoView/Viewport/Content") : nullptr;
    GameObject* node = GameObject::Create("ChildNode");
    node->AddComponent<RectTransform>();
    if (content) node->transform()->SetParent(content, false);
    node->SetActive(false);
    node->AddComponent<RawImage>();
    StartCoroutine(
        PageTask(Ref<PrivacyPanel>(this), Ref<GameObject>(node), imgPath + std::to_string(page) + ".png", allowed));
}

void PrivacyPanel::PageEnded(GameObject* node, bool ok, const std::string& body) {
    // Counted before the outcome is known, so a failed page cannot hold up completion.
    ++imageFinishedCount;
    Texture2D* texture = nullptr;
    if (ok) {
        texture = Texture2D::New(1, 1);
        // A body that does not decode, or exceeds the pixel limit, is handled from here on like a
        // failed download.
        if (!texture->LoadImage(std::vector<uint8_t>(body.begin(), body.end()), false, kMaxPagePixels)) {
            VellUtils::showLog("privacy page is not a readable PNG of at most " + std::to_string(kMaxPagePixels) +
                                   " pixels",
                               VellLogType::Warn);
            ok = false;
        }
    }
    if (!ok) {
        // A failed page ends its wait and leaves nothing behind; the other pages still complete the panel.
        if (node) Destroy(node);
    } else if (node) {
        ++imageLoadedCount;
        node->GetComponent<RawImage>()->texture(texture);
        // At the portrait scale of 1.5, a 720 × 5,800 image becomes 1,080 × 8,700 units.
        const float w = static_cast<float>(texture->width()) * scale;
        const float h = static_cast<float>(texture->height()) * scale;
        if (auto* rect = dynamic_cast<RectTransform*>(node->transform())) rect->sizeDelta({w, h});
        // The height grows with each loaded page, in whatever order they arrive. The 850 is added
        // once to the sum, not per page: two pages of 1,500 give 3,850.
        scrollViewHeight += h;
        if (auto* content = dynamic_cast<RectTransform*>(node->transform()->parent()))
            content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, scrollViewHeight + 850);
    }
    // Page numbers run from 1 to imgCount - 1, so with imgCount 8 the seventh ending completes the
    // panel. The count rises by one each time, so equality holds just once.
    if (imageFinishedCount == imgCount - 1) Complete();
}

void PrivacyPanel::Complete() {
    if (Transform* loading = FindDeep(transform(), "LoadingText")) Destroy(loading->gameObject());
    Transform* content = contentPanel ? contentPanel->Find("ContentScoView/Viewport/Content") : nullptr;
    if (!content) return;
    std::vector<Ref<GameObject>> children;
    // Failed pages may still be listed here with their destruction pending, so they are skipped.
    // Collecting Refs first keeps the loop below off the live child list while objects are
    // activated.
    for (Transform* child : content->children())
        if (!child->gameObject()->destroyRequested()) children.emplace_back(child->gameObject());
    for (auto& child : children)
        if (child) child->SetActive(true);
    if (Transform* view = subjectView.get()) {
        view->SetParent(content, false);
        view->gameObject()->SetActive(true);
    }
    // A panel opened as a widget click leaves btnView out of the scrolled content.
    if (!isWidgetClick)
        if (Transform* view = btnView.get()) {
            view->SetParent(content, false);
            view->gameObject()->SetActive(true);
        }
    // Moved last only after the views have joined the content, so that it ends up behind them in
    // sibling order.
    if (Transform* last = content->Find("lastObjBu")) last->SetAsLastSibling();
}

void PrivacyPanel::OnBtnClickListener() {
    const std::string name = vell::SelectedButtonName();
    VellUtils::showLog("PrivacyPanel btnName >>>" + name);
    if (name == "BtnOK") {
        Destroy(gameObject());
        // Consent is stored before the event goes out, so a listener that reads the key finds 1.
        VellLocalStorage::setIntItem(VellConstant::ST_KEY_PRIVACY_PANEL, 1);
        VellUtils::emitPrivacyEvent();
    } else if (name == "linkDesc") {
        Show(mainPanel.get(), false);
        showContentPanel();
    } else if (name == "BtnCloseContent") {
        // As a widget the content is the whole panel, so closing it destroys everything; otherwise
        // the player returns to the main panel and the loaded pages are kept.
        if (isWidgetClick) {
            Destroy(gameObject());
        } else {
            Show(mainPanel.get(), true);
            Show(contentPanel.get(), false);
        }
    } else if (name == "BtnCancel") {
        Show(mainPanel.get(), false);
        Show(contentPanel.get(), false);
        // The first cancel brings up the check panel; a cancel while that is showing exits the
        // game. Its state is read before it is shown, so one click cannot do both.
        if (checkPanel && checkPanel->gameObject()->activeSelf())
            VellUtils::exitGame();
        else
            Show(checkPanel.get(), true);
    }
}

// ---- cross-promotion icon ----

void RecommentIcon::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("gameId", gameId);
    v("gameTitle", gameTitle);
    v("backGround", backGround);
    v("txtTitle", txtTitle);
    v("dir", dir);
    v("ra_speed", ra_speed);
    v("dirZ", dirZ);
    v("maxRotate", maxRotate);
    v("count", count);
    v("isRotate", isRotate);
}

void RecommentIcon::Awake() {
    if (Text* title = txtTitle.get()) title->text(gameTitle);
}

void RecommentIcon::OnEnable() {
    // Brings back a background that BtnClose hid, once the component is enabled again.
    if (GameObject* bg = backGround.get(); bg && !bg->activeSelf()) bg->SetActive(true);
}

void RecommentIcon::Update() {
    // The step is per Update call, not scaled by time. The limit is tested after the step, so the
    // angle overshoots: at speed 2 and limit 3, a downward swing from 0 goes -2, -4 and then turns
    // up, and the upward one turns at 4.
    if (isRotate) {
        if (dirZ == 1) {
            dir.z += ra_speed;
            if (dir.z > static_cast<float>(maxRotate)) dirZ = 0;
        } else {
            dir.z -= ra_speed;
            if (dir.z < -static_cast<float>(maxRotate)) {
                dirZ = 1;
                // Only lower turns are counted, so a burst ends at the bottom of a swing. dirZ is
                // already 1, so the next burst starts upward.
                if (++count == 6) {
                    isRotate = false;
                    // The timer holds a Ref rather than this, as the icon may be destroyed during
                    // the rest.
                    Ref<RecommentIcon> self(this);
                    VellTimer::SetTimeout(5, [self] {
                        if (RecommentIcon* icon = self.get()) {
                            icon->count = 0;
                            icon->isRotate = true;
                        }
                    });
                }
            }
        }
    } else if (dir.z < 0) {
        // While resting, the icon eases back up to level and is capped there: from -4 it goes to
        // -2, then 0, and stays.
        dir.z = std::min(dir.z + ra_speed, 0.0f);
    }
    if (GameObject* bg = backGround.get()) bg->transform()->localEulerAngles({0, 0, dir.z});
}

void RecommentIcon::OnBtnClickListener() {
    const std::string name = vell::SelectedButtonName();
    if (name == "BtnClose") {
        // Hides only the background; the component stays enabled and Update goes on turning the
        // hidden object.
        if (GameObject* bg = backGround.get()) bg->SetActive(false);
    } else if (IsDownload(name)) {
        Debug::Log("点击了互推");
        // Without a game id neither the analytics event nor the jump happens.
        if (gameId.empty()) {
            Debug::LogError("未设置跳转小游戏的appID");
            return;
        }
        VellGameAnalytics::EventWithName("点击了互推");
        VellUtils::goMiniGame(gameId);
    }
}
