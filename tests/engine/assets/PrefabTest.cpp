// Prefab trees: object properties, nested prefab instances with overrides, references by path that
// Instantiate remaps, and the faults that are logged and skipped.
#include <functional>

#include "Support.h"

namespace assets_test {
namespace {

// Writes small prefab files as JSON, loads them through Resources and checks the object tree that
// comes back. The fixture supplies a wheel and a car that holds two instances of it, so one tree
// covers properties, overrides and references. Later tests load that car or wheel again or write a
// further file first, because a file must exist before the Load that names it. Loaded prefabs stay
// outside the world, and Instantiate makes the live copy. Faults are judged by two things
// together: the text in the log and what is left of the tree.
class Prefabs : public ContentTest {
protected:
    // The base set-up runs first, then layer 12 gets its name, since the car file gives its layer
    // by that name and the number must be known when it is loaded.
    void SetUp() override {
        ContentTest::SetUp();
        LayerMask::SetLayerName(12, "ZaiJu");
        // A wheel whose component points at its own hub.
        Content("Prefabs/wheel.prefab.json", R"({
            "name": "wheel",
            "components": [{"type": "Kitchen", "fields": {"label": "wheel", "target": {"path": "hub"}}}],
            "children": [{"name": "hub"}]
        })");
        // Both wheels come from one file, but only "front" changes a component and overrides the
        // hub, so "back" shows whether a change leaks between instances. Two kinds of path meet
        // here. An override path counts from the instance, so "hub" is the hub of the front wheel.
        // A reference path counts from the root of this file, so the same hub is "front/hub" and
        // the peer inside the override is "front".
        Content("Prefabs/car.prefab.json", R"({
            "name": "car", "tag": "Player", "layer": "ZaiJu", "static": true,
            "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
            "components": [
                {"type": "Kitchen", "fields": {
                    "label": "car",
                    "target": {"path": "front/hub"},
                    "peer": {"path": "front"},
                    "targets": [{"path": ""}, {"path": "body"}]}},
                {"type": "Probe", "enabled": false, "fields": {"id": "car"}}
            ],
            "children": [
                {"name": "body", "active": false, "layer": 5, "scale": [1, 0.5, 1]},
                {"prefab": "Prefabs/wheel", "name": "front", "position": [0, 0, 1],
                 "components": [{"type": "Kitchen", "fields": {"count": 4}}],
                 "overrides": [{"path": "hub", "active": false,
                                "components": [{"type": "Kitchen", "fields": {"label": "added", "peer": {"path": "front"}}}]}]},
                {"prefab": "Prefabs/wheel", "name": "back", "children": [{"name": "mudguard"}]}
            ]
        })");
    }
};

// Takes a path of names joined by slashes, such as "front/hub", and answers null when no such
// object exists. The object passed in must not be null.
GameObject* Child(GameObject* go, const std::string& path) {
    Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Goes through the loaded car from the outside in: the root's own properties, the two wheel
// instances, the references that cross between files, and last the wheel prefab they were made
// from.
TEST_F(Prefabs, NestedPrefabsWithOverridesAndReferences) {
    LogCapture log;
    GameObject* car = Resources::Load<GameObject>("Prefabs/car");
    ASSERT_NE(car, nullptr);
    // The streamed message is evaluated only when the check fails, and then the log has a line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    EXPECT_FALSE(car->inWorld());
    EXPECT_EQ(car->tag, "Player");
    // The file says "ZaiJu", and the name set in SetUp turns it into 12. The body below gives its
    // layer as the plain number 5.
    EXPECT_EQ(car->layer, 12);
    EXPECT_TRUE(car->isStatic);
    EXPECT_EQ(car->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(car->transform()->localRotation(), Quaternion::Euler(0, 90, 0));
    // A single number scales all three axes, so 2 becomes (2, 2, 2), while the body's array sets
    // each axis by itself.
    EXPECT_EQ(car->transform()->localScale(), Vector3(2, 2, 2));
    GameObject* body = Child(car, "body");
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(body->layer, 5);
    EXPECT_EQ(body->transform()->localScale(), Vector3(1, 0.5f, 1));
    EXPECT_FALSE(car->GetComponent<Probe>()->enabled());

    // Each instance is its own copy of the wheel, named by the instance, with the wheel's own reference
    // pointing into that copy.
    GameObject* front = Child(car, "front");
    GameObject* back = Child(car, "back");
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->transform()->localPosition(), Vector3(0, 0, 1));
    auto* frontK = front->GetComponent<Kitchen>();
    auto* backK = back->GetComponent<Kitchen>();
    // Label and count together show that the instance's Kitchen entry patches the wheel's
    // component: count becomes 4 and the label the entry leaves out is still "wheel".
    EXPECT_EQ(frontK->label, "wheel");
    EXPECT_EQ(frontK->count, 4);
    EXPECT_EQ(backK->count, 0);
    EXPECT_EQ(frontK->target.get(), Child(front, "hub"));
    EXPECT_EQ(backK->target.get(), Child(back, "hub"));
    EXPECT_NE(Child(back, "mudguard"), nullptr);
    GameObject* frontHub = Child(front, "hub");
    EXPECT_FALSE(frontHub->activeSelf());
    // The wheel file gives its hub no Kitchen, so this one was added by the override.
    ASSERT_NE(frontHub->GetComponent<Kitchen>(), nullptr);
    EXPECT_EQ(frontHub->GetComponent<Kitchen>()->label, "added");
    // The path "front" was written inside an override of the hub but is resolved from the car's
    // root, and the field receives the Kitchen on that object.
    EXPECT_EQ(frontHub->GetComponent<Kitchen>()->peer.get(), frontK);

    // The outer file's paths reach into the instances.
    auto* carK = car->GetComponent<Kitchen>();
    EXPECT_EQ(carK->target.get(), frontHub);
    EXPECT_EQ(carK->peer.get(), frontK);
    ASSERT_EQ(carK->targets.size(), 2u);
    // An empty path names the root of the file itself.
    EXPECT_EQ(carK->targets[0].get(), car);
    EXPECT_EQ(carK->targets[1].get(), body);

    // The nested prefab itself is untouched.
    GameObject* wheel = Resources::Load<GameObject>("Prefabs/wheel");
    // If overrides were written to the shared wheel instead of the instance, this count would be 4
    // and the hub would be inactive.
    EXPECT_EQ(wheel->GetComponent<Kitchen>()->count, 0);
    EXPECT_TRUE(Child(wheel, "hub")->activeSelf());
    EXPECT_EQ(Child(wheel, "hub")->GetComponent<Kitchen>(), nullptr);
}

// Covers references at the root, in a list and inside a nested instance. A reference that was
// copied as it stood would still point into the prefab, so each is compared with the object found
// under the copy.
TEST_F(Prefabs, InstantiateRemapsReferencesIntoTheCopy) {
    GameObject* car = Resources::Load<GameObject>("Prefabs/car");
    GameObject* copy = Instantiate(car);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "car(Clone)");
    EXPECT_TRUE(copy->inWorld());
    auto* k = copy->GetComponent<Kitchen>();
    // Awake has already run when Instantiate returns; no frame has to pass first.
    EXPECT_TRUE(k->awoken());
    EXPECT_EQ(k->target.get(), Child(copy, "front/hub"));
    EXPECT_EQ(k->peer.get(), Child(copy, "front")->GetComponent<Kitchen>());
    EXPECT_EQ(k->targets[0].get(), copy);
    EXPECT_EQ(Child(copy, "back")->GetComponent<Kitchen>()->target.get(), Child(copy, "back/hub"));
    // The prefab keeps pointing into itself and stays inert.
    EXPECT_EQ(car->GetComponent<Kitchen>()->target.get(), Child(car, "front/hub"));
    EXPECT_FALSE(car->GetComponent<Kitchen>()->awoken());
}

// With "prefab" at the root of a file, the loaded root is itself the instance, with no wrapper
// object around it. Its name, scale and count come from this file, and the hub and the reference
// to it come from the wheel.
TEST_F(Prefabs, APrefabVariantIsAnInstanceAtTheRoot) {
    Content("Prefabs/bigWheel.prefab.json",
            R"({"prefab": "Prefabs/wheel", "name": "bigWheel", "scale": 3, "components": [{"type": "Kitchen", "fields": {"count": 9}}]})");
    GameObject* big = Resources::Load<GameObject>("Prefabs/bigWheel");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->name, "bigWheel");
    EXPECT_FALSE(big->inWorld());
    EXPECT_EQ(big->transform()->parent(), nullptr);
    EXPECT_EQ(big->GetComponent<Kitchen>()->count, 9);
    EXPECT_EQ(big->GetComponent<Kitchen>()->target.get(), Child(big, "hub"));
    EXPECT_EQ(big->transform()->localScale(), Vector3(3, 3, 3));
}

// A resource reference is only a pointer, so a prefab may refer to itself and gets the very object
// being loaded. Holding an instance of itself is different, as that tree would have no end; the
// last part of the fault test covers it.
TEST_F(Prefabs, APrefabMayNameItselfByResourcePath) {
    Content("Prefabs/spawner.prefab.json",
            R"({"name": "spawner", "components": [{"type": "Kitchen", "fields": {"prefab": {"res": "Prefabs/spawner"}}}]})");
    GameObject* s = Resources::Load<GameObject>("Prefabs/spawner");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetComponent<Kitchen>()->prefab.get(), s);
}

struct FaultCase {
    const char* name;
    const char* file;   // content of Prefabs/bad.prefab.json
    const char* logged; // expected in the log, after the file name
    // Gets whatever Load returned, which is null in the last two cases.
    std::function<void(GameObject*)> check;
};

// A fault costs only the part it sits in: a component, a child, a property or an override. The
// load as a whole answers null just when the text cannot be parsed or the root is no object. The
// log text starts with the file name and, once the JSON is parsed, the object path such as "a/b".
TEST_F(Prefabs, FaultsAreLoggedWithFileAndPathAndSkipped) {
    Content("Prefabs/loop.prefab.json", R"({"name": "loop", "children": [{"prefab": "Prefabs/loop"}]})");
    const FaultCase cases[] = {
        {"unknown component type",
         R"({"name": "a", "children": [{"name": "b", "components": [{"type": "Nope"}, {"type": "Kitchen", "fields": {"count": 1}}]}]})",
         "bad.prefab.json: a/b: unknown component type 'Nope' (skipped)",
         [](GameObject* go) {
             auto* b = Child(go, "b");
             // A failed ASSERT returns from this lambda only, so the remaining cases still run.
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->GetComponent<Kitchen>()->count, 1);
             EXPECT_EQ(b->components().size(), 2u);
         }},
        {"component without type", R"({"name": "a", "components": [{"fields": {}}]})",
         "bad.prefab.json: a: component #1 needs {\"type\"", [](GameObject* go) { EXPECT_NE(go, nullptr); }},
        {"child that is no object", R"({"name": "a", "children": [5, {"name": "ok"}]})",
         "bad.prefab.json: a: an object node must be a JSON object, got 5",
         [](GameObject* go) {
             EXPECT_NE(Child(go, "ok"), nullptr);
             EXPECT_EQ(go->transform()->childCount(), 1);
         }},
        {"missing nested prefab", R"({"name": "a", "children": [{"prefab": "Prefabs/none"}, {"name": "ok"}]})",
         "bad.prefab.json: a: prefab 'Prefabs/none' is missing or unusable (instance skipped)",
         [](GameObject* go) { EXPECT_EQ(go->transform()->childCount(), 1); }},
        {"unknown layer name", R"({"name": "a", "layer": "NoSuchLayer"})", "bad.prefab.json: a: unknown layer name",
         [](GameObject* go) { EXPECT_EQ(go->layer, 0); }},
        {"bad position", R"({"name": "a", "position": [1, "x", 3], "rotation": [0, 0, 45]})",
         "bad.prefab.json: a: \"position\" must be [x, y, z]",
         [](GameObject* go) {
             // One bad element rejects the whole vector: the position stays at its default and
             // does not become a partial (1, 0, 3). The rotation beside it is still applied.
             EXPECT_EQ(go->transform()->localPosition(), Vector3());
             EXPECT_EQ(go->transform()->localRotation(), Quaternion::Euler(0, 0, 45));
         }},
        {"unknown key", R"({"name": "a", "colour": 1})", "bad.prefab.json: a: unknown key 'colour' (ignored)",
         [](GameObject* go) { EXPECT_NE(go, nullptr); }},
        {"bad override path", R"({"name": "a", "children": [{"prefab": "Prefabs/wheel", "overrides": [{"path": "nope", "active": false}]}]})",
         "bad.prefab.json: a/wheel: override path 'nope' names no object in the instance",
         [](GameObject* go) { EXPECT_NE(Child(go, "wheel"), nullptr); }},
        {"malformed JSON", R"({"name": "a", )", "bad.prefab.json: malformed JSON",
         [](GameObject* go) { EXPECT_EQ(go, nullptr); }},
        {"root that is no object", R"([1, 2])", "bad.prefab.json: (root): an object node must be a JSON object",
         [](GameObject* go) { EXPECT_EQ(go, nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the same path. Without this, a case would be answered with the prefab
        // cached by the one before, and its own text would not be read.
        Resources::ClearCache();
        Content("Prefabs/bad.prefab.json", c.file);
        // A fresh capture for each case, so a line logged by an earlier case cannot satisfy this
        // one.
        LogCapture log;
        GameObject* go = Resources::Load<GameObject>("Prefabs/bad");
        EXPECT_TRUE(log.Contains(c.logged)) << (log.lines().empty() ? "nothing logged" : log.lines().front().text);
        c.check(go);
    }
    // A prefab holding an instance of itself stops at the first level.
    LogCapture log;
    GameObject* loop = Resources::Load<GameObject>("Prefabs/loop");
    ASSERT_NE(loop, nullptr);
    // The outer object loads and only the inner instance is left out, hence no children.
    EXPECT_EQ(loop->transform()->childCount(), 0);
    EXPECT_TRUE(log.Contains("prefab 'Prefabs/loop' would contain an instance of itself"));
}

}  // namespace
}  // namespace assets_test
