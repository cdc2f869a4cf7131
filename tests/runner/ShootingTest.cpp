// Row shooting with the car's cannon and with the sprite and the rocket together, on the virtual clock.
#include "content/character/CharacterContent.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "runner/LevelCharacter.h"
#include "tests/runner/AttractionWorld.h"

using namespace engine;
using runnertest::At;
using setpiecetest::SetPieceTest;

namespace {

// The parent is set with the world pose not kept, so localPos counts from the parent. A null
// parent leaves the object at the scene's root.
GameObject* Node(GameObject* parent, const std::string& name, Vector3 localPos = {}, bool active = true) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->localPosition(localPos);
    go->SetActive(active);
    return go;
}

class Shooting : public SetPieceTest {
protected:
    // A car with the cannon ornament (4): its gun "C_Artillery_1" with the barrel, the muzzle and two shots and
    // two blasts in its pools; and the rocket ornament (8) when asked.
    void Arm(bool rocket, const char* gunName = "C_Artillery_1") {
        // A fresh car is made and becomes the player's current one, so call this once per test and
        // before CurrentShotWeapon, whose answer depends on the ornaments fitted here.
        GameObject* shiPins = CarOrnaments();
        GameObject* cannon = Node(shiPins, "shiPin_4");
        gun = Node(Node(cannon, "shiPinPar"), gunName, {0, 1, 0});
        barrel = Node(Node(gun, "C_Artillery_1_1"), "C_Artillery_1_2");
        Node(gun, "ShootPoint", {0, 1.2f, 0.8f});
        GameObject* txs = Node(gun, "daPaoTxs");
        for (const char* pool : {"penHuos", "baoZhas"}) {
            GameObject* p = Node(txs, pool);
            // Members start inactive, as a pool holds them between shots, and are named after
            // their pool with an index: "penHuos0", "penHuos1", "baoZhas0", "baoZhas1".
            for (int i = 0; i < 2; ++i) Node(p, std::string(pool) + std::to_string(i), {}, false)->AddComponent<ParticleSystem>();
        }
        // The cannon stays fitted beside the rocket. With both on the car the tests expect weapon
        // 8, so the rocket takes precedence over the cannon.
        if (rocket) {
            GameObject* ornament = Node(shiPins, "shiPin_8");
            Node(Node(Node(ornament, "shiPinPar"), "shiPin_8"), "huoJian", {0, 1, 0});
        }
    }
    // The player's current car; returns its ornaments' holder.
    GameObject* CarOrnaments() {
        GameObject* car = Node(player->zaiJuModePar.get(), "car_3_normalCar_1(Clone)");
        player->carMode = car;
        return Node(Node(Node(car, "addObjs"), "mainCarBody"), "shiPins");
    }
    // The target stands at its row's origin. Its name matters: the height it is hit at differs by
    // name, as the Aims table shows.
    GameObject* Target(int row, const std::string& name) { return Node(Row("playerLine", row), name, {0, 0, 0}); }
    // The helper sprite beside the girl, with one fire and one blast in its pools.
    GameObject* GiveSprite() {
        GameObject* sprite = Node(At(player->playerSum.get(), "player/ModePar/jingLingPar"), "Spirit");
        setpiecetest::AnimatorWith(sprite, {"Fly", "Attack"});
        GameObject* tx = Node(sprite, "tx");
        Node(Node(tx, "penHuos"), "penHuo_1", {}, false);
        Node(Node(tx, "baoZhas"), "baoZha_1", {}, false);
        // This assignment is what gives the player the sprite, so it has to come before
        // CurrentShotWeapon for the weapon to carry the sprite's flag.
        player->fuZhuJingLingObj = sprite;
        return sprite;
    }
    GameObject* gun = nullptr;
    GameObject* barrel = nullptr;
};

TEST_F(Shooting, ASecondRecoilWhileOnePlaysIsSkippedButItsShellStillFlies) {
    Start(30, LevelType::carLevel, false);
    Arm(false);
    GameObject* first = Target(4, "a_error");
    GameObject* second = Target(5, "b_error");
    const LevelCharacter::ShotWeapon weapon = player->CurrentShotWeapon();
    ASSERT_EQ(weapon.attatckId, 4);
    // The shell is looked up while it still lies in its pool, since a shot may take it out from
    // under this path. The reference then also shows whether the shell outlived the firing.
    Ref<GameObject> shell(At(gun, "daPaoTxs/penHuos/penHuos0"));
    player->Shoot(first, weapon);
    EXPECT_TRUE(player->daPaoIsTweenging);
    ASSERT_TRUE(shell);
    EXPECT_TRUE(shell->activeSelf());
    // World scale is compared, so the result does not depend on which parent the shell flies
    // under.
    EXPECT_LT((shell->transform()->lossyScale() - Vector3::one() * 4).magnitude(), 1e-4f)
        << "the shell flies four times its size";
    // RunTo takes a time on the test's clock, not a duration. At 0.15 s the barrel is still
    // stretching towards its peak at 0.3 s, so the next shot falls inside the first recoil.
    RunTo(0.15f);
    const float half = barrel->transform()->localScale().y;
    EXPECT_GT(half, 1);
    player->Shoot(second, weapon);
    RunTo(0.3f);
    // A recoil restarted by the second shot would peak at 0.15 + 0.3 = 0.45 s, so a full stretch
    // of 2 at 0.3 s and rest at 0.41 s prove that the first one ran undisturbed.
    EXPECT_NEAR(barrel->transform()->localScale().y, 2, 1e-4) << "the first recoil ran on";
    RunTo(0.41f);
    EXPECT_NEAR(barrel->transform()->localScale().y, 1, 1e-4);
    EXPECT_FALSE(player->daPaoIsTweenging);
    // The second shell left at 0.15 s, which gives it 0.85 s to reach its target.
    RunTo(1);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf()) << "the second shell flew without a recoil";
}

TEST_F(Shooting, WithTheSpriteAndTheRocketTheRocketFliesAndTheSpritesPoolBlowsUp) {
    Start(30, LevelType::carLevel, false);
    Arm(true);
    GameObject* sprite = GiveSprite();
    GameObject* blasts = At(sprite, "tx/baoZhas");
    // The blast is fetched before the shot because it burns outside its pool and this path would
    // not find it then.
    GameObject* blast = At(blasts, "baoZha_1");
    GameObject* target = Target(4, "a_error");
    const LevelCharacter::ShotWeapon weapon = player->CurrentShotWeapon();
    ASSERT_TRUE(weapon.isEquciFuZhuJingLing);
    ASSERT_EQ(weapon.attatckId, 8);
    GameObject* ownRocket = At(player->carMode.get(), "addObjs/mainCarBody/shiPins/shiPin_8/shiPinPar/shiPin_8/huoJian");
    // Counted before the shot, so that exactly one new child means only the rocket's copy was
    // launched. A fire from the sprite's pool would also fly under the level and make it two.
    const int levelChildren = level->transform()->childCount();
    player->Shoot(target, weapon);
    EXPECT_TRUE(setpiecetest::InState(sprite->GetComponent<Animator>(), "Attack"));
    EXPECT_TRUE(ownRocket->activeSelf()) << "with the sprite the ornament keeps its rocket";
    EXPECT_EQ(level->transform()->childCount(), levelChildren + 1) << "the rocket's copy flies under the level";
    // The rocket's flight takes 0.7 s, so this is just after the hit.
    RunTo(0.71f);
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_EQ(blast->transform()->localScale(), Vector3::one()) << "a sprite's blast is not enlarged";
    RunTo(0.8f);
    EXPECT_FALSE(target->activeSelf());
    // About a second after the hit the blast must be hidden and back under its own pool, ready for
    // another shot, and the sprite must have left its attack.
    RunTo(1.75f);
    EXPECT_FALSE(blast->activeSelf());
    EXPECT_EQ(blast->transform()->parent()->gameObject(), blasts);
    EXPECT_TRUE(setpiecetest::InState(sprite->GetComponent<Animator>(), "Fly"));
}

// Without the sprite the rocket ornament's own rocket leaves with the shot and, 0.5 s later, grows back from
// (1, 0.5, 0.5) to its full size in 1 s.
TEST_F(Shooting, WithoutTheSpriteTheOrnamentsRocketGrowsBack) {
    Start(30, LevelType::carLevel, false);
    Arm(true);
    const LevelCharacter::ShotWeapon weapon = player->CurrentShotWeapon();
    ASSERT_EQ(weapon.attatckId, 8);
    ASSERT_FALSE(weapon.isEquciFuZhuJingLing);
    GameObject* ownRocket = At(player->carMode.get(), "addObjs/mainCarBody/shiPins/shiPin_8/shiPinPar/shiPin_8/huoJian");
    player->Shoot(Target(4, "a_error"), weapon);
    EXPECT_FALSE(ownRocket->activeSelf());
    RunTo(0.49f);
    EXPECT_FALSE(ownRocket->activeSelf());
    RunTo(1.0f);
    ASSERT_TRUE(ownRocket->activeSelf());
    // Regrowth runs from 0.5 s to 1.5 s, so at 1.0 s it is half done: 0.5 + 0.5 * 0.5 = 0.75. The
    // tolerance of 0.02 allows for about 0.04 s of growth, a few frames.
    const Vector3 growing = ownRocket->transform()->localScale();
    EXPECT_FLOAT_EQ(growing.x, 1);
    EXPECT_NEAR(growing.y, 0.75f, 0.02f) << "half way from 0.5";
    EXPECT_NEAR(growing.z, growing.y, 1e-5);
    RunTo(1.6f);
    EXPECT_EQ(ownRocket->transform()->localScale(), Vector3::one());
}

TEST_F(Shooting, TheCannonOrnamentOfTheContentShootsFromItsMuzzleWithItsPools) {
    Start(30, LevelType::carLevel, false);
    GameObject* tpl = content::character::BuildCarOrnament(4);
    // CarOrnaments is used without Arm, so the content's cannon is the only weapon on the car. The
    // template is destroyed at once and only the copy remains in the scene.
    GameObject* cannon = Instantiate(tpl, CarOrnaments()->transform());
    DestroyImmediate(tpl);
    // Instantiate names the copy after its template with "(Clone)" added, while the ornament is
    // expected under its plain name.
    cannon->name = "shiPin_4";
    GameObject* target = Target(4, "a_error");
    const LevelCharacter::ShotWeapon weapon = player->CurrentShotWeapon();
    ASSERT_EQ(weapon.attatckId, 4);
    player->Shoot(target, weapon);
    EXPECT_TRUE(player->daPaoIsTweenging);
    RunTo(0.7f);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_FALSE(player->daPaoIsTweenging);
    RunTo(1.7f);
    for (const char* pool : {"penHuos", "baoZhas"}) {
        GameObject* p = At(cannon, std::string("shiPinPar/C_Artillery_1/daPaoTxs/") + pool);
        EXPECT_EQ(p->transform()->childCount(), 3) << pool << ": every member back";
        // The shell is enlarged for its flight, so its size has to be reset on return or it would
        // lie in the pool at the wrong scale.
        for (Transform* member : p->transform()->children())
            EXPECT_EQ(member->localScale(), Vector3::one()) << member->gameObject()->name << ": back at its own size";
    }
}

// Any cannon but the first rests its barrel stretched and recoils further.
TEST_F(Shooting, AnotherCannonsBarrelRecoilsFromItsLongerRest) {
    Start(30, LevelType::carLevel, false);
    Arm(false, "C_Artillery_2");
    // This stretch of 1.2 is deliberately not the rest scale: the shot must set 1.514 itself, and
    // the barrel must come back to that and not to what it had before.
    barrel->transform()->localScale(Vector3(1, 1.2f, 1));
    player->Shoot(Target(4, "a_error"), player->CurrentShotWeapon());
    EXPECT_FLOAT_EQ(barrel->transform()->localScale().z, 1.514f);
    RunTo(0.3f);
    // The peak is 3 here against 2 for the first cannon, at the same moment.
    EXPECT_NEAR(barrel->transform()->localScale().y, 3, 1e-4);
    RunTo(0.41f);
    EXPECT_EQ(barrel->transform()->localScale(), Vector3(1, 1.514f, 1.514f));
}

// A rocket fired while the ornament's own one grows back still leaves at full size.
TEST_F(Shooting, ARocketFiredWhileTheOrnamentsRocketRegrowsFliesAtFullSize) {
    Start(30, LevelType::carLevel, false);
    Arm(true);
    const LevelCharacter::ShotWeapon weapon = player->CurrentShotWeapon();
    player->Shoot(Target(4, "a_error"), weapon);
    // The first rocket's 0.7 s flight is over, and its ornament is 0.25 s into regrowing, at about
    // 0.5 + 0.5 * 0.25 = 0.625 in y.
    RunTo(0.75f);
    GameObject* own = At(player->carMode.get(), "addObjs/mainCarBody/shiPins/shiPin_8/shiPinPar/shiPin_8/huoJian");
    ASSERT_LT(own->transform()->localScale().y, 1);
    player->Shoot(Target(5, "b_error"), weapon);
    GameObject* copy = At(level, "huoJian(Clone)");
    ASSERT_NE(copy, nullptr);
    // This is 0.55 s after the second shot, when a rocket has reached three times its launch size.
    // A copy that had kept the half-grown scale would show about 3 * 0.625 = 1.875 in y.
    RunTo(1.3f);
    EXPECT_LT((copy->transform()->localScale() - Vector3::one() * 3).magnitude(), 1e-4f);
}

// Where each kind of target is aimed at and blown up, relative to its own place; the rocket aims at the gear's
// top but blows it up where the others would.
struct AimCase {
    const char* target;
    // True fires the car's rocket without a sprite; false fires from the sprite's pool with no car
    // weapon fitted.
    bool rocket;
    // Both are heights added to the target's position: where the shot flies to, and where the
    // blast appears.
    float aimRaise, blastRaise;
};

class Aims : public Shooting, public ::testing::WithParamInterface<AimCase> {};

TEST_P(Aims, EachKindOfTargetIsHitAndBlownUpAtItsHeight) {
    const AimCase& c = GetParam();
    Start(30, LevelType::carLevel, false);
    GameObject* pool = nullptr;
    if (c.rocket) {
        Arm(true);
    } else {
        pool = At(GiveSprite(), "tx/penHuos");
        // A fire left turned in its pool leaves facing as its pool does.
        At(pool, "penHuo_1")->transform()->localEulerAngles(Vector3(0, 90, 0));
    }
    GameObject* target = Target(4, c.target);
    const Vector3 place = target->transform()->position();
    const Vector3 aim = place + Vector3(0, c.aimRaise, 0);
    player->Shoot(target, player->CurrentShotWeapon());
    // The rocket flies as a copy of the ornament's, while the sprite's fire is the pool member
    // itself, moved under the level. Hence the different names.
    Transform* shot = c.rocket ? At(level, "huoJian(Clone)")->transform() : At(level, "penHuo_1")->transform();
    ASSERT_EQ(shot->parent(), level->transform());
    const Quaternion launched = shot->rotation();
    if (!c.rocket) {
        // The fire starts from a fixed offset in the pool's own space, so it follows wherever the
        // sprite stands.
        EXPECT_LT((shot->position() - pool->transform()->TransformPoint(Vector3(0, 0.25f, 0.1f))).magnitude(), 1e-4f);
        EXPECT_LT(Quaternion::Angle(launched, pool->transform()->rotation()), 0.01f);
    }
    // Taken at launch, so the later check measures growth: the rocket triples by 0.55 s and the
    // fire keeps its size.
    const Vector3 scale = shot->localScale();
    RunTo(0.3f);
    if (c.rocket) {
        // The rocket faces where it flies.
        const Vector3 ahead = (aim - shot->position()).normalized();
        // The direction is taken from the rocket's present position, so it must keep turning along
        // its path. A dot product of 0.9999 allows less than one degree of error.
        EXPECT_GT(Vector3::Dot(shot->forward(), ahead), 0.9999f);
    } else {
        EXPECT_LT(Quaternion::Angle(shot->rotation(), launched), 0.01f);
    }
    RunTo(0.55f);
    EXPECT_LT((shot->localScale() - scale * (c.rocket ? 3.0f : 1.0f)).magnitude(), 1e-4f);
    const float flight = c.rocket ? 0.7f : 1.0f;
    // Sampled 0.01 s before arrival, while the shot still exists and is nearly at its aim.
    RunTo(flight - 0.01f);
    EXPECT_NEAR(shot->position().y, aim.y, 0.05f);
    RunTo(c.rocket ? 0.72f : 0.62f);
    GameObject* blast = c.rocket ? At(level, "tx_jingLingBaoZha(Clone)") : At(level, "baoZha_1");
    ASSERT_NE(blast, nullptr) << "the blast burns under the level";
    // Measured from the target's place and not from the aim: for the rocket on the gear the shot
    // ends 1 higher than the blast.
    EXPECT_LT((blast->transform()->position() - (place + Vector3(0, c.blastRaise, 0))).magnitude(), 1e-4f);
    EXPECT_NE(PlayingSound("baoZhaClip"), nullptr);
}

// The gear is listed for both weapons because only the rocket aims above it. Its rocket row, 1 and
// 0, is the only one where the two heights differ.
INSTANTIATE_TEST_SUITE_P(Table, Aims,
                         ::testing::Values(AimCase{"a_error", false, 0, 0}, AimCase{"door_error_hair_3_0", false, 1, 1},
                                           AimCase{"niBaGuanDao", false, 5, 5}, AimCase{"laoShu", false, 1, 1},
                                           AimCase{"zhangLang", false, 1, 1},
                                           AimCase{"carLevelChiLun_1_audioSourceObj", false, 0, 0},
                                           AimCase{"a_error", true, 0, 0},
                                           AimCase{"carLevelChiLun_1_audioSourceObj", true, 1, 0}));

}  // namespace
