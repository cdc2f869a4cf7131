// The game's own content stays far inside the bounds that protect the loader and the downloads from hostile
// content: when it grows towards them, this says so before a real load is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/json/Json.h"
#include "engine/net/Http.h"
#include "game/Registration.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kRoom = 4;  // the content may use a quarter of each bound

int ObjectsIn(const GameObject* root) {
    int n = 1;
    for (const Transform* c : root->transform()->children()) n += ObjectsIn(c->gameObject());
    return n;
}

TEST(ContentLimitsRoom, TheGamesContentUsesAQuarterOfEachBoundAtMost) {
    game::RegisterAllTypes();
    World::Reset();
    const fs::path data = fs::path(RUNWAY_BINARY_DIR) / "content" / "data";
    Resources::SetContentRoot(data.string());
    int prefabs = 0;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(JsonValue::NestingWithin(text.str(), ContentLimits::kMaxJsonDepth / kRoom)) << entry.path();
        std::string path;
        const std::string rel = fs::relative(entry.path(), data).string();
        if (KindOfFile(rel, &path) != ResourceKind::Prefab) continue;
        GameObject* prefab = Resources::LoadPrefab(path);
        ASSERT_NE(prefab, nullptr) << rel;
        EXPECT_LE(ObjectsIn(prefab), ContentLimits::kMaxObjectsPerLoad / kRoom) << rel;
        ++prefabs;
    }
    EXPECT_GT(prefabs, 0);
    World::Reset();
    Resources::ClearCache();

    size_t largest = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(RUNWAY_BINARY_DIR) / "content" / "bundles"))
        if (entry.is_regular_file()) largest = std::max<size_t>(largest, entry.file_size());
    EXPECT_GT(largest, 0u);
    EXPECT_LE(largest, Http::kDefaultMaxBodyBytes / kRoom) << "the largest bundle the build packs";
}

}  // namespace
