/*
 * Checks what opening the home sets up: the house, the girl's model, lights, camera, listener,
 * arrows, hint, and the pets and mounts she owns or has just won. Tests write save data and
 * isAutoShow flags first, since opening reads them; switching the home's object off and on opens
 * it again. A flagged thing is revealed over about two seconds, so those tests let time run with
 * Seconds(). Others cover ads, the back button and repeated loading.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Application.h"
#include "engine/render/Render.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/MyGameManager.h"
#include "sdk/VellUtils.h"
#include "tests/home/HomeWorld.h"

using namespace engine;

namespace {

class HomeScreen : public hometest::HomeWorld {
protected:
    // Counts the recorded starts of a clip, so 0 proves silence and 1 proves that a sound was not
    // doubled.
    static int Plays(const char* clip) { return AudioRecord::Count(AudioRecordEntry::Kind::Play, clip); }
    // A reference that was never set counts as not shown, so this cannot tell an unloaded object
    // from a hidden one.
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(HomeScreen, OpensTheHouseAroundTheGirlHeardFromHer) {
    // Until the home opens, its light is off: the level is lit without it.
    Transform* houseLight = GameObject::Find("Lights")->transform()->Find("houseLight");
    ASSERT_NE(houseLight, nullptr);
    EXPECT_FALSE(houseLight->gameObject()->activeSelf());
    OpenHome();
    ASSERT_TRUE(home->house);
    EXPECT_EQ(home->house->transform()->parent(), home->houseModePar->transform());
    EXPECT_TRUE(home->hasLoadRes);
    EXPECT_TRUE(home->hasInit);
    EXPECT_TRUE(root->homeScene->activeSelf());
    EXPECT_EQ(Camera::main()->fieldOfView(), 60);
    for (Transform* light : GameObject::Find("Lights")->transform()->children())
        EXPECT_EQ(light->gameObject()->activeSelf(), light->gameObject()->name == "houseLight");

    ASSERT_TRUE(home->charaMode);
    EXPECT_EQ(home->charaMode->transform()->parent(), home->playerModePar->transform());
    // One listener goes on as the other goes off, so sound is heard from the girl and from one
    // place at a time.
    EXPECT_TRUE(home->charaMode->GetComponent<AudioListener>()->enabled());
    EXPECT_FALSE(root->audioManager->GetComponent<AudioListener>()->enabled());
    EXPECT_EQ(home->coinText->text(), "1500");
    // In the house, the arrow points to the garage; the walking hint shows on the first visit.
    EXPECT_FALSE(Shown(home->houseDir_ui));
    EXPECT_TRUE(Shown(home->cheKuDir_ui));
    EXPECT_TRUE(Shown(home->tipPanel));

    // The arrow angles, the camera and the animation are read after a first step has run.
    Steps(1);
    // The girl starts at (0, 0, 2): the house's point lies toward -z, the garage's toward +z.
    EXPECT_NEAR(home->houseDir_ui->transform()->localEulerAngles().z, 270, 1e-3);
    // The two points lie on opposite sides of her, so the arrows differ by 180 degrees.
    EXPECT_NEAR(home->cheKuDir_ui->transform()->localEulerAngles().z, 90, 1e-3);
    HomeCharacter* girl = Girl();
    EXPECT_EQ(girl->characterMode, home->charaMode);
    EXPECT_EQ(Camera::main()->transform()->position(), girl->player->transform()->position() + girl->cameraOffset);
    EXPECT_NEAR(Camera::main()->transform()->eulerAngles().x, 50, 1e-3);
    EXPECT_EQ(home->charaMode->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

TEST_F(HomeScreen, TheWalkingHintStaysAwayOnceTheJoystickWasTouched) {
    save->hasTipHouseTip(1);
    OpenHome();
    EXPECT_FALSE(Shown(home->tipPanel));
}

// A saved collection stage and the pets expected for it, in child order, because the lists are
// compared as vectors.
struct StageCase {
    int stage;
    std::vector<std::string> shown;
};

class CollectionPets : public HomeScreen, public ::testing::WithParamInterface<StageCase> {};

TEST_P(CollectionPets, FollowTheCollectionStage) {
    save->ShouJiPinJinDu(GetParam().stage);
    OpenHome();
    GameObject* group = House("checkPoints/shouJiPinChongWus");
    // At stage 0 the group is off as well as each pet in it; the list below reads the pets' own
    // flags, so it is empty for that reason and not because of the group.
    EXPECT_EQ(group->activeSelf(), GetParam().stage > 0);
    std::vector<std::string> shown;
    for (Transform* pet : group->transform()->children())
        if (pet->gameObject()->activeSelf()) shown.push_back(pet->gameObject()->name);
    EXPECT_EQ(shown, GetParam().shown);
}

// Stages add up: stage 2 keeps chongWu_1 and adds chongWu_2.
INSTANTIATE_TEST_SUITE_P(Stages, CollectionPets,
                         ::testing::Values(StageCase{0, {}}, StageCase{1, {"chongWu_1"}},
                                           StageCase{2, {"chongWu_1", "chongWu_2"}}));

TEST_F(HomeScreen, ANewlyWonTurtleArrivesInSmoke) {
    save->hasGet_wuGui(1);
    home->isAutoShow_wuGui = true;
    OpenHome();
    // The flag is used up by the opening, before the reveal has finished.
    EXPECT_FALSE(home->isAutoShow_wuGui);
    ASSERT_TRUE(home->wuGui);
    GameObject* smoke = home->wuGui->transform()->Find("tx_smoke")->gameObject();
    GameObject* model = home->wuGui->transform()->Find("wuGui")->gameObject();
    EXPECT_TRUE(smoke->activeSelf());
    EXPECT_FALSE(model->activeSelf());
    EXPECT_EQ(Plays("lieKaiClip"), 1);
    // The model replaces its smoke in two stages: it is shown by 1.1 s, and the smoke is off by
    // 2.1 s.
    Seconds(1.1f);
    EXPECT_TRUE(model->activeSelf());
    Seconds(1);
    EXPECT_FALSE(smoke->activeSelf());
}

// Each opening sets the screen up again: the girl in the house, heard from her, the collection group shown, and a
// turtle whose reveal was under way shown plainly.
TEST_F(HomeScreen, OpeningAgainSetsTheScreenUpAgain) {
    save->hasGet_wuGui(1);
    home->isAutoShow_wuGui = true;
    OpenHome();
    GameObject* turtle = home->wuGui->transform()->Find("wuGui")->gameObject();
    GameObject* smoke = home->wuGui->transform()->Find("tx_smoke")->gameObject();
    // No time runs in this test, so the second opening finds the reveal still unfinished.
    ASSERT_FALSE(turtle->activeSelf());
    EXPECT_FALSE(House("checkPoints/shouJiPinChongWus")->activeSelf());
    // As in the garage; the sound player heard instead of her.
    home->houseDir_ui->SetActive(true);
    home->houseDir_ui_icon->SetActive(true);
    home->cheKuDir_ui->SetActive(false);
    home->cheKuDir_ui_icon->SetActive(false);
    home->charaMode->GetComponent<AudioListener>()->enabled(false);
    root->audioManager->GetComponent<AudioListener>()->enabled(true);
    // Raised after the first opening, so the group can appear just if the stage is read again.
    save->ShouJiPinJinDu(1);

    home->gameObject()->SetActive(false);
    home->gameObject()->SetActive(true);
    EXPECT_FALSE(Shown(home->houseDir_ui));
    EXPECT_FALSE(Shown(home->houseDir_ui_icon));
    EXPECT_TRUE(Shown(home->cheKuDir_ui));
    EXPECT_TRUE(Shown(home->cheKuDir_ui_icon));
    EXPECT_TRUE(home->charaMode->GetComponent<AudioListener>()->enabled());
    EXPECT_FALSE(root->audioManager->GetComponent<AudioListener>()->enabled());
    EXPECT_TRUE(House("checkPoints/shouJiPinChongWus")->activeSelf());
    EXPECT_TRUE(House("checkPoints/shouJiPinChongWus/chongWu_1")->activeSelf());
    // With the flag already cleared the second opening has nothing to reveal: it shows the model
    // at once and takes the smoke away.
    EXPECT_TRUE(turtle->activeSelf());
    EXPECT_FALSE(smoke->activeSelf());
}

TEST_F(HomeScreen, AnOwnedTurtleAndBirdShowPlainlyAndUnownedOnesStayOut) {
    save->hasGet_xiaoNiao(1);
    OpenHome();
    // A turtle she does not own is not loaded at all, rather than loaded and hidden.
    EXPECT_FALSE(home->wuGui);
    ASSERT_TRUE(home->xiaoNiao);
    EXPECT_TRUE(home->xiaoNiao->activeSelf());
    EXPECT_TRUE(home->xiaoNiao->transform()->Find("Bird")->gameObject()->activeSelf());
    EXPECT_FALSE(home->xiaoNiao->transform()->Find("tx_smoke")->gameObject()->activeSelf());
    EXPECT_EQ(Plays("lieKaiClip"), 0);
}

TEST_F(HomeScreen, AFlaggedMountIsRevealedAndOwnedAtTheOneSecondMark) {
    // The flag alone is enough to load the mount; ownership follows at the reveal.
    home->isAutoShow_lang = true;  // ownership still 0
    OpenHome();
    ASSERT_TRUE(home->lang);
    EXPECT_TRUE(home->lang->activeSelf());
    GameObject* model = home->lang->transform()->Find("chongWuZuoQi_3_lang")->gameObject();
    // For a mount just the body is hidden, so the model around it stays active. The skin lies
    // inside the body, and its own flag can be on while it is not yet visible.
    GameObject* body = model->transform()->Find("body")->gameObject();
    EXPECT_FALSE(body->activeSelf());
    // The home view: the saved skin (7 for the wolf) and the home colliders.
    EXPECT_TRUE(model->transform()->Find("body/skins/skin_7")->gameObject()->activeSelf());
    EXPECT_TRUE(model->transform()->Find("colliders/Colliders_HouseUse")->gameObject()->activeSelf());
    // Ownership is still 0 here and becomes 1 together with the body, so leaving before the reveal
    // would not yet have saved it.
    EXPECT_EQ(save->hasGet_chongWuZuoQi_3_lang(), 0);
    Seconds(1.1f);
    EXPECT_TRUE(body->activeInHierarchy());  // seen: the mount and its model are shown too
    EXPECT_EQ(save->hasGet_chongWuZuoQi_3_lang(), 1);
    // The others: neither owned nor flagged.
    EXPECT_FALSE(home->huiLu);
    EXPECT_FALSE(home->xueRen);
}

TEST_F(HomeScreen, WithTheSoundOffRevealsAreSilentButStillSmoke) {
    save->IsOpenSound(false);
    save->hasGet_xueRen(1);
    home->isAutoShow_XunRen = true;
    OpenHome();
    ASSERT_TRUE(home->xueRen);
    EXPECT_TRUE(home->xueRen->transform()->Find("tx_smoke")->gameObject()->activeSelf());
    EXPECT_FALSE(home->xueRen->transform()->Find("Snowman")->gameObject()->activeSelf());
    // The sound setting silences the clip but changes neither the smoke nor the moment of the
    // reveal.
    EXPECT_EQ(Plays("lieKaiClip"), 0);
    Seconds(1.1f);
    EXPECT_TRUE(home->xueRen->transform()->Find("Snowman")->gameObject()->activeSelf());
}

// On the WeChat mini game (the editor plays that channel here) the home asks for its banner and its two
// native ads as it opens.
TEST_F(HomeScreen, OnTheWeChatMiniGameOpeningAsksForItsBannerAndNativeAds) {
    Application::platform(RuntimePlatform::WindowsEditor);
    MyGameManager::testPlatform = RunningPlatform::WeChatMiniGame;
    // The ad requests depend on this initialisation, so the test stops here if it is missing
    // instead of reporting absent log lines.
    ASSERT_TRUE(VellUtils::checkCommonIsInit());
    // Created before the opening, since the requests are logged while the home opens.
    LogCapture log;
    OpenHome();
    EXPECT_TRUE(log.Contains("展示Banner广告 #location=3"));
    EXPECT_TRUE(log.Contains("显示原生模版广告: 10"));
    EXPECT_TRUE(log.Contains("显示原生模版广告: 11"));
}

TEST_F(HomeScreen, BackPressedTwiceReloadsMainOnce) {
    OpenHome();
    // A Ref turns false once its object is destroyed, which is how the reload is noticed below.
    Ref<ProjectStart> before = root;
    AudioSource* click = root->audioManager->clickAudioSource.get();
    // The sound is stopped before each press, so isPlaying() tells whether that press made the
    // click.
    click->Stop();
    home->Btn_Back();
    EXPECT_TRUE(click->isPlaying());
    click->Stop();
    home->Btn_Back();
    // The second press is ignored while the reload is pending, so it makes no sound.
    EXPECT_FALSE(click->isPlaying());
    EXPECT_EQ(save->hasTipHouseBackBtnTip(), 1);
    // Nine steps are 0.18 s, just short of the delay; three more make 0.24 s, and by then the old
    // scene is gone.
    Steps(9);
    EXPECT_TRUE(before);  // not before 0.2 s
    Steps(3);
    EXPECT_FALSE(before);
    Ref<ProjectStart> after = ProjectStart::Instance;
    ASSERT_TRUE(after);
    // A second reload started by the second press would have replaced this instance within the
    // second.
    Seconds(1);
    EXPECT_TRUE(after);
    EXPECT_EQ(after.get(), ProjectStart::Instance.get());
}

TEST_F(HomeScreen, OwnedThingsAreNotLoadedTwice) {
    save->hasGet_wuGui(1);
    save->hasGet_chongWuZuoQi_1_huiLu(1);
    save->SaveNewCar(1);
    OpenHome();
    home->gameObject()->SetActive(false);
    home->gameObject()->SetActive(true);
    // The turtle has two children, its model and its smoke; a copy loaded into it again would
    // raise the count.
    EXPECT_EQ(House("checkPoints")->transform()->Find("wuGui")->childCount(), 2);
    int turtles = 0, mounts = 0;
    for (Transform* t : House("checkPoints")->transform()->children()) {
        // Each comparison adds 0 or 1. Going through the children finds a duplicate that Find()
        // would hide by returning a single match.
        turtles += t->gameObject()->name == "wuGui";
        mounts += t->gameObject()->name == "huiLu";
    }
    EXPECT_EQ(turtles, 1);
    EXPECT_EQ(mounts, 1);
    EXPECT_EQ(House("cars/carPos_1/carModePar")->transform()->childCount(), 1);
}

}  // namespace
