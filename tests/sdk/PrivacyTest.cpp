/*
 * Checks the privacy panel, the corner buttons and the cross-promotion icon, with page images
 * fetched over real HTTP from a LocalServer. A test applies settings that point at that server,
 * scripts its replies, launches, opens a panel and steps frames until the loading text is gone,
 * then reads the object tree, the log or screen pixels. Settings have to be applied before the
 * launch, and replies have to be set before the panel asks for its pages. Removed objects are
 * looked for after one more frame. Later fixtures add a game canvas below the panel to check
 * drawing and touches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/net/Http.h"
#include "engine/platform/Platform.h"
#include "engine/render/Png.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBuild.h"
#include "sdk/VellAdParame.h"
#include "sdk/VellLocalStorage.h"
#include "sdk/VellContent.h"
#include "sdk/VellUtils.h"
#include "sdk/VellWidgets.h"
#include "tests/sdk/LocalServer.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace engine;

namespace {

// Makes an opaque-enough grey image 10 pixels wide, with four bytes a pixel, all of them 200.
// Height 100 gives 4000 bytes before encoding. The small fixed width makes the page scale easy to
// read off the layout.
std::string PngOfHeight(int height) {
    const std::vector<uint8_t> rgba(static_cast<size_t>(4 * 10 * height), 200);
    const std::vector<uint8_t> png = Png::Encode(10, height, rgba);
    return {png.begin(), png.end()};
}

class PrivacyTest : public sdktest::SdkTest {
protected:
    // The server has to exist before UseSettings, which puts its address and port into the image
    // path.
    void SetUp() override {
        SdkTest::SetUp();
        server = std::make_unique<sdktest::LocalServer>();
        UseSettings("{}");
    }
    // The server goes last: its destructor joins the serving thread, which ends after the requests
    // at work have ended.
    void TearDown() override {
        SdkTest::TearDown();
        // Requests still open would keep the server's workers waiting for them.
        Http::Shutdown();
        server.reset();
    }
    // Builds the settings anew, so a second call in a test replaces the configuration from SetUp
    // as a whole. The page folder ends in a slash, because page names such as "h_1.png" are
    // appended to it directly.
    void UseSettings(const std::string& section) {
        VellSettings s;
        s.configText = sdktest::ConfigText(section);
        s.privacyImgPath = server->base() + "privacy/";
        s.companySubject = "Runway Games";
        s.companyContact = "help@example.invalid";
        VellUtils::ApplySettings(s);
    }
    // Page numbers start at 1. A height of 0 sets no reply, so that page answers 404: "h_" with
    // {100, 0, 100, 100} serves h_1, h_3 and h_4.
    void Pages(const std::string& prefix, std::vector<int> heights) {
        for (size_t i = 0; i < heights.size(); ++i)
            if (heights[i] > 0) server->Reply("privacy/" + prefix + std::to_string(i + 1) + ".png", 200, PngOfHeight(heights[i]));
    }
    // Null when no panel is open, so it can be asked while waiting for one.
    PrivacyPanel* Panel() {
        GameObject* go = VellUtils::privacyPanel.get();
        return go ? go->GetComponent<PrivacyPanel>() : nullptr;
    }
    // Needs an open panel, since the reference is followed without a check; an unknown path below
    // it gives null.
    GameObject* Find(const std::string& path) {
        Transform* t = VellUtils::privacyPanel->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // The parent of the page images. The company lines and the consent buttons are moved here once
    // loading has ended.
    Transform* Content() { return VellUtils::privacyPanel->transform()->Find("ContentPanel/ContentScoView/Viewport/Content"); }
    // The loading text is removed when the last page has ended, whether it arrived or failed, so
    // its absence marks the end. Panel() is asked first because Find needs an open panel.
    bool Completed() { return Panel() && !Find("ContentPanel/LoadingText"); }

    std::unique_ptr<sdktest::LocalServer> server;
};

struct PageCase {
    // Screen size in pixels; its orientation selects the page set.
    int w, h;
    const char* prefix;
    // Pages expected for the orientation, without the extra one that imgCount holds.
    int pages;
    // Factor from image pixels to layout units.
    float scale;
    // Factor applied to the question's card so that it fits the screen.
    float ratio;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }


class PrivacyPagesTest : public PrivacyTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PrivacyPagesTest, PagesAndRatioFollowTheOrientation) {
    const PageCase& c = GetParam();
    Screen::SetSize(c.w, c.h);
    Pages(c.prefix, std::vector<int>(static_cast<size_t>(c.pages), 100));
    LaunchWithContent();
    VellUtils::showPrivacyPanel(true);
    ASSERT_TRUE(StepUntil([this] { return Completed(); }));
    PrivacyPanel* panel = Panel();
    // imgCount stands one past the last page number: 8 for seven pages, 5 for four.
    EXPECT_EQ(panel->imgCount, c.pages + 1);
    EXPECT_FLOAT_EQ(panel->scale, c.scale);
    EXPECT_NEAR(panel->ratio, c.ratio, 1e-3f);
    EXPECT_NEAR(Find("MainPanel")->transform()->localScale().x, c.ratio, 1e-3f);
    EXPECT_EQ(panel->imageLoadedCount, c.pages);
    for (int n = 1; n <= c.pages; ++n) EXPECT_EQ(server->getCount("privacy/" + std::string(c.prefix) + std::to_string(n) + ".png"), 1);
    // Asks for the page at imgCount itself, which must not have been requested.
    EXPECT_EQ(server->getCount("privacy/" + std::string(c.prefix) + std::to_string(c.pages + 1) + ".png"), 0);
}

// Portrait takes seven pages, landscape four. The expected ratios are 1 at 1080 wide, 720 / 1080 +
// 0.2 = 0.867 for the narrow portrait screen, and 2340 / 1920 * 0.75 = 0.914 in landscape.
INSTANTIATE_TEST_SUITE_P(Table, PrivacyPagesTest,
                         ::testing::Values(PageCase{1080, 2340, "p_", 7, 1.5f, 1.0f},
                                           PageCase{720, 1280, "p_", 7, 1.5f, 720.0f / 1080.0f + 0.2f},
                                           PageCase{2340, 1080, "h_", 4, 1.2f, 2340.0f / 1920.0f * 0.75f}));

TEST_F(PrivacyTest, ThePagesLayTheContentOut) {
    Screen::SetSize(2340, 1080);
    // Heights unlike each other, so that the content height must come from the images and not from
    // a fixed page size.
    Pages("h_", {1000, 1000, 1000, 500});
    LaunchWithContent();
    LogCapture log;
    // Opened with false, the panel starts on the question; its link then leads to the pages.
    VellUtils::showPrivacyPanel(false);
    Frames(1);
    EXPECT_TRUE(log.Contains("[VellCommon]:VellUtils.checkConfigHashKey(company) == false"));
    Press(Find("MainPanel/linkDesc"));
    ASSERT_TRUE(StepUntil([this] { return Completed(); }));
    Transform* content = Content();
    // In landscape the scale is 1.2, so the pages take 3 * 1200 + 600 = 4200. The other 850 belong
    // to what stands around and below them.
    EXPECT_FLOAT_EQ(dynamic_cast<RectTransform*>(content)->rect().height, 5050);
    int pages = 0;
    for (Transform* child : content->children()) {
        EXPECT_TRUE(child->gameObject()->activeSelf()) << child->gameObject()->name;
        // Other children of the content, such as the company lines, are not pages and are passed
        // over.
        if (child->gameObject()->name != "ChildNode") continue;
        ++pages;
        // Image width 10 times the scale 1.2.
        EXPECT_FLOAT_EQ(dynamic_cast<RectTransform*>(child)->sizeDelta().x, 12);
        EXPECT_NE(child->gameObject()->GetComponent<RawImage>()->texture(), nullptr);
    }
    EXPECT_EQ(pages, 4);
    // Scrolled as far as it goes, the agreement's end meets the scroll view's bottom edge.
    auto* view = dynamic_cast<RectTransform*>(Find("ContentPanel/ContentScoView")->transform());
    // Far more than the content's height, so the scroll view has to stop at its own limit.
    view->gameObject()->GetComponent<ScrollRect>()->ScrollBy({0, 100000});
    EXPECT_NEAR(dynamic_cast<RectTransform*>(content)->GetWorldCorners()[0].y, view->GetWorldCorners()[0].y, 0.05f);
    // The closing element must stay the last child, after the company lines and the buttons that
    // were moved in.
    EXPECT_EQ(content->GetChild(content->childCount() - 1)->gameObject()->name, "lastObjBu");
    EXPECT_EQ(content->Find("SubjectView")->gameObject()->activeSelf(), true);
    EXPECT_EQ(content->Find("BtnView")->gameObject()->activeSelf(), true);
    EXPECT_EQ(content->Find("SubjectView/subject")->gameObject()->GetComponent<Text>()->text(), "Runway Games");
    // The contact from the settings is shown behind a label, while the company name is shown as it
    // is.
    EXPECT_EQ(content->Find("SubjectView/email")->gameObject()->GetComponent<Text>()->text(),
              "联系邮箱：help@example.invalid");
    Press(Find("MainPanel/linkDesc"));  // a second press downloads nothing more
    Frames(5);
    // Still one request after two presses on the link.
    EXPECT_EQ(server->getCount("privacy/h_1.png"), 1);
}

TEST_F(PrivacyTest, PagesStayHiddenUntilEveryPageHasEnded) {
    Screen::SetSize(2340, 1080);
    Pages("h_", {100, 100, 100, 0});
    // Page 4 got no reply above; held open, it is neither arrived nor failed.
    server->Hang("privacy/h_4.png");
    LaunchWithContent();
    VellUtils::showPrivacyPanel(true);
    ASSERT_TRUE(StepUntil([this] { return Panel() && Panel()->imageLoadedCount == 3; }));
    // Extra frames, in which a panel that did not wait for the held page would have completed.
    Frames(2);
    EXPECT_FALSE(Completed());
    int pages = 0;
    for (Transform* child : Content()->children()) {
        if (child->gameObject()->name != "ChildNode") continue;
        ++pages;
        EXPECT_FALSE(child->gameObject()->activeSelf());
    }
    // Nodes are made for the four pages up front, also for the one that has not arrived, and stay
    // inactive until loading ends.
    EXPECT_EQ(pages, 4);
}

TEST_F(PrivacyTest, APageThatFailsEndsItsWaitAndThePanelStillCompletes) {
    Screen::SetSize(2340, 1080);
    Pages("h_", {100, 0, 100, 100});  // page 2 answers 404
    LaunchWithContent();
    LogCapture log;
    VellUtils::showPrivacyPanel(true);
    ASSERT_TRUE(StepUntil([this] { return Completed(); }));
    // Counts pages that arrived, not pages that ended. Completion therefore cannot depend on this
    // count reaching four.
    EXPECT_EQ(Panel()->imageLoadedCount, 3);
    // Each request is written as it starts; only the failed one again with its error.
    const auto wrote = [&log](const std::string& text) { return log.CountExact(text) > 0; };
    const std::string request = "[VellCommon]:GetRequest #url=" + server->base() + "privacy/h_";
    EXPECT_TRUE(wrote(request + "1.png"));
    EXPECT_TRUE(wrote(request + "2.png"));
    EXPECT_TRUE(log.Contains(request + "2.png #erro:"));
    EXPECT_FALSE(log.Contains("h_1.png #erro:"));
    // The failed page's node is gone from the content after this frame.
    Frames(1);
    int pages = 0;
    for (Transform* child : Content()->children()) pages += child->gameObject()->name == "ChildNode";
    EXPECT_EQ(pages, 3);
    // Opened from the corner button: the consent buttons stay out of the content.
    EXPECT_FALSE(Content()->Find("BtnView"));
    EXPECT_FALSE(Find("MainPanel")->activeSelf());
}

// A page image is bounded before it is decoded: one that announces more pixels than the panel takes fails as a page
// that did not arrive, and the others still complete the panel.
TEST_F(PrivacyTest, APageLargerThanTheBoundFailsUnreadAndThePanelStillCompletes) {
    Screen::SetSize(2340, 1080);
    Pages("h_", {100, 0, 100, 100});
    // 2049 * 2048 is 4196352 pixels, 2048 more than the bound of 4194304, so this is the smallest
    // step over it at this height. One even colour lets about 16 MB of pixels compress to a small
    // file.
    const std::vector<uint8_t> huge = Png::Encode(2049, 2048, std::vector<uint8_t>(size_t(2049) * 2048 * 4, 7));
    ASSERT_LT(huge.size(), 200u * 1024);  // a small download
    server->Reply("privacy/h_2.png", 200, std::string(huge.begin(), huge.end()));
    LaunchWithContent();
    LogCapture log;
    VellUtils::showPrivacyPanel(true);
    ASSERT_TRUE(StepUntil([this] { return Completed(); }));
    // The file was fetched once. It was refused for the size it announces, not left unasked.
    EXPECT_EQ(server->getCount("privacy/h_2.png"), 1);
    EXPECT_EQ(Panel()->imageLoadedCount, 3);
    EXPECT_TRUE(log.Contains("image of 2049 x 2048 pixels is larger than the bound of 4194304 pixels")) ;
    Frames(1);
    int pages = 0;
    for (Transform* child : Content()->children()) {
        if (child->gameObject()->name != "ChildNode") continue;
        ++pages;
        // The remaining nodes hold the images of height 100; the large one left neither a texture
        // nor an empty page.
        EXPECT_EQ(child->gameObject()->GetComponent<RawImage>()->texture()->height(), 100);
    }
    EXPECT_EQ(pages, 3);
}

// The agreement comes only over TLS or from this machine: a folder of plain http to another host is never asked,
// its pages fail as with no folder, and one warning names it however often the panel opens.
TEST_F(PrivacyTest, APageFolderOfPlainHttpToAnotherHostIsNotAsked) {
    // Replaces the settings from SetUp, so the local server plays no part in this test.
    VellSettings s;
    s.configText = sdktest::ConfigText("{}");
    s.privacyImgPath = "http://pages.example.invalid/file/privacy/kyx/privacyImg/";
    VellUtils::ApplySettings(s);
    Screen::SetSize(1080, 2340);
    LaunchWithContent();
    LogCapture log;
    // The log is kept across both openings, so the count below covers them together.
    for (int open = 0; open < 2; ++open) {
        VellUtils::showPrivacyPanel(true);
        Frames(1);
        // Checked one frame after opening, when requests to a permitted folder would have been
        // started.
        EXPECT_EQ(Http::PendingCount(), 0u);
        ASSERT_TRUE(StepUntil([this] { return Completed(); }));
        EXPECT_EQ(Panel()->imageLoadedCount, 0);
        int warnings = 0;
        for (const auto& line : log.lines())
            warnings += line.text.find("privacy pages off: the address ") != std::string::npos;
        EXPECT_EQ(warnings, 1) << "opened " << open + 1 << " times";
    }
    EXPECT_TRUE(log.Contains("[VellCommon]:privacy pages off: the address "
                             "http://pages.example.invalid/file/privacy/kyx/privacyImg/p_ is plain http to a host other "
                             "than this machine"));
}

TEST_F(PrivacyTest, TheCompanyFromTheConfigurationReplacesTheSettings) {
    // The configuration's company entry wins over companySubject and companyContact, which
    // UseSettings still fills in.
    UseSettings(R"({"company":{"subject":"Maker Ltd","contact":"mail: m@example.invalid"}})");
    LaunchWithContent();
    LogCapture log;
    VellUtils::showPrivacyPanel(false);
    Frames(1);
    EXPECT_TRUE(log.Contains("[VellCommon]:VellUtils.checkConfigHashKey(company) == true"));
    EXPECT_TRUE(log.Contains("[VellCommon]:subject subjectMaker Ltd"));
    EXPECT_TRUE(log.Contains("[VellCommon]:subject contactmail: m@example.invalid"));
    // A subject from the configuration gets the effective date appended, and the contact is taken
    // over unchanged, without the label that stands before the one from the settings.
    EXPECT_EQ(Panel()->subject, "Maker Ltd 生效时间: 2021/11/1");
    EXPECT_EQ(Panel()->email, "mail: m@example.invalid");
    EXPECT_EQ(Find("ContentPanel/SubjectView/subject")->GetComponent<Text>()->text(), "Maker Ltd 生效时间: 2021/11/1");
}

TEST_F(PrivacyTest, ConsentClosesThePanelAndRunsTheListenersOnce) {
    LaunchWithContent();
    LogCapture log;
    int closed = 0;
    // No consent is stored yet, so the listener is kept and not run at once.
    VellUtils::registerPrivacyPanelCloseEvent([&] { ++closed; });
    VellUtils::showPrivacyPanel(false);
    // No consent stored reads as -1.
    EXPECT_TRUE(log.Contains("[VellCommon]:[registerPrivacyPanelCloseEvent] #privacyIsOk=-1"));
    EXPECT_TRUE(log.Contains("[VellCommon]:[showPrivacyPanel] #privacyIsOk=-1"));
    Frames(1);
    ASSERT_NE(Panel(), nullptr);
    // Opening the panel must not count as closing it.
    EXPECT_EQ(closed, 0);
    Press(Find("MainPanel/BtnOK"));
    Frames(1);
    EXPECT_FALSE(VellUtils::privacyPanel);
    // The consent is stored as 1 under this key; later registrations and openings read it from
    // there.
    EXPECT_EQ(VellLocalStorage::getIntItem("st_key_privacy_panel", -1), 1);
    EXPECT_EQ(closed, 1);
    // With consent stored: listeners run at once, and start-up shows no panel.
    VellUtils::registerPrivacyPanelCloseEvent([&] { ++closed; });
    EXPECT_EQ(closed, 2);
    VellUtils::showPrivacyPanel(false);
    EXPECT_FALSE(VellUtils::privacyPanel);
    // True asks for the agreement itself, as the corner button does, so stored consent does not
    // keep the panel away.
    VellUtils::showPrivacyPanel(true);
    EXPECT_TRUE(VellUtils::privacyPanel);
    // The first listener ran once on the consent and the second once on registration; reopening
    // runs neither again.
    EXPECT_EQ(closed, 2);
}

// A panel opened again replaces the first, at the canvas centre and its own size whatever the template's.
TEST_F(PrivacyTest, APanelOpenedAgainReplacesTheFirstAtTheCanvasCentre) {
    LaunchWithContent();
    // Changes the template the panels are cloned from. A clone that kept its scale and position
    // would be half size and off centre.
    Transform* made = VellUtils::instance->privacyPanelPrefab->transform();
    made->localScale({0.5f, 0.5f, 0.5f});
    made->localPosition({10, 20, 0});
    VellUtils::showPrivacyPanel(true);
    VellUtils::showPrivacyPanel(true);
    // The first panel leaves the canvas by the end of this frame, so one clone is left to count.
    Frames(1);
    EXPECT_EQ(CountUnderCanvas("PrivacyPanel(Clone)"), 1);
    EXPECT_EQ(VellUtils::privacyPanel->transform()->localScale(), Vector3::one());
    EXPECT_EQ(VellUtils::privacyPanel->transform()->localPosition(), Vector3::zero());
}

// Consent stored by an earlier run: opening the panel at start-up runs the waiting listeners instead.
TEST_F(PrivacyTest, WithConsentStoredTheStartUpPanelRunsTheListenersInstead) {
    LaunchWithContent();
    int closed = 0;
    VellUtils::registerPrivacyPanelCloseEvent([&] { ++closed; });
    // Stored after the listener was registered. Had it been there before, the registration would
    // have run the listener at once and left nothing waiting.
    VellLocalStorage::setIntItem("st_key_privacy_panel", 1);
    LogCapture log;
    VellUtils::showPrivacyPanel(false);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(VellUtils::privacyPanel);
    EXPECT_TRUE(log.Contains("[VellCommon]:隐私弹窗关闭！ "));
    // The waiting list was emptied by the first call, so this one finds nothing to run.
    VellUtils::showPrivacyPanel(false);
    EXPECT_EQ(closed, 1);
}

TEST_F(PrivacyTest, OnAndroidThePrivacyButtonOpensTheNativeAgreement) {
    UsePlatform(RuntimePlatform::Android);
    // Gives the launch a configuration from the native side, as it is read there on Android.
    native->SetResult("getLocalConfig", R"({"app_id":"a"})");
    LaunchWithContent();
    Press(vellcontent::BuildPrivacyWidget(true));
    Frames(1);
    // The press goes to the native method, and the game's own panel is not made.
    EXPECT_EQ(native->CallCount("showPrivacyAgreement"), 1);
    EXPECT_FALSE(VellUtils::privacyPanel);
}

TEST_F(PrivacyTest, RefusingTwiceLeavesTheGame) {
    LaunchWithContent();
    LogCapture log;
    VellUtils::showPrivacyPanel(false);
    Frames(1);
    // The first refusal just swaps the question for a second one; the exit line must not be
    // written yet.
    Press(Find("MainPanel/BtnCancel"));
    EXPECT_FALSE(Find("MainPanel")->activeSelf());
    EXPECT_TRUE(Find("CheckPanel")->activeSelf());
    EXPECT_FALSE(log.Contains("调用退出游戏功能"));
    // The refusal on the second card is the one that leaves the game.
    Press(Find("CheckPanel/BtnCancel"));
    EXPECT_TRUE(log.Contains("调用退出游戏功能"));
}

// The agreement's own refusal button asks again as the question's does.
TEST_F(PrivacyTest, RefusingFromTheAgreementHidesItAndAsksAgain) {
    LaunchWithContent();
    VellUtils::showPrivacyPanel(false);
    Frames(1);
    Press(Find("MainPanel/linkDesc"));
    ASSERT_TRUE(StepUntil([this] { return Completed(); }));
    // This button is found below the content only after loading has ended, which is why the test
    // waits for completion first. Before that it stands directly under ContentPanel.
    Press(Content()->Find("BtnView/BtnCancel")->gameObject());
    EXPECT_FALSE(Find("ContentPanel")->activeSelf());
    EXPECT_FALSE(Find("MainPanel")->activeSelf());
    EXPECT_TRUE(Find("CheckPanel")->activeSelf());
}

TEST_F(PrivacyTest, ClosingTheAgreementReturnsToTheQuestionOrClosesAWidgetPanel) {
    LaunchWithContent();
    VellUtils::showPrivacyPanel(false);
    Frames(1);
    Press(Find("MainPanel/linkDesc"));
    EXPECT_FALSE(Find("MainPanel")->activeSelf());
    EXPECT_TRUE(Find("ContentPanel")->activeSelf());
    // Until the pages have arrived neither the company lines nor the consent buttons show.
    EXPECT_FALSE(Find("ContentPanel/SubjectView")->activeSelf());
    EXPECT_FALSE(Find("ContentPanel/BtnView")->activeSelf());
    // Pressed while pages may still be on their way. Opened from the question, closing leads back
    // to it and the panel stays.
    Press(Find("ContentPanel/BtnCloseContent"));
    EXPECT_TRUE(Find("MainPanel")->activeSelf());
    EXPECT_FALSE(Find("ContentPanel")->activeSelf());
    GameObject* corner = vellcontent::BuildPrivacyWidget(true);
    Press(corner);  // off Android the corner button opens the panel on its pages
    Frames(1);
    EXPECT_FALSE(Find("MainPanel")->activeSelf());
    EXPECT_TRUE(Find("ContentPanel")->activeSelf());
    // Opened from the corner button, the pages end with the company lines and no consent buttons.
    ASSERT_TRUE(StepUntil([this] { return Completed(); }));
    EXPECT_TRUE(Find("ContentPanel/ContentScoView/Viewport/Content/SubjectView")->activeSelf());
    EXPECT_FALSE(Find("ContentPanel/BtnView")->activeSelf());
    // The same button now closes the whole panel, because this one was opened without a question
    // to return to.
    Press(Find("ContentPanel/BtnCloseContent"));
    Frames(1);
    EXPECT_FALSE(VellUtils::privacyPanel);
}

// Four margins and a scale as given to VellAdParame, and the centre expected in the parent. A
// margin of -1 means that the side is not set, while 0 means flush with the edge.
struct PlacementCase {
    float left, top, right, bottom, scale;
    Vector2 position;
};
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << "left " << c.left << " top " << c.top << " right " << c.right << " bottom " << c.bottom << " scale " << c.scale;
}


class PlacementTest : public PrivacyTest, public ::testing::WithParamInterface<PlacementCase> {};

// The parent is 1080 x 1920 with its centre at the origin, so its edges are at x = -540 and 540
// and y = 960 and -960. The widget is 200 x 100, and its scaled half size is added to the margin.
TEST_P(PlacementTest, MarginsPlaceTheWidgetInsideItsParent) {
    const PlacementCase& c = GetParam();
    GameObject* parent = GameObject::Create("Parent");
    dynamic_cast<RectTransform*>(parent->AddComponent<RectTransform>())->sizeDelta({1080, 1920});
    GameObject* widget = GameObject::Create("Widget");
    dynamic_cast<RectTransform*>(widget->AddComponent<RectTransform>())->sizeDelta({200, 100});
    // Made under another parent that is turned: moved over, the widget keeps its own turn, not its world one.
    GameObject* maker = GameObject::Create("Maker");
    // A quarter turn on the old parent. Keeping the world rotation during the move would leave the
    // widget turned in its new parent.
    maker->transform()->localEulerAngles({0, 0, 90});
    widget->transform()->SetParent(maker->transform(), false);
    VellAdParame placement(parent->transform(), c.left, c.top, c.right, c.bottom, c.scale);
    VellUtils::setNodeTransform(widget, placement);
    // The record's parent takes the widget over; the maker no longer holds it.
    EXPECT_EQ(widget->transform()->parent(), parent->transform());
    EXPECT_EQ(widget->transform()->localEulerAngles(), Vector3::zero());
    EXPECT_NEAR(widget->transform()->localPosition().x, c.position.x, 1e-3f);
    EXPECT_NEAR(widget->transform()->localPosition().y, c.position.y, 1e-3f);
    EXPECT_FLOAT_EQ(widget->transform()->localScale().x, c.scale);
}

// Left 0 gives x = -540 + 100 = -440, and top 180 gives y = 960 - 180 - 50 = 730. At scale 0.8 the
// half size is 80 x 40, so top 400 gives 960 - 400 - 40 = 520 and left 0 gives -460. With no
// margin set, the widget stays at the centre.
INSTANTIATE_TEST_SUITE_P(Table, PlacementTest,
                         ::testing::Values(PlacementCase{0, 180, -1, -1, 1, {-440, 730}},
                                           PlacementCase{0, 180, 50, 70, 1, {-440, 730}},   // top and left win
                                           PlacementCase{-1, -1, 0, 0, 1, {440, -910}},
                                           PlacementCase{-1, -1, -1, -1, 1, {0, 0}},
                                           PlacementCase{0, 400, -1, -1, 0.8f, {-460, 520}}));  // edge kept at the margin

TEST_F(PlacementTest, WithoutAParentTheCanvasIsWrittenBack) {
    LaunchWithContent();
    GameObject* widget = GameObject::Create("Widget");
    widget->AddComponent<RectTransform>();
    // No parent is given; setNodeTransform takes the record by reference and fills in the canvas,
    // so a caller can read afterwards where the widget went.
    VellAdParame placement;
    VellUtils::setNodeTransform(widget, placement);
    EXPECT_EQ(placement.parent.get(), GameObject::Find("Canvas")->transform());
    EXPECT_EQ(widget->transform()->parent(), placement.parent.get());
}

// The game's own canvas beneath the SDK's, a button over the whole screen that counts its clicks.
class UnderGameTest : public PrivacyTest {
protected:
    // The game's canvas is made before the launch builds the SDK's content, the order in which a
    // game would already be on screen.
    void SetUp() override {
        PrivacyTest::SetUp();
        MakeGameCanvas(Color::red());
        LaunchWithContent();
    }
    // Can be called again during a test to add a canvas later than the SDK's. The image is 4000 x
    // 4000, larger than the screen, so a tap anywhere lands on the button unless something above
    // takes it.
    void MakeGameCanvas(Color color) {
        GameObject* canvas = GameObject::Create("GameCanvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* under = uibuild::Node("Under", canvas, true, {4000, 4000});
        uibuild::AddImage(under, color, true);
        under->AddComponent<Button>()->onClick.AddListener([this] { ++gameClicks; });
    }
    // A press and release at a point of the screen, in pixels.
    static void Tap(Vector2 at) {
        // Press and release at one point in the same frame, which counts as a click on whatever
        // lies on top there.
        EventSystem::ProcessPointer(true, at);
        EventSystem::ProcessPointer(false, at);
    }
    // Takes a new capture of the whole screen for each pixel, so it shows the state after the last
    // frames that were stepped.
    static Color PixelAt(int x, int y) { return ScreenCapture::CaptureScreenshotAsTexture()->GetPixel(x, y); }
    // Allows two steps of an 8-bit channel for rounding in blending; alpha is left out of the
    // comparison.
    static bool Near(Color a, Color b) {
        const float tolerance = 2.0f / 255;
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    // Counts clicks on the game's buttons of both canvases a test may make.
    int gameClicks = 0;
};

TEST_F(UnderGameTest, EachStepOfThePanelIsDrawnOverTheDimmedGameAndTakesEveryTouch) {
    // A tap without a panel must reach the game first; otherwise the unchanged count later would
    // show nothing.
    Tap({20, 20});
    ASSERT_EQ(gameClicks, 1);
    VellUtils::showPrivacyPanel(false);
    Frames(1);
    // One tap beside the card and one on it: the dimmed area has to stop touches as well as the
    // card.
    Tap({20, 20});
    Tap({540, 1200});
    EXPECT_EQ(gameClicks, 1);
    // The dimming leaves 0.4 of the game's full red, which also shows that the game is still drawn
    // behind it.
    const Color dimmedGame(0.4f, 0, 0, 1);
    EXPECT_TRUE(Near(PixelAt(20, 20), dimmedGame));
    EXPECT_TRUE(Near(PixelAt(540, 1200), Color::white())) << "the question's card";
    Press(Find("MainPanel/BtnCancel"));
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(540, 1200), Color::white())) << "the are-you-sure card";
    EXPECT_TRUE(Near(PixelAt(20, 20), dimmedGame));
    // Opens a fresh panel in place of the one on its second card, so the question and its link are
    // there again.
    VellUtils::showPrivacyPanel(false);
    Frames(1);
    Press(Find("MainPanel/linkDesc"));
    Frames(1);
    // The agreement covers the whole screen: a white frame round a light grey scroll view.
    EXPECT_TRUE(Near(PixelAt(20, 20), Color::white()));
    EXPECT_TRUE(Near(PixelAt(540, 1200), Color(0.95f, 0.95f, 0.95f, 1)));
    Tap({540, 1200});
    EXPECT_EQ(gameClicks, 1);
    // A canvas of the game's made after the SDK's stays beneath it too.
    MakeGameCanvas(Color::blue());
    Frames(1);
    // The blue canvas is newer than the panel; an unchanged count means that order of making does
    // not decide which lies on top.
    Tap({20, 20});
    EXPECT_EQ(gameClicks, 1);
}

struct DrawnCase {
    const char* widget;
    // A plain function pointer, so the table can name the build functions directly.
    GameObject* (*build)(bool inWorld);
    Vector2 probe;  // from the widget's centre, where none of its buttons stands
    Color color;    // over the game's red
};
void PrintTo(const DrawnCase& c, std::ostream* os) { *os << c.widget; }

// Takes over the red game canvas from UnderGameTest, which makes a transparent background visible
// as a red tint.
class DrawnWidgetTest : public UnderGameTest, public ::testing::WithParamInterface<DrawnCase> {};

TEST_P(DrawnWidgetTest, EachWidgetIsDrawnOnItsOwnBackground) {
    const DrawnCase& c = GetParam();
    GameObject* widget = c.build(true);
    // The widget is built outside the canvas and has to be placed under it to be drawn; false
    // keeps its local values instead of its world ones.
    widget->transform()->SetParent(GameObject::Find("Canvas")->transform(), false);
    widget->transform()->localPosition(Vector3::zero());
    Frames(1);
    // (540, 1200) is the screen's centre, where the widget stands; a probe of {300, 0} therefore
    // reads the pixel at x = 840.
    EXPECT_TRUE(Near(PixelAt(540 + static_cast<int>(c.probe.x), 1200 + static_cast<int>(c.probe.y)), c.color));
}

INSTANTIATE_TEST_SUITE_P(Table, DrawnWidgetTest,
                         ::testing::Values(DrawnCase{"privacy button", vellcontent::BuildPrivacyWidget, {0, 0},
                                                     Color(0.2f, 0.6f, 0.95f, 1)},
                                           DrawnCase{"more-games button", vellcontent::BuildMoreGamesWidget, {0, 0},
                                                     Color(0.2f, 0.6f, 0.95f, 1)},
                                           // Grey at 90 %: a tenth of the game shows through.
                                           DrawnCase{"simulated banner", vellcontent::BuildNativeBanner, {300, 0},
                                                     Color(0.37f, 0.27f, 0.27f, 1)},
                                           DrawnCase{"cross-promotion icon", vellcontent::BuildRecommentIcon, {0, -100},
                                                     Color(1, 0.85f, 0.3f, 1)}));

TEST_F(PrivacyTest, TheWidgetsButtonsShowTheirLabels) {
    struct Case {
        GameObject* (*build)(bool inWorld);
        const char* button;
        const char* label;  // null: a picture button without a text
    };
    // The first two cases come from one panel, from its question card and its second card, so the
    // labels of both steps are covered.
    for (const Case& c : {Case{vellcontent::BuildPrivacyPanel, "MainPanel/BtnOK", "同意"},
                          Case{vellcontent::BuildPrivacyPanel, "CheckPanel/BtnCancel", "退出游戏"},
                          Case{vellcontent::BuildNativeBanner, "BtnClose", "X"},
                          Case{vellcontent::BuildRecommentIcon, "backGround/BtnDownLoad", nullptr}}) {
        Transform* button = c.build(true)->transform()->Find(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        Transform* text = button->Find("Text");
        // For a picture button the absence of a Text child is itself the expectation, so the case
        // ends here.
        if (!c.label) {
            EXPECT_EQ(text, nullptr) << c.button;
            continue;
        }
        ASSERT_NE(text, nullptr) << c.button;
        auto* shown = text->gameObject()->GetComponent<Text>();
        ASSERT_NE(shown, nullptr) << c.button;
        EXPECT_EQ(shown->text(), c.label);
    }
}

TEST_F(PrivacyTest, CornerButtonsFollowTheirSwitches) {
    UseSettings(R"({"is_privacy":true,"is_more_game":false})");
    LaunchWithContent();
    VellUtils::directShowLog = true;
    LogCapture log;
    GameObject* screen = GameObject::Create("StartScreen");
    dynamic_cast<RectTransform*>(screen->AddComponent<RectTransform>())->sizeDelta({1080, 1920});
    // Left 0 and top 180 in a parent of 1080 x 1920, the same placement as the first row of the
    // placement table.
    VellAdParame placement(screen->transform(), 0, 180, -1, -1);
    VellUtils::showPrivacyWidget(placement);
    VellUtils::showPrivacyWidget(placement);  // replaces the first
    VellUtils::showMoreGamesWidget(placement);
    // A missing record is logged and dropped, and the widget already showing stays.
    VellUtils::showPrivacyWidget(nullptr);
    Frames(1);
    ASSERT_TRUE(VellUtils::privacyWidget);
    // One child after two showings: the second replaced the first, and the more-games button was
    // refused by its switch.
    EXPECT_EQ(screen->transform()->childCount(), 1);
    EXPECT_EQ(VellUtils::privacyWidget->transform()->localPosition(), Vector3(-440, 730, 0));
    EXPECT_FALSE(VellUtils::moreGamesWidget);
    EXPECT_TRUE(log.Contains("warn:更多游戏挂件组件不显示！"));
    EXPECT_TRUE(log.Contains("ShowPrivacyWidget #adParame=null"));
    EXPECT_TRUE(log.Contains("erro , 传入节点的参数异常"));
    VellUtils::hidePrivacyWidget();
    Frames(1);
    // The hidden widget is removed from its parent, not just made inactive.
    EXPECT_EQ(screen->transform()->childCount(), 0);
    EXPECT_TRUE(log.Contains("[VellCommon]:隐藏隐私协议挂件！"));
}

TEST_F(PrivacyTest, TheMoreGamesButtonOpensThePlatformPageUntilItIsHidden) {
    UseSettings(R"({"is_more_game":true})");
    LaunchWithContent();
    VellUtils::directShowLog = true;
    LogCapture log;
    // Without a parent the button goes under the SDK's canvas.
    VellAdParame placement(nullptr, 0, 400, -1, -1, 0.8f);
    VellUtils::showMoreGamesWidget(placement);
    ASSERT_TRUE(VellUtils::moreGamesWidget);
    Press(VellUtils::moreGamesWidget.get());
    EXPECT_TRUE(log.Contains("点击了更多游戏挂件"));
    // A second reference to the same object. It turns empty when the object is destroyed, which
    // tells destruction apart from moreGamesWidget merely being cleared.
    Ref<GameObject> widget = VellUtils::moreGamesWidget;
    VellUtils::hideMoreGamesWidget();
    Frames(1);
    EXPECT_TRUE(log.Contains("[VellCommon]:warn:隐藏更多游戏挂件！"));
    EXPECT_FALSE(widget);
    EXPECT_FALSE(VellUtils::moreGamesWidget);
}

class RecommentIconTest : public PrivacyTest {};

TEST_F(RecommentIconTest, SwingsSixTurnsThenRestsFiveSeconds) {
    GameObject* go = vellcontent::BuildRecommentIcon(true);
    auto* icon = go->GetComponent<RecommentIcon>();
    std::vector<float> angles;
    // A full swing takes eight frames, so ten frames cover both turning points and the start of
    // the next swing.
    for (int i = 0; i < 10; ++i) {
        World::Step(0.1f);
        angles.push_back(icon->dir.z);
    }
    // The angle moves by 2 a frame and turns at 4, which puts the default bound at 2 or more and
    // below 4, since a turn needs the angle to be past it.
    EXPECT_EQ(angles, (std::vector<float>{-2, -4, -2, 0, 2, 4, 2, 0, -2, -4}));
    // The angle is kept as -4 in dir but read back from the transform in the range from 0 to 360,
    // as 356.
    EXPECT_FLOAT_EQ(icon->backGround->transform()->localEulerAngles().z, 360 - 4);
    // Steps until the swing stops by itself; the limit of 100 frames keeps a swing without an end
    // from blocking the test.
    World::RunUntil([icon] { return !icon->isRotate; }, 100, 0.1f);
    EXPECT_EQ(icon->count, 6);
    // After the last turn the icon still comes back to upright, which it has done within 0.3 s.
    World::RunFrames(3, 0.1f);
    EXPECT_FLOAT_EQ(icon->dir.z, 0);
    // 3 + 45 frames make 4.8 s of rest, just short of 5 s. The following wait allows five more
    // frames, so the rest must end by 5.3 s.
    World::RunFrames(45, 0.1f);
    EXPECT_FALSE(icon->isRotate);
    EXPECT_FLOAT_EQ(icon->dir.z, 0);
    // The rest ends 5 s after the sixth turn.
    EXPECT_TRUE(World::RunUntil([icon] { return icon->isRotate; }, 5, 0.1f));
    // The turn count starts again with the new swing; otherwise the next one would end too early.
    EXPECT_EQ(icon->count, 0);
}

// The swing turns only past its bound: an angle that lands on it goes one step further.
TEST_F(RecommentIconTest, TurnsPastTheBoundNotOnIt) {
    GameObject* go = vellcontent::BuildRecommentIcon(true);
    auto* icon = go->GetComponent<RecommentIcon>();
    // With 1 the angle changes by 1 in a frame of 0.1 s, so it lands exactly on the bound of 2.
    icon->ra_speed = 1;
    icon->maxRotate = 2;
    std::vector<float> angles;
    for (int i = 0; i < 10; ++i) {
        World::Step(0.1f);
        angles.push_back(icon->dir.z);
    }
    // At -2 the angle is on the bound and goes on to -3; the same happens on the other side with 2
    // and 3.
    EXPECT_EQ(angles, (std::vector<float>{-1, -2, -3, -2, -1, 0, 1, 2, 3, 2}));
}

TEST_F(RecommentIconTest, ButtonsHideItOrOpenTheGame) {
    LaunchWithContent();
    VellUtils::directShowLog = true;
    GameObject* go = vellcontent::BuildRecommentIcon(true);
    auto* icon = go->GetComponent<RecommentIcon>();
    LogCapture log;
    // gameId is still empty here, so the press is logged with a warning that no target is set.
    Press(go->transform()->Find("backGround/BtnDownLoad")->gameObject());
    EXPECT_TRUE(log.Contains("点击了互推"));
    EXPECT_TRUE(log.Contains("未设置跳转小游戏的appID"));
    icon->gameId = "g1";
    // With a gameId the same button reports the event and then logs the jump to that game.
    Press(go->transform()->Find("backGround/BtnDownLoad")->gameObject());
    EXPECT_TRUE(log.Contains("上报自定义事件:点击了互推"));
    EXPECT_TRUE(log.Contains("跳转到小游戏 #gameId：g1"));
    Press(go->transform()->Find("backGround/BtnClose")->gameObject());
    // Closing hides just the background; the icon's own object stays active.
    EXPECT_FALSE(icon->backGround->activeSelf());
    // Switching the root off and on brings the background back, so a closed icon returns when its
    // screen is shown again.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(icon->backGround->activeSelf());
}

}  // namespace
