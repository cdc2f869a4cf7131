// The track props the runner's steps use: the side-to-side mover, the mud man and the dynamite's sounds.
#include <cmath>

#include "content/levels/LayoutBuilders.h"
#include "content/runner/TrackContent.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/render/Renderer.h"
#include "runner/LevelCharacter.h"
#include "runner/props/GameTool_Left_Right_Move.h"
#include "runner/props/NiBaRen.h"
#include "runner/props/ZhaDan.h"
#include "screens/KO_MainUI.h"
#include "tests/runner/TrackWorld.h"

using namespace engine;
using runnertest::At;
using runnertest::TrackTest;

namespace {

// Adds nothing to TrackTest. It gives the prop tests a common suite name and MudMan a base to
// build on.
class Props : public TrackTest {};

TEST_F(Props, AMoverPassesItsTurningPointsByAStepAndComesBack) {
    LoadLevel(5, LevelType::matchClother_normal);
    GameObject* coin = content::track::AddPiece(Row("playerLine", 2), "money_levelMode_1");
    auto* mover = coin->AddComponent<GameTool_Left_Right_Move>();
    mover->target = coin;
    mover->canMove = true;
    // The left bound lies between two steps, -0.4 and -0.5, so the mover has to overshoot it,
    // while the right bound falls on a step. Together they cover both ways of meeting a bound.
    mover->min_LocalPos_x = -0.45f;
    mover->max_LocalPos_x = 0.5f;
    // At sixty frames a second, 6 units a second is 0.1 a frame. The frame counts below rest on
    // this: from 0.4, nine frames back give -0.5.
    mover->moveSpeed = 6;
    Frames(5);
    // 5 steps of 0.1: the fifth reaches 0.5 and turns; the next goes back.
    EXPECT_NEAR(coin->transform()->localPosition().x, 0.5f, 1e-4);
    EXPECT_FALSE(mover->isMoveRight);
    Frames(1);
    EXPECT_NEAR(coin->transform()->localPosition().x, 0.4f, 1e-4);
    // Nine more: the step to -0.5 passes the left bound, is kept, and turns it right again.
    Frames(9);
    EXPECT_NEAR(coin->transform()->localPosition().x, -0.5f, 1e-4);
    EXPECT_TRUE(mover->isMoveRight);
    Frames(1);
    EXPECT_NEAR(coin->transform()->localPosition().x, -0.4f, 1e-4);
}

TEST_F(Props, AMoverOnTheRivalsLineStandsStill) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    GameObject* coin = content::track::AddPiece(Row("aiLine", 2), "money_levelMode_1");
    // As the layout has it: set up, then activated with the level.
    coin->SetActive(false);
    // canMove is set to true while the coin is inactive, so the false found later shows that the
    // mover itself cleared it, not that it was never switched on.
    auto* mover = coin->AddComponent<GameTool_Left_Right_Move>();
    mover->target = coin;
    mover->canMove = true;
    coin->SetActive(true);
    Frames(5);
    EXPECT_FALSE(mover->canMove);
    EXPECT_EQ(coin->transform()->localPosition().x, 0);
}

TEST_F(Props, ASpinningMoverTurnsItsFacingObjectsAtTheHalfTurn) {
    LoadLevel(5, LevelType::matchClother_normal);
    GameObject* prop = content::track::AddPiece(Row("playerLine", 2), "zhangAiWus_spin_1_notCloseCollider");
    GameObject* face = At(prop, "mode");
    auto* mover = prop->AddComponent<GameTool_Left_Right_Move>();
    mover->canRotaSelf = true;
    mover->rotaObj = prop;
    mover->rotaSpeed = 90 * 60;  // 90 degrees a frame
    mover->turnDirObjs.emplace_back(face);
    Frames(1);
    // One frame puts the prop at a quarter turn, and the face already has its half turn. Two
    // frames later the prop has turned 270 degrees and the face is back at 0, so it flips as the
    // prop passes edge-on, twice in a full turn.
    EXPECT_NEAR(face->transform()->localEulerAngles().y, 180, 1e-3);
    Frames(2);
    EXPECT_NEAR(face->transform()->localEulerAngles().y, 0, 1e-3);
}

TEST_F(Props, AMovingCoinRollsOverAsItCrossesTheRoad) {
    LoadLevel(5, LevelType::matchClother_normal);
    GameObject* coin = content::track::AddCoin(Row("playerLine", 2), 0, true);
    GameObject* face = At(coin, "mode");
    Frames(30);  // 0.5 s at 180 degrees a second, about its own left axis
    // Whole rotations are compared, so the result does not depend on how the engine splits a
    // rotation into Euler angles. 30 frames at 3 degrees each make the 90.
    EXPECT_LT(Quaternion::Angle(face->transform()->localRotation(), Quaternion::AngleAxis(90, Vector3::left())), 0.1f);
    EXPECT_NE(coin->transform()->localPosition().x, 0);
}

class MudMan : public Props {
protected:
    // Loads the level with a mud man slot and returns the level's own slot. Switches such as
    // isUseNiBaRen must be set before the call, because the slot's choice is already made when it
    // returns.
    GameObject* Slot() {
        std::string path;
        LoadLevel(5, LevelType::matchClother_normal, false, [&path](GameObject* tpl) {
            GameObject* slot = content::track::AddMudManSlot(At(tpl, "GameTools/GameTools_1/playerLine/2"));
            // The slot is added to the template, so its pointer is not used for the loaded level.
            // Its path is kept instead and looked up again under level.
            path = "GameTools/GameTools_1/playerLine/2/" + slot->name;
        });
        Frames(1);
        return At(level, path);
    }
};

TEST_F(MudMan, HeChasesTheGirlAndBlowsUpSixSecondsLater) {
    GameObject* slot = Slot();
    GameObject* group = At(slot, "niBaRen");
    auto* mudMan = At(group, "mode")->GetComponent<NiBaRen>();
    EXPECT_FALSE(mudMan->warnImgObj->activeSelf());
    EXPECT_FALSE(At(slot, "zhangAiWus_shiTou_1_notCloseCollider")->activeSelf());
    // Taken before the chase starts, as the base for the distance he closes.
    const float before = (mudMan->transform()->position() - player->transform()->position()).magnitude();
    auto running = [mudMan] { return mudMan->animator->GetCurrentAnimatorStateInfo(0).IsName("run"); };
    EXPECT_FALSE(running());
    mudMan->StartChasePlayer();
    EXPECT_TRUE(mudMan->warnImgObj->activeSelf());
    EXPECT_TRUE(running()) << "he runs after her";
    // His sign pops up to 0.2 in 0.3 s (the frame it gets there can come one later from run to run), then
    // settles at 0.15 and fades out in 0.8 s.
    bool popped = false;
    // The peak lasts only briefly, so each frame is checked. The cap of 20 frames, a third of a
    // second, makes a sign that never gets there fail instead of looping for ever.
    for (int frame = 0; frame < 20 && !popped; ++frame) {
        Frames(1);
        popped = std::abs(mudMan->warnImgObj->transform()->localScale().x - 0.2f) < 1e-4f;
    }
    EXPECT_TRUE(popped) << "his sign pops up to 0.2";
    Seconds(0.85f);
    EXPECT_NEAR(mudMan->warnImgObj->transform()->localScale().x, 0.15f, 1e-4);
    EXPECT_NEAR(mudMan->warnImgObj->GetComponent<SpriteRenderer>()->color().a, 0, 1e-4);
    Seconds(0.85f);
    const Vector3 toHer = player->transform()->position() - mudMan->transform()->position();
    // About 2 seconds have passed since the chase began, 0.3 for the pop and twice 0.85, so
    // closing 3 units means 1.5 a second. The tolerance of 0.05 allows for two frames of 0.025.
    EXPECT_NEAR(toHer.magnitude(), before - 3, 0.05f);
    EXPECT_GT(Vector3::Dot(mudMan->transform()->forward(), toHer.normalized()), 0.999f) << "he faces her";
    Seconds(4.05f);
    EXPECT_FALSE(group->activeSelf());
    // The blast is looked for directly under the level, because the mud man's group is switched
    // off by now and would hide anything inside it.
    GameObject* blast = At(level, "niBaBaoZhaTx(Clone)");
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_EQ(blast->transform()->position(), At(mudMan->gameObject(), "txPos")->transform()->position());
    // The player's runner puts the blast out: the mud man is gone by then.
    Seconds(2.05f);
    EXPECT_FALSE(blast->activeSelf());
}

TEST_F(MudMan, WithTheSwitchOffTheAlternativesStandInstead) {
    // Has to come before Slot(), which loads the level and runs the frame in which the slot picks
    // what to show.
    mainUI->isUseNiBaRen = false;
    GameObject* slot = Slot();
    EXPECT_FALSE(At(slot, "niBaRen")->activeSelf());
    EXPECT_TRUE(At(slot, "zhangAiWus_shiTou_1_notCloseCollider")->activeSelf());
}

TEST_F(Props, TheDynamitesSoundsJoinTheLevelsOnThePlayersLineOnly) {
    LoadLevel(5, LevelType::matchClother_normal, true);
    GameObject* mine = content::track::AddPiece(Row("playerLine", 2), "zhaYao_1_error");
    GameObject* theirs = content::track::AddPiece(Row("aiLine", 2), "zhaYao_1_error");
    for (GameObject* d : {mine, theirs}) {
        // Both sources are playing before ZhaDan is added, so the later check that StopSound
        // silences the player's one has something to stop.
        d->AddComponent<AudioSource>()->Play();
        d->AddComponent<ZhaDan>();
    }
    Frames(1);
    auto* sound = mine->GetComponent<ZhaDan>();
    ASSERT_EQ(sound->audioSources.size(), 1u);
    EXPECT_NEAR(mine->GetComponent<AudioSource>()->volume(), 0.6f, 1e-6);
    // The player's source is appended to the level's list, so it is the last entry. The rival's
    // dynamite came second in the loop and would be last if it had joined too.
    EXPECT_EQ(mainUI->otherLevelAudioSource.back().get(), mine);
    sound->StopSound();
    EXPECT_FALSE(mine->GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(theirs->GetComponent<ZhaDan>()->audioSources.empty());
    EXPECT_NEAR(theirs->GetComponent<AudioSource>()->volume(), 1, 1e-6);
}

}  // namespace
