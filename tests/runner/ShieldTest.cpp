// The shield's blink, the helper sprite, the row search of the sprite triggers and the shots.
#include "content/levels/LayoutBuilders.h"
#include "content/runner/TrackContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_MainUI.h"
#include "tests/runner/TrackWorld.h"

using namespace engine;
using runnertest::At;
using runnertest::TrackTest;

namespace {

class Shield : public TrackTest {};

TEST_F(Shield, TwoBlocksWithinABlinkBlinkOnce) {
    LoadLevel(5, LevelType::matchClother_normal);
    GameObject* shine = At(GiveShield(player), "shine");
    player->PlayHuDunShineEffect();
    std::vector<bool> shown;
    // Each sample is taken after its frame, so shown[i] is the state after i + 1 frames. Twelve
    // frames are 0.2 s, which makes a phase of 0.1 s six frames long. Samples 2, 8, 14 and 20 fall
    // after 3, 9, 15 and 21 frames, in the middle of the four phases, so a shift of one frame does
    // no harm.
    for (int i = 0; i < 30; ++i) {
        if (i == 12) player->PlayHuDunShineEffect();
        Frames(1);
        shown.push_back(shine->activeSelf());
    }
    // On, off, on, off, 0.1 s each, then over: the second block at 0.2 s did not start again.
    EXPECT_TRUE(shown[2]);
    EXPECT_FALSE(shown[8]);
    EXPECT_TRUE(shown[14]);
    EXPECT_FALSE(shown[20]);
    EXPECT_FALSE(shown[29]);
    // This tells a single blink from a restarted one. Four phases begun again at 0.2 s would last
    // until 0.6 s, and the samples end at 0.5 s.
    EXPECT_FALSE(player->isShinengHuDun);
}

// A blink asked for while the shield is hidden must not even set the flag, or it would be left on
// with nothing to see. Showing and hiding then switch the shield object itself.
TEST_F(Shield, AHiddenShieldDoesNotBlink) {
    LoadLevel(5, LevelType::matchClother_normal);
    GameObject* shield = GiveShield(player);
    shield->SetActive(false);
    player->PlayHuDunShineEffect();
    EXPECT_FALSE(player->isShinengHuDun);
    player->ShowHuDun();
    EXPECT_TRUE(shield->activeSelf());
    player->HideHuDun();
    EXPECT_FALSE(shield->activeSelf());
}

class Sprite : public TrackTest {
protected:
    // A level with the helper sprite given and rows 1 to 5 on the player's line.
    void Load() {
        // The sprite is put into the template before the level is loaded, so the player finds it
        // under hideRes like a part of the level.
        LoadLevel(5, LevelType::matchClother_normal, false, [](GameObject* tpl) {
            GameObject* hideRes = GameObject::Create("hideRes", false);
            hideRes->transform()->SetParent(tpl->transform(), false);
            content::track::AddHelperSprite(hideRes);
            // Only rows 1 to 5: the starter car's row 7 is not wanted here.
            for (const char* r : {"6", "7", "8", "9", "10"})
                DestroyImmediate(At(tpl, std::string("GameTools/GameTools_1/playerLine/") + r));
        });
        line = content::levels::TrackLine(level, "playerLine");
    }
    // Row r of the player's line, added at its end when the level has none.
    GameObject* Row(int r) {
        // An existing row is used again, so several targets can share one row. The table also asks
        // for rows far beyond 5, which are made on demand.
        if (GameObject* row = At(line, std::to_string(r))) return row;
        GameObject* row = GameObject::Create(std::to_string(r));
        row->transform()->SetParent(line->transform(), false);
        return row;
    }
    // Adds a piece that the search takes as a target. The row must not be null, which means Load
    // has to run first.
    GameObject* Target(int r, const std::string& name = "door_error_hair_3_0") {
        return content::track::AddPiece(Row(r), name);
    }
    // Set by Load and null until then.
    GameObject* line = nullptr;
};

TEST_F(Sprite, TheVideoRewardSendsTheSpriteFlyingBesideTheGirl) {
    Load();
    // However it waits in the level, it turns to fly as she runs.
    At(level, "hideRes/Spirit")->transform()->localEulerAngles(Vector3(0, 90, 0));
    player->VedioGetFuZhuJingLing();
    GameObject* sprite = player->fuZhuJingLingObj.get();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->activeInHierarchy());
    EXPECT_EQ(sprite->transform()->parent()->gameObject()->name, "jingLingPar");
    Seconds(0.6f);
    // Zero in the space of its holder means that the sprite has arrived at its place beside the
    // girl, wherever she has run in the meantime.
    EXPECT_NEAR(sprite->transform()->localPosition().magnitude(), 0, 1e-4);
    EXPECT_LT(Quaternion::Angle(sprite->transform()->localRotation(), Quaternion::identity()), 0.01f);
    EXPECT_TRUE(sprite->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Fly"));
}

struct RowCase {
    const char* name;
    int32_t lastCleared;
    const char* trigger;
    std::vector<int> withTargets;  // rows holding an active target
    std::vector<int> hiddenTargets;  // rows whose only target is inactive
    int shotRow;    // 0: none
    int32_t index;  // curDestroyIndex afterwards
};

class SpriteRows : public Sprite, public ::testing::WithParamInterface<RowCase> {};

// The walk starts at the row named by the trigger and goes up to the first one with an active
// target. curDestroyIndex ends at the row that was shot, or one past the last row when none was
// found, and only then is the message logged.
TEST_P(SpriteRows, TheFirstRowWithATargetIsShotAndTheIndexFollows) {
    const RowCase& c = GetParam();
    Load();
    player->VedioGetFuZhuJingLing();
    player->curDestroyIndex = c.lastCleared;
    std::map<int, GameObject*> targets;
    for (int r : c.withTargets) targets[r] = Target(r);
    for (int r : c.hiddenTargets) Target(r)->SetActive(false);
    GameObject* trigger = content::track::AddSpriteTrigger(level, 0, 5);
    // The end of the trigger's name picks the first row, so each case renames the trigger before
    // it is touched.
    trigger->name = c.trigger;
    LogCapture log;
    player->OnTouchJingLingDestoryTriger(trigger);
    EXPECT_EQ(player->curDestroyIndex, c.index);
    EXPECT_EQ(log.Contains("destryLine == null"), c.shotRow == 0);
    Seconds(1.2f);
    // Only the target in the shot row may vanish. In the case that names row 2, the target in row
    // 5 must still be there.
    for (auto& [r, target] : targets) EXPECT_EQ(target->activeSelf(), r != c.shotRow) << "row " << r;
}

// With -1 the walk starts after the last cleared row: 2 gives 3, and the target in row 1 is passed
// by. From row 4 without targets it passes 4 and 5 and ends at 6. After 2147483647 the next number
// wraps to the lowest one, and the walk goes on to the next row that exists, here 3. The lowest
// number is written as -2147483647 - 1 because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Table, SpriteRows,
    ::testing::Values(RowCase{"AfterTwoRowsMinusOneStartsAtThree", 2, "jingLingDestoryTriger_-1", {1, 3}, {}, 3, 3},
                      RowCase{"ARowOfInactiveTargetsIsSkippedAndCounted", 0, "jingLingDestoryTriger_1", {2}, {1}, 2, 2},
                      RowCase{"AnExplicitRowBelowTheLastIsTakenAsNamed", 4, "jingLingDestoryTriger_2", {2, 5}, {}, 2, 2},
                      RowCase{"NoRowLeftCountsToThePastTheLast", 0, "jingLingDestoryTriger_4", {}, {}, 0, 6},
                      RowCase{"ANameWithoutANumberStartsAtRowZero", 0, "jingLingDestoryTriger_x", {1}, {}, 1, 1},
                      // Numbers at the ends of the range: the walk neither overflows nor runs through billions.
                      RowCase{"AfterTheTopOfTheRangeTheNextRowWrapsAround", 2147483647, "jingLingDestoryTriger_-1", {3},
                              {}, 3, 3},
                      RowCase{"ALastRowAtTheTopOfTheRangeEndsTheWalk", 0, "jingLingDestoryTriger_1", {}, {2147483647}, 0,
                              -2147483647 - 1},
                      RowCase{"AFirstRowAtTheBottomOfTheRange", 0, "jingLingDestoryTriger_-2147483648", {4}, {}, 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sprite, ALineWithoutRowsShootsNothingAndSaysSo) {
    Load();
    player->VedioGetFuZhuJingLing();
    // The index starts at 3 so that a change would show. A line with no rows at all leaves it
    // alone, unlike a line whose rows have run out, where it moves past the last one.
    player->curDestroyIndex = 3;
    while (line->transform()->childCount() > 0) DestroyImmediate(line->transform()->GetChild(0)->gameObject());
    LogCapture log;
    player->OnTouchJingLingDestoryTriger(content::track::AddSpriteTrigger(level, 1, 5));
    EXPECT_TRUE(log.Contains("destryLine == null"));
    EXPECT_EQ(player->curDestroyIndex, 3);
}

TEST_F(Sprite, ALevelWithoutTheSpriteGivesNoneAndSaysSo) {
    // Loads the level directly and not through Load, so hideRes/Spirit was not added to it.
    LoadLevel(5, LevelType::matchClother_normal);
    LogCapture log;
    player->VedioGetFuZhuJingLing();
    EXPECT_FALSE(player->fuZhuJingLingObj);
    EXPECT_TRUE(log.Contains("the level has no helper sprite hideRes/Spirit"));
}

// The search goes below the direct children of a row. Only the nested target is switched off; the
// object around it and the harmless piece in the same row keep their state.
TEST_F(Sprite, ATargetInsideAnotherObjectIsFoundAndTheOthersStay) {
    Load();
    player->VedioGetFuZhuJingLing();
    GameObject* holder = content::track::AddPiece(Row(1), "lunPan");
    GameObject* nested = content::track::AddPiece(holder, "niBaGuanDao");
    GameObject* harmless = content::track::AddPiece(Row(1), "money_levelMode_1");
    player->OnTouchJingLingDestoryTriger(content::track::AddSpriteTrigger(level, 1, 5));
    Seconds(1.2f);
    EXPECT_FALSE(nested->activeSelf());
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_TRUE(harmless->activeSelf());
}

// Two shots are all there are, so of three targets in one row the first two are cleared and the
// third stays. The attack shows as soon as the trigger is touched, and after 1.6 s the sprite
// flies again.
TEST_F(Sprite, TwoShotsInThePoolClearTwoOfThreeTargetsAndComeBack) {
    Load();
    player->VedioGetFuZhuJingLing();
    GameObject* sprite = player->fuZhuJingLingObj.get();
    std::vector<GameObject*> targets{Target(1, "a_error"), Target(1, "b_error"), Target(1, "c_error")};
    player->OnTouchJingLingDestoryTriger(content::track::AddSpriteTrigger(level, 1, 5));
    EXPECT_TRUE(sprite->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    Seconds(1.6f);
    EXPECT_FALSE(targets[0]->activeSelf());
    EXPECT_FALSE(targets[1]->activeSelf());
    EXPECT_TRUE(targets[2]->activeSelf());
    EXPECT_TRUE(sprite->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Fly"));
    GameObject* shots = At(sprite, "tx/penHuos");
    // The shots are used again and not made anew: both must be back under their holder, switched
    // off, with no third one beside them.
    ASSERT_EQ(shots->transform()->childCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(shots->transform()->GetChild(i)->gameObject()->activeSelf());
}

// With nothing to shoot with, the trigger has no effect at all. The target stays, and the index
// keeps its 3 although a row with a target is there.
TEST_F(Sprite, WithoutASpriteOrACarWeaponNothingIsShot) {
    Load();
    GameObject* target = Target(1);
    player->curDestroyIndex = 3;
    player->OnTouchJingLingDestoryTriger(content::track::AddSpriteTrigger(level, 1, 5));
    Seconds(1.2f);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_EQ(player->curDestroyIndex, 3);
}

TEST_F(Sprite, TheRocketWinsOverTheCannon) {
    Load();
    GameObject* car = GameObject::Create("car_3_normalCar_1(Clone)");
    GameObject* shiPins = GameObject::Create("shiPins");
    // The car is put together by hand with just the path from its root down to shiPins, linked
    // from the inside outwards.
    shiPins->transform()->SetParent(GameObject::Create("mainCarBody")->transform(), false);
    shiPins->transform()->parent()->SetParent(GameObject::Create("addObjs")->transform(), false);
    shiPins->transform()->parent()->parent()->SetParent(car->transform(), false);
    for (const char* name : {"shiPin_4", "shiPin_8"}) GameObject::Create(name)->transform()->SetParent(shiPins->transform(), false);
    player->carMode = car;
    LevelCharacter::ShotWeapon weapon = player->CurrentShotWeapon();
    EXPECT_TRUE(weapon.isCarEquicDaPaoActive);
    EXPECT_FALSE(weapon.isEquciFuZhuJingLing);
    // The id is the number in the name of the chosen part. shiPin_4 is the first child and still
    // loses to shiPin_8, so the order of the children does not decide. With 8 switched off, 4
    // takes over.
    EXPECT_EQ(weapon.attatckId, 8);
    At(shiPins, "shiPin_8")->SetActive(false);
    EXPECT_EQ(player->CurrentShotWeapon().attatckId, 4);
}

TEST_F(Sprite, LeavingTheLevelDuringTheShotsIsClean) {
    Load();
    // Counted before the sprite is fetched and the target added, so the number is that of the
    // freshly loaded level.
    const size_t atLoad = SceneObjects();
    player->VedioGetFuZhuJingLing();
    Target(1);
    player->OnTouchJingLingDestoryTriger(content::track::AddSpriteTrigger(level, 1, 5));
    // The other tests wait 1.2 s for a shot to do its work. After 0.3 s the attack is still going
    // on when the level is left.
    Seconds(0.3f);
    LeaveLevelAndExpectItClean(atLoad, 2);
}

}  // namespace
