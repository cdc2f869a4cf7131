// Hostile content: files and documents built to exhaust the stack or the memory. Each is refused with one
// clear line and answered as missing; nothing of it stays behind.
#include <string>

#include "Support.h"

namespace assets_test {
namespace {

class Limits : public ContentTest {};

std::string Nested(int levels, const std::string& open, const std::string& inner, const std::string& close) {
    std::string s;
    s.reserve(levels * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < levels; ++i) s += open;
    s += inner;
    for (int i = 0; i < levels; ++i) s += close;
    return s;
}

int Count(const LogCapture& log, const std::string& part) {
    int n = 0;
    for (const auto& l : log.lines()) n += l.text.find(part) != std::string::npos;
    return n;
}

struct DeepCase {
    const char* name;
    const char* file;
    std::string text;
    bool scene;
};

TEST_F(Limits, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    const DeepCase cases[] = {
        {"children 15,000 deep in a scene root", "Deep.scene.json",
         R"({"roots": [)" + Nested(15000, R"({"children": [)", "{}", "]}") + "]}", true},
        {"an array 100,000 deep where a node is expected", "Prefabs/deep.prefab.json",
         R"({"children": [)" + Nested(100000, "[", "", "]") + "]}", false},
        {"children just past the limit", "Prefabs/deep.prefab.json",
         Nested(ContentLimits::kMaxJsonDepth / 2 + 1, R"({"children": [)", "{}", "]}"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Resources::ClearCache();
        Content(c.file, c.text);
        LogCapture log;
        const size_t before = World::objectCount();
        if (c.scene)
            EXPECT_FALSE(World::LoadSceneNow("Deep"));
        else
            EXPECT_EQ(Resources::Load<GameObject>("Prefabs/deep"), nullptr);
        EXPECT_EQ(Count(log, "JSON nesting deeper than " + std::to_string(ContentLimits::kMaxJsonDepth)), 1);
        EXPECT_EQ(World::objectCount(), before);
    }
}

TEST_F(Limits, TheGamesDepthOfNestingStillLoads) {
    // Well inside the limit: 100 object levels (200 JSON levels with their "children" arrays).
    Content("Prefabs/tall.prefab.json", Nested(100, R"({"name": "n", "children": [)", R"({"name": "leaf"})", "]}"));
    LogCapture log;
    GameObject* tall = Resources::Load<GameObject>("Prefabs/tall");
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    int depth = 1;
    for (Transform* t = tall->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
    EXPECT_EQ(depth, 101);
}

// A tree built in code has no parse limit; the builder checks the depth of every object it places, through
// nested instances too.
TEST_F(Limits, ObjectsDeeperThanTheLimitAreRefused) {
    const int limit = ContentLimits::kMaxObjectDepth;
    nlohmann::json doc = nlohmann::json::object();
    for (int i = 0; i < limit; ++i) doc = {{"name", "n"}, {"children", {doc}}};
    LogCapture log;
    const size_t before = World::objectCount();
    EXPECT_EQ(BuildPrefabTree(doc, "built", Resources::Source()), nullptr);
    EXPECT_EQ(Count(log, "deeper than " + std::to_string(limit) + " objects"), 1);
    EXPECT_EQ(World::objectCount(), before);

    // Two prefabs that are each within the limit, one holding the other at its deepest object.
    const int half = limit / 2 + 1;
    Content("Prefabs/lower.prefab.json", Nested(half - 1, R"({"children": [)", "{}", "]}"));
    Content("Prefabs/upper.prefab.json", Nested(half - 1, R"({"children": [)", R"({"prefab": "Prefabs/lower"})", "]}"));
    ASSERT_NE(Resources::Load<GameObject>("Prefabs/lower"), nullptr);
    log.Clear();
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/upper"), nullptr);
    EXPECT_EQ(Count(log, "deeper than " + std::to_string(limit) + " objects"), 1);
}

// Prefab k holds two instances of prefab k + 1: the objects double with every level.
TEST_F(Limits, ExplodingNestedInstancesAreRefused) {
    const int levels = 18;
    for (int k = 0; k < levels; ++k) {
        const std::string next = "Prefabs/p" + std::to_string(k + 1);
        Content("Prefabs/p" + std::to_string(k) + ".prefab.json",
                R"({"children": [{"prefab": ")" + next + R"("}, {"prefab": ")" + next + R"("}]})");
    }
    Content("Prefabs/p" + std::to_string(levels) + ".prefab.json", "{}");
    LogCapture log;
    const size_t before = World::objectCount();
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/p0"), nullptr);
    EXPECT_EQ(Count(log, "more than " + std::to_string(ContentLimits::kMaxNesting) + " nested loads"), 1);
    EXPECT_EQ(log.Count(LogType::Error), 1) << "one refusal, not one line per level";
    // Nothing half-built stays: not in the world, not in the cache.
    EXPECT_EQ(World::objectCount(), before);
    EXPECT_EQ(Resources::cachedCount(), 0u);
    // A prefab of the chain that is within the limits on its own still loads.
    GameObject* small = Resources::Load<GameObject>("Prefabs/p" + std::to_string(levels - 4));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->transform()->childCount(), 2);
}

TEST_F(Limits, ALoadThatWouldBuildTooManyObjectsIsRefused) {
    // 1 + 200 x (1 + 200) objects: past the limit by two levels of fan-out only.
    std::string wide = R"({"children": [)", leaf = "{}";
    for (int i = 0; i < 200; ++i) wide += std::string(i ? "," : "") + R"({"prefab": "Prefabs/mid"})";
    wide += "]}";
    std::string mid = R"({"children": [)";
    for (int i = 0; i < 200; ++i) mid += std::string(i ? "," : "") + R"({"prefab": "Prefabs/leaf"})";
    mid += "]}";
    Content("Prefabs/wide.prefab.json", wide);
    Content("Prefabs/mid.prefab.json", mid);
    Content("Prefabs/leaf.prefab.json", leaf);
    ASSERT_GT(1 + 200 * 201, ContentLimits::kMaxObjectsPerLoad);
    LogCapture log;
    const size_t before = World::objectCount();
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/wide"), nullptr);
    EXPECT_EQ(Count(log, "more than " + std::to_string(ContentLimits::kMaxObjectsPerLoad) + " objects"), 1);
    EXPECT_EQ(World::objectCount(), before + 202) << "only the two prefabs it holds, cached whole";
    EXPECT_NE(Resources::Load<GameObject>("Prefabs/mid"), nullptr);
}

TEST_F(Limits, AnErrorQuotesABoundedExcerptOfTheNode) {
    std::string big = "[";
    for (int i = 0; i < 100000; ++i) big += (i ? ",12345" : "12345");
    big += "]";
    Content("Prefabs/big.prefab.json", R"({"name": "a", "position": )" + big + R"(, "children": [)" + big + "]}");
    LogCapture log;
    ASSERT_NE(Resources::Load<GameObject>("Prefabs/big"), nullptr);
    ASSERT_EQ(log.Count(LogType::Error), 2);
    for (const auto& l : log.lines()) {
        EXPECT_LT(l.text.size(), 300u) << l.text.substr(0, 300);
        EXPECT_NE(l.text.find("[12345,12345,"), std::string::npos) << l.text.substr(0, 300);
    }
}

TEST_F(Limits, ASceneWhoseRootsAreNoArrayIsMalformed) {
    for (const char* text : {R"({"roots": {"name": "a"}})", R"({"roots": 5})", R"({"name": "a"})", "7"}) {
        SCOPED_TRACE(text);
        Content("Odd.scene.json", text);
        LogCapture log;
        EXPECT_FALSE(World::LoadSceneNow("Odd"));
        EXPECT_TRUE(log.Contains("Odd.scene.json: ")) << (log.lines().empty() ? "" : log.lines().front().text);
        EXPECT_TRUE(log.Contains("Scene 'Odd' could not be loaded"));
    }
}

}  // namespace
}  // namespace assets_test
