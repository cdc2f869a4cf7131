#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "foundation/ProjectStart.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider.h"
#include "runner/LevelCharacter.h"
#include "runner/props/NiBaRen.h"
#include "screens/ErasedMaterialMapTool.h"
#include "screens/KO_DaPaoUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_QiCheCaCuUI.h"
#include "sdk/VellUtils.h"
#include "tests/autoplayer/OneLayout.h"

using namespace engine;
using autoplayertest::At;
using autoplayertest::Starting;

namespace {

// What a frame of a level shows of a feature, seen by a watcher that keeps what it needs between frames.
struct Frame {
    GameObject* level;
    LevelCharacter* player;
};
using Watch = std::function<bool(const Frame&)>;

// A feature of a layout and what playing it must show at some frame.
struct Played {
    int32_t layout;
    const char* what;
    std::function<Watch()> watch;
    // How the autoplayer chooses (by default: no wrong gate, every offer taken, every hazard passed).
    autoplay::Choices choices{0, 0, 0};
};

void PrintTo(const Played& p, std::ostream* os) { *os << "layout " << p.layout << ": " << p.what; }

class LayoutFeatures : public autoplayertest::OneLayout, public ::testing::WithParamInterface<Played> {};

// The autoplayer, taking every right gate, plays the layout to its result, and on the way the feature does what
// it is there for.
TEST_P(LayoutFeatures, PlayTheirPartOnTheWayToTheResult) {
    const Played& played = GetParam();
    LogCapture capture;
    Watch watch = played.watch();
    bool seen = false;
    std::optional<LevelReport> done = Play(
        played.layout, {},
        [&](GameObject* built) {
            if (!seen) seen = watch({built, ProjectStart::Instance->mainUI->levelPlayer.get()});
        },
        played.choices);
    EXPECT_TRUE(seen) << played.what;
    ASSERT_TRUE(done) << "the level never ended";
    EXPECT_TRUE(done->ended);
    EXPECT_EQ(GameErrors(capture), 0);
}

// The last car row's wrong gate is gone while the car is still before it: the row was shot.
Watch RowShotAhead() {
    return [](const Frame& f) {
        GameObject* row = At(f.level, "GameTools/GameTools_1/playerLine/10");
        GameObject* wrong = Starting(row, "door_error_car_");
        return wrong && !wrong->activeSelf() && f.player &&
               f.player->playerSum->transform()->position().z < row->transform()->position().z - 2;
    };
}

// An object of the layout that moves across the road between frames.
Watch MovesAcross(const std::string& start) {
    auto first = std::make_shared<std::optional<float>>();
    return [start, first](const Frame& f) {
        GameObject* go = Starting(At(f.level, "GameTools/GameTools_1/playerLine"), start);
        if (!go) return false;
        const float x = go->transform()->position().x;
        if (!*first) *first = x;
        return std::fabs(x - **first) > 0.3f;
    };
}

// The shield flashes: it took a blow that would have cost the runner.
Watch ShieldShines() {
    return [](const Frame& f) { return f.player && f.player->hasHuDun && f.player->isShinengHuDun; };
}

// The first object below the player's line whose name starts so.
GameObject* OnLine(const Frame& f, const std::string& start) {
    return Starting(At(f.level, "GameTools/GameTools_1/playerLine"), start);
}

// The car wash, wiped to its end: the rag rests on the car once, a moment (the finger down and still), and short
// strokes rub the dirt away.
Watch RestsOnceThenRubs() {
    struct Rag {
        bool down = false;
        Vector3 at;
        int still = 0;  // frames down and still
        int rests = 0;
    };
    auto rag = std::make_shared<Rag>();
    return [rag](const Frame&) {
        KO_QiCheCaCuUI* wash = ProjectStart::Instance->qiCheCaCuUI.get();
        ErasedMaterialMapTool* tool = wash->erasedMaterialMapTool.get();
        if (!tool || !wash->gameObject()->activeInHierarchy()) return false;
        if (tool->isFinish) return rag->rests == 1;
        const bool down = Input::GetMouseButton(0);
        const Vector3 at = Input::mousePosition();
        if (down && rag->down && at == rag->at) {
            ++rag->still;
        } else {
            if (rag->still >= 20) ++rag->rests;
            rag->still = 0;
        }
        rag->down = down;
        rag->at = at;
        return false;
    };
}

constexpr autoplay::Choices kMeetsEveryHazard{0, 0, 1};

const Played kPlayed[] = {
    {71, "the shield taken early turns a wrong gate away", ShieldShines, {1, 0, 0}},
    {45, "the car's shield takes the hammer's blow", ShieldShines, kMeetsEveryHazard},
    {71, "the mud man runs into her shield, chases her and blows up on his own",
     [] {
         return Watch([](const Frame& f) {
             GameObject* mode = At(OnLine(f, "niBaRenSlot"), "niBaRen/mode");
             // Met unshielded, only his group goes; blown up, his mud goes first.
             GameObject* mud = At(mode, "niBaTool_2_error");
             return mud && !mud->activeSelf() && !mode->activeInHierarchy() && !f.player->clotherIsZhanNi;
         });
     }},
    {33, "the narrowing turn pushes her in from the road's edge",
     [] { return Watch([](const Frame& f) { return f.player && f.player->playerModeLimitX_min > -1.5f; }); }},
    {76, "skirt 22 goes over the lower item she wears",
     [] {
         return Watch([](const Frame& f) {
             if (!f.player || !f.player->longSkits || !f.player->downClothing) return false;
             GameObject* skirt = At(f.player->longSkits.get(), "downClothing_22");
             bool under = false;
             for (Transform* t : f.player->downClothing->transform()->children())
                 under = under || (t->gameObject()->activeSelf() && t->gameObject()->name != "downClothing_11");
             return skirt && skirt->activeInHierarchy() && under;
         });
     }},
    {75, "the outer layer 17 comes with its base 15",
     [] {
         return Watch([](const Frame& f) {
             GameObject* lower = f.player ? f.player->downClothing.get() : nullptr;
             GameObject* outer = At(lower, "downClothing_17");
             GameObject* base = At(lower, "downClothing_15");
             return outer && base && outer->activeSelf() && base->activeSelf();
         });
     }},
    {25, "the car's cannon shoots the last car row's wrong gate", RowShotAhead},
    {51, "the car's rocket shoots the last car row's wrong gate", RowShotAhead},
    {47, "the biting flower strikes the mouse: it never rides on the car",
     [] {
         return Watch([](const Frame& f) {
             GameObject* mouse = Starting(At(f.level, "GameTools/GameTools_1/playerLine"), "laoShu");
             return mouse && !mouse->activeSelf() && f.player && !f.player->hasZhan_laoShu;
         });
     }},
    {38, "the girl in the boat rescues the seahorse and rides it",
     [] {
         return Watch([](const Frame& f) { return f.player && At(f.player->zaiJuModePar.get(), "haiMa") != nullptr; });
     }},
    {53, "the portal takes the car to the bonus road",
     [] { return Watch([](const Frame& f) { return f.player && f.player->playerSum->transform()->position().x > 100; }); }},
    {64, "the bomb rolls in its half of the road, trailing dust", [] {
         Watch moves = MovesAcross("boom_1__error");
         return Watch([moves](const Frame& f) {
             GameObject* bomb = Starting(At(f.level, "GameTools/GameTools_1/playerLine"), "boom_1__error");
             return moves(f) && bomb && At(bomb, "yan")->activeSelf();
         });
     }},
    {64, "the rolling bomb hisses until she runs into it",
     [] {
         auto hissed = std::make_shared<bool>(false);
         return Watch([hissed](const Frame& f) {
             GameObject* bomb = OnLine(f, "boom_1__error");
             auto* fuse = bomb ? bomb->GetComponent<AudioSource>() : nullptr;
             if (!fuse) return false;
             *hissed = *hissed || fuse->isPlaying();
             return *hissed && !At(bomb, "modePar")->activeSelf() && !fuse->isPlaying();
         });
     },
     kMeetsEveryHazard},
    {30, "the flame thrower strikes the bomb she drives at: the car goes on",
     [] {
         auto knockedOut = std::make_shared<bool>(false);
         return Watch([knockedOut](const Frame& f) {
             if (!f.player) return false;
             *knockedOut = *knockedOut || f.player->playerSum->transform()->localScale() == Vector3::zero();
             GameObject* bomb = OnLine(f, "boom_1__error");
             return bomb && !At(bomb, "modePar")->activeInHierarchy() && !*knockedOut;
         });
     },
     kMeetsEveryHazard},
    {18, "the coin rolls across the road", [] { return MovesAcross("money_levelMode_1"); }},
    {44, "the rag rests on the car once, then rubs its dirt away in short strokes", RestsOnceThenRubs},
    {10, "the rack turns on the player's line and stands still on the rival's",
     [] {
         return Watch([](const Frame& f) {
             GameObject* mine = At(Starting(At(f.level, "GameTools/GameTools_1/playerLine"), "lunPan"), "lunPanMode");
             GameObject* rival = At(Starting(At(f.level, "GameTools/GameTools_1/aiLine"), "lunPan"), "lunPanMode");
             return mine && rival && mine->transform()->localEulerAngles().y > 1 &&
                    rival->transform()->localEulerAngles().y == 0;
         });
     }},
    {49, "the passer-by dances",
     [] {
         return Watch([](const Frame& f) {
             GameObject* dancer = Starting(f.level, "carLevel_luRen_");
             auto* a = dancer ? dancer->GetComponent<Animator>() : nullptr;
             return a && a->GetCurrentAnimatorStateInfo(0).IsName("Dance_1");
         });
     }},
};
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutFeatures, ::testing::ValuesIn(kPlayed));

class OneLevel : public autoplayertest::OneLayout {};

// A finish whose platform never takes her (its triggers gone) leads to no end-of-level screen: reaching it is
// progress, and 30 s after she reached it, with nothing moving on since, the level is over for the autoplayer (no
// longer under way), reached and without a result, its time counted to the finish.
TEST_F(OneLevel, AFinishThatLeadsToNoScreenEndsTheLevelAfter30Seconds) {
    float reachedAt = -1, levelStart = -1;
    bool underWay = false;
    float idle = 0;
    std::optional<LevelReport> done = Play(2, {}, [&](GameObject*) {
        underWay = player->Unfinished().has_value();
        idle = player->idleSeconds();
        KO_MainUI* main = ProjectStart::Instance->mainUI.get();
        if (levelStart < 0 && ProjectStart::Instance->gameUI->gameObject()->activeInHierarchy())
            levelStart = Time::time;
        for (GameObject* platform : {main->endLeiTai_1.get(), main->endLeiTai_2.get()})
            if (platform)
                for (Collider* c : platform->GetComponentsInChildren<Collider>(true))
                    if (c->gameObject()->name.starts_with("endJump_leiTai_trigger") ||
                        c->gameObject()->name == "carEndTrigger")
                        c->gameObject()->SetActive(false);
        LevelCharacter* girl = main->levelPlayer.get();
        GameObject* finish = main->CurLeiTai();
        if (reachedAt < 0 && girl && girl->player && finish &&
            girl->player->transform()->position().z >= finish->transform()->position().z - 0.5f)
            reachedAt = Time::time;
    });
    ASSERT_TRUE(done) << "the level never ended";
    ASSERT_GT(reachedAt, 0) << "she never reached the finish";
    EXPECT_TRUE(done->reachedFinish);
    EXPECT_FALSE(done->ended);
    EXPECT_FALSE(underWay) << "the level is still under way once it is over";
    EXPECT_NEAR(Time::time - reachedAt, 30, 0.1f);
    EXPECT_NEAR(idle, 30, 0.05f) << "reaching the finish was no progress";
    EXPECT_NEAR(done->seconds, reachedAt - levelStart, 0.1f);
    EXPECT_TRUE(LevelLine(1, *done).find(", finish reached, no result, ") != std::string::npos) << LevelLine(1, *done);
}

// Active objects below go (go included) that `counts` picks.
int ActiveBelow(GameObject* go, const std::function<bool(GameObject*)>& counts) {
    if (!go || !go->activeInHierarchy()) return 0;
    int n = counts(go) ? 1 : 0;
    for (Transform* c : go->transform()->children()) n += ActiveBelow(c->gameObject(), counts);
    return n;
}

// She steers with the finger held: a drag of a few pixels a frame at most (15, twice that when two land in one
// frame), the finger kept on the screen (brought back to the middle, near an edge, without that counting as a
// drag), and each row she passes is progress on the frame she passes it. With no wrong gate wanted she takes every
// gate of layout 3 right; layout 15 (its cannon flies her over rows) leads the finger to the screen's edge more
// than once.
TEST_F(OneLevel, SheSteersByShortDragsAndEveryRowPassedIsProgress) {
    for (const int32_t layout : {3, 15}) {
        SCOPED_TRACE(layout);
        int passed = 0, unseen = 0;
        float widestDrag = 0, left = 1080, right = 0;
        std::optional<LevelReport> done = Play(
            layout, {},
            [&](GameObject* built) {
                LevelCharacter* girl = ProjectStart::Instance->mainUI->levelPlayer.get();
                GameObject* line = At(built, "GameTools/GameTools_1/playerLine");
                if (!girl || !girl->player || !line || !player->Unfinished()) return;
                if (Input::GetMouseButton(0)) {
                    widestDrag = std::max(widestDrag, std::fabs(Input::mousePositionDelta().x));
                    left = std::min(left, Input::mousePosition().x);
                    right = std::max(right, Input::mousePosition().x);
                }
                int behind = 0;
                for (Transform* row : line->transform()->children())
                    behind += row->position().z < girl->player->transform()->position().z - 0.3f;
                if (behind > passed) {
                    if (player->idleSeconds() > 0) ++unseen;
                    passed = behind;
                }
            },
            {0, 0, 0, 0});
        ASSERT_TRUE(done) << "the level never ended";
        EXPECT_GT(passed, 5);
        EXPECT_EQ(unseen, 0) << "of " << passed << " rows";
        EXPECT_LE(widestDrag, 30);  // two frames' drags may land in one
        EXPECT_GE(left, 0);
        EXPECT_LE(right, 1080);
        EXPECT_GT(done->gatesTaken, 5);
        if (layout == 3) {
            EXPECT_EQ(done->gatesRight, done->gatesTaken) << LevelLine(1, *done);
        }
        World::Reset();
        foundationtest::ResetGameStatics();
    }
}

// The cannon of layout 15 is shot as a person shoots it: once its screen has settled a second, not before, and
// not long after.
TEST_F(OneLevel, TheCannonIsShotOnceItsScreenHasSettled) {
    float shownAt = -1, shotAt = -1;
    std::optional<LevelReport> done = Play(15, {}, [&](GameObject*) {
        const bool up = ProjectStart::Instance->daPaoUI->gameObject()->activeInHierarchy();
        if (up && shownAt < 0) shownAt = Time::time;
        if (!up && shownAt >= 0 && shotAt < 0) shotAt = Time::time;
    });
    ASSERT_TRUE(done) << "the level never ended";
    ASSERT_GE(shownAt, 0) << "no cannon";
    ASSERT_GE(shotAt, 0) << "the cannon was never shot";
    EXPECT_GE(shotAt - shownAt, 1.0f);
    EXPECT_LT(shotAt - shownAt, 1.5f);
}

class MiniGameProgress : public autoplayertest::OneLayout, public ::testing::WithParamInterface<bool> {};

// A mini game moves on inside its screen, which stays up: each check point the brush fills, each spot the rag rubs
// away and the game's end are progress on the frame they happen, so a slow make-up or wash is never taken for a
// stuck game. The make-up of layout 17 (its switch on) and the car wash of layout 44.
TEST_P(MiniGameProgress, EachStepInsideTheScreenMovesOn) {
    const bool makeup = GetParam();
    struct Step {
        int left = -1;
        bool finished = false;
    };
    Step last;
    int steps = 0, unseen = 0;
    std::optional<LevelReport> done = Play(
        makeup ? 17 : 44,
        [&] { if (makeup) VellUtils::configJsonData.Set("showMakeup", JsonValue("true")); },
        [&](GameObject*) {
            ProjectStart* root = ProjectStart::Instance.get();
            Step now;
            if (makeup) {
                KO_HuaZhuangUI* ui = root->huaZhuangUI.get();
                if (!ui->gameObject()->activeInHierarchy()) return;
                now.left = ActiveBelow(ui->HuazhuangtaiSunObj.get(),
                                       [](GameObject* go) { return go->CompareTag("huaZhuangCheckCollider"); });
                now.finished = ui->isFinishi;
            } else {
                KO_QiCheCaCuUI* ui = root->qiCheCaCuUI.get();
                ErasedMaterialMapTool* tool = ui->erasedMaterialMapTool.get();
                if (!tool || !ui->gameObject()->activeInHierarchy()) return;
                now.left = ActiveBelow(tool->checkCubeObjsPar.get(), [](GameObject* go) {
                    return go->name.find("checkCaChuCube_") != std::string::npos;
                });
                now.finished = tool->isFinish;
            }
            if (last.left >= 0 && (now.left != last.left || now.finished != last.finished)) {
                ++steps;
                if (player->idleSeconds() > 0) ++unseen;
            }
            last = now;
        });
    ASSERT_TRUE(done) << "the level never ended";
    EXPECT_TRUE(last.finished) << "the mini game never finished";
    EXPECT_GT(steps, 2);
    EXPECT_EQ(unseen, 0) << "of " << steps << " steps";
}

INSTANTIATE_TEST_SUITE_P(MakeupAndCarWash, MiniGameProgress, ::testing::Bool());

}  // namespace
