// Resources: the cache, missing and wrong-typed paths, assets with OnLoaded, text assets, unloading.
#include <functional>

#include "Support.h"

namespace assets_test {
namespace {

// Checks how Resources turns a path and a requested type into an object, and how long that object
// lives. The fixture writes prefabs, typed assets and plain text files, and the tests load them,
// sometimes after adding or rewriting a file. Loaded objects are shared through a cache, so many
// checks compare pointers to prove that two requests reached the same object. Ref handles are used
// to see whether an object has died, since a raw pointer cannot tell. Broken files are told apart
// from absent ones by the log: the first leave a line, the second do not.
class ResourcesTest : public ContentTest {
protected:
    // Some files differ on purpose. Prefab "b" has no Kitchen, for the lookup of a component the
    // root lacks. "spare" carries its own name where "road" leaves it out, and "typed" is a
    // TextAsset described by fields instead of a raw text file.
    void SetUp() override {
        ContentTest::SetUp();
        Content("Prefabs/a.prefab.json", R"({"name": "a", "components": [{"type": "Kitchen"}]})");
        Content("Prefabs/b.prefab.json", R"({"name": "b"})");
        Content("Materials/road.asset.json", R"({"type": "TestMaterial", "fields": {
            "shader": "Unlit", "color": "#FF8000FF", "mainTexture": {"res": "Textures/t"}}})");
        Content("Materials/spare.asset.json", R"({"type": "TestMaterial", "name": "Spare Mat", "fields": {}})");
        Content("Textures/t.asset.json", R"({"type": "TestTexture", "fields": {"width": 64}})");
        Content("Text/notes.txt", "line 1\nline 2\n");
        Content("Text/config.json", R"({"k": [1, 2]})");
        // The length is given because the first byte is zero; built from the literal alone, the
        // string would end there and be empty.
        Content("Text/blob.bytes", std::string("\x00\x01\xff", 3));
        Content("Text/typed.asset.json", R"({"type": "TextAsset", "fields": {"text": "from fields"}})");
    }
};

// Each load asks for a different type, so the case stores a function that returns the common base,
// Object*. The templated call stays inside the lambda.
struct LoadCase {
    const char* what;
    std::function<Object*()> load;
    bool found;
};

// The type asked for matters as much as the path: a base type such as Asset is accepted, a
// component type is looked up on the prefab's root, and an unrelated type gives null even though
// the file exists. Paths are written without extension and relative to the content folder, so the
// other forms also give null.
TEST_F(ResourcesTest, LoadsByPathAndKindAndAnswersNullOtherwise) {
    const LoadCase cases[] = {
        {"prefab", [] { return Resources::Load<GameObject>("Prefabs/a"); }, true},
        {"component of a prefab's root", [] { return Resources::Load<Kitchen>("Prefabs/a"); }, true},
        {"component the root lacks", [] { return Resources::Load<Kitchen>("Prefabs/b"); }, false},
        {"asset", [] { return Resources::Load<TestMaterial>("Materials/road"); }, true},
        {"asset as its base type", [] { return Resources::Load<Asset>("Materials/road"); }, true},
        {"text file", [] { return Resources::Load<TextAsset>("Text/notes"); }, true},
        {"asset file holding a TextAsset", [] { return Resources::Load<TextAsset>("Text/typed"); }, true},
        {"missing path", [] { return Resources::Load<GameObject>("Prefabs/none"); }, false},
        {"missing folder", [] { return Resources::Load<TestMaterial>("Nowhere/road"); }, false},
        {"prefab asked as an asset", [] { return Resources::Load<TestMaterial>("Prefabs/a"); }, false},
        {"asset asked as a prefab", [] { return Resources::Load<GameObject>("Materials/road"); }, false},
        {"asset of another type", [] { return Resources::Load<TestTexture>("Materials/road"); }, false},
        {"text asked as a material", [] { return Resources::Load<TestMaterial>("Text/notes"); }, false},
        {"path with an extension", [] { return Resources::Load<GameObject>("Prefabs/a.prefab.json"); }, false},
        {"path leaving the folder", [] { return Resources::Load<GameObject>("../content/Prefabs/a"); }, false},
        {"absolute path", [] { return Resources::Load<GameObject>("/Prefabs/a"); }, false},
        {"empty path", [] { return Resources::Load<GameObject>(""); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(c.load() != nullptr, c.found);
        // Missing and wrong-typed resources answer null silently; the game logs its own text.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    }
}

// Exists takes no type, so one call answers for prefabs, assets and raw files alike. A path that
// leaves the folder is refused here just as in Load.
TEST_F(ResourcesTest, ExistsForEveryKind) {
    EXPECT_TRUE(Resources::Exists("Prefabs/a"));
    EXPECT_TRUE(Resources::Exists("Materials/road"));
    EXPECT_TRUE(Resources::Exists("Text/blob"));
    EXPECT_FALSE(Resources::Exists("Prefabs/none"));
    EXPECT_FALSE(Resources::Exists("../content/Prefabs/a"));
}

TEST_F(ResourcesTest, CachedByPathUntilTheObjectDies) {
    GameObject* a = Resources::Load<GameObject>("Prefabs/a");
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/a"), a);
    // Asking for the component goes through the same cached prefab and does not build a second
    // one.
    EXPECT_EQ(Resources::Load<Kitchen>("Prefabs/a"), a->GetComponent<Kitchen>());
    auto* road = Resources::Load<TestMaterial>("Materials/road");
    EXPECT_EQ(Resources::Load<TestMaterial>("Materials/road"), road);
    // Still one after two loads: a cache hit does not run OnLoaded again.
    EXPECT_EQ(road->loadedCalls, 1);
    // A change to the file is not seen while the cached object lives.
    Content("Prefabs/a.prefab.json", R"({"name": "changed"})");
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/a")->name, "a");

    // The handle turns false when its object is destroyed. After the reset the raw pointer "a"
    // must not be used.
    Ref<GameObject> old(a);
    // Resetting the world also destroys cached prefabs, although they were never in the world. The
    // cache must then not hand out the dead object, and the next Load reads the changed file.
    World::Reset();
    EXPECT_FALSE(old);
    GameObject* again = Resources::Load<GameObject>("Prefabs/a");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name, "changed");
    EXPECT_FALSE(again->inWorld());
}

TEST_F(ResourcesTest, AssetFieldsThenOnLoadedOnce) {
    auto* road = Resources::Load<TestMaterial>("Materials/road");
    ASSERT_NE(road, nullptr);
    // The file gives no name, so the last part of the path is used. "spare" at the end of this
    // test shows that a name in the file wins.
    EXPECT_EQ(road->name, "road");
    EXPECT_EQ(road->shader, "Unlit");
    // The colour is "#FF8000FF", whose second pair is green: hex 80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_EQ(road->color.g, 128 / 255.0f);
    ASSERT_TRUE(road->mainTexture);
    EXPECT_EQ(road->mainTexture->width, 64);
    // A texture reached through a field and one loaded by path are the same cached object.
    EXPECT_EQ(road->mainTexture.get(), Resources::Load<TestTexture>("Textures/t"));
    // OnLoaded sees every field, references included.
    EXPECT_EQ(road->loadedCalls, 1);
    // The AtLoad fields hold what OnLoaded saw when it ran, so they fail if it is called before
    // the fields are filled, even though the final values would look right.
    EXPECT_EQ(road->shaderAtLoad, "Unlit");
    EXPECT_TRUE(road->textureAtLoad);
    EXPECT_EQ(Resources::Load<TestMaterial>("Materials/spare")->name, "Spare Mat");
}

// The field is declared as a TestTexture. The derived render texture fits and keeps its own depth,
// while a material does not fit and leaves the field null.
TEST_F(ResourcesTest, AssetReferencesTakeTheFieldTypeOrADerivedOne) {
    Content("Textures/rt.asset.json", R"({"type": "TestRenderTexture", "fields": {"width": 8, "depth": 24}})");
    Content("Materials/screen.asset.json", R"({"type": "TestMaterial", "fields": {"mainTexture": {"res": "Textures/rt"}}})");
    Content("Materials/wrong.asset.json", R"({"type": "TestMaterial", "fields": {"mainTexture": {"res": "Materials/road"}}})");
    auto* screen = Resources::Load<TestMaterial>("Materials/screen");
    ASSERT_TRUE(screen->mainTexture);
    EXPECT_EQ(screen->mainTexture->width, 8);
    EXPECT_EQ(screen->mainTexture.get(), Resources::Load<TestTexture>("Textures/rt"));
    EXPECT_EQ(Resources::Load<TestRenderTexture>("Textures/rt")->depth, 24);
    LogCapture log;
    // Only the field is lost; the material itself still loads. Unlike a direct Load of the wrong
    // type, which is silent, a reference that cannot be filled is logged.
    EXPECT_FALSE(Resources::Load<TestMaterial>("Materials/wrong")->mainTexture);
    EXPECT_TRUE(log.Contains("field 'mainTexture': resource 'Materials/road' is missing or is no assets_test::TestTexture"));
}

// Loading x needs y, and y refers back to x. The way back has to find the x already begun, because
// a new load for each reference would never end. The pointer checks prove that there is one object
// of each.
TEST_F(ResourcesTest, AssetsNamingEachOtherBothLoad) {
    Content("Textures/x.asset.json", R"({"type": "TestTexture", "fields": {"partner": {"res": "Textures/y"}}})");
    Content("Textures/y.asset.json", R"({"type": "TestTexture", "fields": {"partner": {"res": "Textures/x"}}})");
    auto* x = Resources::Load<TestTexture>("Textures/x");
    ASSERT_NE(x, nullptr);
    auto* y = Resources::Load<TestTexture>("Textures/y");
    EXPECT_EQ(x->partner.get(), y);
    EXPECT_EQ(y->partner.get(), x);
}

TEST_F(ResourcesTest, TextAssetsKeepTheFileBytes) {
    EXPECT_EQ(Resources::Load<TextAsset>("Text/notes")->text, "line 1\nline 2\n");
    // A plain .json file is handed over as text, with its spacing unchanged, and is not parsed.
    EXPECT_EQ(Resources::Load<TextAsset>("Text/config")->text, R"({"k": [1, 2]})");
    auto* blob = Resources::Load<TextAsset>("Text/blob");
    // All three bytes arrive, so the leading zero does not cut the content short.
    ASSERT_EQ(blob->bytes().size(), 3u);
    EXPECT_EQ(blob->bytes()[0], 0);
    // Compared as an unsigned byte, 255; a signed char would give -1 here and fail.
    EXPECT_EQ(blob->bytes()[2], 0xff);
    EXPECT_EQ(blob->name, "blob");
    EXPECT_EQ(Resources::Load<TextAsset>("Text/typed")->text, "from fields");
}

// A file text paired with a part of the line it must log.
struct BrokenAssetCase {
    const char* file;
    const char* logged;
};

// Without a known type or readable JSON there is no object to fill, so the answer is null. A bad
// field is milder, as the second half shows: it is logged and the asset is kept.
TEST_F(ResourcesTest, BrokenAssetFilesAreLoggedAndAnswerNull) {
    const BrokenAssetCase cases[] = {
        {R"({"type": "NoSuchAsset", "fields": {}})", "bad.asset.json: unknown asset type 'NoSuchAsset' (skipped)"},
        {R"({"fields": {}})", "bad.asset.json: an asset file needs {\"type\""},
        {R"({"type": "TestMaterial", "fields": )", "bad.asset.json: malformed JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case rewrites the same path, so nothing remembered from the previous one may answer
        // for it.
        Resources::ClearCache();
        Content("Materials/bad.asset.json", c.file);
        LogCapture log;
        EXPECT_EQ(Resources::Load<TestMaterial>("Materials/bad"), nullptr);
        EXPECT_TRUE(log.Contains(c.logged)) << (log.lines().empty() ? "nothing logged" : log.lines().front().text);
    }
    // A field problem leaves the rest of the asset loaded.
    Content("Materials/half.asset.json", R"({"type": "TestMaterial", "fields": {"shader": 5, "color": [0, 1, 0]}})");
    LogCapture log;
    auto* half = Resources::Load<TestMaterial>("Materials/half");
    ASSERT_NE(half, nullptr);
    // The colour after the bad shader is still read, here from an array of numbers instead of a
    // hex string.
    EXPECT_EQ(half->color.g, 1.0f);
    // OnLoaded runs even though one field was rejected.
    EXPECT_EQ(half->loadedCalls, 1);
    EXPECT_TRUE(log.Contains("half.asset.json: TestMaterial: field 'shader': expected a string"));
}

// Seven resources are loaded, then the live object is given the road material and the template.
// Road keeps its texture and the template keeps the spare material, which makes four; "a", "b" and
// the notes are dropped. The Ref handles only observe, as "notes" shows: its handle is still in
// scope when it is unloaded.
TEST_F(ResourcesTest, UnloadUnusedAssetsKeepsWhatTheWorldReaches) {
    Content("Prefabs/template.prefab.json",
            R"({"name": "template", "components": [{"type": "Kitchen", "fields": {"material": {"res": "Materials/spare"}}}]})");
    Ref<GameObject> a(Resources::Load<GameObject>("Prefabs/a"));
    Ref<GameObject> b(Resources::Load<GameObject>("Prefabs/b"));
    Ref<GameObject> tmpl(Resources::Load<GameObject>("Prefabs/template"));
    Ref<TestMaterial> road(Resources::Load<TestMaterial>("Materials/road"));
    Ref<TestMaterial> spare(Resources::Load<TestMaterial>("Materials/spare"));
    Ref<TestTexture> tex(Resources::Load<TestTexture>("Textures/t"));
    Ref<TextAsset> notes(Resources::Load<TextAsset>("Text/notes"));

    // A live object uses the road material (and through it the texture) and holds the template prefab,
    // which uses the spare material. Prefab "a" was instantiated, which does not keep it.
    GameObject* live = GameObject::Create("live");
    auto* k = live->AddComponent<Kitchen>();
    k->material = road.get();
    // The template is an inert prefab, not an object in the world, so the spare material survives
    // only if the search follows references through prefabs too.
    k->prefab = tmpl.get();
    // The copy stays alive in the world, but it has no link back that would count as a use of its
    // prefab.
    Instantiate(a.get());

    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(road);
    EXPECT_TRUE(tex);
    EXPECT_TRUE(tmpl);
    EXPECT_TRUE(spare);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(notes);
    EXPECT_EQ(Resources::cachedCount(), 4u);
    // A dropped resource loads again.
    EXPECT_NE(Resources::Load<TextAsset>("Text/notes"), nullptr);

    // With the live object gone, nothing leads to the road material or the template, and what they
    // held goes with them. The notes loaded again just above are dropped as well, so the count
    // reaches zero.
    DestroyImmediate(live);
    Resources::UnloadUnusedAssets();
    EXPECT_FALSE(road);
    EXPECT_FALSE(tmpl);
    EXPECT_EQ(Resources::cachedCount(), 0u);
}

}  // namespace
}  // namespace assets_test
