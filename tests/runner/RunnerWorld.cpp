/*
 * Builds the world that the runner tests play in and checks what a level leaves behind. Generated
 * content is written once, into a directory of this process, and Resources is pointed at it before
 * the first test. Each test then starts from an emptied scene with scripted input, a global root
 * on an inactive host, and screens wired to it by hand. Loading a level relies on that root, and
 * starting play, recording contacts and the leak check rely on the level and runners that loading
 * binds.
 */
#include "tests/runner/RunnerWorld.h"

#include <filesystem>
#include <unistd.h>

#include "content/Writer.h"
#include "content/character/CharacterContent.h"
#include "content/levels/LayoutBuilders.h"
#include "content/runner/AttractionContent.h"
#include "content/runner/GateContent.h"
#include "content/runner/RunnerContent.h"
#include "content/runner/TrackContent.h"
#include "content/runner/TrackParts.h"
#include "content/screens/MiniGameContent.h"
#include "engine/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "foundation/FoundationContent.h"
#include "foundation/KO_AudioManager.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/GuoGuanLevelPlayerModePar.h"
#include "game/Registration.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"

using namespace engine;

namespace runnertest {

namespace {

// Set by the environment's SetUp and read again by its TearDown, so both work on the same
// directory.
std::string contentDir;

class ContentEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        game::RegisterAllTypes();
        // The process id keeps test binaries that run at the same time from deleting each other's
        // content.
        contentDir = (std::filesystem::temp_directory_path() / ("runway_runner_" + std::to_string(getpid()))).string();
        // An earlier process with the same id may have left files here; a missing directory is no
        // error.
        std::filesystem::remove_all(contentDir);
        content::SetOutputRoot(contentDir);
        content::character::WriteGirlContent();
        content::character::WriteVehicleContent();
        content::character::WriteAnimalContent();
        content::runner::WriteRunnerContent();
        content::setpieces::WriteSetPieceResources();
        content::track::WriteTrackContent();
        minigamecontent::WriteResources();
        content::trackpieces::WriteCarLevelContent();
        content::runner::WriteGateContent();
        // The game music, which the loudspeaker ornament and the set pieces turn down and back up.
        content::WriteAsset(foundationcontent::kBgmClip, AudioClip::Create("bgm", 96));
        // The main scene's skies, which the bonus road's exit portal gives back.
        for (int k = 1; k <= 11; ++k) {
            // The number goes into both the folder and the asset name: k = 3 writes
            // s3/skyBox_mainScene_3.
            const std::string n = std::to_string(k);
            content::WriteAsset("Prefabs/SkyBoxs/MainSceneSkyBoxs/s" + n + "/skyBox_mainScene_" + n,
                                Material::New("skyBox_mainScene_" + n, "Skybox"));
        }
        // A failed write returns from SetUp here, so the content root is never switched to a
        // half-written directory, and gtest then runs no tests.
        ASSERT_EQ(content::Finish(), 0);
        World::Reset();
        Resources::SetContentRoot(contentDir);
    }
    void TearDown() override {
        World::Reset();
        std::filesystem::remove_all(contentDir);
    }
};

// The variable exists to make the registration run during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment, so nothing here deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ContentEnvironment);

// Destroying a root changes the world's root list, so the loop walks a copy. The check on each
// reference skips an object that has already gone along with an earlier one.
void ClearScene() {
    std::vector<Ref<GameObject>> roots(World::roots().begin(), World::roots().end());
    for (const Ref<GameObject>& r : roots)
        if (r) DestroyImmediate(r.get());
}

}  // namespace

// Statics outlive a test, so the scene, preferences, manager defaults, instances and input are
// reset before anything new is built.
void RunnerTest::SetUp() {
    ClearScene();
    PlayerPrefs::UseMemory();
    MyGameManager::ResetToBuildDefaults();
    ProjectStart::Instance = {};
    GuoGuanLevelPlayerModePar::Instance = {};
    // A button held at the end of an earlier test is not held in this one.
    Input::Reset();
    // Shared with Input: the test scripts presses and moves through this pointer while the engine
    // reads the same object.
    input = std::make_shared<ScriptedInput>();
    Input::SetSource(input);

    GameObject* host = GameObject::Create("ProjectStart");
    // Made inactive before the components go on, so they do not start up; that is why Instance and
    // the root's services are assigned by hand below.
    host->SetActive(false);
    root = host->AddComponent<ProjectStart>();
    root->saveManager = host->AddComponent<KO_SavaManager>();
    ProjectStart::Instance = root;
    GameObject* audio = GameObject::Create("AudioManager");
    // This host stays active, unlike the root's, so its child is put in place before the manager
    // is added.
    GameObject::Create("AudioSources_sound")->transform()->SetParent(audio->transform(), false);
    audio->AddComponent<AudioListener>();
    root->audioManager = audio->AddComponent<KO_AudioManager>();
    mainUI = Screen<KO_MainUI>("mainUI");
    root->mainUI = mainUI;
    gameUI = Screen<KO_GameUI>("gameUI");
    root->gameUI = gameUI;
    root->matchUI = Screen<KO_MatchUI>("matchUI");
    root->main_Game_UI = Screen<KO_Main_GameUI>("main_Game_UI");
    camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    GameObject::Create("fengTxPar")->transform()->SetParent(camera->transform(), false);
}

// The fixture's own pointers need no clearing, because GoogleTest constructs a new fixture object
// for each test.
void RunnerTest::TearDown() {
    Input::SetSource(nullptr);
    ClearScene();
    ProjectStart::Instance = {};
    GuoGuanLevelPlayerModePar::Instance = {};
}

void RunnerTest::LoadLevel(int32_t localLevelNum, LevelType kind, bool withRival,
                           const std::function<void(GameObject*)>& addToLayout) {
    GameObject* tpl = content::levels::BuildTestLayout(localLevelNum, withRival);
    // Extra pieces go into the template before it is cloned, so the loaded level contains them
    // like its own.
    if (addToLayout) addToLayout(tpl);
    level = Instantiate(tpl);
    // Removed at once, so that only the clone is left in the scene to be found or counted.
    DestroyImmediate(tpl);
    mainUI->levelObj = level;
    mainUI->currLocalLevelNum = localLevelNum;
    gameUI->levelType = kind;
    // The layout must contain playerSum/player, since the path is followed without a check.
    // aiSum/ai may be absent, which leaves rival null.
    player = level->transform()->Find("playerSum/player")->gameObject()->GetComponent<LevelCharacter>();
    mainUI->levelPlayer = player;
    Transform* ai = level->transform()->Find("aiSum/ai");
    rival = ai ? ai->gameObject()->GetComponent<LevelCharacter>() : nullptr;
    mainUI->levelAI = rival;
    // Enabling comes last: by now the screens hold the level, its number, its kind and both
    // runners, ready for whatever the runners read on activation.
    player->enabled(true);
    if (rival) rival->enabled(true);
}

TriggerContextPtr RunnerTest::Contact(LevelCharacter* runner, GameObject* obj) const {
    auto context = std::make_shared<TriggerContext>();
    context->runner = runner;
    context->obj = obj;
    context->objName = obj->name;
    context->other = obj->GetComponent<Collider>();
    context->gameUI = gameUI;
    context->levelObj = level;
    context->curLevel = mainUI->currLocalLevelNum;
    return context;
}

void RunnerTest::StartPlay() {
    player->StartGame();
    if (rival) rival->StartGame();
}

// Destruction is deferred, so a frame must be stepped before the objects are gone, but the
// fixture's pointers are null at once. Copy anything needed from the runners first.
void RunnerTest::DestroyLevel() {
    Destroy(level);
    level = nullptr;
    player = rival = nullptr;
}

size_t RunnerTest::SoundSources() const { return root->audioManager->soundAudioSources.size(); }

size_t RunnerTest::SoundSourcesInUse() const {
    size_t n = 0;
    // The condition adds 0 or 1. A stopped source that still has its clip counts as in use.
    for (const Ref<AudioSource>& s : root->audioManager->soundAudioSources) n += s && s->clip();
    return n;
}

AudioSource* RunnerTest::PlayingSound(const std::string& clipName) const {
    for (const Ref<AudioSource>& s : root->audioManager->soundAudioSources)
        if (s && s->clip() && s->clip()->name == clipName && s->isPlaying()) return s.get();
    return nullptr;
}

size_t RunnerTest::SceneObjects() const {
    // The sound player's pool only grows, for every level; the level's own objects are not counted.
    const GameObject* pool = root->audioManager->gameObject();
    size_t n = 0;
    std::vector<const Transform*> open;
    for (const GameObject* r : World::roots()) open.push_back(r->transform());
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        // Skipping an object here skips its whole subtree, as its children are never pushed. After
        // DestroyLevel the level pointer is null and excludes nothing, so leftovers of the level
        // are counted.
        if (t->gameObject() == pool || t->gameObject() == level) continue;
        ++n;
        for (const Transform* c : t->children()) open.push_back(c);
    }
    return n;
}

void RunnerTest::LeaveLevelAndExpectItClean(size_t sceneObjectsAtLoad, float runOn) {
    // Copied before the level goes, because the runners' own lists cannot be read once they are
    // destroyed.
    std::vector<Tween> kept;
    for (LevelCharacter* r : {player, rival}) {
        if (!r) continue;
        kept.insert(kept.end(), r->allTweens.begin(), r->allTweens.end());
        kept.insert(kept.end(), r->chiLunTweens.begin(), r->chiLunTweens.end());
    }
    DestroyLevel();
    // One frame carries out the deferred destruction; the kept tweens must be dead right after it,
    // without the grace of runOn.
    World::Step(0.02f);
    for (const Tween& t : kept) EXPECT_FALSE(t.IsActive()) << "a kept tween or delay outlives the level";
    // Adding 0.5 rounds to the nearest step count, so a quotient just under a whole number loses
    // no step: runOn = 1 gives 50.5, cut to 50 steps of 0.02 s.
    for (int i = 0; i < static_cast<int>(runOn / 0.02f + 0.5f); ++i) World::Step(0.02f);
    EXPECT_EQ(tw::ActiveCount(), 0) << "tweens or delays outlive the level";
    EXPECT_EQ(SoundSourcesInUse(), 0u) << "sound sources still hold a clip";
    EXPECT_EQ(SceneObjects(), sceneObjectsAtLoad) << "objects of the level outlive it";
}

void RunnerTest::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) World::Step(dt);
}

}  // namespace runnertest
