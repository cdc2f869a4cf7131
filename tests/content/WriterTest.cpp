// What the content program writes loads back as the same objects.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/Writer.h"
#include "engine/assets/Resources.h"
#include "engine/core/Core.h"
#include "game/Registration.h"

using namespace engine;

namespace {

// Carries one field of each kind the round trip has to keep: numbers, text, a colour, a list, and
// references to an object, a component and a prefab.
struct Holder : Behaviour {
    RW_COMPONENT(Holder, Behaviour)
    int count = 0;
    float speed = 0;
    std::string label;
    Color tint;
    std::vector<int> ids;
    Ref<GameObject> child;
    Ref<Holder> self;
    Ref<GameObject> prefab;
    // Writing and loading both go through this list, so a field left out here would be neither
    // saved nor restored.
    void VisitFields(FieldVisitor& v) override {
        v("count", count);
        v("speed", speed);
        v("label", label);
        v("tint", tint);
        v("ids", ids);
        v("child", child);
        v("self", self);
        v("prefab", prefab);
    }
};

// Points the writer and the loader at the same fresh folder, so each test reads back just what it
// wrote itself.
struct WriterTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        game::RegisterAllTypes();
        // Loading creates components from their type names, so this test-only type has to be
        // registered beside the game's own.
        TypeRegistry::Add<Holder>();
        World::Reset();
        // The process id keeps test processes running at the same time out of each other's
        // folders; the removal below clears leftovers of an earlier process that had the same id.
        dir = std::filesystem::temp_directory_path() / ("runway-writer-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        content::SetOutputRoot(dir.string());
        Resources::SetContentRoot(dir.string());
    }
    void TearDown() override {
        World::Reset();
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

TEST_F(WriterTest, PrefabRoundTripKeepsFieldsPoseAndReferences) {
    // Written as a prefab of its own, so that root's reference to it leads to another file and not
    // into root's own tree.
    GameObject* other = GameObject::Create("other", false);
    content::WritePrefab("Prefabs/other", other);

    GameObject* root = GameObject::Create("root", false);
    root->tag = "Player";
    root->layer = 12;
    GameObject* kid = GameObject::Create("kid", false);
    kid->transform()->SetParent(root->transform(), false);
    kid->transform()->localPosition({1, 2, 3});
    kid->transform()->localEulerAngles({0, 90, 0});
    kid->transform()->localScale({2, 2, 2});
    kid->SetActive(false);
    auto* h = root->AddComponent<Holder>();
    h->count = 7;
    h->speed = 1.5f;
    h->label = "雪人";
    h->tint = Color(1, 0.5f, 0, 1);
    h->ids = {3, 1, 2};
    h->child = kid;
    h->self = h;
    h->prefab = other;
    // The component's enabled flag and the kid's active flag are separate states; both are set
    // away from their usual true so that a lost value shows.
    h->enabled(false);
    content::WritePrefab("Prefabs/root", root);
    EXPECT_EQ(content::Finish(), 0);

    GameObject* loaded = Resources::Load<GameObject>("Prefabs/root");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->tag, "Player");
    EXPECT_EQ(loaded->layer, 12);
    auto* lh = loaded->GetComponent<Holder>();
    ASSERT_NE(lh, nullptr);
    EXPECT_FALSE(lh->enabled());
    EXPECT_EQ(lh->count, 7);
    EXPECT_FLOAT_EQ(lh->speed, 1.5f);
    EXPECT_EQ(lh->label, "雪人");
    EXPECT_EQ(lh->tint, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(lh->ids, (std::vector<int>{3, 1, 2}));
    Transform* lk = loaded->transform()->Find("kid");
    ASSERT_NE(lk, nullptr);
    EXPECT_FALSE(lk->gameObject()->activeSelf());
    EXPECT_EQ(lk->localPosition(), Vector3(1, 2, 3));
    // Compared with a tolerance, since an angle converted to a rotation and back need not return
    // bit for bit.
    EXPECT_NEAR(lk->localEulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(lk->localScale(), Vector3(2, 2, 2));
    // References inside the tree must land on the loaded copies: child on the loaded kid, self on
    // the loaded component. The prefab reference must give the same object as loading that path
    // directly.
    EXPECT_EQ(lh->child.get(), lk->gameObject());
    EXPECT_EQ(lh->self.get(), lh);
    EXPECT_EQ(lh->prefab.get(), Resources::Load<GameObject>("Prefabs/other"));
}

// A is added before B yet refers to B's child, so the reference crosses roots and points forward
// to one that comes later.
TEST_F(WriterTest, SceneRootsReferToEachOtherByPath) {
    GameObject* a = GameObject::Create("A", false);
    GameObject* b = GameObject::Create("B", false);
    GameObject* bc = GameObject::Create("c", false);
    bc->transform()->SetParent(b->transform(), false);
    a->AddComponent<Holder>()->child = bc;
    content::AddSceneRoot("TestScene", a);
    content::AddSceneRoot("TestScene", b);
    EXPECT_EQ(content::Finish(), 0);
    // Clears the objects built above, so that the lookups by name below can find only what the
    // scene file brought back.
    World::Reset();
    ASSERT_TRUE(World::LoadSceneNow("TestScene"));
    GameObject* la = GameObject::Find("A");
    ASSERT_NE(la, nullptr);
    EXPECT_EQ(la->GetComponent<Holder>()->child.get(), GameObject::Find("B/c"));
}

// The loose object is neither under root nor written as a prefab, so the reference has nothing to
// name it by; the writer counts one problem and logs the object's name.
TEST_F(WriterTest, ReferenceOutsideTheTreeIsAProblem) {
    LogCapture capture;
    GameObject* loose = GameObject::Create("loose", false);
    GameObject* root = GameObject::Create("root", false);
    root->AddComponent<Holder>()->child = loose;
    // The count is compared with its value before the write, so problems counted earlier in the
    // process do not matter.
    int before = content::ProblemCount();
    content::WritePrefab("Prefabs/bad", root);
    EXPECT_EQ(content::ProblemCount(), before + 1);
    EXPECT_TRUE(capture.Contains("loose"));
}
