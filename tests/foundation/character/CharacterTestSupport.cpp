/*
 * Writes the character content to a temporary folder, points Resources at it, and gives tests a
 * cleared scene plus helpers that build a root, a level, runners and models. The helpers lean on
 * what earlier calls left in the fixture: MakeLevel calls MakeRoot itself, while MakeRunner merely
 * uses a level and root that already exist, so MakeLevel has to come first when a runner must
 * belong to a level. BuildModel then builds under the holder that MakeRunner made.
 */
#include "tests/foundation/character/CharacterTestSupport.h"

#include <filesystem>
#include <unistd.h>

#include "content/Writer.h"
#include "content/character/CharacterContent.h"
#include "engine/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/MyGameManager.h"
#include "foundation/ProjectStart.h"
#include "foundation/character/GuoGuanLevelPlayerModePar.h"
#include "foundation/character/Register.h"
#include "screens/KO_MainUI.h"

using namespace engine;

namespace chartest {

namespace {

std::string contentDir;

// Writes the service's content once for the whole test binary, and a scene "Main" that holds the won-look holder.
class ContentEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        InitEngine();
        RegisterCharacterTypes();
        TypeRegistry::Add<TestRunner>();
        // The process id in the name keeps test binaries that run at the same time out of one
        // another's folder; the removal below clears what an earlier process with the same id may
        // have left.
        contentDir = (std::filesystem::temp_directory_path() / ("runway_character_" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(contentDir);
        content::SetOutputRoot(contentDir);
        content::character::WriteGirlContent();
        content::character::WriteVehicleContent();
        content::character::WriteAnimalContent();
        GameObject* holder = GameObject::Create("GuoGuanLevelPlayerModePar", false);
        holder->AddComponent<GuoGuanLevelPlayerModePar>();
        content::AddSceneRoot("Main", holder);
        ASSERT_EQ(content::Finish(), 0);
        World::Reset();
        Resources::SetContentRoot(contentDir);
    }
    void TearDown() override {
        World::Reset();
        std::filesystem::remove_all(contentDir);
    }
};

// Every scene object goes; loaded templates and assets stay cached, so that tests do not parse them again.
void ClearScene() {
    // The roots are copied first because destroying them changes the list being walked. A Ref is
    // tested before use, as destroying one root may already have taken a later one with it.
    std::vector<Ref<GameObject>> roots(World::roots().begin(), World::roots().end());
    for (const Ref<GameObject>& r : roots)
        if (r) DestroyImmediate(r.get());
}

// Registered during static initialisation, so before RUN_ALL_TESTS; googletest takes ownership of
// the environment and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ContentEnvironment);

}  // namespace

const std::string& ContentDir() { return contentDir; }

void CharacterTest::SetUp() {
    ClearScene();
    PlayerPrefs::UseMemory();
    MyGameManager::ResetToBuildDefaults();
    ProjectStart::Instance = {};
    GuoGuanLevelPlayerModePar::Instance = {};
}

void CharacterTest::TearDown() {
    ClearScene();
    ProjectStart::Instance = {};
    GuoGuanLevelPlayerModePar::Instance = {};
}

ProjectStart* CharacterTest::MakeRoot() {
    if (root) return root;
    GameObject* host = GameObject::Create("ProjectStart");
    // Must come before AddComponent: on an active object the components would start up as they are
    // added.
    host->SetActive(false);
    root = host->AddComponent<ProjectStart>();
    root->saveManager = Ref<KO_SavaManager>(host->AddComponent<KO_SavaManager>());
    GameObject* ui = GameObject::Create("mainUI");
    ui->SetActive(false);
    mainUI = ui->AddComponent<KO_MainUI>();
    root->mainUI = Ref<KO_MainUI>(mainUI);
    ProjectStart::Instance = Ref<ProjectStart>(root);
    return root;
}

GameObject* CharacterTest::MakeLevel() {
    MakeRoot();
    if (!levelObj) {
        levelObj = GameObject::Create("Level_1(Clone)");
        mainUI->levelObj = Ref<GameObject>(levelObj);
    }
    return levelObj;
}

TestRunner* CharacterTest::MakeRunner(bool isPlayer) {
    GameObject* go = GameObject::Create(isPlayer ? "player" : "ai");
    if (levelObj) go->transform()->SetParent(levelObj->transform(), false);
    TestRunner* runner = go->AddComponent<TestRunner>();
    GameObject* holder = GameObject::Create("characterModePar");
    holder->transform()->SetParent(go->transform(), false);
    // mainUI is set whenever root is, since MakeRoot fills both. Without a root the runner stays
    // unregistered.
    if (root) (isPlayer ? mainUI->levelPlayer : mainUI->levelAI).setObject(runner);
    return runner;
}

// Returns the first built object, which is the model itself, or null when the service built
// nothing.
GameObject* CharacterTest::BuildModel(TestRunner* runner, LoadCharacterType role) {
    GameObject* holder = runner ? At(runner->gameObject(), "characterModePar") : GameObject::Create("modelPar");
    std::vector<GameObject*> built = CharacterModelService::LoadCharaModeAndInit(holder, role);
    return built.empty() ? nullptr : built[0];
}

GameObject* At(GameObject* go, const std::string& path) {
    if (!go) return nullptr;
    Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

std::vector<std::string> ShownChildren(GameObject* group) {
    std::vector<std::string> out;
    if (!group) return out;
    for (Transform* c : group->transform()->children())
        if (c->gameObject()->activeSelf()) out.push_back(c->gameObject()->name);
    return out;
}

}  // namespace chartest
