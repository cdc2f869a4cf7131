// Asset bundles: writing, reading, the registry, hashes, and downloads from a local HTTP server.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <thread>

#include "Support.h"
#include "engine/crypto/Crypto.h"
#include "engine/net/Http.h"

namespace assets_test {
namespace {

using namespace std::chrono_literals;

class Bundles : public ContentTest {
protected:
    fs::path out;  // where bundles are written (and served from)
    // The base goes first, since the folder for bundles is made under its dir.
    void SetUp() override {
        ContentTest::SetUp();
        out = dir / "served";
        fs::create_directories(out);
        Content("Prefabs/wheel.prefab.json", R"({"name": "wheel", "children": [{"name": "hub"}]})");
        // The car's target path leads through the nested wheel, renamed front, to that prefab's
        // hub, so it resolves only once the nested prefab is built. The material points to an
        // asset outside Prefabs, which a bundle must list separately.
        Content("Prefabs/car.prefab.json", R"({"name": "car",
            "components": [{"type": "Kitchen", "fields": {"material": {"res": "Materials/road"}, "target": {"path": "front/hub"}}}],
            "children": [{"prefab": "Prefabs/wheel", "name": "front"}]})");
        Content("Prefabs/OtherRes/bgm.txt", "music");
        Content("Materials/road.asset.json", R"({"type": "TestMaterial", "fields": {"shader": "Road"}})");
        // Shares its last part, bgm, with the text under Prefabs/OtherRes, for the test of
        // clashing short names.
        Content("Sounds/bgm.bytes", "other bgm");
        Content("Main.scene.json", R"({"roots": []})");
        // Neither this nor the scene can go into a bundle; writing one from them gives a warning
        // each.
        Content("Prefabs/readme.md", "not content");
    }
    // Returns the written file's path. It checks with EXPECT because gtest's ASSERT macros return
    // without a value and so cannot be used in a function that returns a string.
    std::string Write(const std::string& name, const std::vector<std::string>& items) {
        auto r = WriteBundle(name, items, (out / name).string());
        EXPECT_TRUE(r.ok) << r.error;
        return (out / name).string();
    }
};

TEST_F(Bundles, WrittenFromContentFoldersAndLoadedByName) {
    auto result = WriteBundle("prefab_bundle", {"Prefabs", "Materials/road.asset.json", "Main.scene.json"},
                              (out / "prefab_bundle").string());
    ASSERT_TRUE(result.ok) << result.error;
    // Names follow the order of the items given, and within a folder they are sorted by character,
    // capitals first, so OtherRes comes before car. Extensions are dropped and the scene adds no
    // name.
    EXPECT_EQ(result.assetNames, (std::vector<std::string>{"Prefabs/OtherRes/bgm", "Prefabs/car", "Prefabs/wheel",
                                                           "Materials/road"}));
    // The hash covers the whole file, so a loader can compare it with the bytes it received.
    EXPECT_EQ(result.sha256, crypto::Sha256Hex(ReadFileText(out / "prefab_bundle")));
    EXPECT_EQ(result.warnings.size(), 2u);  // the scene and the stray file

    // Loaded with no content folder behind it: everything comes from the bundle.
    Resources::SetContentRoot((dir / "empty").string());
    AssetBundle* b = AssetBundle::LoadFromFile((out / "prefab_bundle").string(), result.sha256);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, "prefab_bundle");
    EXPECT_EQ(b->sha256(), result.sha256);
    EXPECT_EQ(b->GetAllAssetNames(), result.assetNames);
    EXPECT_EQ(AssetBundle::Find("prefab_bundle"), b);

    // By the last part of the path (what the game asks for) or by the whole path.
    GameObject* car = b->LoadAsset<GameObject>("car");
    ASSERT_NE(car, nullptr);
    // The short and the whole name must reach the same object, not two copies of it.
    EXPECT_EQ(b->LoadAsset<GameObject>("Prefabs/car"), car);
    // What a bundle hands out is a template that stays outside the world.
    EXPECT_FALSE(car->inWorld());
    auto* k = car->GetComponent<Kitchen>();
    ASSERT_TRUE(k->material);
    EXPECT_EQ(k->material->shader, "Road");
    // The material was first reached through the car's reference. The direct load below must
    // return this same object rather than build a second one.
    EXPECT_EQ(k->material->loadedCalls, 1);
    EXPECT_EQ(k->material.get(), b->LoadAsset<TestMaterial>("road"));
    EXPECT_EQ(k->target.get(), car->transform()->Find("front/hub")->gameObject());
    EXPECT_EQ(b->LoadAsset<TextAsset>("bgm")->text, "music");
    // Asking for a component type under a prefab's name gives the component on its root.
    EXPECT_EQ(b->LoadAsset<Kitchen>("car"), k);
    // Wrong kinds and unknown names answer null.
    EXPECT_EQ(b->LoadAsset<GameObject>("road"), nullptr);
    EXPECT_EQ(b->LoadAsset<TestMaterial>("car"), nullptr);
    EXPECT_EQ(b->LoadAsset<GameObject>("none"), nullptr);
    EXPECT_TRUE(b->Contains("wheel"));
    // The scene was left out with a warning when the bundle was written.
    EXPECT_FALSE(b->Contains("Main"));
}

// A clash of short names is a warning, not a failure. The short name goes to the asset from the
// item listed first, here Prefabs/OtherRes, and the other stays reachable by its whole path.
TEST_F(Bundles, NamesSharingTheirLastPartAreReported) {
    auto r = WriteBundle("b", {"Prefabs/OtherRes", "Sounds"}, (out / "b").string());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("share the name 'bgm'"), std::string::npos);
    AssetBundle* b = AssetBundle::LoadFromFile((out / "b").string());
    EXPECT_EQ(b->LoadAsset<TextAsset>("bgm")->text, "music");
    EXPECT_EQ(b->LoadAsset<TextAsset>("Sounds/bgm")->text, "other bgm");
}

TEST_F(Bundles, WriteRefusesBadInput) {
    Content("Broken/x.prefab.json", "{");
    EXPECT_NE(WriteBundle("b", {"Broken"}, (out / "b").string()).error.find("malformed JSON"), std::string::npos);
    EXPECT_NE(WriteBundle("b", {"Nothing"}, (out / "b").string()).error.find("not found"), std::string::npos);
    EXPECT_FALSE(WriteBundle("", {"Prefabs"}, (out / "b").string()).ok);
    EXPECT_FALSE(WriteBundle("a/b", {"Prefabs"}, (out / "b").string()).ok);
    EXPECT_FALSE(WriteBundle("b", {(dir / "served").string()}, (out / "b").string()).ok);  // outside the content folder
    // Each attempt above aims at this one file, so none of them may leave even a partial bundle
    // behind.
    EXPECT_FALSE(fs::exists(out / "b"));
}

TEST_F(Bundles, TheRegistryOutlivesTheWorld) {
    AssetBundle* b = AssetBundle::LoadFromFile(Write("prefab_bundle", {"Prefabs", "Materials"}));
    ASSERT_NE(b, nullptr);
    // The Ref turns false when its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> car(b->LoadAsset<GameObject>("car"));
    World::Reset();
    EXPECT_FALSE(car);
    EXPECT_EQ(AssetBundle::Find("prefab_bundle"), b);
    // The reset destroyed what had been loaded but not the bundle, which builds the car anew
    // together with the material it refers to.
    GameObject* again = b->LoadAsset<GameObject>("car");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->GetComponent<Kitchen>()->material);

    // The same file again answers the bundle held; other bytes under its name are refused, the first stays.
    EXPECT_EQ(AssetBundle::LoadFromFile((out / "prefab_bundle").string()), b);
    {
        // The name is stored inside the bundle: this file is called other yet still claims
        // prefab_bundle, and that name decides the clash.
        auto other = WriteBundle("prefab_bundle", {"Materials"}, (out / "other").string());
        ASSERT_TRUE(other.ok);
        LogCapture log;
        EXPECT_EQ(AssetBundle::LoadFromFile((out / "other").string()), nullptr);
        EXPECT_TRUE(log.Contains("another bundle named 'prefab_bundle' is already loaded"));
        EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
        EXPECT_EQ(AssetBundle::Find("prefab_bundle"), b);
    }
    // Unload, keeping or destroying what was loaded from it.
    Ref<AssetBundle> handle(b);
    Ref<GameObject> kept(again);
    // Destroys the bundle but leaves the objects loaded from it. The pointer b is dead from here
    // until the file is loaded again below.
    b->Unload(false);
    EXPECT_FALSE(handle);
    EXPECT_EQ(AssetBundle::Find("prefab_bundle"), nullptr);
    EXPECT_TRUE(kept);
    b = AssetBundle::LoadFromFile((out / "prefab_bundle").string());
    Ref<GameObject> dropped(b->LoadAsset<GameObject>("wheel"));
    // With true, the objects loaded from the bundle go down with it.
    b->Unload(true);
    EXPECT_FALSE(dropped);
}

// One way to alter a good bundle and the message it must cause; an empty message means that the
// load must succeed. With checkHash off no hash is expected, so the altered bytes get as far as
// the format checks instead of stopping at a hash mismatch.
struct TamperCase {
    const char* what;
    std::function<std::string(std::string)> change;
    bool checkHash;
    const char* logged;
};

TEST_F(Bundles, BadBytesAreRefusedAndNotStored) {
    const std::string file = Write("scene_root", {"Prefabs"});
    const std::string good = ReadFileText(file);
    const std::string hash = crypto::Sha256Hex(good);
    // The edits at bytes 9 and 12 count on the header's layout, where they hit the version and the
    // index; a change to the header has to move them too.
    const TamperCase cases[] = {
        {"one byte changed", [](std::string d) { d[d.size() - 3] ^= 1; return d; }, true, "SHA-256 mismatch"},
        {"hash in upper case still matches", [](std::string d) { return d; }, true, ""},
        {"not a bundle", [](std::string) { return std::string("<html>404</html>"); }, false, "not a bundle file"},
        {"other version", [](std::string d) { d[9] = '2'; return d; }, false, "unsupported bundle version"},
        {"truncated", [](std::string d) { return d.substr(0, d.size() - 5); }, false, "truncated"},
        {"trailing bytes", [](std::string d) { return d + "xx"; }, false, "bytes follow the last entry"},
        {"broken index", [](std::string d) { d[12] = '#'; return d; }, false, "the index is not a JSON object"},
        {"empty", [](std::string) { return std::string(); }, false, "not a bundle file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row that succeeds leaves scene_root loaded, and the check in the next row that no
        // such bundle is found would then fail.
        AssetBundle::UnloadAllAssetBundles(false);
        LogCapture log;
        std::string expected = c.checkHash ? hash : "";
        // Only the row that expects success gets the hash in capitals, showing that the comparison
        // ignores case.
        if (std::string(c.logged).empty())
            for (char& ch : expected) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        AssetBundle* b = AssetBundle::LoadFromMemory(c.change(good), expected, "test-source");
        if (std::string(c.logged).empty()) {
            EXPECT_NE(b, nullptr);
            continue;
        }
        EXPECT_EQ(b, nullptr);
        EXPECT_EQ(AssetBundle::Find("scene_root"), nullptr);
        // The label passed to LoadFromMemory must head the message, so that a reader of the log
        // can tell which source was bad.
        EXPECT_TRUE(log.Contains("AssetBundle test-source: ")) << (log.lines().empty() ? "" : log.lines()[0].text);
        EXPECT_TRUE(log.Contains(c.logged)) << (log.lines().empty() ? "" : log.lines()[0].text);
    }
}

// ---- over HTTP ----

// A local server over the folder of written bundles.
class Served : public Bundles {
protected:
    httplib::Server server;
    // Has to be joined before the fixture goes away: destroying a std::thread that is still
    // joinable terminates the process.
    std::thread thread;
    std::string base;
    void SetUp() override {
        Bundles::SetUp();
        // The engine's start-up steps Http once per frame; these tests plug in the same step once.
        static bool hooked = false;
        // SetUp runs for each test, but a second hook would step Http twice in every frame.
        if (!hooked) {
            hooked = true;
            World::AddHook(FramePhase::Input, [] { Http::Step(); });
        }
        ASSERT_TRUE(server.set_mount_point("/res/", out.string()));
        // The system picks a free port, so runs side by side do not collide. Binding here, before
        // the thread starts, makes the number known in time for the base address.
        int port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        // Listening starts on the other thread; this waits up to 5000 sleeps of a millisecond for
        // it, so the first request does not come too early.
        for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(1ms);
        base = "http://127.0.0.1:" + std::to_string(port) + "/res/";
    }
    void TearDown() override {
        StopServer();
        Bundles::TearDown();
    }
    void StopServer() {
        // Connections first, so the server does not wait out their keep-alive.
        Http::Shutdown();
        server.stop();
        // TearDown calls this again after a test that stopped the server itself. By then the
        // thread has been joined, and a second join would throw.
        if (thread.joinable()) thread.join();
    }
    // Frames until the request is done, within five seconds of real time.
    static bool StepUntilDone(const std::shared_ptr<AssetBundleRequest>& r) {
        // The limit is in real time because the network runs by the real clock, while each step
        // moves the world by a fixed 0.02 s.
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            World::Step(0.02f);
            if (r->isDone()) {
                World::Step(0.02f);  // its completion runs at the start of a frame
                return true;
            }
            // Gives the server's thread time to work instead of spinning through frames.
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // The manifest "win64" listing scene_root then prefab_bundle, and a stale hash for levels_bundle_1.
    AssetBundleManifest* FetchManifest() {
        // No expected hash is passed: the manifest is where the hashes of the other bundles come
        // from. Answers null on a timeout or a failed load.
        auto r = AssetBundle::LoadFromUrl(base + "win64");
        if (!StepUntilDone(r) || !r->assetBundle()) return nullptr;
        return r->assetBundle()->GetManifest();
    }
};

TEST_F(Served, ManifestThenBundlesInItsOrder) {
    const std::string scene = Write("scene_root", {"Prefabs/car.prefab.json", "Prefabs/wheel.prefab.json"});
    const std::string prefabs = Write("prefab_bundle", {"Prefabs/OtherRes", "Materials"});
    // Must follow both writes, since the manifest records the hashes of the finished files.
    ASSERT_TRUE(WriteManifestBundle("win64", {scene, prefabs}, (out / "win64").string()).ok);

    AssetBundleManifest* manifest = FetchManifest();
    ASSERT_NE(manifest, nullptr);
    // The order is the one given to WriteManifestBundle, not the alphabetical one, which would put
    // prefab_bundle first.
    EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"scene_root", "prefab_bundle"}));
    EXPECT_EQ(manifest->GetAssetBundleHash("scene_root"), crypto::Sha256Hex(ReadFileText(scene)));
    // Fetched again (after a reload of the scene, say): the same manifest bundle.
    EXPECT_EQ(FetchManifest(), manifest);
    // Only win64 itself is held; reading a manifest loads none of the bundles it lists.
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);

    AssetBundle* got = nullptr;
    bool called = false;
    auto r = AssetBundle::Download(base, "scene_root", *manifest, [&](AssetBundle* b) {
        called = true;
        got = b;
    });
    EXPECT_FALSE(called);  // never inside the call
    ASSERT_TRUE(StepUntilDone(r));
    EXPECT_TRUE(called);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got, r->assetBundle());
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(got->name, "scene_root");
    EXPECT_NE(got->LoadAsset<GameObject>("car"), nullptr);

    // Held bundles are answered without a download, on the next frame.
    called = false;
    // Sets called only if the callback receives the very bundle already held, so one flag checks
    // both the call and its argument.
    auto again = AssetBundle::Download(base, "scene_root", *manifest, [&](AssetBundle* b) { called = b == got; });
    EXPECT_FALSE(called);
    // A single frame has to be enough here, where a real download needs StepUntilDone.
    World::Step(0.02f);
    EXPECT_TRUE(called);
    EXPECT_EQ(again->assetBundle(), got);
}

TEST_F(Served, TamperedMissingUnlistedAndDeadAreAnsweredAsMissing) {
    const std::string scene = Write("scene_root", {"Prefabs"});
    const std::string level = Write("levels_bundle_1", {"Materials"});
    ASSERT_TRUE(WriteManifestBundle("win64", {scene, level}, (out / "win64").string()).ok);
    AssetBundleManifest* manifest = FetchManifest();
    ASSERT_NE(manifest, nullptr);
    // After the manifest was made: scene_root is replaced by other bytes, levels_bundle_1 disappears.
    Write("scene_root", {"Materials"});
    fs::remove(level);

    struct Case {
        const char* bundle;
        const char* logged;
        const char* detail;
    };
    // The first two rows fail on what the server sends back, so their messages carry the address.
    // The last two fail on the name alone and are reported by that name; their detail is empty
    // because the first text already says it all.
    const Case cases[] = {
        {"scene_root", "AssetBundle http://127.0.0.1:", "SHA-256 mismatch"},
        {"levels_bundle_1", "AssetBundle download failed: http://127.0.0.1:", "levels_bundle_1: HTTP/1.1 404"},
        {"house_bundle", "AssetBundle 'house_bundle': not listed in the manifest", ""},
        {"../win64", "AssetBundle '../win64': not a valid bundle name", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundle);
        LogCapture log;
        bool called = false;
        // A non-null marker that is never dereferenced: only a callback that really passes null
        // can turn it into null.
        AssetBundle* got = reinterpret_cast<AssetBundle*>(1);
        auto r = AssetBundle::Download(base, c.bundle, *manifest, [&](AssetBundle* b) {
            called = true;
            got = b;
        });
        ASSERT_TRUE(StepUntilDone(r));
        EXPECT_TRUE(called);
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(r->assetBundle(), nullptr);
        EXPECT_FALSE(r->error().empty());
        EXPECT_EQ(AssetBundle::Find(c.bundle), nullptr);
        EXPECT_TRUE(log.Contains(c.logged)) << (log.lines().empty() ? "nothing logged" : log.lines()[0].text);
        EXPECT_TRUE(log.Contains(c.detail)) << (log.lines().empty() ? "nothing logged" : log.lines()[0].text);
    }

    // A server that is gone.
    StopServer();
    LogCapture log;
    // levels_bundle_1 is listed in the manifest, so the request gets past the name checks and
    // fails on the connection. No callback is given; the request object alone must report the end.
    auto r = AssetBundle::Download(base, "levels_bundle_1", *manifest);
    ASSERT_TRUE(StepUntilDone(r));
    EXPECT_EQ(r->assetBundle(), nullptr);
    EXPECT_TRUE(log.Contains("AssetBundle download failed: " + base + "levels_bundle_1"));
    // Failed downloads must leave the pending count as well, or it would never return to zero.
    EXPECT_EQ(AssetBundle::PendingDownloads(), 0u);
}

}  // namespace
}  // namespace assets_test
