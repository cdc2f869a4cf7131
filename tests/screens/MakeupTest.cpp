#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "app/MiniGamePlayer.h"
#include "content/screens/MiniGameContent.h"
#include "engine/platform/Application.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "screens/ErasedMaterialMapTool.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_TipUI.h"
#include "screens/ScreenCommon.h"
#include "screens/TouchToWorld.h"
#include "sdk/VellUtils.h"
#include "tests/screens/HeardSounds.h"
#include "tests/screens/MiniGameWorld.h"

using namespace engine;

namespace {

struct PercentCase {
    int32_t done, total;
    const char* text;
};

class Percent : public ::testing::TestWithParam<PercentCase> {};

// Single precision: double would show 68 and 57 for the first two.
TEST_P(Percent, TwoDecimalsReadBackTimesAHundred) {
    const PercentCase& c = GetParam();
    EXPECT_EQ(screens::PercentText(static_cast<float>(c.done) / static_cast<float>(c.total)), c.text);
}

INSTANTIATE_TEST_SUITE_P(Bars, Percent,
                         ::testing::Values(PercentCase{11, 16, "69%"}, PercentCase{7, 12, "58%"},
                                           PercentCase{15, 16, "94%"}, PercentCase{0, 12, "0%"},
                                           PercentCase{12, 12, "100%"}));

struct OffsetCase {
    int width, height;
    Vector2 eyeShadow, lipstick, carWash;
};

class Offsets : public ::testing::TestWithParam<OffsetCase> {
protected:
    void TearDown() override { Screen::SetSize(1080, 2400); }
};

TEST_P(Offsets, ScalePerAxisWithTheScreen) {
    const OffsetCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    const Vector3 eye = KO_HuaZhuangUI::KindOf(HuaZhungType::YanYing).referenceOffset;
    const Vector3 lips = KO_HuaZhuangUI::KindOf(HuaZhungType::KouHong).referenceOffset;
    Vector2 e = screens::ReferenceOffset(eye.x, eye.y), l = screens::ReferenceOffset(lips.x, lips.y);
    Vector2 w = wipe::InputOffset();
    EXPECT_NEAR(e.x, c.eyeShadow.x, 1e-3);
    EXPECT_NEAR(e.y, c.eyeShadow.y, 1e-3);
    EXPECT_NEAR(l.x, c.lipstick.x, 1e-3);
    EXPECT_NEAR(l.y, c.lipstick.y, 1e-3);
    EXPECT_NEAR(w.x, c.carWash.x, 1e-3);
    EXPECT_NEAR(w.y, c.carWash.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, Offsets,
                         ::testing::Values(OffsetCase{1080, 2400, {-38, 182}, {-38, 250}, {-180, 182}},
                                           OffsetCase{1080, 1920, {-38, 145.6f}, {-38, 200}, {-180, 145.6f}},
                                           OffsetCase{540, 2400, {-19, 182}, {-19, 250}, {-90, 182}}));

TEST(MakeupTable, ColourIdsByLayoutAndButton) {
    const MakeupSet* eleven = KO_HuaZhuangUI::MakeupSetOf(11);
    ASSERT_NE(eleven, nullptr);
    EXPECT_EQ(eleven->kind, HuaZhungType::KouHong);
    EXPECT_EQ(eleven->ids[1], 4);  // coin button
    const MakeupSet* thirtyTwo = KO_HuaZhuangUI::MakeupSetOf(32);
    ASSERT_NE(thirtyTwo, nullptr);
    EXPECT_EQ(thirtyTwo->ids[0], 9);  // free button
    EXPECT_EQ(KO_HuaZhuangUI::MakeupSetOf(5), nullptr);
    // Every layout appears once.
    std::vector<int32_t> seen;
    for (const MakeupSet& s : KO_HuaZhuangUI::MakeupSets())
        for (int32_t layout : s.layouts) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), layout), 0) << layout;
            seen.push_back(layout);
        }
    EXPECT_EQ(seen.size(), 24u);
}

class Makeup : public screenstest::MiniGameWorld {
protected:
    void Open(int32_t layout) {
        if (!table) {
            table = Instantiate(minigamecontent::BuildMakeupTable(nullptr));
            Transform* point = table->transform()->Find("point/cameraPos");
            Camera::main()->transform()->position(point->position());
            Camera::main()->transform()->rotation(point->rotation());
        }
        root->mainUI->currLocalLevelNum = layout;
        ui = root->huaZhuangUI.get();
        ui->HuazhuangtaiSunObj = table;
        player->huaZhuanTaiSunObj = table;
        ui->gameObject()->SetActive(true);
        Steps(1);
    }
    GameObject* Set() const {
        for (Transform* t : table->transform()->Find("mode/huaZhuangPins")->children())
            if (t->gameObject()->activeSelf()) return t->gameObject();
        return nullptr;
    }
    std::vector<GameObject*> CheckPoints() const {
        std::vector<GameObject*> out;
        for (Transform* t : Set()->transform()->Find("checkColliders")->children()) out.push_back(t->gameObject());
        return out;
    }
    // The pointer that puts the paint point on a world point.
    Vector2 Aim(Vector3 world) const {
        Vector2 s = ScreenOf(world);
        return {s.x - ui->inputOffset.x, s.y - ui->inputOffset.y};
    }
    void Brush(GameObject* target) { Tap(Aim(target->transform()->position())); }
    void BrushAll(size_t count) {
        std::vector<GameObject*> points = CheckPoints();
        for (size_t i = 0; i < count && i < points.size(); ++i) Brush(points[i]);
    }
    static int Painted(RenderTexture* rt) {
        int n = 0;
        for (int y = 0; y < rt->height(); ++y)
            for (int x = 0; x < rt->width(); ++x)
                if (rt->GetPixel(x, y).r > 0.5f) ++n;
        return n;
    }
    void ClickButton(int index) {
        ui->Btn_ClickBtn(ui->btns[static_cast<size_t>(index)].get());
    }
    // The tip the tip overlay shows now, if any.
    std::string TipShown() const {
        for (Transform* tip : root->tipUI->transform()->Find("tipPanel")->children())
            if (tip->gameObject()->activeInHierarchy()) return tip->gameObject()->name;
        return "";
    }
    // The buttons' click sound.
    AudioSource* Click() const { return root->audioManager->clickAudioSource.get(); }
    // The names of a group's shown children, in order.
    static std::string ShownChildren(Transform* group) {
        std::string out;
        for (Transform* child : group->children())
            if (child->gameObject()->activeSelf()) out += (out.empty() ? "" : ",") + child->gameObject()->name;
        return out;
    }

    GameObject* table = nullptr;
    KO_HuaZhuangUI* ui = nullptr;
};

struct FinishCase {
    int32_t layout;
    size_t checkPoints, needed;
    const char* barBeforeLast;  // the bar's text one check point short
    bool soundOn;
};

class MakeupFinish : public Makeup, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(MakeupFinish, TheLastNeededCheckPointPaintsAllAndTheNextFrameShowsAHundred) {
    const FinishCase& c = GetParam();
    save->IsOpenSound(c.soundOn);
    Open(c.layout);
    ASSERT_EQ(CheckPoints().size(), c.checkPoints);
    BrushAll(c.needed - 1);
    EXPECT_FALSE(ui->isFinishiShowAll);
    EXPECT_LT(ui->curProgress, 0.9f);
    // Each check point moves the bar.
    EXPECT_EQ(ui->progtessText->text(), c.barBeforeLast);
    EXPECT_FLOAT_EQ(ui->progreImg->fillAmount(), ui->curProgress);
    ASSERT_TRUE(ui->tip->activeSelf());  // its own 3 s are not over
    Brush(CheckPoints()[c.needed - 1]);
    EXPECT_TRUE(ui->isFinishiShowAll);
    EXPECT_TRUE(ui->isFinishi);  // the frame after the release
    EXPECT_EQ(ui->progtessText->text(), "100%");
    EXPECT_FLOAT_EQ(ui->progreImg->fillAmount(), 1);
    EXPECT_FALSE(ui->tool->activeSelf());
    EXPECT_FALSE(ui->tip->activeSelf());
    EXPECT_EQ(screenstest::SoundPlays("huaWanZhuangClip"), c.soundOn);
    const size_t first = c.layout == 9 ? 2 : 0, last = c.layout == 9 ? 2 : 1;
    for (size_t i = first; i <= last; ++i) {
        RenderTexture* rt = ui->renderTextures[i].get();
        EXPECT_EQ(Painted(rt), rt->width() * rt->height()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MakeupFinish,
                         ::testing::Values(FinishCase{4, 16, 15, "88%", true}, FinishCase{9, 5, 5, "80%", false}));

TEST_F(Makeup, TheDabLandsAtTheOffsetPointWhileTheToolStaysUnderTheFinger) {
    Open(4);
    RenderTexture* left = ui->renderTextures[0].get();
    EXPECT_EQ(Painted(left), 0);
    GameObject* surface = Set()->transform()->Find("yanYing_1_L_1")->gameObject();
    // A corner of the surface, clear of the check points.
    Vector3 target = surface->transform()->TransformPoint({-0.45f, -0.45f, 0});
    Vector2 pointer = Aim(target);
    Press(pointer);
    int painted = Painted(left);
    EXPECT_GT(painted, 0);
    EXPECT_GT(left->GetPixel(static_cast<int>(0.05f * left->width()), static_cast<int>(0.05f * left->height())).r, 0.5f);
    EXPECT_EQ(Painted(ui->renderTextures[1].get()), 0);
    Vector2 tool = ScreenOf(ui->tool->transform()->position());
    EXPECT_NEAR(tool.x, pointer.x, 0.05f);
    EXPECT_NEAR(tool.y, pointer.y, 0.05f);
    Release();
    // A new make-up starts unpainted.
    ui->gameObject()->SetActive(false);
    Open(4);
    EXPECT_EQ(Painted(left), 0);
}

// The lipstick paints the lips' picture wherever its surface is touched, and neither eye's.
TEST_F(Makeup, TheLipstickDabGoesOnTheLips) {
    Open(9);
    GameObject* lips = Set()->transform()->Find("kouHong_1")->gameObject();
    Press(Aim(lips->transform()->TransformPoint({-0.45f, -0.45f, 0})));
    EXPECT_GT(Painted(ui->renderTextures[2].get()), 0);
    EXPECT_EQ(Painted(ui->renderTextures[0].get()), 0);
    EXPECT_EQ(Painted(ui->renderTextures[1].get()), 0);
    Release();
}

TEST_F(Makeup, TheRightEyeShadowDabGoesOnTheRightEyesPicture) {
    Open(4);
    GameObject* right = Set()->transform()->Find("yanYing_1_R_2")->gameObject();
    Press(Aim(right->transform()->TransformPoint({0.45f, -0.45f, 0})));
    EXPECT_GT(Painted(ui->renderTextures[1].get()), 0);
    EXPECT_EQ(Painted(ui->renderTextures[0].get()), 0);
    EXPECT_EQ(Painted(ui->renderTextures[2].get()), 0);
    Release();
}

// The clearing and the dabs draw in the paint texture's own pixels whatever matrix another drawing left loaded,
// and hand the drawing state back as they found it: that matrix, and no render target.
TEST_F(Makeup, PaintingKeepsTheDrawingStateItFound) {
    struct Reset {
        ~Reset() { GL::ResetState(); }
    } reset;
    auto stateKept = [] {
        EXPECT_EQ(RenderTexture::active(), nullptr);
        EXPECT_EQ(GL::CurrentMatrix().MultiplyPoint(Vector3(3, 4, 0)), Vector3(3, 4, 0)) << "the identity loaded before";
    };
    Open(4);
    RenderTexture* left = ui->renderTextures[0].get();
    GameObject* surface = Set()->transform()->Find("yanYing_1_L_1")->gameObject();
    const Vector2 corner = Aim(surface->transform()->TransformPoint({-0.45f, -0.45f, 0}));
    Tap(corner);
    ASSERT_GT(Painted(left), 0);
    GL::LoadIdentity();
    ui->gameObject()->SetActive(false);
    Open(4);
    EXPECT_EQ(Painted(left), 0);
    stateKept();
    Press(corner);
    EXPECT_GT(left->GetPixel(static_cast<int>(0.05f * left->width()), static_cast<int>(0.05f * left->height())).r, 0.5f);
    stateKept();
    Release();
}

TEST_F(Makeup, AFingerOnTheButtonsPaintsNothing) {
    Open(4);
    Vector2 button = ScreenOf(ui->btns[1]->transform()->position());
    Press(button);
    Steps(5);
    Release();
    for (const auto& rt : ui->renderTextures) EXPECT_EQ(Painted(rt.get()), 0);
}

TEST_F(Makeup, TheCoinColourIsPaidOncePerMakeUp) {
    const std::string paid = screens::LanguageTip("tip_gouMaiChengGong_cn", "tip_gouMaiChengGong_en");
    save->CurrMoney(1200);
    Open(11);
    Click()->Stop();
    ClickButton(1);
    EXPECT_TRUE(Click()->isPlaying());
    EXPECT_EQ(TipShown(), paid);
    EXPECT_EQ(save->CurrMoney(), 700);
    EXPECT_EQ(ui->huaZhuangFinishi_kouHongId, 4);
    EXPECT_FALSE(ui->btns[1]->transform()->Find("moneyIcon")->gameObject()->activeSelf());
    ClickButton(0);
    ClickButton(1);
    EXPECT_EQ(save->CurrMoney(), 700);
    EXPECT_EQ(ui->curSelect, 2);

    ui->gameObject()->SetActive(false);
    Open(11);
    EXPECT_EQ(ui->curSelect, 1);
    ClickButton(1);
    EXPECT_EQ(save->CurrMoney(), 200);
    EXPECT_EQ(TipShown(), paid);
    ClickButton(0);
    ui->hasBuy = false;  // a third make-up, with too few coins
    ClickButton(1);
    EXPECT_EQ(save->CurrMoney(), 200);
    EXPECT_EQ(ui->curSelect, 1);
    EXPECT_EQ(TipShown(), screens::LanguageTip("tip_jinBiBuZu_cn", "tip_shuEBuZu_en"));
}

// The coin colour's button, pressed, also pulses the coin counter (once the pulse is over it can pulse again).
TEST_F(Makeup, TheCoinButtonPulsesTheCoinCounter) {
    save->CurrMoney(1200);
    Open(11);
    Transform* panel = ui->coinPanel->transform();
    float widest = 1;
    for (int press = 0; press < 2; ++press) {
        ui->btns[1]->GetComponent<Button>()->onClick.Invoke();
        for (int i = 0; i < 30; ++i) {
            Steps(1);
            widest = std::max(widest, panel->localScale().x);
        }
        EXPECT_NEAR(widest, 1.3f, 0.01f) << "press " << press;
        EXPECT_EQ(panel->localScale(), Vector3::one());
        widest = 1;
    }
    EXPECT_EQ(ui->curSelect, 2);
}

TEST_F(Makeup, AWatchedVideoColourIsFreeAfterwards) {
    VellUtils::openAd = false;  // the reward comes at once
    Open(12);
    ClickButton(2);
    EXPECT_TRUE(ui->hasVedioWatch);
    EXPECT_EQ(ui->curSelect, 3);
    EXPECT_EQ(ui->huaZhuangFinishi_yanYingId, 7);
    EXPECT_EQ(TipShown(), screens::LanguageTip("tip_huoQuChengGong_cn", "tip_huoQuChengGong_en"));
    VellUtils::openAd = true;
    MyGameManager::isTest_Simulate_watchVedioTime = true;
    ClickButton(0);
    ClickButton(2);  // no video this time
    EXPECT_EQ(ui->curSelect, 3);
}

// Where the market shows banners the make-up screen shows one (the editor plays the overseas market here).
TEST_F(Makeup, ItShowsABannerWhereTheMarketHasOne) {
    Application::platform(RuntimePlatform::WindowsEditor);
    ASSERT_TRUE(VellUtils::checkCommonIsInit());
    ASSERT_FALSE(VellUtils::nativeBanner);
    Open(12);
    EXPECT_TRUE(VellUtils::nativeBanner);
}

TEST_F(Makeup, TheFinishColoursTheGirlAndHandsBackAfterTwoSeconds) {
    Open(32);
    LogCapture capture;
    BrushAll(15);
    ASSERT_TRUE(ui->isFinishi);
    EXPECT_EQ(GameErrors(capture), 0) << "every dab is drawn inside its own pixel matrix";
    ClickButton(1);  // ignored once finished
    EXPECT_EQ(ui->curSelect, 1);
    // The table shines until the hand-back.
    GameObject* shine = table->transform()->Find("txs/skelShangGuanTx")->gameObject();
    EXPECT_TRUE(shine->activeSelf());
    Seconds(1.9f);
    EXPECT_TRUE(ui->gameObject()->activeSelf());
    EXPECT_TRUE(shine->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(ui->gameObject()->activeSelf());
    EXPECT_FALSE(shine->activeSelf());
    GameObject* eye = player->yanYingAndKouHongs->transform()->Find("Eye shadow_2")->gameObject();
    EXPECT_TRUE(eye->activeSelf());
    EXPECT_EQ(eye->GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name, "playModeYanYingMateriasl_9");
    // The runner sinks the table and plays on.
    Seconds(1.1f);
    EXPECT_FALSE(table->activeSelf());
    EXPECT_TRUE(player->canControl);
}

// A colour whose material is missing keeps the piece's material; the other colour and the hand-back follow.
TEST_F(Makeup, AMissingColourKeepsTheOldMaterialAndTheFinishGoesOn) {
    Open(32);
    GameObject* eye = player->yanYingAndKouHongs->transform()->Find("Eye shadow_2")->gameObject();
    GameObject* lips = player->yanYingAndKouHongs->transform()->Find("Lips")->gameObject();
    eye->SetActive(true);
    Material* before = eye->GetComponent<SkinnedMeshRenderer>()->sharedMaterial();
    ui->huaZhuangFinishi_yanYingId = 99;
    ui->huaZhuangFinishi_kouHongId = 4;
    LogCapture capture;
    ui->OnFinish();
    EXPECT_EQ(eye->GetComponent<SkinnedMeshRenderer>()->sharedMaterial(), before);
    EXPECT_TRUE(capture.Contains("huaZhuangFinishi_yanYingId 99"));
    EXPECT_TRUE(capture.Contains("make-up material missing: Prefabs/OtherRes/playModeYanYingMateriasl_99"));
    EXPECT_FALSE(capture.Contains("targetMateri"));
    EXPECT_EQ(lips->GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name, "playModeKouHongMateriasl_4");
    EXPECT_FALSE(ui->gameObject()->activeSelf());
}

TEST_F(Makeup, WithoutAutoFinishTheColourCanStillChangeUntilConfirmed) {
    save->CurrMoney(600);
    Open(11);
    ui->autoFinishMakeup = false;
    BrushAll(5);
    ASSERT_TRUE(ui->isFinishi);
    Seconds(2.1f);
    EXPECT_TRUE(ui->gameObject()->activeSelf());
    EXPECT_TRUE(ui->btn_Sure->activeSelf());
    ClickButton(1);
    EXPECT_EQ(save->CurrMoney(), 100);
    Click()->Stop();
    ui->Btn_Sure();
    EXPECT_TRUE(Click()->isPlaying());
    EXPECT_FALSE(ui->btn_Sure->activeSelf());
    EXPECT_FALSE(ui->gameObject()->activeSelf());
    GameObject* lips = player->yanYingAndKouHongs->transform()->Find("Lips")->gameObject();
    EXPECT_EQ(lips->GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name, "playModeKouHongMateriasl_4");
}

// A make-up left while it waits for its confirmation, with the coin counter mid-pulse, then the next one (another
// kind and set): the next opens as new, with the kind's title in the game's language, each button's swatch of its
// set, the tool and the tip shown, no confirm button, the coin counter at its size and the counters as saved now.
TEST_F(Makeup, TheNextMakeUpOpensAfresh) {
    MyGameManager::language = MyLanguage::Chinese;
    save->CurrMoney(1000);
    Open(4);
    ui->autoFinishMakeup = false;
    BrushAll(15);
    Seconds(2.1f);
    ASSERT_TRUE(ui->btn_Sure->activeSelf());
    ASSERT_FALSE(ui->tool->activeSelf());
    ASSERT_FALSE(ui->tip->activeSelf());
    ui->btns[1]->GetComponent<Button>()->onClick.Invoke();  // the colour may still change
    auto raised = [this](size_t i) { return ui->btns[i]->transform()->localPosition().y; };
    EXPECT_FLOAT_EQ(raised(1), 80);
    EXPECT_FLOAT_EQ(raised(0), 23);
    Steps(3);
    ASSERT_GT(ui->coinPanel->transform()->localScale().x, 1.0f);
    ui->gameObject()->SetActive(false);

    save->CurrMoney(321);
    save->CurrKey(4);
    root->mainUI->showLevelNum = 9;
    Open(9);
    EXPECT_FALSE(ui->btn_Sure->activeSelf());
    EXPECT_EQ(ui->coinPanel->transform()->localScale(), Vector3::one());
    EXPECT_TRUE(ui->tool->activeSelf());
    EXPECT_TRUE(ui->tip->activeSelf());
    EXPECT_EQ(ShownChildren(ui->titles->transform()), "tuKouHong");
    for (const auto& label : ui->cnObjs) EXPECT_TRUE(label->activeSelf()) << label->name;
    for (const auto& label : ui->enObjs) EXPECT_FALSE(label->activeSelf()) << label->name;
    for (const auto& button : ui->btns)
        EXPECT_EQ(ShownChildren(button->transform()->Find("ShowVal")), "Level_9") << button->name;
    EXPECT_EQ(ui->levelText->text(), "Level 9");
    EXPECT_EQ(ui->coinText->text(), "321");
    EXPECT_EQ(ui->keyText->text(), "4");
}

TEST_F(Makeup, LeavingBeforeTheDelayFinishesNothing) {
    Open(4);
    BrushAll(15);
    ui->gameObject()->SetActive(false);
    Seconds(3);
    EXPECT_FALSE(player->yanYingAndKouHongs->transform()->Find("Eye shadow_2")->gameObject()->activeSelf());
}

TEST_F(Makeup, AnUnlistedLayoutPaintsAndColoursNothing) {
    Open(4);
    ui->gameObject()->SetActive(false);
    table->transform()->Find("mode/huaZhuangPins/Level_4")->gameObject()->name = "Level_5";
    Open(5);  // keeps the eye-shadow kind, uses set 5
    EXPECT_EQ(ui->huaZhuangFinishi_yanYingId, -1);
    BrushAll(15);
    EXPECT_TRUE(ui->isFinishi);
    Seconds(2.1f);
    EXPECT_FALSE(ui->gameObject()->activeSelf());
    EXPECT_FALSE(player->yanYingAndKouHongs->transform()->Find("Eye shadow_2")->gameObject()->activeSelf());
}

// The tool carries the head of the colour being made up, in its own kind's head group: the brush's for the eye
// shadow, the lipstick's for the lipstick; a layout without colours shows none, not the last make-up's.
struct HeadCase {
    const char* name;
    int32_t before;  // a make-up opened first, 0 for none
    int32_t layout;
    const char* heads;
    const char* opened;      // the heads shown on opening (the free colour)
    const char* coinColour;  // and once the coin colour is bought
};

class MakeupHead : public Makeup, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(MakeupHead, TheToolShowsTheHeadOfTheSelectedColour) {
    const HeadCase& c = GetParam();
    save->CurrMoney(1000);
    if (c.before) {
        Open(c.before);
        ui->gameObject()->SetActive(false);
    }
    Open(c.layout);
    Transform* heads = table->transform()->Find(std::string("tool/") + c.heads);
    ASSERT_NE(heads, nullptr);
    auto shown = [heads] {
        std::string out;
        for (Transform* head : heads->children())
            if (head->gameObject()->activeSelf()) out += (out.empty() ? "" : ",") + head->gameObject()->name;
        return out;
    };
    EXPECT_EQ(shown(), c.opened);
    ClickButton(1);
    EXPECT_EQ(shown(), c.coinColour);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MakeupHead,
                         ::testing::Values(HeadCase{"EyeShadow", 0, 12, "ShuaZi/tous", "5", "6"},
                                           HeadCase{"Lipstick", 0, 11, "kouhong/tous", "1", "4"},
                                           HeadCase{"UnlistedAfterEyeShadow", 4, 5, "ShuaZi/tous", "", ""}),
                         [](const ::testing::TestParamInfo<HeadCase>& info) { return std::string(info.param.name); });

// The table's make-up meshes show the colour of the button pressed: the eye shadow's pair of that colour, the
// lipstick's one, and only the meshes of the set opened now, also after an earlier make-up.
struct MeshCase {
    const char* name;
    int32_t before;  // a make-up opened first, 0 for none
    int32_t layout;
    int button;
    const char* shown;  // the meshes drawn, in child order
};

class MakeupMeshes : public Makeup, public ::testing::WithParamInterface<MeshCase> {
protected:
    void TearDown() override {
        VellUtils::openAd = true;
        Makeup::TearDown();
    }
};

TEST_P(MakeupMeshes, TheSelectedColoursMeshesAreDrawn) {
    const MeshCase& c = GetParam();
    VellUtils::openAd = false;  // the video colour comes at once
    save->CurrMoney(1000);
    if (c.before) {
        Open(c.before);
        ui->gameObject()->SetActive(false);
    }
    Open(c.layout);
    ClickButton(c.button);
    std::string shown;
    for (const char* group : {"yanYings", "kouHongs"})
        if (Transform* meshes = Set()->transform()->Find(group))
            for (Transform* mesh : meshes->children())
                if (mesh->GetComponent<MeshRenderer>()->enabled())
                    shown += (shown.empty() ? "" : ",") + mesh->gameObject()->name;
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MakeupMeshes,
    ::testing::Values(MeshCase{"EyeShadowFree", 0, 4, 0, "yanYing_L_1,yanYing_R_1"},
                      MeshCase{"EyeShadowCoins", 0, 4, 1, "yanYing_L_2,yanYing_R_2"},
                      MeshCase{"EyeShadowVideo", 0, 4, 2, "yanYing_L_3,yanYing_R_3"},
                      MeshCase{"LipstickFree", 0, 9, 0, "kouHong_1"},
                      MeshCase{"LipstickCoins", 0, 9, 1, "kouHong_2"},
                      MeshCase{"LipstickVideo", 0, 9, 2, "kouHong_3"},
                      MeshCase{"TheSameSetAgain", 4, 4, 1, "yanYing_L_2,yanYing_R_2"},
                      MeshCase{"LipstickAfterEyeShadow", 12, 9, 0, "kouHong_1"}),
    [](const ::testing::TestParamInfo<MeshCase>& info) { return std::string(info.param.name); });

TEST_F(Makeup, TheAutoplayerBrushesTheMakeUpThroughThePointer) {
    Open(16);
    ui->autoFinishMakeup = false;  // it confirms too
    autoplay::MiniGamePlayer hands;
    int frames = 0;
    // The brush on the face moves every frame it is down: for a far check point it comes off at once and goes
    // down again there, it does not rest on the face first.
    int still = 0;
    bool wasDown = false;
    Vector2 was;
    for (; frames < 400 && ui->gameObject()->activeSelf(); ++frames) {
        EXPECT_TRUE(hands.Drive(*input));
        Steps(1);
        const Vector2 at(Input::mousePosition());
        if (wasDown && Input::GetMouseButton(0) && at == was) ++still;
        wasDown = Input::GetMouseButton(0);
        was = at;
    }
    EXPECT_EQ(still, 0);
    EXPECT_FALSE(ui->gameObject()->activeSelf());
    EXPECT_EQ(ui->hasCheckColliders, 15);
    EXPECT_GT(Painted(ui->renderTextures[0].get()), 0);
    GameObject* eye = player->yanYingAndKouHongs->transform()->Find("Eye shadow_2")->gameObject();
    EXPECT_EQ(eye->GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name, "playModeYanYingMateriasl_1");
    EXPECT_FALSE(hands.Drive(*input));
}

// The autoplayer's colour, drawn from its seed: the free one, the coin one when the coins pay for it, or the video
// one unless it declines the video (then the free one). Layout 16 colours 1, 2 and 8. Its first touch comes on the
// screen's first frame: the colour's button, or, with no button to press, the brush on the face, since a frame
// lost there moves every later frame of the run (down to where the result's pointer is stopped).
struct ColourCase {
    uint64_t seed;  // seed 1 draws the free colour, 4 the coin one, 3 the video one
    float declines;
    int32_t coins;
    const char* material;
    int32_t coinsLeft;
    std::pair<int32_t, int32_t> videos;  // taken, declined
    int pressed;  // the button of the first touch; -1: none, the brush goes on the first check point
};

class MakeupColour : public Makeup, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(MakeupColour, TheAutoplayerPicksItAsAPersonWould) {
    const ColourCase& c = GetParam();
    save->CurrMoney(c.coins);
    Open(16);
    autoplay::MiniGamePlayer hands;
    hands.Choose(c.seed, c.declines);
    const Vector2 first = c.pressed >= 0 ? RectTransformUtility::WorldToScreenPoint(
                                               nullptr, ui->btns[static_cast<size_t>(c.pressed)]->transform()->position())
                                         : Aim(CheckPoints().front()->transform()->position());
    hands.Drive(*input);
    Steps(1);
    ASSERT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Vector2(Input::mousePosition()), first);
    for (int frames = 1; frames < 600 && ui->gameObject()->activeSelf(); ++frames) {
        hands.Drive(*input);
        Steps(1);
    }
    EXPECT_FALSE(ui->gameObject()->activeSelf());
    GameObject* eye = player->yanYingAndKouHongs->transform()->Find("Eye shadow_2")->gameObject();
    EXPECT_EQ(eye->GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->name, c.material);
    EXPECT_EQ(save->CurrMoney(), c.coinsLeft);
    EXPECT_EQ(hands.TakeVideoCounts(), c.videos);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, MakeupColour,
    ::testing::Values(ColourCase{1, 0, 1000, "playModeYanYingMateriasl_1", 1000, {0, 0}, 0},
                      ColourCase{4, 0, 1000, "playModeYanYingMateriasl_2", 500, {0, 0}, 1},
                      ColourCase{4, 0, 300, "playModeYanYingMateriasl_1", 300, {0, 0}, -1},
                      ColourCase{3, 0, 1000, "playModeYanYingMateriasl_8", 1000, {1, 0}, 2},
                      ColourCase{3, 1, 1000, "playModeYanYingMateriasl_1", 1000, {0, 1}, -1}));

// What a make-up hands on, set by set and button by button: the colour of the button pressed goes on the girl's
// own make-up node (the other node untouched), the coin colour costs 500, and the runner takes over: the camera back
// where the stop found it, the HUD and the target panel shown again as they were, control restored. Each set's
// layouts take the buttons in turn.
struct HandOnCase {
    HuaZhungType kind;
    std::vector<int32_t> layouts;
    std::array<int32_t, 3> ids;  // free, coins, video
};

class MakeupHandsOn : public Makeup, public ::testing::WithParamInterface<HandOnCase> {
protected:
    void TearDown() override {
        VellUtils::openAd = true;
        Makeup::TearDown();
    }
};

TEST_P(MakeupHandsOn, TheChosenColourGoesOnTheGirlAndTheRunnerTakesOver) {
    const HandOnCase& c = GetParam();
    const bool lips = c.kind == HuaZhungType::KouHong;
    const std::string node = lips ? "Lips" : "Eye shadow_2", other = lips ? "Eye shadow_2" : "Lips";
    const std::string material = lips ? "playModeKouHongMateriasl_" : "playModeYanYingMateriasl_";
    VellUtils::openAd = false;  // the video colour comes at once
    Transform* makeup = player->yanYingAndKouHongs->transform();
    Transform* cam = Camera::main()->transform();
    const Vector3 stopPos(1, 2, -3), stopAngles(10, 20, 0);
    for (size_t i = 0; i < std::max<size_t>(3, c.layouts.size()); ++i) {
        const int32_t layout = c.layouts[i % c.layouts.size()];
        const size_t button = i % 3;
        SCOPED_TRACE("layout " + std::to_string(layout) + ", button " + std::to_string(button + 1));
        for (const char* n : {"Eye shadow_2", "Lips"}) {
            GameObject* piece = makeup->Find(n)->gameObject();
            piece->SetActive(false);
            piece->GetComponent<SkinnedMeshRenderer>()->sharedMaterials({});
        }
        if (table) DestroyImmediate(table);
        table = nullptr;
        save->CurrMoney(1000);
        // As the runner leaves things when the stop begins.
        root->gameUI->gameObject()->SetActive(false);
        root->main_Game_UI->gameObject()->SetActive(false);
        player->canControl = false;
        player->lastCameraWorldPos = stopPos;
        player->lastCameraWorldAngle = stopAngles;
        Open(layout);
        ui->btns[button]->GetComponent<Button>()->Press();
        BrushAll(lips ? 5 : 15);
        Seconds(2.1f);
        EXPECT_FALSE(ui->gameObject()->activeSelf());
        GameObject* coloured = makeup->Find(node)->gameObject();
        EXPECT_TRUE(coloured->activeSelf());
        Material* worn = coloured->GetComponent<SkinnedMeshRenderer>()->sharedMaterial();
        ASSERT_NE(worn, nullptr);
        EXPECT_EQ(worn->name, material + std::to_string(c.ids[button]));
        EXPECT_FALSE(makeup->Find(other)->gameObject()->activeSelf());
        EXPECT_EQ(save->CurrMoney(), button == 1 ? 500 : 1000);
        Seconds(1.1f);  // the table sinks
        EXPECT_FALSE(table->activeSelf());
        EXPECT_TRUE(player->canControl);
        EXPECT_LT(Vector3::Distance(cam->position(), stopPos), 1e-3f);
        EXPECT_LT(Quaternion::Angle(cam->rotation(), Quaternion::Euler(stopAngles)), 0.01f);
        for (Component* screen : std::initializer_list<Component*>{root->gameUI.get(), root->main_Game_UI.get()})
            EXPECT_TRUE(screen->gameObject()->activeSelf()) << screen->gameObject()->name;
        EXPECT_FALSE(root->gameUI->canEnableInit);
        EXPECT_FALSE(root->main_Game_UI->canEnableInit);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, MakeupHandsOn,
    ::testing::Values(HandOnCase{HuaZhungType::YanYing, {4, 66}, {1, 2, 3}},
                      HandOnCase{HuaZhungType::YanYing, {8, 71, 114}, {1, 2, 4}},
                      HandOnCase{HuaZhungType::YanYing, {12, 74}, {5, 6, 7}},
                      HandOnCase{HuaZhungType::YanYing, {16, 80}, {1, 2, 8}},
                      HandOnCase{HuaZhungType::YanYing, {17}, {1, 2, 4}},
                      HandOnCase{HuaZhungType::YanYing, {19}, {1, 2, 3}},
                      HandOnCase{HuaZhungType::YanYing, {32, 70, 111}, {9, 6, 7}},
                      HandOnCase{HuaZhungType::KouHong, {9, 63, 73, 110, 119}, {1, 2, 3}},
                      HandOnCase{HuaZhungType::KouHong, {11, 64, 108, 118}, {1, 4, 3}},
                      HandOnCase{HuaZhungType::KouHong, {33}, {1, 2, 3}}),
    [](const ::testing::TestParamInfo<HandOnCase>& info) {
        return std::string(info.param.kind == HuaZhungType::KouHong ? "Lipstick_" : "EyeShadow_") +
               std::to_string(info.param.layouts[0]);
    });

}  // namespace
