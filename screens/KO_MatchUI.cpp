/*
 * Plays the judging at the end of a level: three score boards rise and fall for the AI, then for
 * the player, their numbers run up two totals, and a win or loss scene follows. OnEnable resets
 * the panel and starts CompareEnd, which passes through DaFen, BoardRound and AfterBoards as a
 * chain of delays and tween callbacks. The result is settled before the first board rises, and the
 * boards merely act it out. The chain lives in allTweens and ends with the panel, while the
 * winner's jump uses the runner's tween list and the throwing loop has its own, so both can
 * outlast it.
 */
#include "screens/KO_MatchUI.h"

#include <algorithm>

#include "engine/anim/Anim.h"
#include "engine/audio/Audio.h"
#include "engine/math/Wrap.h"
#include "engine/render/Render.h"
#include "engine/tween/Tweens.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectCommonFun.h"
#include "foundation/ProjectStart.h"
#include "foundation/StringConversion.h"
#include "runner/LevelCharacter.h"
#include "screens/CatwalkTables.h"
#include "screens/EndLevel.h"
#include "screens/EndLevelAds.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/ScreenCommon.h"

using namespace engine;

namespace {

// The two camera views, as offsets from the camera's place at the start of a judging.
const Vector3 kAiView(0.693f, -0.293f, 3.29f);
// The AI view mirrored in x. DaFen adds either offset to the same starting place, so the camera
// travels 1.386 units sideways between them.
const Vector3 kPlayerView(-0.693f, -0.293f, 3.29f);
const Vector3 kScoreLocalPos(6, 197, 0);
// Turned a quarter about y, the number stands edge-on to its upright pose; RaiseBoard then turns
// it to zero to reveal it.
const Vector3 kScoreLocalAngles(0, 90, 0);

GameObject* Child(GameObject* parent, const char* path) {
    Transform* t = parent ? parent->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// The start screen, which holds the level's two runners and stages; null (logged) once it is gone.
KO_MainUI* MainUI() { return ProjectStart::Get(&ProjectStart::mainUI, "the catwalk"); }

LevelCharacter* Player() {
    KO_MainUI* mainUI = MainUI();
    return mainUI ? mainUI->levelPlayer.get() : nullptr;
}

// Takes a null runner, so callers can pass levelPlayer or levelAI on without a test.
void PlayOn(LevelCharacter* runner, const std::string& state) {
    if (runner && runner->charaMode) ProjectCommonFun::CharacterPlayeAni(runner->charaMode.get(), state, 0, false);
}

void Sound(const std::string& path, float volume = 1) {
    if (KO_AudioManager* audio = ProjectStart::Get(&ProjectStart::audioManager, "the catwalk"))
        audio->PlaySound(ProjectCommonFun::LoadOtherRes<AudioClip>(path), false, volume);
}

// The dance the girl bought (the first without the saved state).
std::string CurrDanceState() {
    KO_SavaManager* save = ProjectStart::Get(&ProjectStart::saveManager, "the catwalk");
    return "Dance_" + std::to_string(save ? save->CurrDance() : 1);
}

// Moves an object's world y, keeping x and z.
Tween MoveWorldY(GameObject* obj, float y, float duration) {
    // x and z are read when the tween is made and are part of its goal, so the object should not
    // be moved sideways by something else while it runs.
    Vector3 p = obj->transform()->position();
    p.y = y;
    return tw::DOMove(obj->transform(), p, duration);
}

void SetWorldY(GameObject* obj, float y) {
    Vector3 p = obj->transform()->position();
    p.y = y;
    obj->transform()->position(p);
}

void SkeletonTrack0(GameObject* obj, const std::string& animation) {
    if (auto* player = obj->GetComponent<SkeletonPlayer>()) player->state().SetAnimation(0, animation, true);
}

}  // namespace

// A copy takes the scene references and the two level sums, but no running tweens, thrown effects,
// board numbers or running totals, which belong to a judging in progress.
KO_MatchUI::KO_MatchUI(const KO_MatchUI& o)
    : Behaviour(o),
      upUIPanel(o.upUIPanel),
      levelText(o.levelText),
      coinText(o.coinText),
      keyText(o.keyText),
      targetRawImg(o.targetRawImg),
      aiNames(o.aiNames),
      playScore(o.playScore),
      playerLightSkeletonObj(o.playerLightSkeletonObj),
      aiScore(o.aiScore),
      defeatedPanel(o.defeatedPanel),
      playerSumScore(o.playerSumScore),
      aiSumScore(o.aiSumScore),
      playerCheckPointsObj(o.playerCheckPointsObj),
      aiCheckPointsObj(o.aiCheckPointsObj),
      cnObjs(o.cnObjs),
      enObjs(o.enObjs),
      startPosYObj(o.startPosYObj),
      targetPosYObj(o.targetPosYObj),
      paiZis(o.paiZis) {}

void KO_MatchUI::VisitFields(FieldVisitor& v) {
    Super::VisitFields(v);
    v("upUIPanel", upUIPanel);
    v("levelText", levelText);
    v("coinText", coinText);
    v("keyText", keyText);
    v("targetRawImg", targetRawImg);
    v("aiNames", aiNames);
    v("playScore", playScore);
    v("playerLightSkeletonObj", playerLightSkeletonObj);
    v("aiScore", aiScore);
    v("defeatedPanel", defeatedPanel);
    v("playerSumScore", playerSumScore);
    v("aiSumScore", aiSumScore);
    v("playerCheckPointsObj", playerCheckPointsObj);
    v("aiCheckPointsObj", aiCheckPointsObj);
    v("cnObjs", cnObjs);
    v("enObjs", enObjs);
    v("startPosYObj", startPosYObj);
    v("targetPosYObj", targetPosYObj);
    v("paiZis", paiZis);
}

void KO_MatchUI::Awake() { ProjectCommonFun::Adjust_UI_UpPanel(upUIPanel.get()); }

void KO_MatchUI::OnEnable() {
    // The judging is the loaded level's, on the HUD's scores.
    if (!ProjectStart::Has("the catwalk", &ProjectStart::mainUI, &ProjectStart::gameUI, &ProjectStart::saveManager))
        return;
    if (LevelCharacter* player = Player()) player->StopLevelAudioSourceObjs();
    // Emptied ahead of StopDiuJiDan, which therefore finds no spectators to switch here and just
    // ends the loop and destroys leftover effects.
    leiTaiQianPaiGuanZhongs.clear();
    playerSumSorceCompareNum = aiSumSorceCompareNum = 0;
    StopDiuJiDan();
    // The order matters from here: ReSetUI and SetUI put the boards and texts in their first
    // state, and CompareEnd comes after them because it judges the sums counted here and at once
    // starts moving things.
    CountSumScore();
    ReSetUI();
    SetUI();
    CompareEnd(false);
    ShowAd();
}

void KO_MatchUI::Start() { MyTool::ShowLanguageObjs(cnObjs, enObjs); }

void KO_MatchUI::OnDisable() {
    // Moves the video round on, so a reward callback still waiting from Btn_VedioGet holds a
    // number that is no longer the current one.
    videoRound_.Next();
    HideAd();
    // This cuts the board chain wherever it stands, and its final callback with it. diuJiDanTweens
    // is left alone, so the throwing after a loss goes on behind the next screen.
    KillTweenList(allTweens);
}

// Uses gameUI without a test and relies on the check in OnEnable. Level kinds other than the two
// named here leave both sums as they were.
void KO_MatchUI::CountSumScore() {
    KO_GameUI* hud = ProjectStart::Instance->gameUI.get();
    if (hud->levelType != LevelType::matchClother_normal && hud->levelType != LevelType::randomSelectClother_playerAi)
        return;
    playerSumScore = CatwalkRules::SlotSum(hud->scorces_player, hud->levelclothersOrder);
    aiSumScore = CatwalkRules::SlotSum(hud->scorces_ai, hud->levelclothersOrder);
}

void KO_MatchUI::ReSetUI() {
    float startY = startPosYObj->transform()->position().y;
    for (const Ref<GameObject>& board : paiZis) {
        SetWorldY(board.get(), startY);
        board->SetActive(false);
        if (GameObject* score = Child(board.get(), "score")) score->SetActive(false);
    }
    playerLightSkeletonObj->SetActive(false);
    defeatedPanel->SetActive(false);
    // A counter below 1 reads as 1, as the level loader reads it.
    int32_t plate = std::max(1, ProjectStart::Instance->saveManager->CuurrLevel()) % 5;
    // The names repeat in steps of five: level 7 gives 7 % 5 = 2 and shows aiName_2, while level
    // 10 gives 0, which is turned into aiName_5.
    MyTool::ShowObjTargetChildObj(aiNames.get(), "aiName_" + std::to_string(plate == 0 ? 5 : plate));
    for (GameObject* group : {playerCheckPointsObj.get(), aiCheckPointsObj.get()}) {
        if (!group) continue;
        for (Transform* t : group->transform()->children()) {
            // Parks the marks 250 units below their group's origin, at full size and hidden,
            // undoing whatever an earlier judging did to them.
            t->localPosition({0, -250, 0});
            t->localScale(Vector3::one());
            t->gameObject()->SetActive(false);
        }
    }
    targetRawImg->SetActive(ProjectStart::Instance->gameUI->levelType == LevelType::matchClother_normal);
}

// The two scores written here are the running totals that LowerBoard raises, not the level sums,
// so they read 0 when OnEnable has just cleared them.
void KO_MatchUI::SetUI() {
    if (!ProjectStart::Has("the catwalk", &ProjectStart::mainUI, &ProjectStart::saveManager)) return;
    ProjectStart* root = ProjectStart::Instance.get();
    levelText->text("Level " + std::to_string(root->mainUI->showLevelNum));
    coinText->text(std::to_string(root->saveManager->CurrMoney()));
    keyText->text(std::to_string(root->saveManager->CurrKey()));
    playScore->text(std::to_string(playerSumSorceCompareNum));
    aiScore->text(std::to_string(aiSumSorceCompareNum));
}

// Judges by the level sums, then overwrites playerSumScore with a score drawn to suit the result.
// A second call in the same judging would therefore weigh the drawn score, so call it once after
// CountSumScore. Without a player the body counts as whole.
bool KO_MatchUI::FirstIsWin() {
    KO_MainUI* mainUI = MainUI();
    LevelCharacter* player = mainUI ? mainUI->levelPlayer.get() : nullptr;
    bool whole = !player || player->CheckEndBodyStateIsNormal();
    bool win = CatwalkRules::Verdict(mainUI ? mainUI->currLocalLevelNum : 0, playerSumScore, aiSumScore,
                                     player ? player->charaMode.get() : nullptr, whole);
    playerSumScore = CatwalkRules::DrawResultScore(win);
    return win;
}

// With false the level's scores decide; with true, the retry earned by a video, the player wins
// outright. The callback holds a Ref and tests it, because many seconds pass before the boards are
// done.
void KO_MatchUI::CompareEnd(bool isVedioUp) {
    Ref<KO_MatchUI> self(this);
    DaFen(
        [self](bool isWin) {
            if (self) self->AfterBoards(isWin);
        },
        isVedioUp);
}

void KO_MatchUI::DaFen(std::function<void(bool)> onFinish, bool isVedioUp) {
    KO_MainUI* mainUI = MainUI();
    LevelCharacter* player = mainUI ? mainUI->levelPlayer.get() : nullptr;
    LevelCharacter* ai = mainUI ? mainUI->levelAI.get() : nullptr;
    for (LevelCharacter* r : {player, ai})
        if (r) {
            // A retry follows a lost judging in which the player was set crying, so the crying is
            // ended before the waiting pose is played.
            r->StopCry();
            PlayOn(r, "LeiTaiPosDingZhu_1");
        }
    // Likewise for a retry: the loop that AfterBoards started on the loss must not go on through
    // the new boards.
    StopDiuJiDan();

    Camera* cam = Camera::main();
    // All three camera moves are measured from this place, the last one returning to it, so it has
    // to be read before the first move. Without a camera the moves are skipped, but the delays
    // still run and the judging still finishes.
    Vector3 start = cam ? cam->transform()->position() : Vector3::zero();
    bool isWin;
    if (isVedioUp) {
        isWin = true;
        playerSumScore = CatwalkRules::DrawResultScore(true);
    } else {
        isWin = FirstIsWin();
    }
    // The board numbers are drawn to fit a result that already stands. A retry has its own kind of
    // draw, apart from an ordinary win.
    CatwalkRules::DrawBoards(isVedioUp ? CatwalkJudging::VideoRetry
                                       : (isWin ? CatwalkJudging::VerdictWin : CatwalkJudging::VerdictLoss),
                             playerPaiZiScores, aiPaiZiScores);

    Ref<KO_MatchUI> self(this);
    // Holds a plain this and is copied into the delayed steps below, so each of them tests self
    // before calling it.
    auto moveCam = [this, cam](Vector3 to) {
        if (cam) allTweens.push_back(tw::DOMove(cam->transform(), to, 0.5f));
    };
    moveCam(start + kAiView);
    MyTool::DelayToDo(
        [self, moveCam, start, isWin, onFinish] {
            if (!self) return;
            // The AI goes first. The callback handed over is the rest of the show: swing to the
            // player's view, wait 0.5 s, run the player's boards, swing back, wait 0.5 s, report
            // the result.
            self->BoardRound(false, [self, moveCam, start, isWin, onFinish] {
                if (!self) return;
                moveCam(start + kPlayerView);
                MyTool::DelayToDo(
                    [self, moveCam, start, isWin, onFinish] {
                        if (!self) return;
                        self->BoardRound(true, [self, moveCam, start, isWin, onFinish] {
                            if (!self) return;
                            moveCam(start);
                            MyTool::DelayToDo([isWin, onFinish] { onFinish(isWin); }, 0.5f, &self->allTweens);
                        });
                    },
                    0.5f, &self->allTweens);
            });
        },
        0.5f, &allTweens);
}

// Board i rises at i * jianGeUpTime. If both intervals were 0.5 s, the third would rise at 1 s and
// begin lowering at 1 + 2 + 1 = 4 s; its drop would start 0.5 s later and take 1 s, so onDone
// would run at 5.5 s.
void KO_MatchUI::BoardRound(bool isPlayer, std::function<void()> onDone) {
    Ref<KO_MatchUI> self(this);
    for (int i = 0; i < 3; ++i) {
        MyTool::DelayToDo(
            [self, i, isPlayer] {
                if (self) self->RaiseBoard(i, isPlayer);
            },
            jianGeUpTime * static_cast<float>(i), &allTweens);
        // The lowering starts 2 s after the third raise.
        float lowerAt = jianGeUpTime * 2 + 2 + jianGeDownTime * static_cast<float>(i);
        // Just the third board carries onDone, so the chain goes on once per round, after the last
        // drop. The other two pass an empty function.
        std::function<void()> down = i == 2 ? onDone : std::function<void()>();
        MyTool::DelayToDo(
            [self, i, isPlayer, down] {
                if (self) self->LowerBoard(i, isPlayer, down);
            },
            lowerAt, &allTweens);
    }
}

// Needs a board at index i with a "score" child that holds a Text; neither is tested. The place,
// angle and visibility of the number are set again because the same three boards serve both sides.
void KO_MatchUI::RaiseBoard(int i, bool isPlayer) {
    GameObject* board = paiZis[static_cast<size_t>(i)].get();
    GameObject* score = Child(board, "score");
    SetWorldY(board, startPosYObj->transform()->position().y);
    score->SetActive(false);
    score->transform()->localPosition(kScoreLocalPos);
    score->transform()->localEulerAngles(kScoreLocalAngles);
    board->SetActive(true);
    MyTool::PlayUiSkeletonAnimation(Child(board, "ani"), "z1", false, {}, 0, nullptr);
    allTweens.push_back(MoveWorldY(board, targetPosYObj->transform()->position().y, 0.7f));
    // Read now and captured by value, so the delayed step writes this round's number even if the
    // arrays are drawn again.
    int32_t number = (isPlayer ? playerPaiZiScores : aiPaiZiScores)[static_cast<size_t>(i)];
    Ref<KO_MatchUI> self(this);
    Ref<GameObject> scoreRef(score);
    // The number appears at 0.5 s, while the board is still on its 0.7 s rise, and finishes
    // turning at 1.1 s.
    MyTool::DelayToDo(
        [self, scoreRef, number] {
            if (!self || !scoreRef) return;
            scoreRef->GetComponent<Text>()->text(std::to_string(number));
            scoreRef->SetActive(true);
            Sound("Prefabs/OtherRes/jiFenPaiClip");
            self->allTweens.push_back(tw::DOLocalRotate(scoreRef->transform(), Vector3::zero(), 0.6f));
        },
        0.5f, &allTweens);
}

// Two things overlap here: the number flies to the total in 0.5 s and is added on arrival, while
// the board waits jianGeDownTime and then sinks for 1 s. onDown follows the sinking, not the
// flight.
void KO_MatchUI::LowerBoard(int i, bool isPlayer, std::function<void()> onDown) {
    GameObject* board = paiZis[static_cast<size_t>(i)].get();
    GameObject* score = Child(board, "score");
    MyTool::PlayUiSkeletonAnimation(Child(board, "ani"), "z2", false, {}, 0, nullptr);
    Text* total = isPlayer ? playScore.get() : aiScore.get();
    Ref<KO_MatchUI> self(this);
    Ref<GameObject> scoreRef(score);
    allTweens.push_back(tw::DOMove(score->transform(), total->transform()->position(), 0.5f).OnComplete([self, scoreRef, isPlayer] {
        if (!self || !scoreRef) return;
        // Hidden before it is put back on the board, so the jump from the total to its old place
        // is not seen.
        scoreRef->SetActive(false);
        scoreRef->transform()->localPosition(kScoreLocalPos);
        scoreRef->transform()->localEulerAngles(kScoreLocalAngles);
        Sound("Prefabs/OtherRes/compareSound");
        int32_t number = 0;
        // The number is taken back from the text RaiseBoard wrote, so the total grows by what the
        // board showed: boards of 7, 8 and 9 bring it from 0 to 24.
        StringConversion::TryParseInt(scoreRef->GetComponent<Text>()->text(), number);
        int32_t& sum = isPlayer ? self->playerSumSorceCompareNum : self->aiSumSorceCompareNum;
        sum = WrapAdd(sum, number);
        (isPlayer ? self->playScore : self->aiScore)->text(std::to_string(sum));
    }));
    Ref<GameObject> boardRef(board);
    MyTool::DelayToDo(
        [self, boardRef, onDown] {
            if (!self || !boardRef) return;
            Tween t = MoveWorldY(boardRef.get(), self->startPosYObj->transform()->position().y, 1);
            // Tested because calling an empty std::function throws, and the first two boards pass
            // one.
            if (onDown) t.OnComplete([onDown] { onDown(); });
            self->allTweens.push_back(t);
        },
        jianGeDownTime, &allTweens);
}

// Reached when both rounds are done. A win is handed to CompareWin; the rest is the loss, where
// the throwing starts at once, the defeat panel opens after 1 s and the player's second crying
// state takes over at 1.733 s.
void KO_MatchUI::AfterBoards(bool isWin) {
    Debug::Log("playerSumScore: " + std::to_string(playerSumScore));
    Debug::Log("aiSumScore: " + std::to_string(aiSumScore));
    Debug::Log(std::string("CompareEnd: ") + (isWin ? "True" : "False"));
    if (isWin) {
        CompareWin();
        return;
    }
    KO_MainUI* mainUI = MainUI();
    Ref<LevelCharacter> player = mainUI ? mainUI->levelPlayer : Ref<LevelCharacter>();
    LevelCharacter* ai = mainUI ? mainUI->levelAI.get() : nullptr;
    Sound("Prefabs/OtherRes/shibai");
    DiuJiDan();
    if (ai) ai->StopCry();
    PlayOn(player.get(), "Cry_1");
    PlayOn(ai, "Dance_" + std::to_string(MyTool::GetRandomIntNum(1, 6)));
    Ref<GameObject> panel = defeatedPanel;
    MyTool::DelayToDo(
        [panel] {
            if (panel) panel->SetActive(true);
        },
        1, &allTweens);
    MyTool::DelayToDo(
        [player] {
            if (!player) return;
            PlayOn(player.get(), "Cry_2");
            player->Cry();
        },
        1.733f, &allTweens);
}

// The loss scene with the roles swapped: the player dances and the AI cries. The light plays its
// first animation once and after 0.5 s changes to the looping one.
void KO_MatchUI::CompareWin() {
    KO_MainUI* mainUI = MainUI();
    LevelCharacter* player = mainUI ? mainUI->levelPlayer.get() : nullptr;
    Ref<LevelCharacter> ai = mainUI ? mainUI->levelAI : Ref<LevelCharacter>();
    Sound("Prefabs/OtherRes/shengli");
    if (player) player->StopCry();
    PlayOn(player, CurrDanceState());
    PlayOn(ai.get(), "Cry_1");
    Ref<GameObject> light = playerLightSkeletonObj;
    MyTool::PlayUiSkeletonAnimation(light.get(), "animation1", false, {}, 0, nullptr);
    MyTool::DelayToDo(
        [light] {
            if (light) MyTool::PlayUiSkeletonAnimation(light.get(), "animation2", true, {}, 0, nullptr);
        },
        0.5f, &allTweens);
    Ref<KO_MatchUI> self(this);
    MyTool::DelayToDo(
        [self] {
            if (self) self->EnterResultUI();
        },
        1, &allTweens);
    // EnterResultUI starts at 1 s and switches the panel off 1.463 s later, at about 2.463 s. This
    // delay fires before that; a much longer one would be killed with allTweens.
    MyTool::DelayToDo(
        [ai] {
            if (!ai) return;
            PlayOn(ai.get(), "Cry_2");
            ai->Cry();
        },
        1.733f, &allTweens);
}

void KO_MatchUI::EnterResultUI() {
    LevelCharacter* player = Player();
    if (!player) return;
    // The runner's list is used, not this panel's: the panel switches itself off at 1.463 s and
    // OnDisable kills allTweens, which would cut the 1.563 s jumps short by 0.1 s.
    TweenList& list = player->allTweens;
    constexpr float kJump = 1.563f;
    if (player->winStatePoint)
        list.push_back(tw::DOJump(player->characterModePar->transform(), player->winStatePoint->transform()->position(),
                                  1, 1, kJump));
    Camera* cam = Camera::main();
    // A level without one of these points merely skips that move; the animations and the step to
    // the party still run.
    if (cam && player->camLastStatePoint) {
        Transform* point = player->camLastStatePoint->transform();
        list.push_back(tw::DOJump(cam->transform(), point->position(), 1, 1, kJump));
        list.push_back(tw::DORotate(cam->transform(), point->eulerAngles(), kJump));
    }
    PlayOn(player, "fanGun");
    Ref<LevelCharacter> runner(player);
    // Starts 0.133 s before the dance at 1.463 s, so this state bridges the flip and the dance.
    MyTool::DelayToDo(
        [runner] {
            if (runner) PlayOn(runner.get(), "fanGunToIdle");
        },
        1.33f, &list);
    Ref<KO_MatchUI> self(this);
    MyTool::DelayToDo(
        [runner, self] {
            if (!runner || !self) return;
            PlayOn(runner.get(), CurrDanceState());
            // Done before the panel goes off. SetActive(false) then runs OnDisable, which hides
            // the ad and ends the panel's tweens, before the party screen opens.
            self->SetStateEffect();
            self->gameObject()->SetActive(false);
            endlevel::OpenWonParty();
        },
        1.463f, &list);
}

// Works on whichever platform is active in the scene, trying endLeiTai_2 first, and does nothing
// if neither is. Its tweens go on the runner's list, so the stage keeps moving after this panel is
// off.
void KO_MatchUI::SetStateEffect() {
    KO_MainUI* mainUI = MainUI();
    if (!mainUI) return;
    LevelCharacter* player = mainUI->levelPlayer.get();
    GameObject* platform = nullptr;
    if (mainUI->endLeiTai_2 && mainUI->endLeiTai_2->activeInHierarchy())
        platform = mainUI->endLeiTai_2.get();
    else if (mainUI->endLeiTai_1 && mainUI->endLeiTai_1->activeInHierarchy())
        platform = mainUI->endLeiTai_1.get();
    if (!platform || !player) return;
    for (const char* path : {"topState/Stage/Deng", "topState/Stage/muBu"})
        if (GameObject* o = Child(platform, path)) o->SetActive(true);
    TweenList& list = player->allTweens;
    if (GameObject* cloth = Child(platform, "topState/Stage/muBu/bu")) list.push_back(tw::DOScaleY(cloth->transform(), 1, 1));
    struct Lamp {
        const char* path;
        float yaw;
    };
    // The lamps turn to opposite yaws, -30 and 30 degrees. With -1 loops and Yoyo they swing back
    // and forth until their tweens are killed.
    for (const Lamp& lamp : {Lamp{"topState/Stage/Deng/daDeng/Lamp_Left", -30}, Lamp{"topState/Stage/Deng/daDeng/Lamp_right", 30}})
        if (GameObject* o = Child(platform, lamp.path))
            list.push_back(tw::DOLocalRotate(o->transform(), {0, lamp.yaw, 0}, 1).SetLoops(-1, LoopType::Yoyo));
}

void KO_MatchUI::DiuJiDan() {
    KO_MainUI* mainUI = MainUI();
    if (GameObject* platform = mainUI ? mainUI->CurLeiTai() : nullptr)
        if (GameObject* front = Child(platform, "topState/aniGuanZhongs/qianPai"))
            for (Transform* t : front->transform()->children()) {
                // Remembered so that StopDiuJiDan can put the front row back to its ordinary
                // animation.
                leiTaiQianPaiGuanZhongs.emplace_back(t->gameObject());
                SkeletonTrack0(t->gameObject(), t->gameObject()->name == "2" ? "animation2" : "ren");
            }
    // Copies left from an earlier loop go with it.
    for (const Ref<GameObject>& fx : diuJiDanTxs)
        if (fx) Destroy(fx.get());
    diuJiDanTxs.clear();
    for (const char* path : {"Prefabs/OtherRes/tx_jiDan", "Prefabs/OtherRes/tx_jiDan", "Prefabs/OtherRes/tx_xiHongShi",
                             "Prefabs/OtherRes/tx_xiHongShi"}) {
        // Two copies of each effect, made hidden. If a prefab fails to load there are fewer than
        // four, and Throw then returns without starting the loop.
        GameObject* prefab = ProjectCommonFun::LoadOtherRes<GameObject>(path);
        if (!prefab) continue;
        GameObject* fx = Instantiate(prefab);
        fx->SetActive(false);
        diuJiDanTxs.emplace_back(fx);
    }
    Throw();
}

void KO_MatchUI::Throw() {
    if (diuJiDanTxs.size() < 4) return;
    // Picks two different effects: the second is drawn from the three left over. With first = 1
    // the others are 0, 2 and 3, and a draw of 2 takes effect 3.
    int first = MyTool::GetRandomIntNum(0, 3);
    std::vector<Ref<GameObject>> others;
    for (int k = 0; k < 4; ++k)
        if (k != first) others.push_back(diuJiDanTxs[static_cast<size_t>(k)]);
    Ref<GameObject> a = diuJiDanTxs[static_cast<size_t>(first)];
    Ref<GameObject> b = others[static_cast<size_t>(MyTool::GetRandomIntNum(0, 2))];
    // When the level is gone the thrown effects are gone with it, and the loop ends.
    for (const Ref<GameObject>& fx : diuJiDanTxs)
        if (!fx) {
            StopDiuJiDan();
            return;
        }
    // The loop runs on behind the result screen: the delays of earlier throws have ended.
    std::erase_if(diuJiDanTweens, [](const Tween& t) { return !t.IsActive(); });
    PlaceEffect(a.get());
    Ref<KO_MatchUI> self(this);
    MyTool::DelayToDo(
        [a] {
            if (a) a->SetActive(false);
        },
        2, &diuJiDanTweens);
    // The second effect shows from 0.5 s to 1.5 s, when the next throw begins. These delays sit in
    // diuJiDanTweens, so StopDiuJiDan can end the loop without touching the panel's own tweens.
    MyTool::DelayToDo(
        [self, b] {
            if (self && b) self->PlaceEffect(b.get());
        },
        0.5f, &diuJiDanTweens);
    // A throw starts every 1.5 s: the first effect of one disappears 0.5 s into the next.
    MyTool::DelayToDo(
        [self, b] {
            if (!self) return;
            if (b) b->SetActive(false);
            self->Throw();
        },
        1.5f, &diuJiDanTweens);
}

void KO_MatchUI::PlaceEffect(GameObject* effect) {
    KO_MainUI* mainUI = MainUI();
    LevelCharacter* player = mainUI ? mainUI->levelPlayer.get() : nullptr;
    // Under the level object the copies are destroyed along with the level, which is what Throw
    // checks for. Parenting comes first, so the world position and angles set below are the final
    // ones.
    if (mainUI && mainUI->levelObj) effect->transform()->SetParent(mainUI->levelObj->transform(), true);
    Vector3 at = player && player->upBody1 ? player->upBody1->transform()->position() : Vector3::zero();
    // Scatters the hits around the upper body, up to 0.1 sideways and 0.2 in height, and sets them
    // 0.5 towards smaller z.
    at += Vector3(MyTool::GetRandomFloatNum(-0.1f, 0.1f), MyTool::GetRandomFloatNum(-0.2f, 0.2f), -0.5f);
    effect->transform()->position(at);
    effect->transform()->eulerAngles(Vector3::zero());
    effect->transform()->localScale({3, 3, 3});
    effect->SetActive(true);
    // Looks for the prefab's name inside the copy's name, so a suffix added to the copy does no
    // harm.
    if (effect->name.find("tx_xiHongShi") != std::string::npos)
        Sound("Prefabs/OtherRes/fanQianClip");
    else if (effect->name.find("tx_jiDan") != std::string::npos)
        Sound("Prefabs/OtherRes/jiDanClip");
}

// Can be called with no loop running, as OnEnable and DaFen do. The delays are killed before the
// copies are destroyed, so no pending throw is left to place one.
void KO_MatchUI::StopDiuJiDan() {
    KillTweenList(diuJiDanTweens);
    // The copies go with the loop: never thrown ones would stay at the scene root otherwise.
    for (const Ref<GameObject>& fx : diuJiDanTxs)
        if (fx) Destroy(fx.get());
    diuJiDanTxs.clear();
    for (const Ref<GameObject>& spectator : leiTaiQianPaiGuanZhongs)
        if (spectator) SkeletonTrack0(spectator.get(), "animation");
}

void KO_MatchUI::Btn_VedioGet() {
    screens::Click();
    Ref<KO_MatchUI> self(this);
    // Taken at the press and compared when the video ends: if the panel was closed meanwhile,
    // OnDisable has moved the round on and the reward does not restart the judging.
    const int32_t round = videoRound_.current();
    MyGameManager::ShowVideoAd(
        [self, round] {
            if (!self || !self->videoRound_.Claim(round)) return;
            // The defeat panel goes and the AI's clothes are dirtied before the judging is
            // replayed, so the new boards run with both already changed.
            self->defeatedPanel->SetActive(false);
            self->DirtAiClothes();
            self->CompareEnd(true);
        },
        "获取奖励成功", "reward succeed", nullptr, true);
}

void KO_MatchUI::DirtAiClothes() {
    KO_MainUI* mainUI = MainUI();
    if (LevelCharacter* ai = mainUI ? mainUI->levelAI.get() : nullptr) ai->DirtAiClothes();
}

void KO_MatchUI::Btn_NoThanks() {
    // Switching off first runs OnDisable, so the ad is hidden and the pending delays are dead
    // before the result screen opens. The throwing loop carries on behind it.
    gameObject()->SetActive(false);
    endlevel::OpenResult(false);
    screens::Click();
}

// Showing and hiding pass the same pair of numbers, so change them together.
void KO_MatchUI::ShowAd() { screens::ShowEndLevelAd("isShowBanner_matchUI", 14, 15); }
void KO_MatchUI::HideAd() { screens::HideEndLevelAd(14, 15); }
