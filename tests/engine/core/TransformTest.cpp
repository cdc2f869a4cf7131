/*
 * Checks positions, rotations and activity through a tree of objects, along with reparenting,
 * lookup by path and component queries by type. World poses and activity are kept between queries,
 * so two tests apply a chain of changes and compare each answer with a slow reference worked out
 * from local values alone. The other tests use small numbers that can be followed by hand. The
 * fixture resets the World around each test, which also keeps name lookups from meeting objects of
 * an earlier one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Core.h"

using namespace engine;

namespace {
// Compares each axis on its own with a tolerance of 0.001, enough to absorb float rounding in
// sines, cosines and matrix products.
void ExpectVec(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}
struct A : Behaviour { RW_COMPONENT(A, Behaviour) };
struct B : A { RW_COMPONENT(B, A) };
// An interface mixed into components, and a class without a declaration of its own.
struct Steerable {
    virtual ~Steerable() = default;
};
struct C : A, Steerable { RW_COMPONENT(C, A) };
// Without RW_COMPONENT it inherits what B declares, so queries for Plain itself must still tell it
// from a B.
struct Plain : B {};
struct TransformTest : ::testing::Test {
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};
}  // namespace

TEST_F(TransformTest, WorldPoseThroughParents) {
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    b->SetParent(a, false);
    a->position({1, 0, 0});
    // A turn of 90 degrees about Y carries +Z to +X.
    a->localEulerAngles({0, 90, 0});
    a->localScale({2, 2, 2});
    b->localPosition({0, 0, 1});
    // Scale first, then rotation, then position: (0,0,1) becomes (0,0,2), then (2,0,0), and adding
    // (1,0,0) gives (3,0,0).
    ExpectVec(b->position(), {3, 0, 0});
    ExpectVec(b->forward(), {1, 0, 0});
    ExpectVec(b->lossyScale(), {2, 2, 2});
    ExpectVec(a->InverseTransformPoint({3, 0, 0}), {0, 0, 1});
    // A direction is turned but not scaled, so its length stays 1 although a has scale 2.
    ExpectVec(a->TransformDirection({0, 0, 1}), {1, 0, 0});
    b->position({1, 0, 0});
    // The world position just set is the parent's own origin, hence a local position of zero.
    ExpectVec(b->localPosition(), {0, 0, 0});
    ExpectVec(b->eulerAngles(), {0, 90, 0});
}

// The world pose is kept between queries; every change of a local pose or a parent above is seen by the next
// query, whatever was asked before. The reference composes the local matrices from scratch.
TEST_F(TransformTest, EveryChangeAboveIsSeenByTheNextQuery) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* mid = GameObject::Create("mid")->transform();
    Transform* leaf = GameObject::Create("leaf")->transform();
    Transform* other = GameObject::Create("other")->transform();
    mid->SetParent(root, false);
    leaf->SetParent(mid, false);
    root->localPosition({1, 2, 3});
    mid->localPosition({0, 1, 0});
    mid->localScale({2, 1, 1});
    leaf->localPosition({0.5f, 0, 1});
    other->localPosition({-4, 0, 0});
    other->localEulerAngles({0, 90, 0});
    // Walks from t up to its root and multiplies each parent on the left, so a point meets the
    // local matrix of t first and that of the root last. It reads local values only and so cannot
    // repeat a stale world pose.
    auto reference = [](const Transform* t) {
        Matrix4x4 m;
        for (const Transform* x = t; x; x = x->parent())
            m = Matrix4x4::TRS(x->localPosition(), x->localRotation(), x->localScale()) * m;
        return m;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on each other: each one starts from the tree the previous one left, so
    // their order is part of the test. For example, the leaf is already under the root when
    // DetachChildren runs.
    const std::vector<Change> changes = {
        {"the root moves", [&] { root->localPosition({5, 0, -2}); }},
        {"the middle turns", [&] { mid->localEulerAngles({0, 30, 10}); }},
        {"the root grows", [&] { root->localScale({1, 3, 1}); }},
        {"the leaf moves itself", [&] { leaf->position({0, 0, 0}); }},
        {"the middle goes under another root", [&] { mid->SetParent(other, true); }},
        {"the leaf goes under the root, keeping its local pose", [&] { leaf->SetParent(root, false); }},
        {"the other root turns in the world", [&] { other->Rotate(0, 45, 0, Space::World); }},
        {"the middle leaves its parent", [&] { mid->SetParent(nullptr, true); }},
        {"the root is dropped on its own children", [&] { root->DetachChildren(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Asking first fills the kept poses. Without this a pose could be computed fresh after the
        // change, and a missed update would go unnoticed.
        for (Transform* t : {root, mid, leaf, other}) (void)t->position();  // every pose kept
        c.apply();
        // All four are checked, not just the one changed, since a change must reach those below it
        // and leave the rest correct.
        for (Transform* t : {root, mid, leaf, other}) {
            const Matrix4x4 m = reference(t);
            ExpectVec(t->position(), m.GetPosition());
            ExpectVec(t->TransformPoint({1, 1, 1}), m.MultiplyPoint3x4({1, 1, 1}));
            ExpectVec(t->TransformVector({0, 2, 0}), m.MultiplyVector({0, 2, 0}));
            ExpectVec(t->localToWorldMatrix().MultiplyPoint3x4({-1, 0, 2}), m.MultiplyPoint3x4({-1, 0, 2}));
            // The matrix also carries scale, which can lengthen the vector, so the reference is
            // normalised before the comparison.
            ExpectVec(t->forward(), m.MultiplyVector(Vector3::forward()).normalized());
        }
    }
    // A copy starts from its own pose, and the copy's children from theirs.
    root->localPosition({0, 0, 0});
    // Rebuilds the chain root, mid, leaf that the changes above took apart; the path "mid/leaf"
    // below depends on it.
    mid->SetParent(root, false);
    leaf->SetParent(mid, false);
    (void)leaf->position();
    // The leaf's pose was asked for just before, so the copy is taken from a tree whose poses are
    // already kept.
    GameObject* copy = Instantiate(root->gameObject());
    copy->transform()->localPosition({10, 0, 0});
    Transform* copiedLeaf = copy->transform()->Find("mid/leaf");
    ASSERT_NE(copiedLeaf, nullptr);
    ExpectVec(copiedLeaf->position(), reference(copiedLeaf).GetPosition());
    // The original root is at the origin and its copy at x = 10, so the leaves differ by exactly
    // that offset.
    ExpectVec(copiedLeaf->position() - leaf->position(), {10, 0, 0});
}

// activeInHierarchy is kept too: every activation or reparenting above is seen by the next query.
TEST_F(TransformTest, ActivityInTheHierarchyFollowsEveryChangeAbove) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid");
    GameObject* leaf = GameObject::Create("leaf");
    GameObject* off = GameObject::Create("off");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    // Inactive from the start, so that moving mid below it turns mid and leaf off while their own
    // flags stay on.
    off->SetActive(false);
    // An object counts as active only if its own flag and that of each ancestor are on; the walk
    // stops at the first one that is off.
    auto reference = [](const GameObject* g) {
        for (const Transform* t = g->transform(); t; t = t->parent())
            if (!t->gameObject()->activeSelf()) return false;
        return true;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"the root goes off", [&] { root->SetActive(false); }},
        {"the root comes back", [&] { root->SetActive(true); }},
        {"the middle goes under an inactive root", [&] { mid->transform()->SetParent(off->transform()); }},
        {"that root comes on", [&] { off->SetActive(true); }},
        {"the leaf goes off", [&] { leaf->SetActive(false); }},
        {"the leaf becomes a root", [&] { leaf->transform()->SetParent(nullptr); }},
        {"the leaf comes back under the root, off", [&] { leaf->transform()->SetParent(root->transform()); }},
        {"the leaf comes on under a root that goes off", [&] {
             // Two changes without a query between them: the leaf's own flag ends up on, yet the
             // answer must be false because of the root.
             leaf->SetActive(true);
             root->SetActive(false);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        for (GameObject* g : {root, mid, leaf, off}) (void)g->activeInHierarchy();  // every answer kept
        c.apply();
        for (GameObject* g : {root, mid, leaf, off}) EXPECT_EQ(g->activeInHierarchy(), reference(g)) << g->name;
    }
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocal) {
    Transform* p = GameObject::Create("p")->transform();
    p->position({5, 0, 0});
    p->localEulerAngles({0, 180, 0});
    Transform* c = GameObject::Create("c")->transform();
    c->position({6, 0, 0});
    // By default the world pose is kept. The child lies 1 to the +X side of p, and p is turned by
    // 180 degrees, so the local x becomes -1.
    c->SetParent(p);
    ExpectVec(c->position(), {6, 0, 0});
    ExpectVec(c->localPosition(), {-1, 0, 0});
    Transform* d = GameObject::Create("d")->transform();
    d->localPosition({1, 0, 0});
    d->SetParent(p, false);
    ExpectVec(d->localPosition(), {1, 0, 0});
    // With the local pose kept, (1,0,0) is turned to (-1,0,0) and added to x = 5, giving 4.
    ExpectVec(d->position(), {4, 0, 0});
    EXPECT_EQ(p->childCount(), 2);
    // Sibling indices start at 0 in the order of attachment: c has 0 and d has 1.
    EXPECT_EQ(d->GetSiblingIndex(), 1);
    d->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), d);
    // An index beyond the last child gives null, not an error.
    EXPECT_EQ(p->GetChild(5), nullptr);
    c->SetParent(c);  // refused
    // An object that was its own parent would make walks up the tree endless, so the old parent
    // must remain.
    EXPECT_EQ(c->parent(), p);
}

TEST_F(TransformTest, FindByPathAmongInactiveChildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(a->transform());
    a->SetActive(false);
    // A path given to a Transform starts below it and also passes through inactive children; the
    // global paths below begin with the root's name.
    EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
    EXPECT_EQ(root->transform()->Find("a/x"), nullptr);
    EXPECT_EQ(GameObject::Find("root/a/b"), nullptr);  // global find sees active objects only
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    a->SetActive(true);
    EXPECT_EQ(GameObject::Find("root/a/b"), b);
    EXPECT_EQ(GameObject::Find("b"), b);
}

TEST_F(TransformTest, RotateTranslateLookAt) {
    Transform* t = GameObject::Create("t")->transform();
    t->Rotate({0, 90, 0});
    // Without a Space argument the move follows the object's own axes, and its +Z now points along
    // world +X.
    t->Translate({0, 0, 1});
    ExpectVec(t->position(), {1, 0, 0});
    t->Translate({0, 0, 1}, Space::World);
    ExpectVec(t->position(), {1, 0, 1});
    t->Rotate({0, 0, 90}, Space::World);
    // A quarter turn about world Z carries +Y to -X.
    ExpectVec(t->up(), {-1, 0, 0});
    t->LookAt(Vector3(1, 0, 5));
    // The object is at (1,0,1) and the target at (1,0,5), so the line of sight is straight along
    // +Z.
    ExpectVec(t->forward(), {0, 0, 1});
}

// A turn in the object's own space composes on the right of its rotation, in world space on the left of its world
// rotation; a turn about Y alone takes a shorter path, so the cases start tilted, where every term counts.
TEST_F(TransformTest, RotateComposesInItsSpace) {
    // Compares components rather than rotations: q and -q turn things alike but would fail here,
    // so the sign has to match too.
    auto expectQuat = [](Quaternion a, Quaternion b) {
        EXPECT_NEAR(a.x, b.x, 1e-6f);
        EXPECT_NEAR(a.y, b.y, 1e-6f);
        EXPECT_NEAR(a.z, b.z, 1e-6f);
        EXPECT_NEAR(a.w, b.w, 1e-6f);
    };
    const Vector3 starts[] = {{0, 0, 0}, {30, 45, 10}, {-70, 200, 135}};
    // The first two turns are about Y alone and take the shorter path, the second of them beyond
    // two full circles; the others need the general one.
    const Vector3 turns[] = {{0, 33, 0}, {0, -720.5f, 0}, {12, 0, 0}, {0, 0, -40}, {10, 20, 30}};
    Transform* parent = GameObject::Create("parent")->transform();
    // With a turned parent, local and world rotation differ, so a mix-up of the two spaces shows.
    parent->localRotation(Quaternion::Euler(15, -60, 5));
    Transform* t = GameObject::Create("t")->transform();
    t->SetParent(parent, false);
    for (Vector3 start : starts)
        for (Vector3 turn : turns) {
            SCOPED_TRACE(start.ToString() + " turned " + turn.ToString());
            // Set anew for each pair, so that turns don't add up from case to case.
            t->localRotation(Quaternion::Euler(start));
            Quaternion before = t->localRotation();
            t->Rotate(turn.x, turn.y, turn.z);
            expectQuat(t->localRotation(), (before * Quaternion::Euler(turn)).normalized());
            // Read after the local turn, because the world turn below starts from that result.
            Quaternion world = t->rotation();
            t->Rotate(turn, Space::World);
            expectQuat(t->rotation(), (Quaternion::Euler(turn) * world).normalized());
        }
}

TEST_F(TransformTest, ComponentQueries) {
    GameObject* root = GameObject::Create("root");
    GameObject* kid = GameObject::Create("kid");
    kid->transform()->SetParent(root->transform());
    kid->AddComponent<B>();
    root->AddComponent<A>();
    EXPECT_NE(root->GetComponent<A>(), nullptr);
    EXPECT_EQ(root->GetComponent<B>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<B>(), nullptr);
    // Counts the A on root itself and the B on kid, since a B is also an A.
    EXPECT_EQ(root->GetComponentsInChildren<A>().size(), 2u);
    // The search upwards begins at kid itself, whose own B answers before root's A is reached.
    EXPECT_EQ(kid->GetComponentInParent<A>(), kid->GetComponent<A>());
    kid->SetActive(false);
    // Inactive objects are skipped unless true is passed, as in the next lines.
    EXPECT_EQ(root->GetComponentInChildren<B>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<B>(true), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<A>(true).size(), 2u);
}

TEST_F(TransformTest, ComponentQueriesFollowTheTypeHierarchy) {
    GameObject* go = GameObject::Create("go");
    go->AddComponent<A>();
    auto* c = go->AddComponent<C>();
    auto* plain = static_cast<Plain*>(go->AddComponent(std::make_unique<Plain>()));
    go->AddComponent<B>();
    // A, C, Plain and B all derive from A, so each of the four counts.
    EXPECT_EQ(go->GetComponents<A>().size(), 4u);
    // Results come in the order of adding, so plain precedes the B added after it. C derives from
    // A only and is left out.
    EXPECT_EQ(go->GetComponents<B>(), (std::vector<B*>{plain, go->GetComponents<B>()[1]}));
    EXPECT_EQ(go->GetComponent<Plain>(), plain);
    EXPECT_EQ(go->GetComponent<C>(), c);
    // Steerable is the second base of C, so its address can differ from that of c; the query has
    // to return the adjusted pointer.
    EXPECT_EQ(go->GetComponent<Steerable>(), static_cast<Steerable*>(c));
    EXPECT_EQ(go->GetComponent<Behaviour>(), go->GetComponent<A>());
    // The Transform exists from creation and so comes before all added components.
    EXPECT_EQ(go->GetComponent<Component>(), go->transform());
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
    EXPECT_EQ(go->GetComponents<Transform>().size(), 1u);
}
