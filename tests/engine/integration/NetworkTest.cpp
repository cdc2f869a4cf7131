// Routines waiting on the network, and content fetched as asset bundles from a local server, built into a
// live object whose animator plays.
#include <memory>
#include <string>

#include "IntegrationFixture.h"
#include "engine/anim/Anim.h"

namespace integration {
namespace {

// Waits on one request the way game code does (through the named awaiter: see engine/core/Routine.h).
class Fetcher : public Behaviour {
    RW_COMPONENT(Fetcher, Behaviour)
    std::string body;
    long status = -1;
    bool resumed = false;
    int resumedFrame = -1;
    Routine Fetch(std::string url) {
        auto request = Http::Get(url);
        RW_WAIT_UNTIL([request] { return request->isDone(); });
        resumed = true;
        resumedFrame = Time::frameCount;
        body = request->text();
        status = request->responseCode();
    }
};

class RoutineWaits : public ServedTest {};

TEST_F(RoutineWaits, ARoutineResumesWhenItsRequestIsDone) {
    server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"level":3})", "application/json");
    });
    Listen();
    struct Case {
        const char* path;
        long status;
        std::string body;
    } cases[] = {{"/config", 200, R"({"level":3})"}, {"/missing", 404, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto* f = GameObject::Create("net")->AddComponent<Fetcher>();
        f->StartCoroutine(f->Fetch(base + c.path));
        EXPECT_FALSE(f->resumed);  // never inside the call: the request is stepped by the frame loop
        ASSERT_TRUE(StepUntil([f] { return f->resumed; }));
        EXPECT_EQ(f->status, c.status);
        if (c.status == 200) {
            EXPECT_EQ(f->body, c.body);
        }
        EXPECT_EQ(f->resumedFrame, Time::frameCount);
    }

    // A routine whose behaviour is gone never resumes, and its request still ends cleanly.
    auto* gone = GameObject::Create("gone")->AddComponent<Fetcher>();
    gone->StartCoroutine(gone->Fetch(base + "/config"));
    Ref<Fetcher> ref(gone);
    Destroy(gone->gameObject());
    ASSERT_TRUE(StepUntil([] { return Http::PendingCount() == 0; }));
    World::RunFrames(2, 0.02f);
    EXPECT_FALSE(ref);
}

// Fetches the manifest, then one bundle it lists, then builds the prefab and plays a state, as the game's
// loader does.
class Loader : public Behaviour {
    RW_COMPONENT(Loader, Behaviour)
    std::string base;
    Ref<GameObject> girl;
    std::string failure;
    Routine Load() {
        auto manifestRequest = AssetBundle::LoadFromUrl(base + "win64");
        RW_WAIT_UNTIL([manifestRequest] { return manifestRequest->isDone(); });
        AssetBundle* manifestBundle = manifestRequest->assetBundle();
        AssetBundleManifest* manifest = manifestBundle ? manifestBundle->GetManifest() : nullptr;
        if (!manifest) {
            failure = "manifest: " + manifestRequest->error();
            co_return;
        }
        auto request = AssetBundle::Download(base, "girl_bundle", *manifest);
        RW_WAIT_UNTIL([request] { return request->isDone(); });
        AssetBundle* bundle = request->assetBundle();
        GameObject* prefab = bundle ? bundle->LoadAsset<GameObject>("girl") : nullptr;
        if (!prefab) {
            failure = "bundle: " + request->error();
            co_return;
        }
        GameObject* copy = Instantiate(prefab, Vector3(0, 0, 2), Quaternion::identity());
        girl = Ref<GameObject>(copy);
        copy->transform()->Find("model")->gameObject()->GetComponent<Animator>()->Play("Dance_1");
    }
};

class ServedBundles : public ServedTest {};

TEST_F(ServedBundles, AServedBundleBuildsAPrefabWhoseAnimatorPlays) {
    // Content written to disk, packed into a bundle with its manifest; the game's content folder is empty.
    const fs::path content = folder / "content";
    WriteFile(content / "Anim/girl.asset.json", R"({"type": "AnimatorController", "fields": {
        "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
            {"name": "Idle", "clip": "idle", "length": 1.0, "loop": true},
            {"name": "Dance_1", "clip": "dance", "length": 0.5, "loop": false}]}]}})");
    WriteFile(content / "Prefabs/girl.prefab.json", R"({"name": "girl", "children": [{"name": "model",
        "components": [{"type": "Animator", "fields": {"runtimeAnimatorController": {"res": "Anim/girl"}}}]}]})");
    const fs::path served = folder / "served";
    BundleWriteResult written =
        WriteBundle("girl_bundle", {"Prefabs", "Anim"}, (served / "girl_bundle").string(), content.string());
    ASSERT_TRUE(written.ok) << written.error;
    ASSERT_TRUE(WriteManifestBundle("win64", {(served / "girl_bundle").string()}, (served / "win64").string()).ok);
    fs::create_directories(folder / "empty");
    Resources::SetContentRoot((folder / "empty").string());
    Listen();

    auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
    loader->base = base + "/res/";
    loader->StartCoroutine(loader->Load());
    ASSERT_TRUE(StepUntil([loader] { return loader->girl || !loader->failure.empty(); }));
    ASSERT_EQ(loader->failure, "");

    GameObject* girl = loader->girl.get();
    EXPECT_EQ(girl->name, "girl(Clone)");
    EXPECT_TRUE(girl->activeInHierarchy());
    EXPECT_EQ(girl->transform()->position(), Vector3(0, 0, 2));
    auto* animator = girl->GetComponentInChildren<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
    EXPECT_EQ(animator->runtimeAnimatorController(),
              AssetBundle::Find("girl_bundle")->LoadAsset<AnimatorController>("girl"));
    // Played in the frame it was built (a routine step, before the frame's end): one frame on it is 0.02 s in.
    AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(state.name, "Dance_1");
    EXPECT_FLOAT_EQ(state.length, 0.5f);
    EXPECT_NEAR(state.normalizedTime, 0.04f, 1e-4f);
    World::RunFrames(30, 0.02f);
    state = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(state.name, "Dance_1");
    EXPECT_FLOAT_EQ(state.normalizedTime, 1.0f);  // played through: it holds at its end
}

}  // namespace
}  // namespace integration
