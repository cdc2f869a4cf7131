#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <thread>

#include "engine/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "foundation/AssestBundleManager.h"
#include "foundation/FoundationContent.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"
#include "foundation/ProjectStart.h"
#include "foundation/TestUI.h"
#include "screens/KO_MainUI.h"
#include "tests/foundation/GameWorld.h"

using namespace engine;
using namespace std::chrono_literals;
using foundationtest::GameWorld;
namespace fs = std::filesystem;

namespace {

// The content folder with a level and the house added, packed into the server's layout once.
const fs::path& BundleFolder() {
    static const fs::path out = [] {
        fs::path content = foundationtest::TempPath("bundled");
        fs::path served = content.string() + "-served";
        std::error_code ec;
        fs::remove_all(content, ec);
        fs::remove_all(served, ec);
        fs::create_directories(content.parent_path(), ec);
        fs::copy(foundationtest::ContentDir(), content, fs::copy_options::recursive, ec);
        fs::create_directories(content / "Levels", ec);
        fs::create_directories(content / "House", ec);
        std::ofstream(content / "Levels" / "Level_31.prefab.json") << R"({"name":"Level_31"})";
        std::ofstream(content / "House" / "house.prefab.json") << R"({"name":"house"})";
        std::vector<std::string> errors = foundationcontent::WriteBundleFolder(content.string(), served.string());
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
        return served;
    }();
    return out;
}

// A local server over a folder; it records the paths asked for.
class BundleServer {
public:
    explicit BundleServer(const fs::path& folder) {
        server_.set_mount_point("/", folder.string());
        server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(req.path);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    ~BundleServer() {
        Http::Shutdown();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The bundle names asked for, in order.
    std::vector<std::string> requested() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> names;
        for (const std::string& p : requests_) names.push_back(p.substr(p.rfind('/') + 1));
        return names;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

// A bundle folder of its own holding only the named files of the built bundles.
fs::path PartOfTheBundles(const char* name, std::initializer_list<const char*> files) {
    fs::path folder = foundationtest::TempPath(name);
    fs::path dir = folder / foundationcontent::kDesktopBundleFolder;
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::path src = BundleFolder() / foundationcontent::kDesktopBundleFolder;
    for (const char* b : files) fs::copy_file(src / b, dir / b, fs::copy_options::overwrite_existing, ec);
    return folder;
}

class Bundles : public GameWorld {
protected:
    std::unique_ptr<BundleServer> server;
    void SetUp() override {
        GameWorld::SetUp();
        InitEngine();
        server = std::make_unique<BundleServer>(BundleFolder());
    }
    void TearDown() override {
        server.reset();
        GameWorld::TearDown();
    }
    // Fixed-step frames, with real time passing for the local server, until the condition holds. The bound is
    // past the transport's own timeout, so a request that is slow to answer on a loaded machine still ends the
    // game's way, not the test's.
    static bool StepUntil(const std::function<bool()>& condition, double seconds = Http::kDefaultTimeoutSeconds + 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            World::Step(0.02f);
            if (condition()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    void BootFromBundles() { Boot(BootSettings{server->address()}); }
    static bool Bound() { return ProjectStart::Instance && ProjectStart::Instance->mainUI; }
    // What was logged, for a failure's message.
    static std::string Logged(const LogCapture& capture) {
        std::string all;
        for (const LogCapture::Line& line : capture.lines()) all += line.text + "\n";
        return all;
    }
};

TEST_F(Bundles, TheGameStartsFromBundlesServedLocally) {
    LogCapture capture;
    BootFromBundles();
    ASSERT_TRUE(StepUntil(Bound));
    EXPECT_TRUE(capture.Contains("ab首包地址: " + server->address() + "/" + foundationcontent::kDesktopBundleFolder));
    EXPECT_EQ(server->requested(), (std::vector<std::string>{"win64", "scene_root", "prefab_bundle"}));
    // The screens are the bundle's: the instance under "SceneRootPar" replaced the built-in copy.
    GameObject* par = Find("SceneRootPar");
    ASSERT_EQ(par->transform()->childCount(), 1);
    EXPECT_EQ(par->transform()->GetChild(0)->gameObject()->name, "scene_root(Clone)");
    EXPECT_TRUE(ProjectStart::Instance->mainUI->gameObject()->transform()->IsChildOf(par->transform()));
    EXPECT_TRUE(ProjectStart::Instance->mainUI->gameObject()->activeSelf());
    EXPECT_NE(Find("SceneOthers/GlobalVolume(Clone)"), nullptr);
    EXPECT_TRUE(AssestBundleManager::scene_root);
    EXPECT_TRUE(AssestBundleManager::prefab_bundle);
    EXPECT_FALSE(AssestBundleManager::house_bundle);
    EXPECT_EQ(GameErrors(capture), 0);
}

TEST_F(Bundles, AReloadSkipsEveryDownloadAndLaterBundlesStillCome) {
    BootFromBundles();
    ASSERT_TRUE(StepUntil(Bound));
    // The start screen fetches the first level's bundle.
    ASSERT_TRUE(StepUntil([] { return AssestBundleManager::levels_bundle_1.alive(); }));
    size_t before = server->requested().size();
    std::vector<std::string> listed = ProjectStart::Instance->abManager->allBundleNames;
    ASSERT_FALSE(listed.empty());
    World::LoadScene("Main");
    Steps(2);
    ASSERT_FALSE(Bound());
    Steps(47);
    EXPECT_TRUE(Bound());
    EXPECT_EQ(server->requested().size(), before);
    // The manifest's list outlives the component that fetched it: the new one holds it from the start.
    EXPECT_EQ(ProjectStart::Instance->abManager->allBundleNames, listed);
    bool done = false;
    ProjectStart::Instance->abManager->LoadOtherBundle("house_bundle", [&] { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    ASSERT_TRUE(AssestBundleManager::house_bundle);
    EXPECT_NE(AssestBundleManager::LoadAbRes<GameObject>(AssestBundleManager::house_bundle.get(), "house"), nullptr);
}

// A level whose bundle is not here yet is downloaded behind the loading screen, opened afresh over the start
// screen; the level comes once the bundle is in.
TEST_F(Bundles, ALevelsBundleDownloadsBehindTheLoadingScreen) {
    BootFromBundles();
    ASSERT_TRUE(StepUntil(Bound));
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* main = root->mainUI.get();
    GameObject* curtain = root->loadingUI_game->gameObject();
    ASSERT_TRUE(StepUntil([&] { return main->levelObj.alive() && !curtain->activeSelf(); }));
    root->saveManager->CuurrLevel(31);  // the second levels bundle's
    main->gameObject()->SetActive(false);
    DestroyImmediate(main->levelObj.get());
    main->gameObject()->SetActive(true);
    EXPECT_TRUE(curtain->activeSelf());
    EXPECT_FALSE(main->levelObj);
    ASSERT_TRUE(StepUntil([&] { return main->levelObj.alive(); }));
    EXPECT_EQ(main->levelObj->name, "Level_31(Clone)");
}

TEST_F(Bundles, OtherBundlesOnDemand) {
    BootFromBundles();
    ASSERT_TRUE(StepUntil(Bound));
    AssestBundleManager* manager = ProjectStart::Instance->abManager.get();
    bool done = false;
    manager->LoadOtherBundle("levels_bundle_2", [&] { done = true; });
    EXPECT_FALSE(done);
    ASSERT_TRUE(StepUntil([&] { return done; }));
    ASSERT_TRUE(AssestBundleManager::levels_bundle_2);
    EXPECT_NE(MyTool::LoadRes<GameObject>("Levels/Level_31", AssestBundleManager::levels_bundle_2.get()), nullptr);
    // Held: at once, inside the call.
    bool again = false;
    manager->LoadOtherBundle("levels_bundle_2", [&] { again = true; });
    EXPECT_TRUE(again);
    // Not in the manifest: the callback, and nothing asked for.
    size_t before = server->requested().size();
    bool missing = false;
    manager->LoadOtherBundle("levels_bundle_5", [&] { missing = true; });
    EXPECT_TRUE(missing);
    EXPECT_EQ(server->requested().size(), before);
    EXPECT_EQ(AssestBundleManager::GetTargetBundle("levels_bundle_5"), nullptr);
}

TEST_F(Bundles, ResourceLookupsByMode) {
    BootFromBundles();
    ASSERT_TRUE(StepUntil(Bound));
    LogCapture capture;
    // In bundle mode the path's last part names the asset in the given bundle.
    EXPECT_NE(MyTool::LoadRes<AudioClip>("Prefabs/OtherRes/bgm", AssestBundleManager::prefab_bundle.get()), nullptr);
    EXPECT_NE(MyTool::LoadRes<AudioClip>("Anywhere/bgm", AssestBundleManager::prefab_bundle.get()), nullptr);
    EXPECT_EQ(MyTool::LoadRes<AudioClip>("Prefabs/OtherRes/none", AssestBundleManager::prefab_bundle.get()), nullptr);
    EXPECT_TRUE(capture.Contains("资源加载错误！！！"));
    capture.Clear();
    EXPECT_EQ(MyTool::LoadRes<GameObject>("House/house", AssestBundleManager::house_bundle.get()), nullptr);
    EXPECT_TRUE(capture.Contains(" == null"));
    // In resource mode the bundle is ignored.
    MyGameManager::loadAssestMode = LoadAssestMode::Resource;
    EXPECT_NE(MyTool::LoadRes<GameObject>(foundationcontent::kGlobalVolume, nullptr), nullptr);
}

TEST_F(Bundles, TheManifestsOrderIsTheDownloadOrder) {
    // A folder whose manifest lists prefab_bundle before scene_root.
    fs::path folder = PartOfTheBundles("reordered", {"scene_root", "prefab_bundle"});
    fs::path dir = folder / foundationcontent::kDesktopBundleFolder;
    ASSERT_TRUE(WriteManifestBundle("win64", {(dir / "prefab_bundle").string(), (dir / "scene_root").string()},
                                    (dir / "win64").string())
                    .ok);
    server = std::make_unique<BundleServer>(folder);
    BootFromBundles();
    ASSERT_TRUE(StepUntil(Bound));
    EXPECT_EQ(server->requested(), (std::vector<std::string>{"win64", "prefab_bundle", "scene_root"}));
    EXPECT_EQ(ProjectStart::Instance->abManager->allBundleNames, (std::vector<std::string>{"prefab_bundle", "scene_root"}));
}

TEST_F(Bundles, AFailedDownloadStoresNothingAndStillEndsInTheCallback) {
    // A folder without the scene root's bundle file.
    fs::path folder = PartOfTheBundles("broken", {"win64", "prefab_bundle"});
    server = std::make_unique<BundleServer>(folder);
    LogCapture capture;
    BootFromBundles();
    ASSERT_TRUE(StepUntil([&] { return capture.Contains("the screens stay unbound"); }));
    EXPECT_FALSE(AssestBundleManager::scene_root);
    EXPECT_TRUE(AssestBundleManager::prefab_bundle);
    EXPECT_TRUE(capture.Contains("scene_root"));
    EXPECT_FALSE(Bound());
}

TEST_F(Bundles, AMissingManifestIsLoggedAndEndsInTheCallback) {
    // A folder with the first bundles but not the manifest bundle.
    fs::path folder = PartOfTheBundles("unlisted", {"scene_root", "prefab_bundle"});
    server = std::make_unique<BundleServer>(folder);
    MyGameManager::bundleServerAddress = server->address();
    LogCapture capture;
    auto* manager = GameObject::Create("abManager")->AddComponent<AssestBundleManager>();
    bool done = false;
    manager->Init([&] { done = true; });
    ASSERT_TRUE(StepUntil([&] { return done; })) << Logged(capture);
    EXPECT_TRUE(capture.Contains("AssestBundleManager: the manifest bundle win64 could not be read")) << Logged(capture);
    EXPECT_EQ(server->requested(), std::vector<std::string>{"win64"}) << Logged(capture);
    EXPECT_TRUE(manager->allBundleNames.empty());
    EXPECT_FALSE(AssestBundleManager::scene_root);
}

TEST_F(Bundles, WithoutAServerNothingIsAskedFor) {
    // An earlier run's server is forgotten by the build's settings.
    MyGameManager::bundleServerAddress = server->address();
    MyGameManager::ResetToBuildDefaults();
    MyGameManager::loadAssestMode = LoadAssestMode::AssestBundle_Remote;
    LogCapture capture;
    ASSERT_TRUE(BootMain({}));  // empty URL: back to the built-in resources...
    EXPECT_EQ(MyGameManager::loadAssestMode, LoadAssestMode::Resource);
    World::Reset();
    // ...so drive the manager directly.
    MyGameManager::loadAssestMode = LoadAssestMode::AssestBundle_Remote;
    auto* manager = GameObject::Create("abManager")->AddComponent<AssestBundleManager>();
    bool done = false;
    manager->Init([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(capture.Contains("no bundle server address"));
    EXPECT_TRUE(server->requested().empty());
}

// A base with a query or a fragment would swallow every folder and name appended after it, so each request would
// ask for the base's own path: it is refused with one warning, and nothing is asked for, then or later.
TEST_F(Bundles, ABaseWithAQueryOrAFragmentIsRefused) {
    for (const std::string& base :
         {server->address() + "?v=2", server->address() + "/#top", server->address() + "/cdn?x=1/"}) {
        SCOPED_TRACE(base);
        MyGameManager::bundleServerAddress = base;
        LogCapture capture;
        auto* manager = GameObject::Create("abManager")->AddComponent<AssestBundleManager>();
        int done = 0;
        manager->Init([&] { ++done; });
        manager->LoadOtherBundle("levels_bundle_1", [&] { ++done; });
        ASSERT_TRUE(StepUntil([&] { return done == 2; }));
        std::vector<std::string> warnings;
        for (const LogCapture::Line& line : capture.lines())
            if (line.type == LogType::Warning) warnings.push_back(line.text);
        EXPECT_EQ(warnings, std::vector<std::string>{"AssestBundleManager: bundles off: the address " + base +
                                                     " has a query or a fragment, after which no path can be "
                                                     "appended; nothing downloaded"});
        EXPECT_FALSE(AssestBundleManager::scene_root);
        EXPECT_TRUE(server->requested().empty());
    }
}

TEST_F(Bundles, APhoneHasNoBundleFolder) {
    Application::platform(RuntimePlatform::Android);
    MyGameManager::bundleServerAddress = server->address();
    auto* manager = GameObject::Create("abManager")->AddComponent<AssestBundleManager>();
    bool done = false;
    manager->Init([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(manager->webLoadPath.empty());
    EXPECT_TRUE(server->requested().empty());
    Application::platform(RuntimePlatform::WindowsEditor);
    manager->Init({});
    EXPECT_EQ(manager->webLoadPath, manager->webLoadPath_win64);
}

TEST_F(Bundles, BundlesAreStoredByTheirOwnNames) {
    EXPECT_EQ(AssestBundleManager::ManifestBundleName(), "win64");
    fs::path dir = BundleFolder() / foundationcontent::kDesktopBundleFolder;
    for (const char* name : {"scene_root", "prefab_bundle", "house_bundle", "levels_bundle_2"}) {
        EXPECT_EQ(AssestBundleManager::GetTargetBundle(name), nullptr);
        AssetBundle* b = AssetBundle::LoadFromFile((dir / name).string());
        ASSERT_NE(b, nullptr) << name;
        AssestBundleManager::ConfirmAssestBundle(b);
        EXPECT_EQ(AssestBundleManager::GetTargetBundle(name), b) << name;
    }
    EXPECT_EQ(AssestBundleManager::levels_bundle_2.get(), AssestBundleManager::GetTargetBundle("levels_bundle_2"));
    EXPECT_FALSE(AssestBundleManager::levels_bundle_1);
    // The manifest bundle has no slot.
    AssetBundle* manifest = AssetBundle::LoadFromFile((dir / "win64").string());
    AssestBundleManager::ConfirmAssestBundle(manifest);
    EXPECT_EQ(AssestBundleManager::GetTargetBundle("win64"), nullptr);
    Application::platform(RuntimePlatform::WebGLPlayer);
    EXPECT_EQ(AssestBundleManager::ManifestBundleName(), "webGl");
}

// A bundle folder that cannot be made (a file stands in its way) is the one error: nothing is packed.
TEST(BundleFolderWriter, AFolderThatCannotBeMadeIsTheOneError) {
    fs::path file = foundationtest::TempPath("not-a-folder");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream(file) << "x";
    std::vector<std::string> errors = foundationcontent::WriteBundleFolder(foundationtest::ContentDir(), file.string());
    ASSERT_EQ(errors.size(), 1u);
    const std::string folder = (file / foundationcontent::kDesktopBundleFolder).string();
    EXPECT_EQ(errors[0].rfind("cannot create " + folder + ": ", 0), 0u) << errors[0];
}

}  // namespace
