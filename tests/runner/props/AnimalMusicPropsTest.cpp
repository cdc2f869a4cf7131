// The animals, dancers and music of the track on the virtual clock: the deer's lie-and-stand loop, the hurt
// animal's cry, the bubble machine and the dancing figure of the car ornaments, and the record player.
#include <algorithm>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tweens.h"
#include "content/character/CharacterContent.h"
#include "foundation/EventCenter.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectStart.h"
#include "runner/props/AnimalProps.h"
#include "runner/props/CarOrnamentProps.h"
#include "runner/props/ChangPianJi.h"
#include "runner/props/ClothesLevelPropCatalog.h"
#include "home/KO_HomeUI.h"
#include "screens/KO_MainUI.h"
#include "tests/runner/RunnerWorld.h"
#include "tests/runner/AttractionWorld.h"

using namespace engine;
using runnertest::At;
using setpiecetest::Node;
using setpiecetest::StateOf;

namespace {

// Steps the clock in frames of 0.02 s, which sets the tolerance of the timing checks below: a
// moment can be seen up to one frame late.
class AnimalMusicProps : public runnertest::RunnerTest {
protected:
    // A source with a clip of its own that does not play by itself.
    static AudioSource* Source(GameObject* go, float length = 0.3f) {
        // The default 0.3 s is far shorter than the 4 s between two cries, so a source found
        // playing after a wait has been started anew.
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake(false);
        s->clip(AudioClip::Create(go->name + "_clip", length));
        return s;
    }
    // Adding 0.5 rounds to the nearest frame; a product that falls just under a whole number would
    // otherwise lose one. 6.08 s gives 304 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 50 + 0.5f), 0.02f); }
    // Frames of 0.02 s until the tween has ended; the seconds that took.
    float UntilEnded(Tween t) {
        // The 60 s limit keeps a tween that never ends from hanging the test: the result then lies
        // far above the upper bound the callers check.
        float elapsed = 0;
        while (t.IsActive() && elapsed < 60) {
            Frames(1, 0.02f);
            elapsed += 0.02f;
        }
        return elapsed;
    }
};

// ---- the deer ----

class Deer : public AnimalMusicProps {
protected:
    void SetUp() override {
        AnimalMusicProps::SetUp();
        // The object is hidden before the component is added and given its animator, so the loop
        // starts only when a test shows it.
        go = Node(nullptr, "vedio_qiLu_1");
        go->SetActive(false);
        deer = go->AddComponent<Vedio_Lu>();
        deer->luAnimator = setpiecetest::AnimatorWith(Node(go, "lu"), {"Lie", "tang", "Stand up"});
    }
    GameObject* go = nullptr;
    Vedio_Lu* deer = nullptr;
};

// The checks sit close to either side of each change. The first frame and 6.08 s make 6.10 s, just
// before the turn at 6.11 s, and 0.04 s more passes it. A further 1.96 s reaches 8.10 s, under the
// shortest stay of 2 s, and 3.02 s more reaches 11.12 s, beyond the longest of 5 s.
TEST_F(Deer, LiesFor6_11sThenTangFor2To5sThenLiesAgain) {
    go->SetActive(true);
    Frames(1, 0.02f);
    EXPECT_EQ(StateOf(deer->luAnimator.get()), "Lie");
    EXPECT_FALSE(deer->isTangZhe);
    Seconds(6.08f);
    EXPECT_EQ(StateOf(deer->luAnimator.get()), "Lie");
    Seconds(0.04f);
    EXPECT_EQ(StateOf(deer->luAnimator.get()), "tang");
    EXPECT_TRUE(deer->isTangZhe);
    Seconds(1.96f);
    EXPECT_EQ(StateOf(deer->luAnimator.get()), "tang");
    Seconds(3.02f);
    EXPECT_EQ(StateOf(deer->luAnimator.get()), "Lie");
    EXPECT_FALSE(deer->isTangZhe);
}

TEST_F(Deer, ClearingTheLoopLetsThePendingStepsLapse) {
    go->SetActive(true);
    Seconds(1);
    deer->canLoop = false;
    // "Stand up" serves as a marker: a pending step that still acted would replace it. The 12 s
    // run well past the turn that was due at 6.11 s.
    deer->luAnimator->Play("Stand up");
    Seconds(12);
    EXPECT_EQ(StateOf(deer->luAnimator.get()), "Stand up");
    EXPECT_FALSE(deer->isTangZhe);
}

TEST_F(Deer, ShownAgainItKeepsOneLoop) {
    go->SetActive(true);
    Seconds(3);
    go->SetActive(false);
    go->SetActive(true);
    // The first loop would have turned to "tang" at 6.11 s; the loop of the second showing turns at 9.11 s.
    Seconds(6.08f);
    EXPECT_EQ(StateOf(deer->luAnimator.get()), "Lie");
    // This goes from 9.08 s to 9.14 s, across the turn of the second showing.
    Seconds(0.06f);
    EXPECT_EQ(StateOf(deer->luAnimator.get()), "tang");
    // A single tween means that the first showing's pending step was removed, not merely left to
    // lapse beside the new one.
    EXPECT_EQ(tw::ActiveCount(), 1);
}

TEST_F(Deer, DestroyedMidLoopLeavesNothingBehind) {
    go->SetActive(true);
    // At 7 s the deer is in "tang" with its next step pending. The 10 s after the destruction
    // cover the time at which that step would have run on a dead object.
    Seconds(7);
    DestroyImmediate(go);
    EXPECT_EQ(tw::ActiveCount(), 0);
    Seconds(10);
}

// ---- the hurt animal's cry ----

TEST_F(AnimalMusicProps, TheCryRepeatsEvery4To8sUntilItMayNotPlay) {
    GameObject* go = Node(nullptr, "Audio Source");
    go->SetActive(false);
    AudioSource* source = Source(go);
    auto* cry = go->AddComponent<DongWuShouShangAudio>();
    cry->audioSource = source;
    go->SetActive(true);
    EXPECT_TRUE(cry->canPlay);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(source->isPlaying());
        // Each cry queues the next, so the newest tween is fetched again on every pass. The upper
        // bound is the 8 s limit plus the one frame by which the end can be noticed late.
        const float wait = UntilEnded(cry->allTweens.back());
        EXPECT_GE(wait, 4);
        EXPECT_LT(wait, 8.02f);
    }
    EXPECT_TRUE(source->isPlaying());
    cry->canPlay = false;
    // 16 s is twice the longest wait, so the pending cry has certainly come due, been skipped and
    // queued no successor.
    Seconds(16);
    EXPECT_FALSE(cry->audioSource->isPlaying());
    EXPECT_EQ(tw::ActiveCount(), 0) << "a skipped cry ends the loop";
}

TEST_F(AnimalMusicProps, WithTheSoundOffTheAnimalIsSilentUntilItComesUpAgain) {
    root->saveManager->IsOpenSound(false);
    GameObject* go = Node(nullptr, "Audio Source");
    go->SetActive(false);
    AudioSource* source = Source(go);
    auto* cry = go->AddComponent<DongWuShouShangAudio>();
    cry->audioSource = source;
    go->SetActive(true);
    EXPECT_FALSE(cry->audioSource->isPlaying());
    // With the sound off not even a later cry is queued. That is why switching the sound on
    // changes nothing in the 10 s that follow, and only a new showing starts the loop.
    EXPECT_EQ(tw::ActiveCount(), 0);
    root->saveManager->IsOpenSound(true);
    Seconds(10);
    EXPECT_FALSE(cry->audioSource->isPlaying());
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(cry->audioSource->isPlaying());
}

// ---- the bubble machine (ornament 15) ----

class BubbleMachine : public AnimalMusicProps {
protected:
    // The machine under its ornament parent ("shiPinPar_1" hums; "shiPinPar_2" does not), its looping source
    // ahead of it on its object as the ornament has it; inactive until shown.
    CarShiPin_15_PaoPaoJi* Machine(const char* parentName, bool playsOnAwake = false) {
        GameObject* par = Node(nullptr, parentName);
        GameObject* go = Node(par, "shiPin_15");
        // The parent is switched off and the machine's own flag stays on, so a test shows or hides
        // the machine through its parent.
        par->SetActive(false);
        AudioSource* hum = Source(go, 2);
        hum->loop(true);
        hum->playOnAwake(playsOnAwake);
        auto* m = go->AddComponent<CarShiPin_15_PaoPaoJi>();
        m->audioSource = hum;
        return m;
    }
    void ShowHome(bool shown) {
        // The home screen is made on the first call and reused afterwards. A test that never calls
        // this runs without one.
        if (!root->homeUI) root->homeUI = Node(nullptr, "homeUI")->AddComponent<KO_HomeUI>();
        root->homeUI->gameObject()->SetActive(shown);
    }
};

TEST_F(BubbleMachine, OnlyTheFirstMachineHumsWhileTheSoundIsOn) {
    CarShiPin_15_PaoPaoJi* first = Machine("shiPinPar_1");
    CarShiPin_15_PaoPaoJi* second = Machine("shiPinPar_2");
    first->transform()->parent()->gameObject()->SetActive(true);
    second->transform()->parent()->gameObject()->SetActive(true);
    // The machine follows the sound setting frame by frame, so each change needs one frame before
    // its effect can be checked.
    Frames(1);
    EXPECT_TRUE(first->audioSource->isPlaying());
    EXPECT_FALSE(second->audioSource->isPlaying());
    root->saveManager->IsOpenSound(false);
    Frames(1);
    EXPECT_FALSE(first->audioSource->isPlaying());
    root->saveManager->IsOpenSound(true);
    Frames(1);
    EXPECT_TRUE(first->audioSource->isPlaying());
}

TEST_F(BubbleMachine, ShrunkToNothingItStopsAndGrownBackItHumsAgain) {
    CarShiPin_15_PaoPaoJi* m = Machine("shiPinPar_1");
    m->transform()->parent()->gameObject()->SetActive(true);
    Frames(1);
    // The object stays active at zero scale, so the silence must come from the machine looking at
    // its scale and not from being disabled.
    m->transform()->localScale(Vector3::zero());
    Frames(1);
    EXPECT_FALSE(m->audioSource->isPlaying());
    m->transform()->localScale(Vector3::one());
    Frames(1);
    EXPECT_TRUE(m->audioSource->isPlaying());
}

TEST_F(BubbleMachine, TheStopEventSilencesItUntilItIsShownAgain) {
    CarShiPin_15_PaoPaoJi* m = Machine("shiPinPar_1");
    GameObject* par = m->transform()->parent()->gameObject();
    par->SetActive(true);
    Frames(1);
    EventCenter::Broadcast(MyEventType::stop);
    // Several frames are run because the machine decides again in each one whether to hum.
    // Stopping the source alone would not last; the cleared canPlay keeps it silent until the next
    // showing sets it again.
    Frames(5);
    EXPECT_FALSE(m->canPlay);
    EXPECT_FALSE(m->audioSource->isPlaying());
    par->SetActive(false);
    par->SetActive(true);
    Frames(1);
    EXPECT_TRUE(m->audioSource->isPlaying());
}

TEST_F(BubbleMachine, AtHomeItNeverHumsAndRegistersNoListener) {
    ShowHome(true);
    // Even a source that starts by itself is stopped.
    CarShiPin_15_PaoPaoJi* m = Machine("shiPinPar_1", true);
    m->transform()->parent()->gameObject()->SetActive(true);
    // Checked before any frame has run: the source is stopped as part of the showing itself.
    EXPECT_FALSE(m->audioSource->isPlaying());
    Frames(2);
    EXPECT_FALSE(m->canPlay);
    EXPECT_FALSE(m->audioSource->isPlaying());
    EXPECT_EQ(EventCenter::ListenerCount(MyEventType::stop), 0u);
}

TEST_F(BubbleMachine, SwitchedOffWhileHummingItFallsSilentAndLeavesTheBus) {
    CarShiPin_15_PaoPaoJi* m = Machine("shiPinPar_1");
    m->transform()->parent()->gameObject()->SetActive(true);
    Frames(1);
    ASSERT_TRUE(m->audioSource->isPlaying());
    // No frame follows, so both the silence and the removal of the listener must happen in the
    // disabling itself.
    m->enabled(false);
    EXPECT_FALSE(m->audioSource->isPlaying());
    EXPECT_EQ(EventCenter::ListenerCount(MyEventType::stop), 0u);
}

TEST_F(BubbleMachine, DisabledWhileTheHomeIsShownItStillLeavesTheBus) {
    CarShiPin_15_PaoPaoJi* m = Machine("shiPinPar_1");
    GameObject* par = m->transform()->parent()->gameObject();
    par->SetActive(true);
    // The listener is registered while there is no home screen. The home appears only afterwards,
    // so a removal that depended on the home being hidden would leave the listener behind.
    ASSERT_EQ(EventCenter::ListenerCount(MyEventType::stop), 1u);
    ShowHome(true);
    par->SetActive(false);
    EXPECT_EQ(EventCenter::ListenerCount(MyEventType::stop), 0u);
    EXPECT_FALSE(m->audioSource->isPlaying());
}

TEST_F(BubbleMachine, OnTheMiniGameChannelsItStopsAndSwitchesItselfOff) {
    const RunningPlatform before = MyGameManager::testPlatform;
    MyGameManager::testPlatform = RunningPlatform::WeChatMiniGame;
    const RuntimePlatform platform = Application::platform();
    Application::platform(RuntimePlatform::WindowsEditor);
    CarShiPin_15_PaoPaoJi* m = Machine("shiPinPar_1");
    m->transform()->parent()->gameObject()->SetActive(true);
    Frames(2);
    // Both settings are static and outlive the fixture, so they are put back before the checks and
    // later tests find them unchanged.
    Application::platform(platform);
    MyGameManager::testPlatform = before;
    EXPECT_FALSE(m->enabled());
    EXPECT_FALSE(m->audioSource->isPlaying());
    EXPECT_EQ(EventCenter::ListenerCount(MyEventType::stop), 0u);
}

TEST_F(BubbleMachine, TheOrnamentFromTheContentHumsFromItsFirstHolderOnly) {
    GameObject* tpl = content::character::BuildCarOrnament(15);
    GameObject* ornament = Instantiate(tpl);
    // The template goes before the first frame, so what is looked up and heard below belongs to
    // the copy alone.
    DestroyImmediate(tpl);
    Frames(1);
    auto* first = At(ornament, "shiPinPar_1/shiPin_15")->GetComponent<CarShiPin_15_PaoPaoJi>();
    auto* second = At(ornament, "shiPinPar_2/shiPin_15")->GetComponent<CarShiPin_15_PaoPaoJi>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both sources get a clip, so the second one's silence cannot come from having nothing to
    // play. The next frame lets the machines react to it.
    first->audioSource->clip(AudioClip::Create("bubbles", 2));
    second->audioSource->clip(AudioClip::Create("bubbles", 2));
    Frames(1);
    EXPECT_TRUE(first->audioSource->isPlaying());
    EXPECT_FALSE(second->audioSource->isPlaying());
}

// ---- the dancing figure (ornament 17) ----

TEST_F(AnimalMusicProps, TheDancerChangesDanceEvery5To8sWhileShown) {
    GameObject* go = Node(nullptr, "1");
    go->SetActive(false);
    // The animator sits on the dancer's own object and is never assigned, so the dancer has to
    // find it by itself.
    setpiecetest::AnimatorWith(go, {"idle", "Dance_1", "Dance_2", "Dance_3", "Dance_4", "Dance_5", "Dance_6"});
    auto* dancer = go->AddComponent<CarShiPin_17_CharacterDance>();
    go->SetActive(true);
    std::set<int32_t> danced;
    for (int i = 0; i < 12; ++i) {
        Seconds(0.2f);
        danced.insert(dancer->danceId);
        EXPECT_EQ(StateOf(dancer->animator.get()), "Dance_" + std::to_string(dancer->danceId));
        // The 0.2 s spent before reading the state belong to the same dance, so they are added
        // back to get its whole length.
        const float wait = UntilEnded(dancer->allTweens.back()) + 0.2f;
        EXPECT_GE(wait, 5);
        EXPECT_LT(wait, 8.02f);
    }
    // The set is sorted, so its first and last elements are the lowest and highest dance, and
    // checking those two bounds them all. More than two different dances in twelve changes shows
    // that the choice varies.
    EXPECT_TRUE(*danced.begin() >= 1 && *danced.rbegin() <= 6);
    EXPECT_GT(danced.size(), 2u);
    go->SetActive(false);
    EXPECT_EQ(tw::ActiveCount(), 0);
}

// ---- the record player ----

class RecordPlayer : public AnimalMusicProps {
protected:
    // line/row/recordPlayer with its notes and both zone triggers.
    ChangPianJi* Build(const char* lineName, int32_t songId) {
        // The song is chosen when the player is shown, so the level's song id has to be in place
        // before that.
        mainUI->curLevelSongId = songId;
        GameObject* row = Node(Node(nullptr, lineName), "3");
        GameObject* go = Node(row, "changPianJi");
        go->SetActive(false);
        go->transform()->position(Vector3(2, 0, 30));
        auto* player = go->AddComponent<ChangPianJi>();
        player->audioSource = go->AddComponent<AudioSource>();
        player->audioSource->playOnAwake(false);
        // 0.9 matches no volume in the song table, so a source that was left untouched is
        // recognised at once.
        player->audioSource->volume(0.9f);
        player->skeletonAnimation_note = Node(go, "notes");
        player->onTrigger_in_chuangPianJi = Node(go, "onTrigger_in_chuangPianJi");
        player->onTrigger_out_chuangPianJi = Node(go, "onTrigger_out_chuangPianJi");
        // With the player at z 30 this puts the way in at z 25 in the world.
        player->onTrigger_in_chuangPianJi->transform()->localPosition(Vector3(0, 0, -5));
        go->SetActive(true);
        Frames(1);
        return player;
    }
};

struct SongCase {
    int32_t songId;
    float volume;
    const char* clip;
};

class SongVolumes : public RecordPlayer, public ::testing::WithParamInterface<SongCase> {};

// The volume set at showing becomes the target of a 4 s fade from 0. Halfway, out-quad gives 1 -
// 0.5 * 0.5 = 0.75 of it, so song 0 with 0.42 stands near 0.315 after 2 s. The last 2.02 s go one
// frame beyond the end.
TEST_P(SongVolumes, TheSongAndItsVolumeFollowTheLevelsSongAndTheFadeEndsThere) {
    const SongCase& c = GetParam();
    ChangPianJi* p = Build("playerLine", c.songId);
    ASSERT_NE(p->audioSource->clip(), nullptr);
    EXPECT_EQ(p->audioSource->clip()->name, c.clip);
    EXPECT_FLOAT_EQ(p->audioSource->volume(), c.volume);
    EXPECT_FALSE(p->skeletonAnimation_note->activeSelf());
    p->OnPlayerTrigger();
    EXPECT_TRUE(p->skeletonAnimation_note->activeSelf());
    EXPECT_TRUE(p->audioSource->isPlaying());
    EXPECT_FLOAT_EQ(p->audioSource->volume(), 0);
    Seconds(2);
    EXPECT_NEAR(p->audioSource->volume(), c.volume * 0.75f, c.volume * 0.01f) << "the default ease (out-quad)";
    Seconds(2.02f);
    EXPECT_FLOAT_EQ(p->audioSource->volume(), c.volume);
}

INSTANTIATE_TEST_SUITE_P(Table, SongVolumes,
                         ::testing::Values(SongCase{0, 0.42f, "danceMusic_1"}, SongCase{1, 0.12f, "danceMusic_2"},
                                           SongCase{2, 0.15f, "danceMusic_3"}, SongCase{3, 0.15f, "danceMusic_4"},
                                           SongCase{4, 0.15f, "danceMusic_5"}));

TEST_F(RecordPlayer, ASongIdOutsideTheTableKeepsTheSourcesVolume) {
    // The table covers the ids 0 to 4, and these are the neighbours on either side. A negative
    // result cannot be mistaken for a volume.
    EXPECT_LT(ChangPianJi::SongVolume(5), 0);
    EXPECT_LT(ChangPianJi::SongVolume(-1), 0);
}

TEST_F(RecordPlayer, ItsNotesAndTriggersKeepTheirWorldPlaceWhileItsParentTurns) {
    ChangPianJi* p = Build("playerLine", 0);
    // Where Build made them: the notes and the way out at the player, the way in 5 m before it.
    const std::vector<std::pair<GameObject*, Vector3>> places = {
        {p->skeletonAnimation_note.get(), Vector3(2, 0, 30)},
        {p->onTrigger_in_chuangPianJi.get(), Vector3(2, 0, 25)},
        {p->onTrigger_out_chuangPianJi.get(), Vector3(2, 0, 30)}};
    // The first pass checks the starting places, the second the same places after the parent has
    // turned by 90 degrees and moved by 5. Children that simply followed their parent would have
    // swung round with it.
    for (int turn = 0; turn < 2; ++turn) {
        for (const auto& [go, place] : places) {
            EXPECT_EQ(go->transform()->position(), place) << go->name;
            EXPECT_NEAR(go->transform()->eulerAngles().y, 0, 1e-3) << go->name;
        }
        p->transform()->parent()->Rotate(0, 90, 0);
        p->transform()->parent()->Translate(5, 0, 0);
        // The pinning is renewed by the frame, so the places are right again only after one has
        // run.
        Frames(1);
    }
}

TEST_F(RecordPlayer, WithTheSoundOffTheNotesShowButNothingPlays) {
    ChangPianJi* p = Build("playerLine", 1);
    root->saveManager->IsOpenSound(false);
    p->OnPlayerTrigger();
    EXPECT_TRUE(p->skeletonAnimation_note->activeSelf());
    EXPECT_FALSE(p->audioSource->isPlaying());
    // A fade would have begun by setting the volume to 0, so the full 0.12 shows that none was
    // started.
    EXPECT_FLOAT_EQ(p->audioSource->volume(), 0.12f);
}

TEST_F(RecordPlayer, ClosingStopsTheMusicHidesEverythingAndStopsThePinning) {
    ChangPianJi* p = Build("playerLine", 2);
    p->OnPlayerTrigger();
    // One second in, the fade has reached 1 - 0.75 * 0.75, about 0.44 of 0.15, so closing
    // interrupts it well before its end. With the 3.02 s below, 4.02 s pass in all.
    Seconds(1);
    p->Close();
    EXPECT_FALSE(p->audioSource->isPlaying());
    EXPECT_FALSE(p->skeletonAnimation_note->activeSelf());
    EXPECT_FALSE(p->onTrigger_in_chuangPianJi->activeSelf());
    EXPECT_FALSE(p->onTrigger_out_chuangPianJi->activeSelf());
    EXPECT_FALSE(p->enabled());
    // The fade belongs to no list and runs to its end.
    Seconds(3.02f);
    EXPECT_FLOAT_EQ(p->audioSource->volume(), 0.15f);
}

TEST_F(RecordPlayer, OnTheRivalsLineItClosesAtOnce) {
    // Only the name of the line above the row differs from the other tests. The missing clip shows
    // that the player closes before it chooses a song.
    ChangPianJi* p = Build("aiLine", 0);
    EXPECT_FALSE(p->enabled());
    EXPECT_FALSE(p->onTrigger_in_chuangPianJi->activeSelf());
    EXPECT_EQ(p->audioSource->clip(), nullptr);
}

// ---- the designer's catalogue ----

TEST_F(AnimalMusicProps, TheCatalogueKeepsItsSeparatorsAndEveryTemplateByItsName) {
    ClothesLevelPropCatalog catalogue;
    for (const std::string& s : catalogue.separators) EXPECT_EQ(s, std::string(40, '-'));
    EXPECT_EQ(catalogue.templates.size(), 112u);
    // The visitor sorts the fields by kind, strings into one list and references into the other,
    // and keeps the order in which they are visited. The checks below therefore fix the order as
    // well as the names.
    struct Names : FieldVisitor {
        std::vector<std::string> texts, refs;
        void Visit(const char* name, std::string&) override { texts.push_back(name); }
        void VisitRef(const char* name, RefBase&, const RefType&) override { refs.push_back(name); }
    } names;
    catalogue.VisitFields(names);
    EXPECT_EQ(names.texts, (std::vector<std::string>{"说明", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"}));
    ASSERT_EQ(names.refs.size(), 112u);
    EXPECT_EQ(names.refs.front(), "类型_1_普通衣服关卡_彩虹桥_没水路");
    // The index counts from 0, so this is the ninth reference. Together with the first and the
    // last it would reveal a shift in the order that the count of 112 alone would miss.
    EXPECT_EQ(names.refs[8], "直的彩虹桥");
    EXPECT_EQ(names.refs.back(), "看视频获取目标服装");
}

}  // namespace
