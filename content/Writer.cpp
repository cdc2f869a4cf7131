/*
 * Turns live engine objects into JSON files below one output folder. WriteNode walks an object
 * tree and hands each component's fields to a FieldWriter, which asks a Scope how to write each
 * reference. Prefabs, assets and texts are written at once, while scene roots are collected and
 * written by Finish. A reference out of the tree resolves through the names recorded so far, so a
 * resource must be written or named before the file that refers to it. The output root, names,
 * scenes and problem count are shared by all calls.
 */
#include "content/Writer.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace content {

using engine::Object;
using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

std::string outputRoot = "content-data";
// Never reset, so Finish and ProblemCount report the total since the program started.
int problems = 0;
// Keyed by handle, not address: a destroyed object's address may be reused.
uint64_t Key(const Object* o) { return (uint64_t(o->handleSlot()) << 32) | o->handleGeneration(); }
// Filled by NameResource and read by ResourcePathOf; entries are not erased.
std::unordered_map<uint64_t, std::string>& names() {
    static std::unordered_map<uint64_t, std::string> n;
    return n;
}
// Ordered by scene name, so Finish writes in the same order on each run. The roots are handles, so
// one destroyed in the meantime tests false there and is left out.
std::map<std::string, std::vector<engine::Ref<engine::GameObject>>>& scenes() {
    static std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> s;
    return s;
}

// Counts and carries on, so that one run can report several problems; the caller decides what the
// count means.
void Problem(const std::string& text) {
    ++problems;
    engine::Debug::LogError("content: " + text);
}

void WriteFile(const std::string& relative, const json& doc) {
    fs::path p = fs::path(outputRoot) / relative;
    // The error code keeps create_directories from throwing. It is not looked at, because a
    // missing folder makes the open below fail, and that is reported.
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p);
    if (!out) {
        Problem("cannot write " + p.string());
        return;
    }
    // Compact: a third of the indented size, and the start-up reads every byte of what it loads.
    out << doc.dump() << '\n';
}

json Vec(engine::Vector3 v) { return json::array({v.x, v.y, v.z}); }

// Answers how a reference is written: by path inside the tree, by resource path, or null.
class Scope {
public:
    // Roots of the tree (one for a prefab; the scene's roots for a scene, whose paths start with a root's name).
    std::vector<engine::GameObject*> roots;
    // Decides whether paths start with the root's name. For Icon under Button under a root Canvas,
    // a prefab gives "Button/Icon" and a scene "Canvas/Button/Icon"; a prefab's root itself has
    // the empty path.
    bool scene = false;
    std::string where;

    // The tree is tried first, so a prefab's reference to its own root stays a path although the
    // root also has a resource name. A component is written as its object's path, without saying
    // which component was meant. Outside the tree the lookup is by the target itself, so a
    // component does not inherit the resource name of its object.
    json RefFor(const Object* target) const {
        if (!target) return nullptr;
        const engine::GameObject* go = dynamic_cast<const engine::GameObject*>(target);
        if (!go)
            if (auto* c = dynamic_cast<const engine::Component*>(target)) go = c->gameObject();
        if (go) {
            std::string path;
            if (PathInTree(go, path)) return json{{"path", path}};
        }
        std::string res = ResourcePathOf(target);
        if (!res.empty()) return json{{"res", res}};
        Problem(where + ": a reference to '" + target->name + "' is neither in the tree nor a written resource");
        return nullptr;
    }

private:
    // Climbs from the object towards the top, gathering names leaf first, and joins them in
    // reverse on meeting a root. With no roots, as for an asset, it returns false and references
    // go by resource path.
    bool PathInTree(const engine::GameObject* go, std::string& path) const {
        std::vector<std::string> parts;
        for (const engine::Transform* t = go->transform(); t; t = t->parent()) {
            for (engine::GameObject* r : roots)
                if (t == r->transform()) {
                    if (scene) parts.push_back(r->name);
                    path.clear();
                    for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
                    return true;
                }
            parts.push_back(t->gameObject()->name);
        }
        return false;
    }
};

// The top of the stack is the JSON object that receives the next field; lists and structs push
// their own object while their contents are visited. The output and the scope are held by address
// and must outlive the writer.
class FieldWriter : public engine::FieldVisitor {
public:
    FieldWriter(json& out, const Scope& scope) : scope_(scope) { stack_.push_back(&out); }
    void Visit(const char* n, int& v) override { Put(n, v); }
    void Visit(const char* n, float& v) override { Put(n, v); }
    void Visit(const char* n, double& v) override { Put(n, v); }
    void Visit(const char* n, bool& v) override { Put(n, v); }
    void Visit(const char* n, std::string& v) override { Put(n, v); }
    void Visit(const char* n, engine::Vector2& v) override { Put(n, json::array({v.x, v.y})); }
    void Visit(const char* n, engine::Vector3& v) override { Put(n, Vec(v)); }
    void Visit(const char* n, engine::Vector4& v) override { Put(n, json::array({v.x, v.y, v.z, v.w})); }
    void Visit(const char* n, engine::Quaternion& v) override { Put(n, json::array({v.x, v.y, v.z, v.w})); }
    void Visit(const char* n, engine::Color& v) override { Put(n, json::array({v.r, v.g, v.b, v.a})); }
    void VisitRef(const char* n, engine::RefBase& r, const engine::RefType&) override {
        Put(n, scope_.RefFor(r.getObject()));
    }
    void VisitList(const char* n, engine::ListAccess& list) override {
        json arr = json::array();
        for (size_t i = 0; i < list.size(); ++i) {
            // An element is expected under the empty name, so it gets a holder of its own and is
            // lifted out: 3 and 5 pass through {"": 3} and {"": 5} to become [3, 5]. An element
            // that writes nothing becomes null, which keeps later indices in place.
            json holder = json::object();
            stack_.push_back(&holder);
            list.VisitElement(i, *this);
            stack_.pop_back();
            arr.push_back(holder.contains("") ? holder[""] : json(nullptr));
        }
        Put(n, std::move(arr));
    }
    void VisitStruct(const char* n, const std::function<void(FieldVisitor&)>& fields) override {
        json obj = json::object();
        stack_.push_back(&obj);
        fields(*this);
        // Popped before Put, so that the finished object lands in the enclosing one and not in
        // itself.
        stack_.pop_back();
        Put(n, std::move(obj));
    }

private:
    template <class V>
    void Put(const char* n, V&& v) {
        (*stack_.back())[n] = json(std::forward<V>(v));
    }
    const Scope& scope_;
    std::vector<json*> stack_;
};

// Values equal to the default are left out (tag Untagged, layer 0, active, not static, zero
// position, no rotation, unit scale), so a reader must assume the same defaults. Children are
// written recursively, in order.
json WriteNode(engine::GameObject* go, const Scope& scope) {
    json node = json::object();
    node["name"] = go->name;
    if (go->tag != "Untagged") node["tag"] = go->tag;
    if (go->layer != 0) node["layer"] = go->layer;
    if (!go->activeSelf()) node["active"] = false;
    if (go->isStatic) node["static"] = true;
    engine::Transform* t = go->transform();
    if (t->localPosition() != engine::Vector3::zero()) node["position"] = Vec(t->localPosition());
    engine::Quaternion q = t->localRotation();
    if (q != engine::Quaternion::identity()) node["rotation"] = json::array({q.x, q.y, q.z, q.w});
    if (t->localScale() != engine::Vector3::one()) node["scale"] = Vec(t->localScale());
    json comps = json::array();
    const auto& list = go->components();
    for (size_t i = 0; i < list.size(); ++i) {
        engine::Component* c = list[i].get();
        // The plain transform is the node's own pose; a specialised one (a UI rect) is written with its fields.
        if (i == 0 && std::string(c->GetTypeName()) == "Transform") continue;
        json entry = json::object();
        entry["type"] = c->GetTypeName();
        if (!c->enabled()) entry["enabled"] = false;
        json fields = json::object();
        FieldWriter w(fields, scope);
        c->VisitFields(w);
        // A component without fields still gets its entry, since its type alone matters.
        if (!fields.empty()) entry["fields"] = std::move(fields);
        comps.push_back(std::move(entry));
    }
    if (!comps.empty()) node["components"] = std::move(comps);
    if (t->childCount() > 0) {
        json kids = json::array();
        for (engine::Transform* c : t->children()) kids.push_back(WriteNode(c->gameObject(), scope));
        node["children"] = std::move(kids);
    }
    return node;
}

}  // namespace

void SetOutputRoot(const std::string& dir) { outputRoot = dir; }
const std::string& OutputRoot() { return outputRoot; }
// Naming an object again replaces its earlier path; null is ignored.
void NameResource(const Object* object, const std::string& path) {
    if (object) names()[Key(object)] = path;
}
// An empty result means null or unnamed, which RefFor takes as no resource.
std::string ResourcePathOf(const Object* object) {
    if (!object) return "";
    auto it = names().find(Key(object));
    return it == names().end() ? "" : it->second;
}

void WritePrefab(const std::string& path, engine::GameObject* root) {
    if (!root) {
        Problem("no object for prefab " + path);
        return;
    }
    // Names the root alone. Another file's reference to a child of this prefab finds no resource
    // path and counts as a problem.
    NameResource(root, path);
    Scope scope;
    scope.roots = {root};
    scope.where = path;
    WriteFile(path + ".prefab.json", WriteNode(root, scope));
}

void WriteAsset(const std::string& path, engine::Asset* asset) {
    if (!asset) {
        Problem("no asset for " + path);
        return;
    }
    // Named before its fields are visited, so an asset that refers to itself resolves to its own
    // path.
    NameResource(asset, path);
    Scope scope;
    scope.where = path;
    json doc = json::object();
    doc["type"] = asset->GetTypeName();
    if (!asset->name.empty()) doc["name"] = asset->name;
    json fields = json::object();
    FieldWriter w(fields, scope);
    asset->VisitFields(w);
    doc["fields"] = std::move(fields);
    WriteFile(path + ".asset.json", doc);
}

// The extension is appended as given, so it must bring its dot. Binary mode leaves line ends
// untouched, and the path is not recorded as a resource.
void WriteText(const std::string& path, const std::string& text, const std::string& extension) {
    fs::path p = fs::path(outputRoot) / (path + extension);
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary);
    if (!out) {
        Problem("cannot write " + p.string());
        return;
    }
    out << text;
}

void AddSceneRoot(const std::string& scene, engine::GameObject* root) {
    if (root) scenes()[scene].emplace_back(root);
}

int Finish() {
    for (auto& [name, roots] : scenes()) {
        Scope scope;
        scope.scene = true;
        scope.where = name;
        // The roots are gathered before any is written, because a reference from the first root to
        // something under the last needs the complete list.
        for (auto& r : roots)
            if (r) scope.roots.push_back(r.get());
        json list = json::array();
        for (engine::GameObject* r : scope.roots) list.push_back(WriteNode(r, scope));
        // A scene with no surviving roots is still written, with an empty list. The collected
        // scenes are not cleared, so a second call would write them again.
        WriteFile(name + ".scene.json", json{{"roots", std::move(list)}});
    }
    return problems;
}

int ProblemCount() { return problems; }

}  // namespace content
