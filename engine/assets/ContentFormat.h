#pragma once
// Building engine objects from the content file formats (docs/content-format.md): prefab trees, scenes,
// assets and text. Everything here logs its problems with the file and the place in the tree and skips the
// faulty part; nothing throws.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/TextAsset.h"
#include "engine/core/Core.h"

namespace engine {

// What one load may build: generous bounds far above the game's own content (its deepest file nests 23 JSON
// levels and 12 objects, its largest prefab holds 269 objects, its nested loads go 1 deep), so that a
// hostile file or bundle cannot exhaust the stack or the memory. A file nested deeper than kMaxJsonDepth is
// refused as it is read; past any other bound the whole load is refused with one logged line and answers
// missing, and nothing of it stays built or cached.
struct ContentLimits {
    static constexpr int kMaxJsonDepth = 256;        // JSON levels of one file (the document model's limit)
    static constexpr int kMaxObjectDepth = 128;      // objects from a root down, through nested instances
    static constexpr int kMaxNesting = 16;           // loads inside loads: prefab instances, resources named by fields
    static constexpr int kMaxObjectsPerLoad = 20000; // objects one load builds, its nested loads and copies included
};

// What a content file holds, told by its extension.
enum class ResourceKind { None, Prefab, Asset, Text, Scene };

// ".prefab.json", ".asset.json", ".scene.json", then the text kinds ".json", ".txt", ".bytes".
// Answers None for any other file; with `resourcePath` the file name without its extension.
ResourceKind KindOfFile(std::string_view file, std::string* resourcePath = nullptr);
// The file extensions tried for a kind, in the order they are tried.
const std::vector<std::string>& ExtensionsOf(ResourceKind kind);
// The last '/' part of a path ("Prefabs/OtherRes/bgm" gives "bgm").
std::string LeafName(std::string_view path);

// Where a file being built finds what it names by resource path.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    // The inert prefab tree copied for {"prefab": path}; null when missing or when the prefab would contain
    // itself (the source logs the latter; the builder logs the former).
    virtual GameObject* PrefabForInstance(const std::string& path) = 0;
    // The object a {"res": path} field names, of the field's type; null when missing or of another type.
    virtual Object* Resolve(const std::string& path, const RefType& type) = 0;
};

// Reads a whole file into `out`; false when it cannot be opened or read.
bool ReadContentFile(const std::string& file, std::string& out);

// Parses a content file; a malformed one is logged ("<file>: malformed JSON: ...") and answers nothing.
std::optional<nlohmann::json> ParseContentJson(std::string_view text, const std::string& file);

// Builds the inert tree of a prefab document (its root object). `onRoot` sees the root as soon as it exists,
// before references are resolved, so a prefab may name itself by resource path. Null when the document
// is no object node.
GameObject* BuildPrefabTree(const nlohmann::json& doc, const std::string& file, ContentSource& source,
                            const std::function<void(GameObject*)>& onRoot = {});

// Builds the roots of a scene document ({"roots": [...]} or a bare array) as inert trees, in file order,
// with references resolved across the whole scene. The caller attaches them to the world. Nothing (logged)
// for a malformed scene: no roots, roots that are not an array, a load past the limits.
std::optional<std::vector<GameObject*>> BuildSceneRoots(const nlohmann::json& doc, const std::string& file,
                                                        ContentSource& source);

// Builds a registered asset type from {"type": ..., "fields": {...}}, owned by the world, named `name`
// unless the document gives a "name"; OnLoaded runs last. `onCreated` sees it before its references are
// resolved. Null (logged) for an unknown type or a malformed document.
Asset* BuildAssetFromJson(const nlohmann::json& doc, const std::string& file, const std::string& name,
                          ContentSource& source, const std::function<void(Asset*)>& onCreated = {});

// A text asset owned by the world.
TextAsset* MakeTextAsset(std::string text, const std::string& name);

// Reads a "fields" object into anything that declares its fields. References may only name resources
// ({"res": ...}); `where` prefixes the log lines. Answers the number of problems logged.
int ReadFieldsFromJson(const std::function<void(FieldVisitor&)>& visitFields, const nlohmann::json& fields,
                       const std::string& where, ContentSource* source);

// Whether an asset can fill a reference field of the given type: an asset of that type or of a type derived
// from it (any asset for the base types Asset and Object).
bool AssetMatchesType(const Asset& asset, const std::type_info& type);
// The same for a reference field: its own cast decides, so a field of a base type takes any derived asset.
bool AssetMatchesType(const Asset& asset, const RefType& type);

}  // namespace engine
