// Every scene, prefab and asset the build writes loads without a warning or an error, and the fields it sets are
// the ones held in BoundFields.txt. The content program writes each object through its type's own VisitFields,
// so a field a type stops declaring vanishes from the written files as well, and no load can warn about it: the
// value the builder gave it is dropped without a word. The list holds every field the content sets, so that a
// field dropped (or added) shows here at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "game/Registration.h"

using namespace engine;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

bool IsReference(const json& v) { return v.is_object() && v.size() == 1 && (v.contains("path") || v.contains("res")); }

// "Type.field", "Type.slot.id", "Type.slots[].id" for every value a fields object sets.
void AddFieldPaths(const std::string& at, const json& value, std::set<std::string>& out) {
    out.insert(at);
    if (value.is_object() && !IsReference(value)) {
        for (auto it = value.begin(); it != value.end(); ++it) AddFieldPaths(at + "." + it.key(), it.value(), out);
    } else if (value.is_array()) {
        for (const json& e : value)
            if (e.is_object() && !IsReference(e))
                for (auto it = e.begin(); it != e.end(); ++it) AddFieldPaths(at + "[]." + it.key(), it.value(), out);
    }
}

void AddFields(const std::string& type, const json& entry, std::set<std::string>& out) {
    const auto fields = entry.find("fields");
    if (fields == entry.end() || !fields->is_object()) return;
    for (auto it = fields->begin(); it != fields->end(); ++it) AddFieldPaths(type + "." + it.key(), it.value(), out);
}

// The component fields of an object node, its children and its overrides.
void AddNodeFields(const json& node, std::set<std::string>& out) {
    if (!node.is_object()) return;
    if (const auto comps = node.find("components"); comps != node.end() && comps->is_array())
        for (const json& c : *comps)
            if (c.is_object() && c.contains("type") && c["type"].is_string()) AddFields(c["type"], c, out);
    for (const char* list : {"children", "overrides"})
        if (const auto it = node.find(list); it != node.end() && it->is_array())
            for (const json& n : *it) AddNodeFields(n, out);
}

std::set<std::string> HeldFields(const fs::path& file) {
    std::set<std::string> held;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') held.insert(line);
    return held;
}

TEST(BuiltContent, LoadsWithoutAWarningAndSetsTheFieldsHeld) {
    game::RegisterAllTypes();
    World::Reset();
    const fs::path data = fs::path(RUNWAY_BINARY_DIR) / "content" / "data";
    Resources::SetContentRoot(data.string());

    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(data))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    std::set<std::string> bound;
    int loaded = 0;
    for (const fs::path& file : files) {
        std::string path;
        const std::string rel = fs::relative(file, data).string();
        const ResourceKind kind = KindOfFile(rel, &path);
        if (kind != ResourceKind::Prefab && kind != ResourceKind::Scene && kind != ResourceKind::Asset) continue;
        std::string text;
        ASSERT_TRUE(ReadContentFile(file.string(), text)) << rel;
        LogCapture log;
        const auto parsed = ParseContentJson(text, file.string());
        ASSERT_TRUE(parsed) << rel;
        const json& doc = *parsed;
        if (kind == ResourceKind::Prefab) {
            AddNodeFields(doc, bound);
            EXPECT_NE(Resources::LoadPrefab(path), nullptr) << rel;
        } else if (kind == ResourceKind::Asset) {
            if (const auto type = doc.find("type"); type != doc.end() && type->is_string()) AddFields(*type, doc, bound);
            EXPECT_NE(Resources::LoadAsset(path, {}), nullptr) << rel;
        } else {
            if (const auto roots = doc.find("roots"); roots != doc.end() && roots->is_array())
                for (const json& root : *roots) AddNodeFields(root, bound);
            // Built as the scene loader builds it, without attaching it: no game hook runs.
            auto roots = BuildSceneRoots(doc, file.string(), Resources::Source());
            EXPECT_TRUE(roots) << rel;
            if (roots)
                for (GameObject* go : *roots) DestroyImmediate(go);
        }
        for (const auto& line : log.lines())
            if (line.type != LogType::Log)
                ADD_FAILURE() << rel << ": " << (line.type == LogType::Error ? "error" : "warning") << ": " << line.text;
        ++loaded;
    }
    EXPECT_GT(loaded, 1000) << "the content was not found";

    const fs::path listFile = fs::path(RUNWAY_SOURCE_DIR) / "tests" / "content" / "BoundFields.txt";
    const std::set<std::string> held = HeldFields(listFile);
    ASSERT_FALSE(held.empty()) << "nothing held in " << listFile;
    for (const std::string& f : held)
        EXPECT_TRUE(bound.count(f)) << f << ": the content no longer sets it (did its type stop declaring it?)";
    for (const std::string& f : bound)
        EXPECT_TRUE(held.count(f)) << f << ": the content sets it, but " << listFile.filename().string()
                                   << " does not hold it (add the line)";
    World::Reset();
    Resources::ClearCache();
}

}  // namespace
