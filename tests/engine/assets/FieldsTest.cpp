// Component fields read from content: every kind, and the malformed values that are logged and skipped.
#include <cmath>
#include <functional>

#include "Support.h"

namespace assets_test {
namespace {

// Reads one prefab again and again with different fields on its root, so that each case is a piece
// of JSON and a check. The two files written in SetUp are what the reference fields point at.
class Fields : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        Content("Materials/m.asset.json", R"({"type": "TestMaterial", "fields": {"shader": "S"}})");
        Content("Prefabs/other.prefab.json", R"({"name": "other"})");
    }
    // Root "k" (a Kitchen with the given fields) > "child" (a Kitchen) > "leaf".
    GameObject* Build(const std::string& fields) {
        // Each case rewrites the same file under the same name; a cached prefab would still carry
        // the fields of the case before.
        Resources::ClearCache();
        // The text is pasted in as it is, so it must be a complete JSON object. The child has a
        // Kitchen without fields and the leaf has none, which lets references to a component both
        // succeed and fail.
        Content("Prefabs/k.prefab.json", R"({"name": "k", "components": [{"type": "Kitchen", "fields": )" + fields +
                                             R"(}], "children": [{"name": "child", "components": [{"type": "Kitchen"}],
                                                 "children": [{"name": "leaf"}]}]})");
        return Resources::Load<GameObject>("Prefabs/k");
    }
};

// The tolerance is far below one colour step, 1/255 or about 0.004, so a neighbouring byte value
// would still be told apart.
bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

// The check also gets the root, because expected targets of path references are found by walking
// from it.
struct FieldCase {
    const char* fields;
    std::function<bool(GameObject* root, Kitchen& k)> check;
};

// A whole number written as -3.0 is still an integer. A rotation of three numbers is read as Euler
// angles, one of four as a quaternion that is normalised, so [0, 0, 0, 2] ends with w at 1. A
// colour without alpha is opaque; in #FF000080 the last pair is hex 80, or 128, giving an alpha of
// 128/255, about 0.5. An enum is given by its number.
TEST_F(Fields, EveryKindOfFieldIsRead) {
    const FieldCase cases[] = {
        {R"({"count": 7})", [](auto, Kitchen& k) { return k.count == 7; }},
        {R"({"count": -3.0})", [](auto, Kitchen& k) { return k.count == -3; }},
        {R"({"speed": 2.5})", [](auto, Kitchen& k) { return k.speed == 2.5f; }},
        {R"({"speed": 4})", [](auto, Kitchen& k) { return k.speed == 4.0f; }},
        {R"({"precise": 0.1})", [](auto, Kitchen& k) { return k.precise == 0.1; }},
        {R"({"flag": true})", [](auto, Kitchen& k) { return k.flag; }},
        {R"({"label": "走秀 ok"})", [](auto, Kitchen& k) { return k.label == "走秀 ok"; }},
        {R"({"v2": [1, 2]})", [](auto, Kitchen& k) { return k.v2 == Vector2(1, 2); }},
        {R"({"v3": [1, 2, 3]})", [](auto, Kitchen& k) { return k.v3 == Vector3(1, 2, 3); }},
        {R"({"v3": {"x": 4, "y": 5, "z": 6}})", [](auto, Kitchen& k) { return k.v3 == Vector3(4, 5, 6); }},
        {R"({"v4": [1, 2, 3, 4]})", [](auto, Kitchen& k) { return k.v4 == Vector4(1, 2, 3, 4); }},
        {R"({"rot": [0, 90, 0]})", [](auto, Kitchen& k) { return k.rot == Quaternion::Euler(0, 90, 0); }},
        {R"({"rot": [0, 0, 0, 2]})", [](auto, Kitchen& k) { return k.rot == Quaternion::identity() && k.rot.w == 1; }},
        {R"({"tint": [1, 0.5, 0]})",
         [](auto, Kitchen& k) { return k.tint.r == 1 && k.tint.g == 0.5f && k.tint.b == 0 && k.tint.a == 1; }},
        {R"({"tint": [0.1, 0.2, 0.3, 0.4]})", [](auto, Kitchen& k) { return Near(k.tint.a, 0.4f); }},
        {R"({"tint": "#FF000080"})",
         [](auto, Kitchen& k) { return k.tint.r == 1 && k.tint.g == 0 && Near(k.tint.a, 128 / 255.0f); }},
        {R"({"tint": "#00ff00"})", [](auto, Kitchen& k) { return k.tint.g == 1 && k.tint.a == 1; }},
        {R"({"mood": 2})", [](auto, Kitchen& k) { return k.mood == Mood::Angry; }},
        {R"({"big": 123456, "small": 200})", [](auto, Kitchen& k) { return k.big == 123456 && k.small == 200; }},
        {R"({"numbers": [3, 1, 2]})", [](auto, Kitchen& k) { return k.numbers == std::vector<int>{3, 1, 2}; }},
        {R"({"words": ["a", "b"]})", [](auto, Kitchen& k) { return k.words == std::vector<std::string>{"a", "b"}; }},
        {R"({"flags": [true, false, true]})",
         [](auto, Kitchen& k) { return k.flags == std::vector<bool>{true, false, true}; }},
        {R"({"slot": {"id": "hat", "count": 2, "weights": [0.5, 1]}})",
         [](auto, Kitchen& k) {
             // A nested object is read by its own declared fields, down to the list inside it.
             return k.slot.id == "hat" && k.slot.count == 2 && k.slot.weights == std::vector<float>{0.5f, 1};
         }},
        {R"({"slots": [{"id": "x"}, {"id": "y", "count": 3}]})",
         [](auto, Kitchen& k) {
             // The first element gives no count and is still accepted: keys may be left out.
             return k.slots.size() == 2 && k.slots[0].id == "x" && k.slots[1].id == "y" && k.slots[1].count == 3;
         }},
        {R"({"target": {"path": "child/leaf"}})",
         [](GameObject* r, Kitchen& k) { return k.target.get() == r->transform()->Find("child/leaf")->gameObject(); }},
        {R"({"target": {"path": ""}})", [](GameObject* r, Kitchen& k) { return k.target.get() == r; }},
        {R"({"peer": {"path": "child"}})",
         [](GameObject* r, Kitchen& k) {
             // The path names an object, and the field's type decides which component is taken
             // from it.
             return k.peer.get() == r->transform()->Find("child")->gameObject()->GetComponent<Kitchen>();
         }},
        {R"({"material": {"res": "Materials/m"}})",
         [](auto, Kitchen& k) { return k.material && k.material->shader == "S"; }},
        {R"({"prefab": {"res": "Prefabs/other"}})",
         [](auto, Kitchen& k) { return k.prefab.get() == Resources::Load<GameObject>("Prefabs/other"); }},
        {R"({"targets": [{"path": ""}, null, {"path": "child"}]})",
         [](GameObject* r, Kitchen& k) {
             // A null entry keeps its place as an empty reference, so the third target stays at
             // index 2 and the size is 3. An empty path means the object that holds the component,
             // here the root.
             return k.targets.size() == 3 && k.targets[0].get() == r && !k.targets[1] &&
                    k.targets[2].get() == r->transform()->Find("child")->gameObject();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        LogCapture log;
        GameObject* root = Build(c.fields);
        ASSERT_NE(root, nullptr);
        Kitchen* k = root->GetComponent<Kitchen>();
        ASSERT_NE(k, nullptr);
        EXPECT_TRUE(c.check(root, *k));
        // A valid value must leave no message at all, not even a warning. The text after the check
        // is evaluated only on failure, when there is a line to show.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    }
}

// The expected text is the part that follows the component's name in the message; the test puts
// the file, object and component in front of it.
struct BadCase {
    const char* fields;
    const char* logged;
    LogType type;
};

TEST_F(Fields, MalformedValuesAreLoggedAndSkipped) {
    // Values are not bent to fit: 1.5 is not rounded, 3000000000 is beyond the largest 32-bit int,
    // 2147483647, and 1 does not pass for true. A resource of the wrong type is reported as
    // missing, like one that does not exist. A value that cannot be used is an error, a key that
    // no field declares only a warning. Inside lists and nested objects the message gives the full
    // way to the field, such as slots[0].id.
    const BadCase cases[] = {
        {R"({"count": "seven"})", "field 'count': expected an integer, got \"seven\" (skipped)", LogType::Error},
        {R"({"count": 1.5})", "field 'count': expected an integer", LogType::Error},
        {R"({"count": 3000000000})", "field 'count': expected an integer", LogType::Error},
        {R"({"flag": 1})", "field 'flag': expected true or false", LogType::Error},
        {R"({"v3": [1, 2]})", "field 'v3': expected [x, y, z]", LogType::Error},
        {R"({"tint": "#GG0000"})", "field 'tint': expected [r, g, b]", LogType::Error},
        {R"({"rot": [0, 0, 0, 0]})", "field 'rot': expected Euler angles", LogType::Error},
        {R"({"slot": 5})", "field 'slot': expected an object", LogType::Error},
        {R"({"numbers": {"a": 1}})", "field 'numbers': expected a list", LogType::Error},
        {R"({"slots": [{"id": 5}]})", "field 'slots[0].id': expected a string", LogType::Error},
        {R"({"mood": "Angry"})", "field 'mood': expected an integer", LogType::Error},
        {R"({"target": {"path": "nope"}})", "field 'target': no object at path 'nope'", LogType::Error},
        {R"({"peer": {"path": "child/leaf"}})", "field 'peer': the object at path 'child/leaf' has no", LogType::Error},
        {R"({"material": {"res": "Materials/none"}})", "field 'material': resource 'Materials/none' is missing",
         LogType::Error},
        {R"({"material": {"res": "Prefabs/other"}})", "field 'material': resource 'Prefabs/other' is missing",
         LogType::Error},
        {R"({"material": {"path": ""}})", "field 'material': a path names an object or a component", LogType::Error},
        {R"({"target": 5})", "field 'target': expected null, {\"path\"", LogType::Error},
        {R"({"nosuch": 1})", "'nosuch' is not a declared field (ignored)", LogType::Warning},
        {R"({"slot": {"id": "a", "extra": 1}})", "'slot.extra' is not a declared field", LogType::Warning},
        {R"({"slots": [{"id": "a"}, {"extra": 1}]})", "'slots[1].extra' is not a declared field", LogType::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        LogCapture log;
        GameObject* root = Build(c.fields);
        // A bad field must not cost the whole prefab: the object and its Kitchen are still built.
        ASSERT_NE(root, nullptr);
        Kitchen* k = root->GetComponent<Kitchen>();
        ASSERT_NE(k, nullptr);
        // The log names the file, the object and the component.
        EXPECT_TRUE(log.Contains(std::string("k.prefab.json: k: Kitchen: ") + c.logged))
            << (log.lines().empty() ? "nothing logged" : log.lines().front().text);
        // One fault gives one line, so a value refused at one level is not reported again further
        // up.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines().front().type, c.type);
        // The faulty field keeps its default.
        EXPECT_EQ(k->count, 0);
        EXPECT_EQ(k->v3, Vector3());
        EXPECT_FALSE(k->target);
        EXPECT_FALSE(k->material);
        EXPECT_EQ(k->mood, Mood::Calm);
    }
}

// However the content reaches the game (a file or a bundle, a prefab, an instance's edits, a scene, an asset), a key
// no field declares is named in a warning: a field a type stopped declaring must not vanish without a word.
TEST_F(Fields, EveryLoadWarnsOfAKeyNoFieldDeclares) {
    // A fragment without outer braces, to be pasted into objects of several kinds. It mixes a
    // declared key with an undeclared one.
    const std::string kitchen = R"("components": [{"type": "Kitchen", "fields": {"count": 2, "nosuch": 1}}])";
    Content("Prefabs/plain.prefab.json", R"({"name": "plain", )" + kitchen + "}");
    Content("Prefabs/variant.prefab.json", R"({"prefab": "Prefabs/other", "name": "variant", )" + kitchen + "}");
    // The override's empty path stands for the nested instance itself, so the expected message
    // places the key at edited/other.
    Content("Prefabs/edited.prefab.json", R"({"name": "edited", "children": [{"prefab": "Prefabs/other",
        "overrides": [{"path": "", )" + kitchen + "}]}]}");
    Content("Materials/odd.asset.json", R"({"type": "TestMaterial", "fields": {"shader": "S", "nosuch": 1}})");
    Content("Busy.scene.json", R"({"roots": [{"name": "busy", )" + kitchen + "}]}");
    const std::string bundle = (dir / "odd_bundle").string();
    // Written and loaded before the table and outside any LogCapture, so messages from these two
    // steps are not counted in a row.
    ASSERT_TRUE(WriteBundle("odd_bundle", {"Prefabs/plain.prefab.json", "Materials/odd.asset.json"}, bundle).ok);
    AssetBundle* b = AssetBundle::LoadFromFile(bundle);
    ASSERT_NE(b, nullptr);

    struct LoadCase {
        const char* what;
        std::function<bool()> load;
        const char* logged;
    };
    // The same prefab and the same asset are loaded both from their files and from the bundle.
    // Both routes have to warn, so a warning given for the file must not silence the one for the
    // bundle, whose message starts with the bundle's name.
    const LoadCase cases[] = {
        {"a prefab file", [] { return Resources::Load<GameObject>("Prefabs/plain") != nullptr; },
         "Prefabs/plain.prefab.json: plain: Kitchen: 'nosuch' is not a declared field (ignored)"},
        {"a variant's own fields", [] { return Resources::Load<GameObject>("Prefabs/variant") != nullptr; },
         "Prefabs/variant.prefab.json: variant: Kitchen: 'nosuch' is not a declared field (ignored)"},
        {"an instance's override", [] { return Resources::Load<GameObject>("Prefabs/edited") != nullptr; },
         "Prefabs/edited.prefab.json: edited/other: Kitchen: 'nosuch' is not a declared field (ignored)"},
        {"an asset file", [] { return Resources::Load<TestMaterial>("Materials/odd") != nullptr; },
         "Materials/odd.asset.json: TestMaterial: 'nosuch' is not a declared field (ignored)"},
        {"a scene", [] { return World::LoadSceneNow("Busy"); },
         "Busy.scene.json: busy: Kitchen: 'nosuch' is not a declared field (ignored)"},
        {"a prefab in a bundle", [b] { return b->LoadAsset<GameObject>("plain") != nullptr; },
         "bundle odd_bundle: Prefabs/plain.prefab.json: plain: Kitchen: 'nosuch' is not a declared field (ignored)"},
        {"an asset in a bundle", [b] { return b->LoadAsset<TestMaterial>("odd") != nullptr; },
         "bundle odd_bundle: Materials/odd.asset.json: TestMaterial: 'nosuch' is not a declared field (ignored)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // The undeclared key is reported but does not make the load fail.
        ASSERT_TRUE(c.load());
        // Exactly one line: the declared count beside the unknown key draws no message, and the
        // key is not reported twice on its way through variants or overrides.
        ASSERT_EQ(log.lines().size(), 1u) << (log.lines().empty() ? "nothing logged" : log.lines().back().text);
        EXPECT_EQ(log.lines()[0].type, LogType::Warning);
        EXPECT_TRUE(log.Contains(c.logged)) << log.lines()[0].text;
    }
}

// Good and bad values alternate in the JSON, so reading must go on past each fault. The errors are
// count, which is not a number, and target, whose path leads nowhere; speed and peer still arrive.
TEST_F(Fields, ABadFieldDoesNotStopTheOthers) {
    LogCapture log;
    GameObject* root = Build(R"({"count": "x", "speed": 2, "target": {"path": "nope"}, "peer": {"path": "child"}})");
    Kitchen* k = root->GetComponent<Kitchen>();
    EXPECT_EQ(k->speed, 2.0f);
    EXPECT_TRUE(k->peer);
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

}  // namespace
}  // namespace assets_test
