// Fitting car ornaments: the show-off flight, the ornaments that share a mount place, the flags that carry the
// fitted set from car to car, the per-ornament set-up and the body's bounce.
#include <gmock/gmock.h>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/platform/Application.h"
#include "foundation/MyGameManager.h"
#include "foundation/UiEffects.h"
#include "sdk/PlatUtils.h"
#include "tests/runner/CarWorld.h"

using namespace engine;
using namespace runnertest;
using ::testing::ElementsAre;

namespace {

class CarOrnaments : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        r = StartCarLevel();
    }
    GameObject* ShiPin(int n) { return CarAt(r, "addObjs/mainCarBody/shiPins/shiPin_" + std::to_string(n)); }
    std::vector<int> Flags() {
        std::vector<int> on;
        for (int n = 1; n <= 21; ++n)
            if (r->isShowingShiPins[static_cast<size_t>(n)]) on.push_back(n);
        return on;
    }
    // Copies in flight under playerSum.
    int Flying() {
        int n = 0;
        for (Transform* c : r->playerSum->transform()->children()) n += c->gameObject()->name.find("shiPin_") == 0;
        return n;
    }
    LevelCharacter* r = nullptr;
};

TEST_F(CarOrnaments, AFittedOrnamentPushesItsMountNeighboursOffAndTheFlagsFollow) {
    for (int n : {4, 7, 13, 16, 18}) ShiPin(n)->SetActive(true);
    r->AddCarShiPin(12);
    EXPECT_EQ(Flying(), 1);
    EXPECT_TRUE(r->isShowCarAddShiPinAniing);
    Seconds(0.6f);
    EXPECT_FALSE(ShiPin(12)->activeSelf());
    Seconds(0.16f);
    EXPECT_EQ(Flying(), 0);
    EXPECT_TRUE(ShiPin(12)->activeSelf());
    EXPECT_THAT(Flags(), ElementsAre(12));
    EXPECT_FALSE(r->isShowCarAddShiPinAniing);
    // Fitting it again does nothing at all.
    r->AddCarShiPin(12);
    EXPECT_EQ(Flying(), 0);
    EXPECT_FALSE(r->isShowCarAddShiPinAniing);
}

TEST_F(CarOrnaments, TheDancerNeedsNoFlightAndASecondFlightRisesTwiceAsHigh) {
    r->AddCarShiPin(17);
    EXPECT_EQ(Flying(), 0);
    EXPECT_TRUE(ShiPin(17)->activeSelf());
    EXPECT_THAT(ShownChildren(At(ShiPin(17), "shiPinPar/shiPin_17")),
                ElementsAre(std::to_string(r->curShiPin_17_danceCharacter)));
    r->AddCarShiPin(1);
    r->AddCarShiPin(5);
    // Both copies start on the runner's middle line, at the height and depth of the car's start point.
    const Vector3 point = r->playerSum->transform()->InverseTransformPoint(
        CarAt(r, "addObjs/cheLunAniPoints/Point_startCentet")->transform()->position());
    std::vector<float> heights;
    for (Transform* c : r->playerSum->transform()->children())
        if (c->gameObject()->name.find("shiPin_") == 0) {
            heights.push_back(c->localPosition().y);
            EXPECT_NEAR((c->localPosition() - Vector3(0, point.y, point.z)).magnitude(), 0, 1e-4f);
        }
    ASSERT_EQ(heights.size(), 2u);
    Seconds(0.3f);
    std::vector<float> risen;
    for (Transform* c : r->playerSum->transform()->children())
        if (c->gameObject()->name.find("shiPin_") == 0) risen.push_back(c->localPosition().y);
    ASSERT_EQ(risen.size(), 2u);
    EXPECT_NEAR(risen[0] - heights[0], 1, 1e-3);
    EXPECT_NEAR(risen[1] - heights[1], 2, 1e-3);
    Seconds(0.5f);
    EXPECT_THAT(Flags(), ElementsAre(1, 5, 17));
}

TEST_F(CarOrnaments, EveryLaterCarWearsTheFittedSetAndAHiddenCarKeepsIt) {
    LogCapture log;
    r->AddCarShiPin(11);
    r->AddCarShiPin(14);
    Seconds(0.8f);
    EXPECT_TRUE(log.Contains("添加饰品11"));
    EXPECT_TRUE(r->shiPin_11_yinXiangAudioSource);
    EXPECT_TRUE(r->shiPin_14_rotation && r->shiPin_14_rotation->enabled());
    r->CarLevel_ChangeZaiJu("feiXingQi", 1);
    // On the plane the car is hidden: a gate met now still sees its ornaments fitted.
    r->AddCarShiPin(14);
    r->AddCarShiPin(2);
    Seconds(0.8f);
    EXPECT_THAT(Flags(), ElementsAre(2, 11, 14));
    r->ResumeCar();
    r->isCarChangeing = true;
    r->CarLevel_ChangeZaiJu("car", 6, [this] { r->isCarChangeing = false; });
    Seconds(0.1f);
    EXPECT_EQ(r->carMode->name, "car_6_paoChe_1(Clone)");
    for (int n : {2, 11, 14}) EXPECT_TRUE(ShiPin(n)->activeSelf()) << n;
    EXPECT_FALSE(ShiPin(3)->activeSelf());
    EXPECT_EQ(r->shiPin_2_chiBangWeiLiu_1.get(), At(ShiPin(2), "C_Side wings_1_Par/C_Side wings_1/feiJiChiBangWeiLiu"));
    EXPECT_EQ(ShiPin(12)->layer, 13);
    // The last ornament hooks up on a new car like the others: the windmills' spinners.
    r->AddCarShiPin(21);
    Seconds(0.8f);
    r->isCarChangeing = true;
    r->CarLevel_ChangeZaiJu("car", 3, [this] { r->isCarChangeing = false; });
    Seconds(0.1f);
    ASSERT_TRUE(ShiPin(21) && ShiPin(21)->activeSelf());
    for (auto [rotation, path] : {std::pair{r->shiPin_21_rotation_1.get(), "shiPinPar_1/fengChe_shiPin_21/yeZi"},
                                  std::pair{r->shiPin_21_rotation_2.get(), "shiPinPar_2/fengChe_shiPin_21/yeZi"}}) {
        ASSERT_NE(rotation, nullptr) << path;
        EXPECT_EQ(rotation->gameObject(), At(ShiPin(21), path));
        EXPECT_TRUE(rotation->enabled());
    }
}

TEST_F(CarOrnaments, TheBubbleMachineShowsNoBubblesOnTheMiniGameChannels) {
    Application::platform(RuntimePlatform::WindowsEditor);
    MyGameManager::testPlatform = RunningPlatform::Pc;
    r->AddCarShiPin(15);
    Seconds(0.8f);
    ASSERT_TRUE(r->carPaoPaoTx_4);
    EXPECT_TRUE(r->carPaoPaoTx_4->gameObject()->activeSelf());
    MyGameManager::testPlatform = RunningPlatform::WeChatMiniGame;
    r->isCarChangeing = true;
    r->CarLevel_ChangeZaiJu("car", 3, [this] { r->isCarChangeing = false; });
    EXPECT_FALSE(r->carPaoPaoTx_1->gameObject()->activeSelf());
}

// The loudspeaker shows its notes and pulses its model from 1.35 while it plays; stopped, the notes go, the model
// is back at 1 and stays there, and the music ends with the 1 s fade. On the OPPO channel it stops at once.
TEST_F(CarOrnaments, TheLoudspeakerPulsesWhileItPlaysAndRestsWhenStopped) {
    LogCapture log;
    r->AddCarShiPin(11);
    Seconds(0.8f);
    AudioSource* speaker = r->shiPin_11_yinXiangAudioSource.get();
    ASSERT_TRUE(speaker && speaker->isPlaying());
    EXPECT_TRUE(log.Contains("PlayShiPin_11_YinXiang"));
    EXPECT_TRUE(log.Contains("音响播放音乐"));
    GameObject* notes = At(speaker->gameObject(), "shiPinPar/shiPin_11/anis/ani_yinFu");
    Transform* model = At(speaker->gameObject(), "shiPinPar/shiPin_11/modelPar")->transform();
    EXPECT_TRUE(notes->activeSelf());
    // Played again while it pulses (the car wash's end does): one pulse, from 1.35 again.
    r->PlayShiPin_11_YinXiang();
    EXPECT_EQ(model->localScale(), Vector3::one() * 1.35f);
    Seconds(0.1f);
    r->StopShiPin_11_YinXiang();
    EXPECT_FALSE(notes->activeSelf());
    EXPECT_EQ(model->localScale(), Vector3::one());
    // Sampled over most of a pulse: a pulse left running passes through 1 too, but not at every sample.
    for (int i = 0; i < 6; ++i) {
        Seconds(0.05f);
        EXPECT_EQ(model->localScale(), Vector3::one()) << "no pulse left running, " << (i + 1) * 0.05f << " s after";
    }
    EXPECT_FALSE(log.Contains("音响停止播放音乐"));
    Seconds(0.75f);
    EXPECT_TRUE(log.Contains("音响停止播放音乐"));
    EXPECT_FALSE(speaker->isPlaying());
    r->PlayShiPin_11_YinXiang();
    EXPECT_TRUE(notes->activeSelf());
    EXPECT_TRUE(speaker->isPlaying());
    struct OppoChannel {
        OppoChannel() { PlatUtils::channel = VellChannel::OppoKyx; }
        ~OppoChannel() { PlatUtils::channel = VellChannel::None; }
    } oppo;
    r->StopShiPin_11_YinXiang();
    EXPECT_FALSE(speaker->isPlaying());
}

// The bubble machine blows 5 bubbles a second standing and up to 50 as the held finger drives the engine up.
TEST_F(CarOrnaments, TheBubbleMachineBlowsFasterTheLongerTheFingerIsHeld) {
    Application::platform(RuntimePlatform::WindowsEditor);
    MyGameManager::testPlatform = RunningPlatform::Pc;
    r->AddCarShiPin(15);
    Seconds(0.8f);
    ASSERT_TRUE(r->carPaoPaoTx_1 && r->carPaoPaoTx_1->gameObject()->activeInHierarchy());
    auto rates = [this] {
        std::vector<float> out;
        for (ParticleSystem* p : {r->carPaoPaoTx_1.get(), r->carPaoPaoTx_2.get(), r->carPaoPaoTx_3.get(),
                                  r->carPaoPaoTx_4.get()})
            out.push_back(p ? p->emission().rateOverTime : -1);
        return out;
    };
    input->PointerDown(Vector2(500, 500)).Wait();
    Seconds(1.5f);
    const float rate = r->pressTimer / 3 * 45 + 5;
    EXPECT_GT(rate, 20);
    EXPECT_THAT(rates(), ElementsAre(rate, rate, rate, rate));
    input->PointerUp().Wait();
    Seconds(1.5f);
    EXPECT_THAT(rates(), ElementsAre(5, 5, 5, 5));
}

TEST_F(CarOrnaments, ABounceAsksWhileOneRunsIsDropped) {
    Transform* body = CarAt(r, "addObjs/mainCarBody")->transform();
    LogCapture log;
    r->CarBodyZhenDongOnEquic();
    Seconds(0.1f);
    EXPECT_NEAR(body->localScale().x, 1.1f, 1e-3);
    r->CarBodyZhenDongOnEquic();
    EXPECT_TRUE(r->isCarBodyZhenDongingOnEquic);
    Seconds(0.12f);
    EXPECT_FALSE(r->isCarBodyZhenDongingOnEquic);
    EXPECT_NEAR(body->localScale().x, 1, 1e-4);
    EXPECT_EQ(log.CountExact("CarBodyZhenDongOnEquic"), 1);
}

// The copy flies up from the car's start point facing back, shown even when the ornament it copies had to be
// loaded (hidden), and turns to face forward and grows to twice its size as it rises; then it settles onto the
// ornament's place on the car, turned with the car as she steers, and goes. The ornament shows in a light burst.
TEST_F(CarOrnaments, TheCopyRisesTurningAndGrowingThenSettlesOntoTheOrnamentsPlace) {
    DestroyImmediate(ShiPin(5));
    r->player->transform()->localEulerAngles(Vector3(0, 20, 0));
    LogCapture log;
    r->AddCarShiPin(5);
    Ref<GameObject> copy;
    for (Transform* c : r->playerSum->transform()->children())
        if (c->gameObject()->name.find("shiPin_5") == 0) copy = c->gameObject();
    ASSERT_TRUE(copy);
    Transform* t = copy->transform();
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_NEAR((t->localEulerAngles() - Vector3(0, 180, 0)).magnitude(), 0, 1e-3f);
    Seconds(0.3f);
    EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::identity()), 0, 0.1f);
    EXPECT_NEAR((t->localScale() - Vector3::one() * 2).magnitude(), 0, 1e-3f);
    Seconds(0.24f);
    GameObject* shiPins = CarAt(r, "addObjs/mainCarBody/shiPins");
    EXPECT_EQ(t->parent(), shiPins->transform());
    Seconds(0.14f);
    Transform* place = ShiPin(5)->transform();
    EXPECT_NEAR((t->localPosition() - place->localPosition()).magnitude(), 0, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(t->localRotation(), place->localRotation()), 0, 1);
    EXPECT_NEAR((t->localScale() - place->localScale()).magnitude(), 0, 0.05f);
    Seconds(0.06f);
    EXPECT_FALSE(copy);
    EXPECT_EQ(shiPins->transform()->childCount(), 21u);
    EXPECT_TRUE(ShiPin(5)->activeSelf());
    EXPECT_TRUE(log.Contains("curShowShiPin: 5"));
    EXPECT_TRUE(log.Contains("CarBodyZhenDongOnEquic"));
    GameObject* light = nullptr;
    for (Transform* c : r->zaiJuModePar->transform()->children())
        if (c->gameObject()->name == "jianModeToolShangGuang(Clone)") light = c->gameObject();
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_NEAR((light->transform()->position() - place->position()).magnitude(), 0, 1e-4f);
}

// A car changed during the flight takes the ornament: the copy goes and the new car wears it.
TEST_F(CarOrnaments, ACarChangedDuringTheFlightGetsTheOrnament) {
    r->AddCarShiPin(5);
    Seconds(0.1f);
    r->isCarChangeing = true;
    r->CarLevel_ChangeZaiJu("car", 3, [this] { r->isCarChangeing = false; });
    Seconds(0.6f);
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(r->carMode->name, "car_3_normalCar_1(Clone)");
    EXPECT_TRUE(ShiPin(5)->activeSelf());
    EXPECT_THAT(Flags(), ElementsAre(5));
    EXPECT_FALSE(r->isShowCarAddShiPinAniing);
}

}  // namespace
