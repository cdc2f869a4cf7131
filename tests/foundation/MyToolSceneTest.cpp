/*
 * Checks the helpers that show, hide, find, collect, relabel and destroy objects in a tree, and
 * the two shuffles. A fixture test builds a small tree with Child, calls one or more static MyTool
 * functions on it and reads the result back, mostly through activeSelf, which is an object's own
 * flag whatever its parents' state. The World and the settings in MyGameManager are global to the
 * test program, so the fixture restores both before and after a test. The shuffles touch neither
 * and run as a plain test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Core.h"
#include "foundation/MyGameManager.h"
#include "foundation/MyTool.h"

using namespace engine;

namespace {

class SceneHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        MyGameManager::ResetToBuildDefaults();
    }
    // LanguageGroups changes the global language. Without this second reset the value would stay
    // for whichever test runs next in the program.
    void TearDown() override {
        World::Reset();
        MyGameManager::ResetToBuildDefaults();
    }
    // Children are appended, so the order of the calls is the sibling order that the search and
    // list tests expect. The flag set here is the child's own; under an inactive parent the child
    // is still not active in the hierarchy.
    GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->SetActive(active);
        return go;
    }
};

TEST_F(SceneHelpers, ShowOneNamedChild) {
    GameObject* slot = GameObject::Create("upClothing");
    GameObject* a = Child(slot, "upClothing_3");
    GameObject* b = Child(slot, "upClothing_12", false);
    // The slot starts hidden to show that the call turns on the parent as well as the child.
    slot->SetActive(false);
    EXPECT_EQ(MyTool::ShowObjTargetChildObj(slot, "upClothing_12"), b);
    EXPECT_TRUE(slot->activeSelf());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // No child of that name: all hidden, the slot stays shown, nothing answered.
    EXPECT_EQ(MyTool::ShowObjTargetChildObj(slot, "upClothing_1"), nullptr);
    EXPECT_TRUE(slot->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // A null parent is tolerated here and answered with null, unlike the helpers in
    // AMissingObjectRaisesTheNullError.
    EXPECT_EQ(MyTool::ShowObjTargetChildObj(nullptr, "x"), nullptr);
}

// The walk does not stop at the first match: each child of that name is switched on, and the
// answer is overwritten by the later one.
TEST_F(SceneHelpers, DuplicateNamesAreAllShownAndTheLastAnswered) {
    GameObject* group = GameObject::Create("g");
    GameObject* first = Child(group, "1", false);
    GameObject* second = Child(group, "1", false);
    EXPECT_EQ(MyTool::ShowObjTargetChildObj(group, "1"), second);
    EXPECT_TRUE(first->activeSelf());
}

TEST_F(SceneHelpers, SeveralNamesAndCandidates) {
    GameObject* p = GameObject::Create("p");
    GameObject* a = Child(p, "a", false);
    GameObject* b = Child(p, "b");
    GameObject* c = Child(p, "c", false);
    p->SetActive(false);
    // The list is the full set to show: b is not in it and gets hidden, although it was active
    // before.
    MyTool::ShowObjTargetChildObjs(p, {"a", "c"});
    EXPECT_TRUE(p->activeSelf());
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());
    // Only candidates change: "c" is not one and keeps its state.
    p->SetActive(false);
    MyTool::ShowTargetChildInCandidates(p, {"a", "b"}, "b");
    EXPECT_TRUE(p->activeSelf());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());
    p->SetActive(false);
    MyTool::ShowTargetChildInCandidates(p, {}, "b");  // an empty list does nothing, not even the parent
    EXPECT_FALSE(p->activeSelf());
}

TEST_F(SceneHelpers, ShowOrHideEveryChild) {
    GameObject* p = GameObject::Create("p");
    GameObject* a = Child(p, "a");
    GameObject* b = Child(p, "b", false);
    GameObject* deep = Child(a, "deep", false);
    p->SetActive(false);
    // The parent is switched on while its direct children are switched off, whatever state either
    // had.
    MyTool::ShowParObjAndHideAllSonObj(p);
    EXPECT_TRUE(p->activeSelf());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // Earlier states are not remembered: b was hidden from the start and is shown now like a.
    MyTool::ShowObjAllChildObj(p);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(deep->activeSelf());  // direct children only
    MyTool::HideObjAllChildObj(p);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

// The helpers that must be given their object fail as a null dereference would, naming themselves.
TEST_F(SceneHelpers, AMissingObjectRaisesTheNullError) {
    GameObject* some = GameObject::Create("some");
    std::vector<GameObject*> list;
    // Each row pairs the name expected in the message with a call that lacks an object.
    // SetObjCompareActiveTargetObj has two rows because either of its arguments may be the missing
    // one.
    const std::pair<const char*, std::function<void()>> helpers[] = {
        {"ShowParObjAndHideAllSonObj", [] { MyTool::ShowParObjAndHideAllSonObj(nullptr); }},
        {"GetChildObj", [] { MyTool::GetChildObj(nullptr, "a"); }},
        {"GetObjAllChild", [&] { MyTool::GetObjAllChild(nullptr, list); }},
        {"FindObjAllChildWhoNameContainTarStr", [&] { MyTool::FindObjAllChildWhoNameContainTarStr(nullptr, "a", list); }},
        {"FoundCloneObjTargetSonObj", [&] { MyTool::FoundCloneObjTargetSonObj(some, nullptr, some); }},
        {"SetObjCompareActiveTargetObj", [&] { MyTool::SetObjCompareActiveTargetObj(nullptr, some); }},
        {"SetObjCompareActiveTargetObj", [&] { MyTool::SetObjCompareActiveTargetObj(some, nullptr); }},
        {"ChangeObjAllChildLayer", [] { MyTool::ChangeObjAllChildLayer(nullptr, 3); }},
    };
    for (const auto& [name, call] : helpers) {
        SCOPED_TRACE(name);
        // A try block is used instead of EXPECT_THROW because the message has to be read as well.
        // An exception of another type is not caught here and fails the test.
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const NullReferenceError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    // The failed calls must leave no trace: nothing was collected, and the object passed beside
    // the null kept its flag.
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(some->activeSelf());
}

TEST_F(SceneHelpers, ActivityQueriesLookAtDirectChildren) {
    GameObject* pool = GameObject::Create("pool");
    GameObject* used = Child(pool, "fx1");
    GameObject* free = Child(pool, "fx2", false);
    // This grandchild has its own flag on, but none of the queries below may answer it, since they
    // look one level down.
    Child(free, "deep");
    // A free object is the first direct child that is not active in the hierarchy: fx1 is in use,
    // so fx2 is answered.
    EXPECT_EQ(MyTool::FoundObjectPoolCanUseObj(pool), free);
    EXPECT_EQ(MyTool::FoundTrueActiveSonObj(pool), used);
    EXPECT_FALSE(MyTool::AreAllChildrenHidden(pool));
    pool->SetActive(false);
    // Under an inactive parent nothing is active in the hierarchy.
    EXPECT_EQ(MyTool::FoundObjectPoolCanUseObj(pool), used);
    EXPECT_EQ(MyTool::FoundTrueActiveSonObj(pool), nullptr);
    // This query reads the child's own flag, so it still finds fx1 where the one above finds
    // nothing.
    EXPECT_EQ(MyTool::FoundLocalActiveSonObj(pool), used);
    EXPECT_TRUE(MyTool::AreAllChildrenHidden(pool));
    // An object without children counts as having all of them hidden.
    EXPECT_TRUE(MyTool::AreAllChildrenHidden(GameObject::Create("leaf")));
}

TEST_F(SceneHelpers, FindingAndCollecting) {
    GameObject* root = GameObject::Create("Render");
    GameObject* a = Child(root, "bodySkin_1");
    GameObject* a1 = Child(a, "bodySkin_1_1", false);
    GameObject* b = Child(root, "hair");
    GameObject* b1 = Child(b, "bodySkin_2");
    // The lookup follows a path of names from the root, so the bare name of a grandchild is not
    // found.
    EXPECT_TRUE(MyTool::IsSubObjectExist(root, "hair/bodySkin_2"));
    EXPECT_FALSE(MyTool::IsSubObjectExist(root, "bodySkin_2"));
    // This search goes to any depth, includes inactive objects and, as the next line shows, the
    // starting object itself.
    EXPECT_EQ(MyTool::GetChildObj(root, "bodySkin_1_1"), a1);
    EXPECT_EQ(MyTool::GetChildObj(root, "Render"), root);

    std::vector<GameObject*> found;
    MyTool::FindObjAllChildWhoNameContainTarStr(root, "bodySkin", found);
    // Matching is by part of the name, and the order is depth first: a, then its child a1, then b1
    // under the unmatched b. A node that does not match is still searched below.
    EXPECT_EQ(found, (std::vector<GameObject*>{a, a1, b1}));
    std::vector<GameObject*> leaf;
    MyTool::FindObjAllChildWhoNameContainTarStr(a1, "Skin", leaf);
    EXPECT_EQ(leaf, (std::vector<GameObject*>{a1}));

    std::vector<GameObject*> all;
    MyTool::GetObjAllChild(root, all);
    EXPECT_EQ(all, (std::vector<GameObject*>{root, a, a1, b, b1}));
    // Passing the filled list again must not double it to 10 entries.
    MyTool::GetObjAllChild(root, all);
    EXPECT_EQ(all.size(), 5u);
    std::vector<GameObject*> kids;
    // Unlike GetObjAllChild, this leaves out the root and the grandchildren.
    MyTool::GetObjChilds(root, kids);
    EXPECT_EQ(kids, (std::vector<GameObject*>{a, b}));
}

TEST_F(SceneHelpers, TheSamePartInACopy) {
    GameObject* model = GameObject::Create("model");
    GameObject* render = Child(model, "Render");
    GameObject* hat = Child(render, "hat");
    GameObject* copy = GameObject::Create("copy");
    GameObject* render2 = Child(copy, "Render");
    GameObject* hat2 = Child(render2, "hat");
    LogCapture capture;
    // The path from model down to hat, "Render/hat", is built without the root's name and then
    // followed from the copy. So the two roots may be named differently, but the names below them
    // must match.
    EXPECT_EQ(MyTool::FoundCloneObjTargetSonObj(model, hat, copy), hat2);
    EXPECT_TRUE(capture.Contains("path: Render/hat"));
    // Starting from render2 the same path would need another "Render" below it, so nothing is
    // found.
    EXPECT_EQ(MyTool::FoundCloneObjTargetSonObj(model, hat, render2), nullptr);
}

TEST_F(SceneHelpers, CopyActivityAcrossTrees) {
    GameObject* target = GameObject::Create("t");
    Child(target, "a", false);
    GameObject* tb = Child(target, "b");
    Child(tb, "b1", false);
    target->SetActive(false);
    GameObject* set = GameObject::Create("s");
    GameObject* sa = Child(set, "a");
    GameObject* sb = Child(set, "b", false);
    GameObject* sb1 = Child(sb, "b1");
    // The first tree is changed and the second is read. Every flag in the set starts opposite to
    // its counterpart except the root's and is checked after the call, the root included.
    MyTool::SetObjCompareActiveTargetObj(set, target);
    EXPECT_FALSE(set->activeSelf());
    EXPECT_FALSE(sa->activeSelf());
    EXPECT_TRUE(sb->activeSelf());
    EXPECT_FALSE(sb1->activeSelf());
    Child(sb, "extra");
    // The set now has two children under b where the target has one, so the second has no
    // counterpart. The tree being changed must not have more children than the one it follows.
    EXPECT_THROW(MyTool::SetObjCompareActiveTargetObj(set, target), std::out_of_range);
}

TEST_F(SceneHelpers, LayersTransformsAndDestruction) {
    GameObject* root = GameObject::Create("car");
    GameObject* a = Child(root, "a");
    GameObject* a1 = Child(a, "a1");
    MyTool::SetLayerRecursively(root, 12);
    EXPECT_EQ(a1->layer, 12);
    // The object passed in is relabelled along with its children, while the root above it keeps
    // layer 12.
    MyTool::ChangeObjAllChildLayer(a, 13);
    EXPECT_EQ(a->layer, 13);
    EXPECT_EQ(a1->layer, 13);
    EXPECT_EQ(root->layer, 12);

    GameObject* other = GameObject::Create("par");
    other->transform()->position(Vector3(5, 0, 0));
    a->transform()->localPosition(Vector3(1, 2, 3));
    a->transform()->localEulerAngles(Vector3(10, 20, 30));
    a->transform()->localScale(Vector3(2, 2, 2));
    // Moving a under the new parent clears its local position, rotation and scale, so its world
    // position becomes the parent's (5, 0, 0). It also leaves root without children, which the
    // count of 2 below relies on.
    MyTool::SetObjPar_LocalTransToZero(a, other);
    EXPECT_EQ(a->transform()->parent(), other->transform());
    EXPECT_EQ(a->transform()->position(), Vector3(5, 0, 0));
    EXPECT_EQ(a->transform()->localScale(), Vector3::one());
    EXPECT_EQ(a->transform()->localRotation(), Quaternion::identity());

    Child(root, "x");
    Child(root, "y");
    MyTool::DestroyObjAllChilds(root);
    EXPECT_EQ(root->transform()->childCount(), 2);  // destruction waits for the end of the frame
    World::Step(0.02f);
    EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(SceneHelpers, LanguageGroups) {
    std::vector<Ref<GameObject>> cn{GameObject::Create("cn")}, en{GameObject::Create("en")};
    // The groups start as if Chinese were chosen, so the English call has to change both of them.
    en[0]->SetActive(false);
    MyGameManager::language = MyLanguage::English;
    MyTool::ShowLanguageObjs(cn, en);
    EXPECT_FALSE(cn[0]->activeSelf());
    EXPECT_TRUE(en[0]->activeSelf());
    MyGameManager::language = MyLanguage::Chinese;
    MyTool::ShowLanguageObjs(cn, en);
    EXPECT_TRUE(cn[0]->activeSelf());
    EXPECT_FALSE(en[0]->activeSelf());
    MyGameManager::language = MyLanguage::empty;
    // The groups are passed the other way round here. cn, now second, was already shown by the
    // call before and must not be hidden under this value.
    MyTool::ShowLanguageObjs(en, cn);
    EXPECT_TRUE(cn[0]->activeSelf());
}

TEST(Shuffles, KeepTheElements) {
    // A single element has no partner to swap with and must come back unchanged.
    std::vector<int> one{7};
    MyTool_Static::ShuffleList(one);
    EXPECT_EQ(one, std::vector<int>{7});
    std::vector<int> v{1, 2, 3, 4, 5, 6};
    MyTool_Static::ShuffleList(v);
    // The shuffled order is random and is not checked. Sorting shows whether each of the six
    // distinct values is still there once, since a lost or doubled one would change the list.
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    MyTool::ShuffleArray(v);
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
