// The rewarded-video offers on the track: what a contact pauses, what each answer grants or gives back, the
// time-out of a video that never answers, and a level left while a video is pending.
#include "content/runner/AttractionContent.h"
#include "content/runner/TrackContent.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "foundation/ProjectCommonFun.h"
#include "runner/LevelCharacter.h"
#include "sdk/VellUtils.h"
#include "tests/runner/AttractionWorld.h"

using namespace engine;
using runnertest::At;
using setpiecetest::Plays;
using setpiecetest::SetPieceTest;

namespace {

// Places an offer on a row of the loaded level, sends a contact through Touch and reads the
// runner's fields and the scene back. The reward comes by one of two routes: with
// VellUtils::openAd off it is granted inside the Touch call, while after HoldVideos the request
// stays open until GrantVideo, RefuseVideo or the time-out ends it. Either choice is made before
// Start, and offers are placed after Start because they need the level's rows. RunTo then carries
// the tweens and delays that a contact started to a given point on the test's clock.
class Offers : public SetPieceTest {
protected:
    // Returns the object that takes the contact. The reward and its effect are looked up below it,
    // and its parent is the group or portal that some offers hide instead of the trigger itself.
    GameObject* Offer(const std::string& name) { return content::setpieces::AddOffer(PlayerRow(), name); }
    // A car with the shield's holder, as the player's car.
    GameObject* Car() {
        GameObject* car = GameObject::Create("car_3_normalCar_1(Clone)");
        car->transform()->SetParent(player->zaiJuModePar->transform(), false);
        GameObject* add = GameObject::Create("addObjs");
        add->transform()->SetParent(car->transform(), false);
        GameObject::Create("huDunPoints")->transform()->SetParent(add->transform(), false);
        // Must be set before the contact: the car shield is expected to land under this car's
        // addObjs/huDunPoints.
        player->carMode = car;
        return car;
    }
    // World z, the direction of the run. The answer tests compare two readings exactly, since a
    // girl who is held does not move at all.
    float PlayerZ() const { return player->playerSum->transform()->position().z; }
};

// ---- granted at once with ads off ----

// The shield, held hidden and turned in the layout, goes on the girl straight and shown, with the pick-up sound.
TEST_F(Offers, TheShieldGoesOnTheGirlAndItsEffectShowsFor1_5s) {
    VellUtils::openAd = false;
    Start(5, LevelType::matchClother_normal);
    GameObject* offer = Offer("huDun_vedio_1");
    // Looked up before the contact, because the grant moves the shield out of the offer and this
    // path stops resolving.
    GameObject* shield = At(offer, "huDun");
    // The shield starts hidden and turned, so the later checks on visibility and rotation can pass
    // only if the contact itself set them.
    shield->SetActive(false);
    shield->transform()->localEulerAngles(Vector3(10, 20, 30));
    GameObject* tx = At(offer, "tx");
    Touch(player, offer);
    EXPECT_TRUE(player->canControl) << "the shield offer never stops the girl";
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_TRUE(player->hasHuDun);
    // The reward is the offer's own object moved to the girl, not a copy, so the test compares
    // pointers.
    ASSERT_EQ(player->huDunObj.get(), shield);
    EXPECT_EQ(shield->transform()->parent(), player->characterModePar->transform());
    EXPECT_EQ(shield->transform()->localPosition(), Vector3(0.05f, 1, -0.2f));
    EXPECT_EQ(shield->transform()->localEulerAngles(), Vector3::zero());
    EXPECT_EQ(shield->transform()->localScale(), Vector3::one() * 1.2f);
    // activeInHierarchy also covers the parents: a shield left below the hidden offer would have
    // activeSelf true and still fail here.
    EXPECT_TRUE(shield->activeInHierarchy());
    EXPECT_NE(PlayingSound("shiqu"), nullptr);
    // The effect moves up to the level, since as a child of the offer it would vanish the moment
    // the offer is hidden.
    EXPECT_EQ(tx->transform()->parent(), level->transform());
    EXPECT_TRUE(tx->activeSelf());
    // RunTo takes a point in time, not a duration: 1.49 and 1.52 lie 0.03 s apart and enclose the
    // 1.5 s at which the effect is hidden.
    RunTo(1.49f);
    EXPECT_TRUE(tx->activeSelf());
    RunTo(1.52f);
    EXPECT_FALSE(tx->activeSelf());
}

TEST_F(Offers, ASecondShieldReplacesTheFirstWhichStaysWhereItIs) {
    VellUtils::openAd = false;
    Start(5, LevelType::matchClother_normal);
    GameObject* first = At(Offer("huDun_vedio_1"), "huDun");
    // Reaches the offer back through the shield's parent, which works only until the contact moves
    // the shield.
    Touch(player, first->transform()->parent()->gameObject());
    GameObject* secondOffer = content::setpieces::AddOffer(Row("playerLine", 5), "huDun_vedio_1");
    GameObject* second = At(secondOffer, "huDun");
    Touch(player, secondOffer);
    // huDunObj holds one shield, so the newer one takes the slot. The older keeps its parent and
    // stays shown; nothing destroys or hides it.
    EXPECT_EQ(player->huDunObj.get(), second);
    EXPECT_EQ(first->transform()->parent(), player->characterModePar->transform());
    EXPECT_TRUE(first->activeSelf());
}

TEST_F(Offers, TheCarShieldSitsOnTheCarsShieldPoint) {
    VellUtils::openAd = false;
    Start(5, LevelType::matchClother_normal);
    GameObject* car = Car();
    GameObject* offer = Offer("carHuDun_vedio_1");
    GameObject* shield = At(offer, "carHuDun");
    shield->SetActive(false);
    GameObject* tx = At(offer, "tx");
    Touch(player, offer);
    EXPECT_TRUE(player->canControl);
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_TRUE(player->hasHuDun);
    EXPECT_EQ(player->huDunObj.get(), shield);
    EXPECT_EQ(shield->transform()->parent()->gameObject(), At(car, "addObjs/huDunPoints"));
    // No offset here, unlike the girl's (0.05, 1, -0.2): the point on the car already carries the
    // placement.
    EXPECT_EQ(shield->transform()->localPosition(), Vector3::zero());
    EXPECT_TRUE(shield->activeInHierarchy());
    EXPECT_NE(PlayingSound("shiqu"), nullptr);
    EXPECT_EQ(tx->transform()->parent(), level->transform());
    EXPECT_TRUE(tx->activeSelf());
    RunTo(1.52f);
    EXPECT_FALSE(tx->activeSelf());
}

// The sprite, held hidden and turned in the layout, is shown and slides and turns onto the girl's holder.
TEST_F(Offers, TheHelperSpriteSlidesToTheGirlIn0_5sAndFlies) {
    VellUtils::openAd = false;
    Start(5, LevelType::matchClother_normal);
    GameObject* offer = Offer("fuZhuJingLing_1_vedio");
    GameObject* sprite = At(offer, "mode/Spirit");
    sprite->SetActive(false);
    // A quarter turn away from the holder's pose, so that the rotation has a distance to cover and
    // its end at identity means something.
    sprite->transform()->localEulerAngles(Vector3(0, 90, 0));
    GameObject* holder = At(player->playerSum.get(), "player/ModePar/jingLingPar");
    ASSERT_NE(holder, nullptr);
    Touch(player, offer);
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_NE(PlayingSound("shiqu"), nullptr);
    // Stops the test on an empty list, as the next line indexes element 0.
    ASSERT_FALSE(player->tx_maoPaos.empty());
    EXPECT_TRUE(player->tx_maoPaos[0]->activeSelf()) << "a bubble bursts at the girl";
    EXPECT_EQ(player->fuZhuJingLingObj.get(), sprite);
    // The new parent is set within the contact; only the local position and rotation take time,
    // which is why they are read at 0.5 s and not here.
    EXPECT_EQ(sprite->transform()->parent()->gameObject(), holder);
    // Either reading of the state counts: the helper's name for it, or the animator's own answer
    // for layer 0.
    EXPECT_TRUE(setpiecetest::StateOf(sprite->GetComponent<Animator>()) == "Fly" ||
                sprite->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Fly"));
    RunTo(0.5f);
    EXPECT_EQ(sprite->transform()->localPosition(), Vector3::zero());
    // Compares by angle with a tolerance, because a turn can end a rounding error away from
    // identity and a quaternion and its negative are the same rotation.
    EXPECT_LT(Quaternion::Angle(sprite->transform()->localRotation(), Quaternion::identity()), 1e-3f);
    EXPECT_TRUE(sprite->activeInHierarchy());
}

// The target outfit comes on a clean girl: mud, the body layers' poses and a skin of her own go with it.
TEST_F(Offers, TheTargetOutfitDressesTheGirl0_1sLaterAndResetsHeadAndArmsButNotLegs) {
    VellUtils::openAd = false;
    Start(1, LevelType::matchClother_normal);
    // Head, arm and thigh get scales other than one, so a reset part (back to one) can be told
    // from an untouched part (still 1.5).
    player->head->transform()->localScale(Vector3::one() * 2);
    player->leftBigArm->transform()->localScale(Vector3::one() * 0.5f);
    player->leftThigh->transform()->localScale(Vector3(1.5f, 1.5f, 1.5f));
    player->DirtClothes();
    // Checks the premise: without mud on her clothes, the later check that it is gone would prove
    // nothing.
    ASSERT_TRUE(player->clotherIsZhanNi);
    // One pose for each of layers 1 to 4, so index layer - 1 fits: layer 1 plays boZiShenChang_1
    // and layer 4 daTuiXiaoTui_scale_1. Layer 0, where she runs and stands, is left alone.
    const char* poses[] = {"boZiShenChang_1", "lockHead", "handScale_1", "daTuiXiaoTui_scale_1"};
    for (int layer = 1; layer <= 4; ++layer) player->animator->Play(poses[layer - 1], layer);
    // The face renderer is kept in a variable because the same one is read again after the
    // dressing, when skin_3 must have given way to skin_0.
    Renderer* face = At(player->Face.get(), "face")->GetComponent<Renderer>();
    face->material(ProjectCommonFun::LoadOtherRes<Material>("Prefabs/OtherRes/skin_3"));
    GameObject* offer = Offer("playerMode_vedioGetTargetTri");
    GameObject* group = offer->transform()->parent()->gameObject();
    Touch(player, offer);
    // This offer hides its whole group, not just the trigger that was touched.
    EXPECT_FALSE(group->activeSelf());
    // Even with ads off she is held until the dressing 0.1 s later, unlike with the shields, which
    // leave her control untouched.
    EXPECT_FALSE(player->canControl);
    EXPECT_NE(PlayingSound("lieKaiClip"), nullptr);
    GameObject* smoke = nullptr;
    // The smoke is found by prefix, since rfind from position 0 matches only at the start of a
    // name; whatever follows "tx_smoke" does not matter.
    for (Transform* c : Body(player)->children())
        if (c->gameObject()->name.rfind("tx_smoke", 0) == 0) smoke = c->gameObject();
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->transform()->localScale(), Vector3::one() * 0.6f);
    RunTo(0.11f);
    EXPECT_TRUE(player->canControl);
    // "level_target_1" (the layout's number) wears upper clothing 12 and lower 20.
    EXPECT_TRUE(At(player->charaMode.get(), "Render/upClothing/upClothing_12")->activeSelf());
    // The lower piece is checked as well as the upper, since an outfit is made of two separately
    // shown parts.
    EXPECT_TRUE(At(player->charaMode.get(), "Render/downClothing/downClothing_20")->activeSelf());
    EXPECT_EQ(player->head->transform()->localScale(), Vector3::one());
    EXPECT_EQ(player->leftBigArm->transform()->localScale(), Vector3::one());
    // The legs keep the scale they came with. Resetting them together with the head and arms would
    // break this rule.
    EXPECT_EQ(player->leftThigh->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_FALSE(player->clotherIsZhanNi);
    for (int layer = 1; layer <= 4; ++layer)
        EXPECT_TRUE(player->animator->GetCurrentAnimatorStateInfo(layer).IsName("empty")) << "layer " << layer;
    EXPECT_EQ(face->sharedMaterial()->name, "skin_0");
    RunTo(2.02f);
    // After 2 s the smoke is hidden and handed to the level, no longer a child of her body.
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_EQ(smoke->transform()->parent(), level->transform());
}

// ---- answers ----

struct AnswerCase {
    // The offer's name as the level's layout knows it; AddOffer builds the piece from it.
    const char* name;
    // False for the girl's shield alone: she runs on while that video is pending.
    bool stopsTheGirl;
    bool idle;  // she stands in "Idle" for the video
    // After a refused video.
    bool offerHidden;
    // Whether the trigger's parent is hidden after a refusal. The trigger's own activeSelf can
    // still be true then, so the two flags are checked separately.
    bool portalHidden;
};

class OfferAnswers : public Offers, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(OfferAnswers, TheGirlWaitsForTheVideoAndARefusalGivesHerBack) {
    const AnswerCase& c = GetParam();
    // Requests stay open and are counted in the agent's asked field, so the test can look at the
    // girl between the question and its answer.
    auto agent = setpiecetest::HoldVideos();
    Start(5, LevelType::matchClother_normal);
    GameObject* offer = Offer(c.name);
    GameObject* portal = offer->transform()->parent()->gameObject();
    // A held finger makes a free girl run. Without it an unchanged z would not show that the offer
    // is what holds her.
    input->PointerDown(Vector2(500, 500)).Wait();
    // Puts her in "Run" by hand, so that "Idle" after the contact can come only from the offer,
    // and offers that leave her pose alone still show "Run".
    ProjectCommonFun::CharacterPlayeAni(player->charaMode.get(), "Run", 0, false);
    Touch(player, offer);
    EXPECT_TRUE(Plays(player->charaMode.get(), c.idle ? "Idle" : "Run"));
    EXPECT_EQ(agent->asked, 1);
    EXPECT_EQ(player->canControl, !c.stopsTheGirl);
    // The collider goes off at the contact, before the video answers, so a second contact cannot
    // ask again while the first is open.
    EXPECT_FALSE(offer->GetComponent<Collider>()->enabled()) << "offered once";
    const float z = PlayerZ();
    RunTo(1);
    // One check for both kinds: after a second z must be equal where she is stopped and different
    // where she is not.
    EXPECT_EQ(PlayerZ() == z, c.stopsTheGirl) << "the rival, tweens and delays run on; the girl waits";
    setpiecetest::RefuseVideo();
    EXPECT_TRUE(player->canControl);
    EXPECT_EQ(offer->activeSelf(), !c.offerHidden);
    EXPECT_EQ(portal->activeSelf(), !c.portalHidden);
    // Neither reward may appear after a refusal, whichever offer was touched.
    EXPECT_FALSE(player->hasHuDun);
    EXPECT_FALSE(player->fuZhuJingLingObj);
}

// Two rows hide something on a refusal. carHuDun_vedio_1 goes itself, while
// tx_chuangSongMen_in_trigger stays active and its parent, the portal, goes.
INSTANTIATE_TEST_SUITE_P(Table, OfferAnswers,
                         ::testing::Values(AnswerCase{"huDun_vedio_1", false, false, false, false},
                                           AnswerCase{"carHuDun_vedio_1", true, false, true, false},
                                           AnswerCase{"fuZhuJingLing_1_vedio", true, true, false, false},
                                           AnswerCase{"vedio_qiLu_1", true, true, false, false},
                                           AnswerCase{"touHaiMaTrigger_1", true, false, false, false},
                                           AnswerCase{"tx_chuangSongMen_in_trigger", true, false, false, true},
                                           AnswerCase{"playerMode_vedioGetTargetTri", true, true, false, false}));

TEST_F(Offers, AGrantedVideoGivesTheRewardWhenItAnswers) {
    setpiecetest::HoldVideos();
    Start(5, LevelType::matchClother_normal);
    GameObject* offer = Offer("fuZhuJingLing_1_vedio");
    Touch(player, offer);
    // Three seconds without an answer change nothing: the offer still stands, and the reward
    // follows from GrantVideo alone.
    RunTo(3);
    EXPECT_TRUE(offer->activeSelf());
    setpiecetest::GrantVideo();
    EXPECT_TRUE(player->canControl);
    EXPECT_FALSE(offer->activeSelf());
    // Found by its path under the holder, which proves both that the sprite moved there and that
    // it is the one the player refers to.
    EXPECT_EQ(player->fuZhuJingLingObj.get(), At(player->playerSum.get(), "player/ModePar/jingLingPar/Spirit"));
}

// A video that never answers fails after 60 s of unscaled time and a late answer is ignored; every video the
// runner asks for has that bound, the track's video gift and road rescue as the offers.
struct UnansweredCase {
    // Also becomes the name of the test, once its spaces are replaced.
    const char* what;
    // A plain function pointer, so the lambdas in the table must capture nothing. It returns the
    // object to touch; the level is passed along because the road rescue needs it besides the row.
    GameObject* (*place)(GameObject* level, GameObject* row);
};

class UnansweredVideo : public Offers, public ::testing::WithParamInterface<UnansweredCase> {};

TEST_P(UnansweredVideo, GivesControlBackAfter60sOfUnscaledTimeAndIgnoresALateAnswer) {
    setpiecetest::HoldVideos();
    Start(3, LevelType::matchClother_normal);
    GameObject* obj = GetParam().place(level, PlayerRow());
    ProjectCommonFun::CharacterPlayeAni(player->charaMode.get(), "Run", 0, false);
    // Opened before the contact so that it is listening when the time-out writes its line.
    LogCapture log;
    Touch(player, obj);
    EXPECT_EQ(AudioListener::volume, 0) << "muted for the video";
    EXPECT_TRUE(Plays(player->charaMode.get(), "Idle")) << "she stands for the video";
    // The game's time scale does not hold the time-out back.
    Time::timeScale = 0;
    // Coarser frames keep the minute short to simulate: about 600 steps of 0.1 s.
    dt = 0.1f;
    // 59.9 and 60.1 enclose the limit. She is still held at the first and free at the second,
    // though the game's time stood still throughout.
    RunTo(59.9f);
    EXPECT_FALSE(player->canControl);
    RunTo(60.1f);
    Time::timeScale = 1;
    EXPECT_TRUE(player->canControl);
    // The sound comes back with the control, so the time-out undoes the mute as an answer would
    // have to.
    EXPECT_EQ(AudioListener::volume, 1);
    EXPECT_TRUE(log.Contains("no answer within 60 s"));
    // A late answer grants nothing: the offer or the gift is still there.
    setpiecetest::GrantVideo();
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_FALSE(player->fuZhuJingLingObj);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnansweredVideo,
    ::testing::Values(
        UnansweredCase{"offer", [](GameObject*, GameObject* row) { return content::setpieces::AddOffer(row, "fuZhuJingLing_1_vedio"); }},
        UnansweredCase{"video gift", [](GameObject*, GameObject* row) { return content::track::AddPiece(row, "vedioGameTool_2_3"); }},
        UnansweredCase{"road rescue", [](GameObject* level, GameObject* row) { return content::track::AddRoadChange(level, row); }}),
    [](const ::testing::TestParamInfo<UnansweredCase>& info) {
        // GoogleTest rejects parameter names with spaces, so "video gift" becomes "video_gift".
        std::string name = info.param.what;
        for (char& ch : name) if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(Offers, AnAnswerBeforeTheTimeOutEndsIt) {
    setpiecetest::HoldVideos();
    Start(5, LevelType::matchClother_normal);
    Touch(player, Offer("carHuDun_vedio_1"));
    RunTo(10);
    setpiecetest::RefuseVideo();
    EXPECT_TRUE(player->canControl);
    // Takes control away by hand after the refusal gave it back. A time-out still running would
    // return it at 60 s, and the last check would see that.
    player->canControl = false;
    dt = 0.5f;
    RunTo(70);
    EXPECT_FALSE(player->canControl) << "no second failure at 60 s";
}

TEST_F(Offers, TheRivalOnAPlayerOfferAsksForNothing) {
    auto agent = setpiecetest::HoldVideos();
    Start(5, LevelType::matchClother_normal);
    GameObject* target = content::setpieces::AddOffer(Row("aiLine", 3), "playerMode_vedioGetTargetTri");
    GameObject* shield = content::setpieces::AddOffer(Row("aiLine", 4), "huDun_vedio_1");
    // The two offers treat the rival differently: the outfit trigger keeps its collider, while the
    // shield's is used up by her contact. Neither asks for a video.
    Touch(rival, target);
    Touch(rival, shield);
    EXPECT_EQ(agent->asked, 0);
    EXPECT_TRUE(rival->canControl);
    EXPECT_TRUE(target->GetComponent<Collider>()->enabled()) << "left for the player";
    EXPECT_FALSE(shield->GetComponent<Collider>()->enabled());
}

TEST_F(Offers, ALevelLeftWhileAVideoIsPendingIgnoresItsAnswer) {
    setpiecetest::HoldVideos();
    Start(5, LevelType::matchClother_normal);
    Touch(player, Offer("vedio_qiLu_1"));
    DestroyLevel();
    // Lets two frames pass so that the level is really gone before the answer arrives.
    Frames(2, dt);
    setpiecetest::GrantVideo();
    dt = 0.5f;
    // Runs past the 60 s limit, so both the late grant and the time-out would have had their turn.
    // With no tween left, nothing still points at the destroyed level.
    RunTo(70);
    EXPECT_EQ(tw::ActiveCount(), 0);
}

}  // namespace
