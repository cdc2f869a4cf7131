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
    void Arm(bool rocket) {
        GameObject* shiPins = CarOrnaments();
        GameObject* cannon = Node(shiPins, "shiPin_4");
        gun = Node(Node(cannon, "shiPinPar"), "C_Artillery_1", {0, 1, 0});
        barrel = Node(Node(gun, "C_Artillery_1_1"), "C_Artillery_1_2");
        Node(gun, "ShootPoint", {0, 1.2f, 0.8f});
        GameObject* txs = Node(gun, "daPaoTxs");
        for (const char* pool : {"penHuos", "baoZhas"}) {
            GameObject* p = Node(txs, pool);
            for (int i = 0; i < 2; ++i) Node(p, std::string(pool) + std::to_string(i), {}, false)->AddComponent<ParticleSystem>();
        }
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
    GameObject* Target(int row, const std::string& name) { return Node(Row("playerLine", row), name, {0, 0, 0}); }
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
    Ref<GameObject> shell(At(gun, "daPaoTxs/penHuos/penHuos0"));
    player->Shoot(first, weapon);
    EXPECT_TRUE(player->daPaoIsTweenging);
    ASSERT_TRUE(shell);
    EXPECT_TRUE(shell->activeSelf());
    EXPECT_LT((shell->transform()->lossyScale() - Vector3::one() * 4).magnitude(), 1e-4f)
        << "the shell flies four times its size";
    RunTo(0.15f);
    const float half = barrel->transform()->localScale().y;
    EXPECT_GT(half, 1);
    player->Shoot(second, weapon);
    RunTo(0.3f);
    EXPECT_NEAR(barrel->transform()->localScale().y, 2, 1e-4) << "the first recoil ran on";
    RunTo(0.41f);
    EXPECT_NEAR(barrel->transform()->localScale().y, 1, 1e-4);
    EXPECT_FALSE(player->daPaoIsTweenging);
    RunTo(1);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf()) << "the second shell flew without a recoil";
}

TEST_F(Shooting, WithTheSpriteAndTheRocketTheRocketFliesAndTheSpritesPoolBlowsUp) {
    Start(30, LevelType::carLevel, false);
    Arm(true);
    GameObject* sprite = Node(At(player->playerSum.get(), "player/ModePar/jingLingPar"), "Spirit");
    setpiecetest::AnimatorWith(sprite, {"Fly", "Attack"});
    GameObject* blasts = Node(Node(sprite, "tx"), "baoZhas");
    GameObject* blast = Node(blasts, "baoZha_1", {}, false);
    Node(At(sprite, "tx"), "penHuos");
    player->fuZhuJingLingObj = sprite;
    GameObject* target = Target(4, "a_error");
    const LevelCharacter::ShotWeapon weapon = player->CurrentShotWeapon();
    ASSERT_TRUE(weapon.isEquciFuZhuJingLing);
    ASSERT_EQ(weapon.attatckId, 8);
    GameObject* ownRocket = At(player->carMode.get(), "addObjs/mainCarBody/shiPins/shiPin_8/shiPinPar/shiPin_8/huoJian");
    const int levelChildren = level->transform()->childCount();
    player->Shoot(target, weapon);
    EXPECT_TRUE(setpiecetest::InState(sprite->GetComponent<Animator>(), "Attack"));
    EXPECT_TRUE(ownRocket->activeSelf()) << "with the sprite the ornament keeps its rocket";
    EXPECT_EQ(level->transform()->childCount(), levelChildren + 1) << "the rocket's copy flies under the level";
    RunTo(0.71f);
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_EQ(blast->transform()->localScale(), Vector3::one()) << "a sprite's blast is not enlarged";
    RunTo(0.8f);
    EXPECT_FALSE(target->activeSelf());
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
    GameObject* cannon = Instantiate(tpl, CarOrnaments()->transform());
    DestroyImmediate(tpl);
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
    }
}

}  // namespace
