// Car obstacles and hit points, the weapon ornaments' strike, the pests, the water tap and the car wash.
#include <gmock/gmock.h>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/KO_Res_Other.h"
#include "screens/KO_QiCheCaCuUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_ReviveUI.h"
#include "tests/runner/CarWorld.h"

using namespace engine;
using namespace runnertest;
using ::testing::ElementsAre;

namespace {

// Each test gets a car level that is already running, with r as its player. The tests hand
// contacts to r's handlers directly instead of driving into things, then let time pass with
// Seconds and read the scene, so the waits are part of what is tested. r is a plain pointer into
// the level: a test that starts another level has to assign it again.
class CarHazards : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        r = StartCarLevel();
    }
    // The node is looked up by path on every call, for example 12 gives
    // addObjs/mainCarBody/shiPins/shiPin_12, so no ornament pointer is kept between steps.
    GameObject* ShiPin(int n) { return CarAt(r, "addObjs/mainCarBody/shiPins/shiPin_" + std::to_string(n)); }
    GameObject* Smoke() { return CarAt(r, "addObjs/mainCarBody/txs/yan"); }
    GameObject* Sparks() { return CarAt(r, "addObjs/mainCarBody/txs/huoHua"); }
    // A hit on a fresh stone; answers whether the handling ended there.
    bool HitStone() {
        // Each hit gets its own stone, 5 ahead of where the player is now. An earlier stone would
        // not do, since a crash switches off the collider of the stone it hit.
        GameObject* stone = Piece("shiTou_notCloseCollider", r->playerSum->transform()->position().z + 5);
        return r->OnCarObstacleContact(Contact(r, stone)) == LevelCharacter::ContactFlow::End;
    }
    LevelCharacter* r = nullptr;
};

TEST_F(CarHazards, SixHitsShowSparksThenSmokeAndTheSixthCrashesTheCar) {
    // What one hit must leave behind. The rate is compared only when smoke is expected.
    struct Hit {
        int hpAfter;
        bool smoke;
        float rate;
    };
    // The car starts with 6 points. These five hits take it down to 1, with smoke from 3 points on
    // at rates 5, 15 and 50. The sixth hit ends differently and is played out after the loop.
    for (const Hit& h : {Hit{5, false, 0}, Hit{4, false, 0}, Hit{3, true, 5}, Hit{2, true, 15}, Hit{1, true, 50}}) {
        // Read before the hit, because the knock-back is measured from here.
        const float z = r->playerSum->transform()->position().z;
        // A hit the car survives does not end the contact; with the shield up the same call
        // answers true.
        EXPECT_FALSE(HitStone());
        AudioSource* bang = PlayingSound("zhuangJiClip");
        ASSERT_NE(bang, nullptr);
        EXPECT_FALSE(bang->loop()) << "the crash sounds once";
        EXPECT_TRUE(Sparks()->activeSelf());
        EXPECT_EQ(r->zaiJuHP, h.hpAfter);
        EXPECT_EQ(Smoke()->activeSelf(), h.smoke) << h.hpAfter;
        if (h.smoke) {
            EXPECT_EQ(Smoke()->GetComponent<ParticleSystem>()->emission().rateOverTime, h.rate);
        }
        EXPECT_FALSE(r->canControl);
        // Sparks and lost control are both over after this wait. The next pass needs that, as it
        // expects to see them start afresh.
        Seconds(1.02f);
        EXPECT_FALSE(Sparks()->activeSelf());
        EXPECT_TRUE(r->canControl);
        // A survived hit throws the car back by 20, so five of them leave it 100 behind where the
        // loop began.
        EXPECT_NEAR(r->playerSum->transform()->position().z, z - 20, 1e-3f);
    }
    // Made here rather than through HitStone, because the test still needs this stone afterwards
    // to follow its collider.
    GameObject* stone = Piece("shiTou_notCloseCollider", 200);
    // Riding with the car, as after a turn, the camera stays where it is in the world.
    camera->transform()->SetParent(r->playerSum->transform(), true);
    // The world position is kept for comparison, since the crash changes the camera's parent and
    // its local position will differ.
    const Vector3 view = camera->transform()->position();
    r->ShowCarWeiLiu();
    // The ride's place and the z have to be read before the contact: the crash moves the player
    // and shrinks her to nothing in the same call.
    const Vector3 ride = r->zuoQiMode->transform()->position();
    const float z = r->playerSum->transform()->position().z;
    r->OnCarObstacleContact(Contact(r, stone));
    // In a crash the player is scaled to zero, not deactivated, and goes back by 10 where a
    // survived hit costs 20.
    EXPECT_EQ(r->playerSum->transform()->localScale(), Vector3::zero());
    EXPECT_NEAR(r->playerSum->transform()->position().z, z - 10, 1e-3f);
    // The camera has to leave the player before she shrinks. As her child it would take on the
    // zero scale and lose its view.
    EXPECT_EQ(camera->transform()->parent(), root->transform());
    EXPECT_LT((camera->transform()->position() - view).magnitude(), 1e-3f);
    // The stone's collider is off only between the crash and the revive screen; it is expected
    // back on once that screen shows.
    EXPECT_FALSE(stone->GetComponent<Collider>()->enabled());
    EXPECT_FALSE(r->camFengTx->activeSelf());
    // The car blows up where it was, and the explosion goes when it is over.
    GameObject* explosion = nullptr;
    for (Transform* c : level->transform()->children())
        if (c->gameObject()->name.find("tx_jingLingBaoZha") == 0) explosion = c->gameObject();
    // The search matches the start of the name, so a suffix on the created copy does not matter.
    // This assert keeps the later checks from reading a null pointer.
    ASSERT_NE(explosion, nullptr);
    EXPECT_TRUE(explosion->activeSelf());
    EXPECT_EQ(explosion->transform()->position(), ride);
    // A Ref turns false once its object is destroyed, so it can be asked later whether the
    // explosion still exists. The plain pointer could not.
    Ref<GameObject> blast(explosion);
    // Still no revive screen at 1.46 s; it is there at 1.52 s. The explosion outlives that moment
    // and is gone by 2.02 s.
    Seconds(1.46f);
    EXPECT_FALSE(root->reviveUI->gameObject()->activeSelf());
    Seconds(0.06f);
    EXPECT_TRUE(root->reviveUI->gameObject()->activeSelf());
    EXPECT_TRUE(stone->GetComponent<Collider>()->enabled());
    EXPECT_TRUE(blast);
    Seconds(0.5f);
    EXPECT_FALSE(blast);
}

TEST_F(CarHazards, TheShieldAndTheSmallBoatCostNoHitPoint) {
    // The shield case comes first: the contact ends there and all 6 points stay.
    r->hasHuDun = true;
    EXPECT_TRUE(HitStone());
    EXPECT_EQ(r->zaiJuHP, 6);
    r->hasHuDun = false;
    // In the small boat the contact is passed on with Next and the stone keeps its collider,
    // unlike the car's crash, but there is still a bump.
    r->CarLevel_ChangeZaiJu("xiaoChuang", 1);
    const float z = r->playerSum->transform()->position().z;
    GameObject* stone = Piece("shiTou_notCloseCollider", z + 3);
    EXPECT_EQ(r->OnCarObstacleContact(Contact(r, stone)), LevelCharacter::ContactFlow::Next);
    EXPECT_TRUE(stone->GetComponent<Collider>()->enabled());
    EXPECT_NE(PlayingSound("zhuangJiClip"), nullptr) << "the boat bumps too";
    // The boat is pushed back 10, half of what a survived car hit costs, and she has control again
    // after about half a second.
    Seconds(0.52f);
    EXPECT_NEAR(r->playerSum->transform()->position().z, z - 10, 1e-3f);
    EXPECT_TRUE(r->canControl);
    EXPECT_EQ(r->zaiJuHP, 6);
    // Outside car levels the name is not a car obstacle.
    gameUI->levelType = LevelType::matchClother_normal;
    EXPECT_FALSE(HitStone());
    EXPECT_EQ(r->zaiJuHP, 6);
}

TEST_F(CarHazards, TheFlameThrowerStrikesFirstAndTheHazardGoesAfterItsDelay) {
    // Both weapons are shown, so the strike has to choose. The flower would remove the hazard only
    // after half a second, which makes the timing below tell which of the two struck.
    ShiPin(12)->SetActive(true);
    ShiPin(18)->SetActive(true);
    GameObject* hammer = Piece("zhangAiWus_carLevelChuiZi_1_notCloseCollider");
    // The trigger lies deeper in the hammer and has the same name as the whole piece, so it is
    // reached by its path.
    GameObject* trigger = At(hammer, "chuiZi/zhangAiWus_carLevelChuiZi_1_notCloseCollider");
    EXPECT_EQ(r->OnCarObstacleContact(Contact(r, trigger)), LevelCharacter::ContactFlow::End);
    // A struck hazard costs the car nothing.
    EXPECT_EQ(r->zaiJuHP, 6);
    // Only the saw's strike shows its explosion.
    int explosions = 0;
    for (Transform* c : level->transform()->children()) {
        // Other children of the level are skipped; only objects whose name starts with the
        // explosion's are counted.
        if (c->gameObject()->name.find("tx_jingLingBaoZha") != 0) continue;
        ++explosions;
        EXPECT_FALSE(c->gameObject()->activeSelf());
    }
    // The count matters: with no explosion at all the loop would check nothing and still pass. One
    // is made for this strike, but it stays hidden.
    EXPECT_EQ(explosions, 1);
    // The hammer is still there at 0.18 s and gone at 0.22 s, which puts the delay at about 0.2 s.
    Seconds(0.18f);
    EXPECT_TRUE(hammer->activeSelf());
    Seconds(0.04f);
    EXPECT_FALSE(hammer->activeSelf());
    // The flower did not bite: its neck never grew.
    EXPECT_EQ(At(ShiPin(18), "shiPinPar/shiRenHua/Bone01/Bone02/Bone03/Bone04/Bone05")->transform()->localScale(), Vector3::one());
}

TEST_F(CarHazards, TheSawBlowsUpAHammerAtItsHeadAndTheExplosionGoesWhenItEnds) {
    ShiPin(16)->SetActive(true);
    GameObject* hammer = Piece("zhangAiWus_carLevelChuiZi_2_notCloseCollider");
    GameObject* trigger = At(hammer, "chuiZi (1)/chuiZi/zhangAiWus_carLevelChuiZi_2_notCloseCollider");
    // The head's position is read before the strike, while the hammer still stands as it did.
    const Vector3 head = At(hammer, "chuiZi (1)/chuiZi/centerPoint")->transform()->position();
    EXPECT_EQ(r->OnCarObstacleContact(Contact(r, trigger)), LevelCharacter::ContactFlow::End);
    GameObject* explosion = nullptr;
    for (Transform* c : level->transform()->children())
        if (c->gameObject()->name.find("tx_jingLingBaoZha") == 0) explosion = c->gameObject();
    ASSERT_NE(explosion, nullptr);
    EXPECT_TRUE(explosion->activeSelf());
    EXPECT_EQ(explosion->transform()->position(), head);
    // The saw's explosion is drawn at double size.
    EXPECT_EQ(explosion->transform()->localScale(), Vector3::one() * 2.0f);
    EXPECT_TRUE(At(ShiPin(16), "shiPinPar/shiPin_16/huoHua")->activeSelf());
    // Held as a Ref, because the next wait outlasts the explosion and the plain pointer must not
    // be used after it.
    Ref<GameObject> gone(explosion);
    // Just over one second covers three endings: the explosion is destroyed, the hammer is hidden
    // and the saw's sparks go out.
    Seconds(1.04f);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(hammer->activeSelf());
    EXPECT_FALSE(At(ShiPin(16), "shiPinPar/shiPin_16/huoHua")->activeSelf());
    // A struck gate's explosion shows one above it.
    GameObject* gate = GameObject::Create("door_error_x_1");
    // The gate is a bare object with no position of its own, so it stands at the level's origin.
    // One above that gives the expected (0, 1, 0).
    gate->transform()->SetParent(level->transform(), false);
    r->CarShiPinAttck_JinZhan(gate);
    // The hammer's explosion was seen to be gone above, so a match found now belongs to the gate.
    GameObject* blast = nullptr;
    for (Transform* c : level->transform()->children())
        if (c->gameObject()->name.find("tx_jingLingBaoZha") == 0) blast = c->gameObject();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->transform()->position(), Vector3(0, 1, 0));
}

// A strike removes the whole hazard its trigger belongs to: a pest with its model, a hammer with its assembly.
TEST_F(CarHazards, AStrikeRemovesTheHazardItsTriggerBelongsTo) {
    ShiPin(12)->SetActive(true);
    // Each case pairs a piece with the trigger inside it that the strike is given.
    struct Case {
        const char* piece;
        const char* trigger;  // below the piece's root; "" for the root itself
    };
    // z grows before each use, so the first hazard stands 10 ahead, the next 15, and the sixth 35.
    // They do not share a place.
    float z = r->playerSum->transform()->position().z + 5;
    for (const Case& c : {Case{"laoShuTrigger", "laoShuTrigger"}, Case{"zhangLangTrigger", "zhangLangTrigger"},
                          Case{"zhangAiWus_carLevelChuiZi_1_notCloseCollider", "chuiZi/zhangAiWus_carLevelChuiZi_1_notCloseCollider"},
                          Case{"zhangAiWus_carLevelChuiZi_2_notCloseCollider",
                               "chuiZi (1)/chuiZi/zhangAiWus_carLevelChuiZi_2_notCloseCollider"},
                          Case{"zhangAiWus_carLevelChiLun_1_notCloseCollider", "zhangAiWus_carLevelChiLun_1_notCloseCollider"},
                          Case{"shiTou_notCloseCollider", ""}}) {
        GameObject* hazard = Piece(c.piece, z += 5);
        GameObject* trigger = *c.trigger ? At(hazard, c.trigger) : hazard;
        ASSERT_NE(trigger, nullptr) << c.piece;
        // The strike is called without a contact, so the result depends only on which trigger it
        // is given.
        r->CarShiPinAttck_JinZhan(trigger);
        // Enough for the flame thrower's delay of about 0.2 s; ornament 12 is the weapon shown
        // here.
        Seconds(0.22f);
        EXPECT_FALSE(hazard->activeSelf()) << c.piece;
        // The trigger's own flag must still be on. That shows that the piece above it was switched
        // off and not just the trigger. Where the trigger is the piece itself, this cannot hold
        // and is skipped.
        EXPECT_TRUE(!*c.trigger || trigger->activeSelf()) << c.piece << ": the trigger goes with its hazard";
    }
}

// The biting flower stretches its neck, bites at 0.5 s and rests 0.46 s later; the hazard goes at the bite.
TEST_F(CarHazards, TheFlowerBitesHalfASecondAfterStretchingItsNeck) {
    ShiPin(18)->SetActive(true);
    GameObject* flower = At(ShiPin(18), "shiPinPar/shiRenHua");
    // The last bone of the chain carries the stretch, and its scale is what is measured.
    Transform* neck = At(flower, "Bone01/Bone02/Bone03/Bone04/Bone05")->transform();
    // Asks whether the flower is in the named state on layer 0, so each step below can check its
    // animation.
    auto state = [flower](const char* name) { return flower->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(name); };
    GameObject* stone = Piece("shiTou_notCloseCollider", r->playerSum->transform()->position().z + 5);
    r->CarShiPinAttck_JinZhan(stone);
    EXPECT_TRUE(state("boZiShenChang"));
    // The neck is near 2.5 times its length at 0.3 s and back to normal by 0.42 s, before the
    // bite, with the stone still standing.
    Seconds(0.3f);
    EXPECT_NEAR(neck->localScale().x, 2.5f, 0.05f);
    Seconds(0.12f);
    EXPECT_EQ(neck->localScale(), Vector3::one());
    EXPECT_TRUE(stone->activeSelf());
    // Now at 0.52 s, just past the bite at 0.5 s: the attack plays and the stone is gone.
    Seconds(0.1f);
    EXPECT_TRUE(state("attack"));
    EXPECT_FALSE(stone->activeSelf());
    // At 0.92 s the flower is still biting and at 1.00 s it rests. The change at 0.5 + 0.46 = 0.96
    // s lies between the two.
    Seconds(0.4f);
    EXPECT_TRUE(state("attack"));
    Seconds(0.08f);
    EXPECT_TRUE(state("idle"));
}

// A second strike of the toothed wheel within its second starts its sparks' second again.
TEST_F(CarHazards, ASecondSawStrikeRestartsTheSparksSecond) {
    ShiPin(16)->SetActive(true);
    GameObject* sparks = At(ShiPin(16), "shiPinPar/shiPin_16/huoHua");
    // Read once, so the three stones stand at fixed distances of 5, 10 and 15 from the same point.
    const float z = r->playerSum->transform()->position().z;
    r->CarShiPinAttck_JinZhan(Piece("shiTou_notCloseCollider", z + 5));
    Seconds(0.6f);
    r->CarShiPinAttck_JinZhan(Piece("shiTou_notCloseCollider", z + 10));
    // 1.5 s after the first strike but only 0.9 s after the second. If the first strike's end were
    // still pending, it would have put the sparks out at 1.0 s.
    Seconds(0.9f);
    EXPECT_TRUE(sparks->activeSelf());
    // 1.02 s after the second strike, so the renewed second has run out.
    Seconds(0.12f);
    EXPECT_FALSE(sparks->activeSelf());
    // A strike after they went out lights them again.
    r->CarShiPinAttck_JinZhan(Piece("shiTou_notCloseCollider", z + 15));
    EXPECT_TRUE(sparks->activeSelf());
}

// The pending end of the saw's sparks is the runner's: it dies with the level.
TEST_F(CarHazards, LeavingTheLevelDuringASawStrikeLeavesNothingRunning) {
    // Counted before the ornament is shown and the strike is made, so that anything the strike
    // adds and leaves behind shows up as a difference.
    const size_t atLoad = SceneObjects();
    ShiPin(16)->SetActive(true);
    r->CarShiPinAttck_JinZhan(Piece("shiTou_notCloseCollider", r->playerSum->transform()->position().z + 5));
    // The level is left while the end of the sparks is still about 0.7 s away. The 1.5 s given to
    // the check goes past that moment.
    Seconds(0.3f);
    LeaveLevelAndExpectItClean(atLoad, 1.5f);
}

TEST_F(CarHazards, APestRidesOnTheCarAndTheTapWashesItOff) {
    // The HUD's splat and its two pest overlays, each with its two drawings.
    auto overlay = [](const char* name) {
        // Builds a stand-alone overlay with children 1 and 2, switched off at first, so that
        // finding it on later proves that a contact showed it.
        GameObject* o = GameObject::Create(name);
        for (const char* n : {"1", "2"}) GameObject::Create(n)->transform()->SetParent(o->transform(), false);
        o->SetActive(false);
        return o;
    };
    gameUI->nongYeAni = overlay("nongYeAni");
    gameUI->laoShus = overlay("laoShus");
    gameUI->zhangLangs = overlay("zhangLangs");
    // The pest's trigger is a child with the same name as the piece, hence the same name twice in
    // the contact.
    GameObject* mouse = Piece("laoShuTrigger");
    EXPECT_EQ(r->OnCarPestContact(Contact(r, At(mouse, "laoShuTrigger"))), LevelCharacter::ContactFlow::Next);
    EXPECT_TRUE(gameUI->nongYeAni->activeSelf());
    EXPECT_TRUE(gameUI->laoShus->activeSelf());
    EXPECT_FALSE(gameUI->zhangLangs->activeSelf()) << "the mouse's overlay, not the cockroach's";
    // The bump at once and the splat 0.3 s later, each once.
    for (const char* clip : {"zhuangJiClip", "zhuangNianYeClip"}) {
        // The second sound starts 0.3 s after the contact, so the wait comes only before looking
        // for that one. The first must already be playing.
        if (std::string(clip) == "zhuangNianYeClip") Seconds(0.32f);
        AudioSource* s = PlayingSound(clip);
        ASSERT_NE(s, nullptr) << clip;
        EXPECT_FALSE(s->loop()) << clip;
    }
    EXPECT_FALSE(At(mouse, "modePar/laoShuTx/befor")->activeSelf());
    EXPECT_TRUE(At(mouse, "modePar/laoShuTx/after")->activeSelf());
    EXPECT_TRUE(r->hasZhan_laoShu);
    EXPECT_TRUE(CarAt(r, "addObjs/mainCarBody/zhangLangLaoShus/laoShu")->activeSelf());
    Renderer* body = CarAt(r, "addObjs/mainCarBody/carBodyBase")->GetComponent<Renderer>();
    // Without paint the colour comparison after the wash would say nothing, so an unpainted car
    // stops the test here.
    ASSERT_NE(r->currCarColor, -1) << "the level's car is painted";
    // The colour must be read before DirtCar, which puts the mud material in place of the painted
    // one.
    const Color paint = body->sharedMaterial()->GetColor("_BaseColor");
    r->DirtCar();
    Material* mud = root->resOther->GetMaterial_NiBa();
    // Compared as pointers: body, door and wheels all use the one shared mud material.
    EXPECT_EQ(body->sharedMaterial(), mud);
    ASSERT_TRUE(r->carDoor);
    EXPECT_EQ(At(r->carDoor.get(), "carDoorBodyBase")->GetComponent<Renderer>()->sharedMaterial(), mud) << "the door too";
    // Only the wheel set now showing is examined. at(0) throws if none is shown, so the test
    // cannot go on with a wrong set.
    GameObject* wheels = At(CarAt(r, "lunZis"), ShownChildren(CarAt(r, "lunZis")).at(0));
    // Guards the two wheel loops, which would pass without checking anything if the set were
    // empty.
    ASSERT_GT(wheels->transform()->childCount(), 0);
    for (Transform* w : wheels->transform()->children())
        ASSERT_EQ(w->gameObject()->GetComponent<Renderer>()->sharedMaterial(), mud) << w->gameObject()->name;
    // In the car the tap passes the contact on; on foot it ends it.
    EXPECT_EQ(r->OnShuiLongTouContact(Contact(r, Piece("clearCar_shuiLongTou_Tri"))), LevelCharacter::ContactFlow::Next);
    int bubbles = 0;
    // The list may hold empty references, so each is tested before its object is asked. Each
    // showing burst adds 1 to the sum.
    for (const Ref<GameObject>& b : r->tx_maoPaos) bubbles += b && b->activeSelf();
    EXPECT_EQ(bubbles, 1) << "the first burst shows at once";
    EXPECT_FALSE(r->carIsZhanNi);
    // The clean template's body, painted again in the car's colour.
    EXPECT_NE(body->sharedMaterial()->name.rfind(mud->name, 0), 0u) << body->sharedMaterial()->name;
    // Compared by colour, because the body need not carry the same material object as before.
    EXPECT_EQ(body->sharedMaterial()->GetColor("_BaseColor"), paint);
    for (Transform* w : wheels->transform()->children())
        EXPECT_NE(w->gameObject()->GetComponent<Renderer>()->sharedMaterial(), mud) << w->gameObject()->name;
    EXPECT_THAT(ShownChildren(CarAt(r, "addObjs/cheHens")), ElementsAre("cheHen_1"));
    EXPECT_FALSE(r->hasZhan_laoShu);
    // The holder of both pests is hidden as well as the mouse below it. Each has its own flag, so
    // one check does not cover the other.
    EXPECT_FALSE(CarAt(r, "addObjs/mainCarBody/zhangLangLaoShus")->activeSelf());
    // Washed off, the pest no longer rides when the pests show again.
    EXPECT_FALSE(CarAt(r, "addObjs/mainCarBody/zhangLangLaoShus/laoShu")->activeSelf());
    // With the shield up a cockroach only flashes it.
    GameObject* shield = GameObject::Create("huDun");
    GameObject::Create("shine")->transform()->SetParent(shield->transform(), false);
    // The shield is built by hand with its shine child and put on r together with the flag, so the
    // flash has something to show.
    r->huDunObj = shield;
    r->hasHuDun = true;
    GameObject* roach = Piece("zhangLangTrigger");
    EXPECT_EQ(r->OnCarPestContact(Contact(r, At(roach, "zhangLangTrigger"))), LevelCharacter::ContactFlow::End);
    EXPECT_TRUE(r->isShinengHuDun);
    EXPECT_FALSE(r->hasZhan_zhangLang);
    // Without it the cockroach shows its own overlay and rides on the car; the tap washes it off too.
    r->hasHuDun = false;
    // Hidden by hand, because the mouse left it on. Otherwise the check that the cockroach does
    // not bring up the mouse's overlay could not hold.
    gameUI->laoShus->SetActive(false);
    roach = Piece("zhangLangTrigger");
    EXPECT_EQ(r->OnCarPestContact(Contact(r, At(roach, "zhangLangTrigger"))), LevelCharacter::ContactFlow::Next);
    EXPECT_TRUE(gameUI->zhangLangs->activeSelf());
    EXPECT_FALSE(gameUI->laoShus->activeSelf());
    EXPECT_TRUE(CarAt(r, "addObjs/mainCarBody/zhangLangLaoShus/zhangLang")->activeSelf());
    r->OnShuiLongTouContact(Contact(r, Piece("clearCar_shuiLongTou_Tri")));
    EXPECT_FALSE(CarAt(r, "addObjs/mainCarBody/zhangLangLaoShus/zhangLang")->activeSelf());
}

// A car met through a wrong car gate is not one the level's pool prepared: the tap fetches its clean template and
// washes it like any other.
TEST_F(CarHazards, TheTapWashesACarThePoolNeverPrepared) {
    // Capturing starts before the car is changed, so a message from any later step is heard.
    LogCapture capture;
    r->CarLevel_ChangeZaiJu("car", 5, {});
    // Gives the change of car time to finish. The name check that follows makes sure that car 5 is
    // really the one being washed.
    Frames(60);
    ASSERT_TRUE(r->carMode && r->carMode->name.rfind("car_5_", 0) == 0);
    // This is the case to be tested: no template for car 5 is stored yet. After the wash exactly
    // one must be, so washing both fetches and keeps it.
    ASSERT_EQ(r->originCarModeDict.count(5), 0u);
    r->DirtCar();
    Material* mud = root->resOther->GetMaterial_NiBa();
    EXPECT_EQ(r->OnShuiLongTouContact(Contact(r, Piece("clearCar_shuiLongTou_Tri"))), LevelCharacter::ContactFlow::Next);
    EXPECT_FALSE(r->carIsZhanNi);
    EXPECT_NE(CarAt(r, "addObjs/mainCarBody/carBodyBase")->GetComponent<Renderer>()->sharedMaterial(), mud);
    EXPECT_EQ(r->originCarModeDict.count(5), 1u);
    EXPECT_FALSE(capture.Contains("no clean template"));
}

TEST_F(CarHazards, TheTapOnFootCleansTheClothesAndEndsTheContact) {
    // Hiding the car is all it takes here to put her on foot, and the same tap then cleans her
    // clothes.
    r->carMode->SetActive(false);
    r->clotherIsZhanNi = true;
    EXPECT_EQ(r->OnShuiLongTouContact(Contact(r, Piece("clearCar_shuiLongTou_Tri"))), LevelCharacter::ContactFlow::End);
    EXPECT_FALSE(r->clotherIsZhanNi);
}

TEST_F(CarHazards, TheCarWashHandsTheDirtToTheScreenAndGivesTheCarBack) {
    // The three ornaments are marked as showing as well as switched on. During the wash 2
    // disappears while 9 stays, and afterwards 2 and 15 are on.
    for (int n : {2, 9, 15}) r->isShowingShiPins[static_cast<size_t>(n)] = true;
    for (int n : {2, 9, 15}) ShiPin(n)->SetActive(true);
    // The bubble machine's two pumps, which sound again when the car drives on.
    std::vector<AudioSource*> pumps;
    for (const char* path : {"shiPinPar_1/shiPin_15", "shiPinPar_2/shiPin_15"}) {
        auto* pump = At(ShiPin(15), path)->GetComponent<AudioSource>();
        ASSERT_NE(pump, nullptr) << path;
        // A pump without a sound gets one of its own. Both are then stopped, so that hearing them
        // at the end can only come from the drive going on.
        if (!pump->clip()) pump->clip(AudioClip::Create("bubbles", 5));
        pump->Stop();
        pumps.push_back(pump);
    }
    // Cleared before the HUD is switched on, and expected to be still false after the wash has
    // hidden and shown the HUD again.
    gameUI->canEnableInit = false;
    gameUI->gameObject()->SetActive(true);
    r->ShowCarWeiLiu();
    ASSERT_TRUE(r->camFengTx && r->camFengTx->activeSelf());
    Camera* cam = Camera::main();
    // Read before the contact, since the wash moves the camera to its own point. r must have
    // remembered exactly this position.
    const Vector3 camAt = cam->transform()->position();
    GameObject* station = Piece("QiCheCaCuTrigger");
    r->OnQiCheCaCuContact(Contact(r, At(station, "QiCheCaCuTrigger")));
    EXPECT_FALSE(r->canControl);
    EXPECT_FALSE(r->camFengTx->activeSelf()) << "the wind trail goes as the car stops";
    EXPECT_TRUE(CarAt(r, "addObjs/mainCarBody/wuZhis")->activeSelf());
    // At 1.84 s the car is being made ready: ornaments and pests are out of the way. The wash
    // screen is up by 2.26 s.
    Seconds(1.84f);
    EXPECT_FALSE(ShiPin(2)->activeSelf());
    EXPECT_TRUE(ShiPin(9)->activeSelf());
    EXPECT_FALSE(CarAt(r, "addObjs/mainCarBody/zhangLangLaoShus")->activeSelf());
    Seconds(0.42f);
    KO_QiCheCaCuUI* wash = root->qiCheCaCuUI.get();
    EXPECT_TRUE(wash->gameObject()->activeSelf());
    EXPECT_FALSE(gameUI->gameObject()->activeSelf());
    // The screen's wiping tool must have been given the dirt of this car: its check cubes and its
    // dirt layers, both from wuZhi_1.
    ErasedMaterialMapTool* tool = wash->erasedMaterialMapTool.get();
    EXPECT_EQ(tool->checkCubeObjsPar.get(), CarAt(r, "addObjs/mainCarBody/wuZhis/wuZhi_1/wuZhi/checkCubes"));
    EXPECT_EQ(tool->zangs.get(), CarAt(r, "addObjs/mainCarBody/wuZhis/wuZhi_1/wuZhi/zangs"));
    EXPECT_TRUE(tool->maBu->activeSelf());
    EXPECT_EQ(cam->transform()->position(), CarAt(r, "addObjs/mainCarBody/wuZhis/wuZhi_1/CameraPoint")->transform()->position());
    EXPECT_EQ(r->lastCameraWorldPos, camAt);

    // Called directly in place of wiping the car. Screen, dirt, ornaments and pests change in the
    // call itself; control, camera and HUD are back only after the 0.84 s that follow.
    r->CaQiCheFinish();
    EXPECT_FALSE(wash->gameObject()->activeSelf());
    EXPECT_TRUE(ShiPin(2)->activeSelf());
    EXPECT_TRUE(ShiPin(15)->activeSelf());
    EXPECT_FALSE(CarAt(r, "addObjs/mainCarBody/wuZhis")->activeSelf());
    EXPECT_TRUE(CarAt(r, "addObjs/mainCarBody/zhangLangLaoShus")->activeSelf());
    Seconds(0.84f);
    EXPECT_TRUE(r->canControl);
    EXPECT_TRUE(r->camFollowPos);
    EXPECT_TRUE(gameUI->gameObject()->activeSelf());
    for (AudioSource* pump : pumps) EXPECT_TRUE(pump->isPlaying());
    EXPECT_FALSE(gameUI->canEnableInit);
    // Washed once, the dirt pile never comes back.
    EXPECT_TRUE(r->HasCaChuWuZhi);
}

// Without its screen no one would wipe the car and hand her back: the level ends as lost rather than freezing.
TEST_F(CarHazards, ACarWashWithoutItsScreenEndsTheLevelAsLost) {
    // The result screen has to be there before the contact, as it is what the level falls back on
    // when the wash screen is cleared.
    KO_ResultUI* result = Screen<KO_ResultUI>("levelResultUI");
    root->levelResultUI = result;
    root->qiCheCaCuUI = {};
    r->OnQiCheCaCuContact(Contact(r, At(Piece("QiCheCaCuTrigger"), "QiCheCaCuTrigger")));
    // Longer than the 2.26 s within which the wash screen shows in the normal case, so a missing
    // screen has been noticed by now.
    Seconds(2.4f);
    EXPECT_TRUE(result->gameObject()->activeSelf());
    EXPECT_FALSE(result->isWin);
    EXPECT_FALSE(CarAt(r, "addObjs/mainCarBody/wuZhis")->activeSelf()) << "the wash never began";
}

TEST_F(CarHazards, EachCarWashLevelGivesItsScrubSourceBackToTheSoundPool) {
    // The number of sound sources after the first level, which the later levels must not exceed.
    size_t pool = 0;
    for (int level = 0; level < 3; ++level) {
        // The first pass uses the level from SetUp. Later ones start their own and renew r, whose
        // old target went with the level.
        if (level > 0) r = StartCarLevel();
        r->OnQiCheCaCuContact(Contact(r, At(Piece("QiCheCaCuTrigger"), "QiCheCaCuTrigger")));
        Seconds(2.4f);
        // This pointer is read again after the level is destroyed. That works only because the
        // source belongs to the sound pool and outlives the level.
        AudioSource* scrub = root->qiCheCaCuUI->erasedMaterialMapTool->qiCheCaChuAudioSource.get();
        ASSERT_NE(scrub, nullptr);
        EXPECT_NE(scrub->clip(), nullptr);
        DestroyLevel();
        // The one-shot sounds of the level free their sources when they have played.
        Seconds(3);
        EXPECT_EQ(scrub->clip(), nullptr) << "level " << level;
        EXPECT_EQ(SoundSourcesInUse(), 0u) << "level " << level;
        // Comparing the total as well as those in use catches a pool that grows by one source per
        // level although each one ends up idle.
        if (level == 0) pool = SoundSources();
        EXPECT_EQ(SoundSources(), pool) << "level " << level;
    }
}

}  // namespace
