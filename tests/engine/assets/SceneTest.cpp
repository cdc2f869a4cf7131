// Scenes from content: the whole scene wakes before any Start, references cross roots, reloads.
#include <algorithm>

#include "Support.h"

namespace assets_test {
namespace {

// Each test starts with the scene Main on disk: probe "a" sits on First, "b" on Second, "c" comes
// in through the prefab under Second, and "d" sits on an inactive child. Their journal entries
// tell which of them woke and in what order.
class Scenes : public ContentTest {
protected:
    // The base SetUp has to run first, as it chooses the folder that Content writes into.
    void SetUp() override {
        ContentTest::SetUp();
        Content("Prefabs/screen.prefab.json",
                R"({"name": "screen", "components": [{"type": "Probe", "fields": {"id": "c"}}]})");
        Content("Main.scene.json", R"({"roots": [
            {"name": "First", "components": [{"type": "Probe", "fields": {"id": "a", "findInAwake": "Second/screen"}}]},
            {"name": "Second", "components": [{"type": "Probe", "fields": {"id": "b", "other": {"path": "First"}}}],
             "children": [{"prefab": "Prefabs/screen"}, {"name": "off", "active": false,
                           "components": [{"type": "Probe", "fields": {"id": "d"}}]}]}
        ]})");
    }
    // Gives the position of the first matching entry, or -1 if there is none.
    // EXPECT_GT(IndexOf(x), IndexOf(y)) therefore also fails when x was never recorded.
    static long IndexOf(const std::string& entry) {
        auto it = std::find(journal.begin(), journal.end(), entry);
        return it == journal.end() ? -1 : it - journal.begin();
    }
};

TEST_F(Scenes, AwakeAndOnEnableOfTheWholeSceneBeforeAnyStart) {
    ASSERT_TRUE(World::LoadSceneNow("Main"));
    EXPECT_EQ(World::activeSceneName(), "Main");
    // Built and woken at once; the first Awake already finds objects of later roots.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.found Second/screen", "a.OnEnable", "b.Awake",
                                                 "b.OnEnable", "c.Awake", "c.OnEnable"}));
    // Loading alone records no Start; the first step after it does.
    World::Step(0.02f);
    for (const char* s : {"a.Start", "b.Start", "c.Start"}) EXPECT_GT(IndexOf(s), IndexOf("c.OnEnable")) << s;
    // The inactive child never woke.
    EXPECT_EQ(IndexOf("d.Awake"), -1);
    // References cross roots; every root is in the world.
    GameObject* second = GameObject::Find("Second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<Probe>()->other.get(), GameObject::Find("First"));
    EXPECT_EQ(World::roots().size(), 2u);
    EXPECT_TRUE(second->transform()->Find("screen")->gameObject()->inWorld());
}

TEST_F(Scenes, ReloadReplacesTheSceneAndKeepsSurvivors) {
    ASSERT_TRUE(World::LoadSceneNow("Main"));
    // The handle follows this one object, whereas a lookup by name would also find the First of
    // the reloaded scene.
    Ref<GameObject> first(GameObject::Find("First"));
    GameObject* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    World::Step(0.02f);
    // Entries of the first load would otherwise satisfy the checks below, which look for the first
    // match.
    journal.clear();

    World::LoadScene("Main");  // at the end of the frame
    EXPECT_TRUE(first);
    World::Step(0.02f);
    EXPECT_FALSE(first);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_NE(GameObject::Find("First"), nullptr);
    // First and Second of the new scene, plus the keeper.
    EXPECT_EQ(World::roots().size(), 3u);
    // The swap came at the end of that step, so the new objects have to wait for the next one to
    // get their Start.
    EXPECT_EQ(IndexOf("a.Start"), -1);
    World::Step(0.02f);
    EXPECT_GT(IndexOf("a.Start"), IndexOf("c.OnEnable"));
}

TEST_F(Scenes, MissingOrBrokenScenesAreLogged) {
    {
        LogCapture log;
        EXPECT_FALSE(World::LoadSceneNow("Nowhere"));
        EXPECT_TRUE(log.Contains("Scene 'Nowhere': no file Nowhere.scene.json"));
    }
    {
        Content("Broken.scene.json", R"({"roots": [)");
        LogCapture log;
        EXPECT_FALSE(World::LoadSceneNow("Broken"));
        EXPECT_TRUE(log.Contains("Broken.scene.json: malformed JSON"));
    }
    {
        // A bare array of roots is a scene too; a faulty root is skipped, the rest loads.
        Content("Partial.scene.json", R"([{"name": "ok"}, "junk", {"name": "ok2", "components": [{"type": "Gone"}]}])");
        LogCapture log;
        EXPECT_TRUE(World::LoadSceneNow("Partial"));
        EXPECT_NE(GameObject::Find("ok"), nullptr);
        EXPECT_NE(GameObject::Find("ok2"), nullptr);
        EXPECT_TRUE(log.Contains("Partial.scene.json: (root): an object node must be a JSON object"));
        // An unknown component costs only itself: its object ok2 is still built, as checked above.
        EXPECT_TRUE(log.Contains("Partial.scene.json: ok2: unknown component type 'Gone'"));
    }
}

}  // namespace
}  // namespace assets_test
