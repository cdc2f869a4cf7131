/*
 * Checks the order in which the engine calls component hooks, and what activation, destruction,
 * cloning and scene loads do to them. The probes append "id.Hook" entries to the vector behind the
 * journal pointer, which the fixture aims at its own log for the length of a test. A test builds
 * objects, steps the world and compares the log, clearing it in between so that each comparison
 * covers one action. The length of a step matters too: a fixed update falls due every 0.02 s, so
 * shorter steps can pass without one.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"

using namespace engine;

namespace {

// Null outside a test, in which case the hooks record nothing.
std::vector<std::string>* journal = nullptr;

class Probe : public Behaviour {
    RW_COMPONENT(Probe, Behaviour)
    std::string id = "p";
    Ref<GameObject> other;
    Ref<Probe> peer;
    bool throwInUpdate = false;
    void VisitFields(FieldVisitor& v) override {
        v("id", id);
        v("other", other);
        v("peer", peer);
    }
    void Log(const std::string& what) {
        if (journal) journal->push_back(id + "." + what);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override {
        Log("Update");
        // Thrown after the entry is written, so the log shows the call even when it fails.
        if (throwInUpdate) throw std::runtime_error("boom in update");
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

// A behaviour that destroys and creates objects from its update.
struct Spawner : Behaviour {
    RW_COMPONENT(Spawner, Behaviour)
    Ref<GameObject> victim;
    int spawned = 0;
    void Update() override {
        // The handle goes empty once the object is destroyed, so this happens in the first update
        // only.
        if (victim) DestroyImmediate(victim.get());
        // Compares before counting up: updates one to three see 0, 1 and 2 and spawn, and later
        // ones do not.
        if (spawned++ < 3) GameObject::Create("spawn")->AddComponent<Probe>();
    }
};

// Frame hooks declared in the ways game code declares them: protected, inherited from a declared base, and on a
// class below a declared one that has no declaration of its own.
class OnlyUpdate : public Behaviour {
    RW_COMPONENT(OnlyUpdate, Behaviour)
protected:
    void Update() override {
        if (journal) journal->push_back(gameObject()->name + ".Update");
    }
};
class LateToo : public OnlyUpdate {
    RW_COMPONENT(LateToo, OnlyUpdate)
protected:
    void LateUpdate() override {
        if (journal) journal->push_back(gameObject()->name + ".LateUpdate");
    }
};
class Undeclared : public OnlyUpdate {
protected:
    void FixedUpdate() override {
        if (journal) journal->push_back(gameObject()->name + ".FixedUpdate");
    }
};

class Lifecycle : public ::testing::Test {
protected:
    std::vector<std::string> log;
    void SetUp() override {
        // Resetting before the journal is set keeps hooks of leftover objects out of the new log.
        World::Reset();
        journal = &log;
    }
    void TearDown() override {
        // Here the reset also comes first, while log still exists for hooks that fire during it.
        // The pointer has to be cleared afterwards, as log dies with the fixture.
        World::Reset();
        journal = nullptr;
    }
    // The name becomes the id only after AddComponent has returned. On an active object Awake and
    // OnEnable have run by then and are logged under the default "p"; later hooks use the name.
    Probe* Make(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent, false);
        auto* p = go->AddComponent<Probe>();
        p->id = name;
        return p;
    }
};

}  // namespace

TEST_F(Lifecycle, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
    Make("a");
    // Awake and OnEnable run inside AddComponent, before the caller could set any field.
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    log.clear();
    World::Step(0.02f);
    // A step of 0.02 s holds exactly one fixed update, and Start comes before that one too, not
    // only before Update.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, EveryOverriddenFrameHookRunsWhateverWayItIsDeclared) {
    GameObject::Create("u")->AddComponent<OnlyUpdate>();
    GameObject::Create("l")->AddComponent<LateToo>();
    GameObject::Create("x")->AddComponent(std::make_unique<Undeclared>());
    World::Step(0.02f);
    // Each pass goes through all objects before the next pass begins, and within a pass they
    // follow the order in which they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"x.FixedUpdate", "u.Update", "l.Update", "x.Update", "l.LateUpdate"}));
    // Disabled and enabled again within a frame: called once per pass, in the new order.
    log.clear();
    Behaviour* u = World::roots()[0]->GetComponent<OnlyUpdate>();
    u->enabled(false);
    // Enabling puts the component at the end of the order, so "u" moves behind "l" and "x". The
    // short step that follows has no fixed update due.
    u->enabled(true);
    World::Step(0.001f);
    EXPECT_EQ(log, (std::vector<std::string>{"l.Update", "x.Update", "u.Update", "l.LateUpdate"}));
}

TEST_F(Lifecycle, SetActiveFiresOnlyOnHierarchyChange) {
    Probe* parent = Make("parent");
    Probe* child = Make("child", parent->transform());
    // Gets the Start calls out of the way, so that the last step in this test logs only Update and
    // LateUpdate.
    World::Step(0.001f);
    log.clear();
    child->gameObject()->SetActive(true);  // already active: nothing
    EXPECT_TRUE(log.empty());
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));
    log.clear();
    // This changes only the child's own flag, with no hook, as it was already inactive through its
    // parent. It shows afterwards: activating the parent no longer brings the child back.
    child->gameObject()->SetActive(false);  // parent already inactive: nothing
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"parent.OnEnable"}));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    log.clear();
    World::Step(0.001f);
    EXPECT_EQ(log, (std::vector<std::string>{"parent.Update", "parent.LateUpdate"}));
}

TEST_F(Lifecycle, EnabledIsSeparateFromActivation) {
    Probe* p = Make("p");
    World::Step(0.01f);
    log.clear();
    p->enabled(false);
    World::Step(0.01f);
    // A single entry for a whole step: the disabled component gets no Update or LateUpdate, though
    // its object stays active.
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable"}));
    EXPECT_TRUE(p->gameObject()->activeSelf());
    log.clear();
    p->enabled(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnEnable"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesWhenFirstActivated) {
    GameObject* go = GameObject::Create("x");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    // The object is inactive, so Awake has not run yet and will already see this id, unlike in
    // Make.
    p->id = "x";
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredAndHandlesGoEmpty) {
    Probe* p = Make("p");
    Ref<Probe> ref(p);
    Ref<GameObject> goRef(p->gameObject());
    World::Step(0.001f);
    log.clear();
    Destroy(p->gameObject());
    EXPECT_TRUE(ref);  // alive until the end of the frame
    World::Step(0.001f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    // An object marked for destruction still takes part in the rest of its frame; OnDisable and
    // OnDestroy follow at the end.
    EXPECT_EQ(log, (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
    // Going through an empty handle throws instead of touching the destroyed object.
    EXPECT_THROW(ref->Update(), NullReferenceError);
}

TEST_F(Lifecycle, DestroyImmediateAndComponentDestroy) {
    Probe* p = Make("p");
    GameObject* go = p->gameObject();
    Ref<Probe> ref(p);
    // Destroying a component leaves its object alive; the object goes only with the second call.
    DestroyImmediate(p);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    Ref<GameObject> g(go);
    DestroyImmediate(go);
    EXPECT_FALSE(g);
}

TEST_F(Lifecycle, DelayedDestroy) {
    Probe* p = Make("p");
    Ref<Probe> ref(p);
    // After two steps 0.04 s have passed, short of the delay; the third brings it to 0.06 s.
    Destroy(p->gameObject(), 0.05f);
    World::Step(0.02f);
    World::Step(0.02f);
    EXPECT_TRUE(ref);
    World::Step(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ExceptionInHookIsLoggedAndFrameGoesOn) {
    LogCapture capture;
    Probe* a = Make("a");
    Make("b");
    a->throwInUpdate = true;
    World::Step(0.01f);
    EXPECT_TRUE(capture.Contains("boom in update"));
    // "b" comes after "a" in the pass, so its entry shows that the exception did not cut the pass
    // short. The next check shows that "a" itself is not dropped from later passes.
    EXPECT_NE(std::find(log.begin(), log.end(), "b.Update"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "a.LateUpdate"), log.end());
}

TEST_F(Lifecycle, ChangesOfTheTreeDuringAWalkAreSafe) {
    Probe* victim = Make("victim");
    auto* s = GameObject::Create("s")->AddComponent<Spawner>();
    s->victim = victim->gameObject();
    Make("after");
    // The first frame both destroys the victim, which stands before the spawner in the order, and
    // adds a new object, all while the update pass is running.
    World::RunFrames(5, 0.01f);
    EXPECT_FALSE(s->victim);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 5u);  // s, after, 3 spawns
}

TEST_F(Lifecycle, FixedStepsFollowTheAccumulator) {
    Make("f");
    World::Step(0.05f);  // two fixed steps, 0.01 left
    int fixed = std::count(log.begin(), log.end(), "f.FixedUpdate");
    EXPECT_EQ(fixed, 2);
    log.clear();
    // The 0.01 s left over plus this step make 0.02 s, enough for one more fixed update.
    World::Step(0.01f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "f.FixedUpdate"), 1);
    log.clear();
    // One second would hold 50 fixed updates.
    World::Step(1.0f);  // capped at eight
    EXPECT_EQ(std::count(log.begin(), log.end(), "f.FixedUpdate"), 8);
    log.clear();
    Time::timeScale = 0;
    // At time scale zero no scaled time passes, so no fixed update falls due, while the unscaled
    // delta still shows the real step.
    World::Step(0.1f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "f.FixedUpdate"), 0);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
}

TEST_F(Lifecycle, InstantiateCopiesRemapsAndWakesBeforeStart) {
    // Passing false makes an object outside the world, as prefabs are, so adding components to it
    // wakes nothing.
    GameObject* prefab = GameObject::Create("prefab", false);
    GameObject* child = GameObject::Create("child", false);
    child->transform()->SetParent(prefab->transform(), false);
    child->transform()->localPosition({1, 2, 3});
    auto* root = prefab->AddComponent<Probe>();
    root->id = "root";
    auto* inner = child->AddComponent<Probe>();
    inner->id = "inner";
    GameObject* outside = GameObject::Create("outside");
    // Two references point inside the copied tree and one outside it; the copy has to redirect the
    // first two to its own objects and keep the third.
    root->other = child;
    root->peer = inner;
    inner->other = outside;
    EXPECT_TRUE(log.empty());  // assets never wake

    GameObject* copy = Instantiate(prefab);
    EXPECT_EQ(copy->name, "prefab(Clone)");
    // The entries carry "root" and "inner" instead of the default "p", so the fields are copied
    // before Awake runs. Each object finishes Awake and OnEnable before the next begins, parent
    // first.
    EXPECT_EQ(log, (std::vector<std::string>{"root.Awake", "root.OnEnable", "inner.Awake", "inner.OnEnable"}));
    auto* croot = copy->GetComponent<Probe>();
    Transform* cchild = copy->transform()->Find("child");
    ASSERT_NE(cchild, nullptr);
    EXPECT_EQ(croot->other.get(), cchild->gameObject());
    EXPECT_EQ(croot->peer.get(), cchild->GetComponent<Probe>());
    EXPECT_EQ(cchild->GetComponent<Probe>()->other.get(), outside);  // outside the tree: unchanged
    EXPECT_EQ(cchild->localPosition(), Vector3(1, 2, 3));
    log.clear();
    World::Step(0.01f);
    EXPECT_EQ(log.front(), "root.Start");
}

TEST_F(Lifecycle, InstantiateUnderParentWithAndWithoutWorldPose) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->position({10, 0, 0});
    GameObject* src = GameObject::Create("src");
    src->transform()->position({1, 0, 0});
    // With false the source's pose counts as local to the parent, so x is 10 + 1 = 11; with true
    // the world position (1, 0, 0) is kept.
    EXPECT_EQ(Instantiate(src, parent->transform(), false)->transform()->position(), Vector3(11, 0, 0));
    EXPECT_EQ(Instantiate(src, parent->transform(), true)->transform()->position(), Vector3(1, 0, 0));
    // The position given here is in world space even though a parent is passed, so the parent's
    // offset of 10 is not added.
    GameObject* placed = Instantiate(src, Vector3(0, 5, 0), Quaternion::Euler(0, 90, 0), parent->transform());
    EXPECT_EQ(placed->transform()->position(), Vector3(0, 5, 0));
    // The three copies; the source itself was never put under the parent.
    EXPECT_EQ(parent->transform()->childCount(), 3);
}

TEST_F(Lifecycle, SceneReloadKeepsOnlyObjectsMarkedToSurvive) {
    int loads = 0;
    // The loader makes one root object named after the scene and counts its calls; returning true
    // reports success.
    World::SetSceneLoader([&](const std::string& name) {
        ++loads;
        GameObject::Create(name + "_root");
        return true;
    });
    World::LoadSceneNow("Main");
    Probe* keeper = Make("keeper");
    DontDestroyOnLoad(keeper->gameObject());
    // Held as a handle because the reload creates another object of the same name, which a lookup
    // could not tell from the old one.
    Ref<GameObject> first(GameObject::Find("Main_root"));
    World::LoadScene("Main");
    EXPECT_TRUE(first);  // deferred to the end of the frame
    World::Step(0.01f);
    EXPECT_FALSE(first);
    EXPECT_TRUE(Ref<Probe>(keeper));
    EXPECT_NE(GameObject::Find("Main_root"), nullptr);
    // One immediate load and one deferred; the request itself must not cause an additional call.
    EXPECT_EQ(loads, 2);
}
