/*
 * Turns resource paths into prefabs, assets and texts from the content folder, and caches the
 * results by kind and path. A load looks in the cache, finds and reads the file, then builds and
 * stores the object. Building can call back in through the shared content source, so loads nest.
 * The cache, the root folder and the set of prefabs being built are process-wide and unlocked.
 * Cleanup marks what the world still reaches, then destroys cached objects outside that set.
 */
#include "engine/assets/Resources.h"

#include <sys/stat.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdlib>
#include <map>
#include <set>

#include "engine/assets/AssetBundle.h"
#include "engine/json/FastJson.h"

namespace engine {


namespace {

struct State {
    std::string root;
    // While false, contentRoot() reads the environment instead; a root set to an empty string
    // still counts as set.
    bool rootSet = false;
    // Key: kind letter + ':' + resource path.
    std::map<std::string, RefBase> cache;
    // Paths whose tree LoadPrefab is building right now; PrefabForInstance refuses to copy these.
    std::set<std::string> buildingPrefabs;
};

State& S() {
    static State* s = new State();  // outlives static destruction, like the world it points into
    return *s;
}

// Key('p', "UI/Menu") gives "p:UI/Menu", so a prefab and a text sharing a path keep separate
// entries.
std::string Key(char kind, const std::string& path) { return std::string(1, kind) + ":" + path; }

// An entry whose object has been destroyed is dropped here, so the caller loads the file again. A
// live object of another type gives null but keeps its entry.
template <class T>
T* Cached(const std::string& key) {
    auto it = S().cache.find(key);
    if (it == S().cache.end()) return nullptr;
    Object* o = it->second.getObject();
    if (!o) {
        S().cache.erase(it);
        return nullptr;
    }
    return dynamic_cast<T*>(o);
}

void Store(const std::string& key, const Object* o) { S().cache[key] = RefBase(o); }

// A resource path stays inside the content folder.
bool SafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // The <= matters for a trailing slash: with "a/" the second pass starts at 2, the size, sees
    // an empty part and refuses the path.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

class ResourcesSource : public ContentSource {
public:
    GameObject* PrefabForInstance(const std::string& path) override { return Resources::PrefabForInstance(path); }
    Object* Resolve(const std::string& path, const RefType& type) override { return Resources::Load(path, type); }
};

// A missing file gives null without a log line, because LoadAsset goes on to try the path as text.
Asset* LoadAssetFile(const std::string& path) {
    const std::string key = Key('a', path);
    if (Asset* a = Cached<Asset>(key)) return a;
    const std::string file = Resources::FindFile(path, ResourceKind::Asset);
    if (file.empty()) return nullptr;
    std::string text;
    if (!ReadContentFile(file, text)) {
        Debug::LogError(file + ": cannot be read");
        return nullptr;
    }
    auto doc = ParseContentJson(text, file);
    if (!doc) return nullptr;
    const JsonReleaser release(*doc);
    // Cached before its references resolve, so assets that name each other end.
    return BuildAssetFromJson(*doc, file, LeafName(path), Resources::Source(),
                              [&key](Asset* a) { Store(key, a); });
}

TextAsset* LoadTextFile(const std::string& path) {
    const std::string key = Key('t', path);
    if (TextAsset* t = Cached<TextAsset>(key)) return t;
    const std::string file = Resources::FindFile(path, ResourceKind::Text);
    if (file.empty()) return nullptr;
    std::string text;
    if (!ReadContentFile(file, text)) {
        Debug::LogError(file + ": cannot be read");
        return nullptr;
    }
    TextAsset* t = MakeTextAsset(std::move(text), LeafName(path));
    // Storing after construction is enough here: a text is made without a content source, so
    // nothing asks for this path meanwhile.
    Store(key, t);
    return t;
}

// ---- usage ----

class RefCollector : public FieldVisitor {
public:
    explicit RefCollector(std::vector<const Object*>& out) : out_(out) {}
    // Appends to the very vector CollectUsedObjects uses as its work stack, so visiting an
    // object's fields queues what they refer to.
    void VisitRef(const char*, RefBase& ref, const RefType&) override {
        if (Object* o = ref.getObject()) out_.push_back(o);
    }

private:
    std::vector<const Object*>& out_;
};

}  // namespace

void Resources::SetContentRoot(const std::string& dir) {
    S().root = dir;
    S().rootSet = true;
    // The same path may name another file under the new root. Only the entries go; the objects are
    // not destroyed here.
    S().cache.clear();
}

std::string Resources::contentRoot() {
    if (!S().rootSet) {
        const char* env = std::getenv("RUNWAY_CONTENT");
        return env ? env : "";
    }
    return S().root;
}

std::string Resources::FindFile(const std::string& path, ResourceKind kind) {
    const std::string root = contentRoot();
    if (root.empty() || !SafePath(path)) return "";
    // The folder joined as a filesystem path joins it: one '/' between.
    std::string base = root;
    if (base.back() != '/') base += '/';
    base += path;
    // The first extension that matches a regular file wins; a directory of that name is passed
    // over. Root "content" and path "UI/Menu" give "content/UI/Menu.prefab.json" for a prefab.
    for (const std::string& ext : ExtensionsOf(kind)) {
        std::string file = base + ext;
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return file;
    }
    return "";
}

ContentSource& Resources::Source() {
    static ResourcesSource* source = new ResourcesSource();
    return *source;
}

GameObject* Resources::LoadPrefab(const std::string& path) {
    const std::string key = Key('p', path);
    if (GameObject* go = Cached<GameObject>(key)) return go;
    const std::string file = FindFile(path, ResourceKind::Prefab);
    if (file.empty()) return nullptr;
    std::string text;
    if (!ReadContentFile(file, text)) {
        Debug::LogError(file + ": cannot be read");
        return nullptr;
    }
    auto doc = ParseContentJson(text, file);
    if (!doc) return nullptr;
    const JsonReleaser release(*doc);
    // Must precede the build, which asks for nested instances. If A holds B and B holds A, the
    // inner request for A finds it listed and gets null.
    S().buildingPrefabs.insert(path);
    GameObject* root = BuildPrefabTree(*doc, file, Source(), [&key](GameObject* r) { Store(key, r); });
    S().buildingPrefabs.erase(path);
    return root;
}

GameObject* Resources::PrefabForInstance(const std::string& path) {
    // Checked before LoadPrefab, whose cache already holds the unfinished root and would hand it
    // out for copying.
    if (S().buildingPrefabs.count(path)) {
        Debug::LogError("Resources: prefab '" + path + "' would contain an instance of itself");
        return nullptr;
    }
    return LoadPrefab(path);
}

Asset* Resources::LoadAsset(const std::string& path, const std::function<bool(const Asset*)>& accept) {
    // An asset file comes first; the text is tried when that is missing or turned down by accept.
    if (Asset* a = LoadAssetFile(path); a && (!accept || accept(a))) return a;
    if (TextAsset* t = LoadTextFile(path); t && (!accept || accept(t))) return t;
    return nullptr;
}

Object* Resources::Load(const std::string& path, const RefType& type) {
    // Such a type is served from prefabs only, with no fallback to an asset of the same path.
    if (type.fromGameObject) {
        GameObject* go = LoadPrefab(path);
        return go ? type.fromGameObject(go) : nullptr;
    }
    if (!type.type) return nullptr;
    return LoadAsset(path, [&type](const Asset* a) { return AssetMatchesType(*a, type); });
}

bool Resources::Exists(const std::string& path) {
    // Looks for files without parsing them, so a load can still fail after true.
    for (ResourceKind k : {ResourceKind::Prefab, ResourceKind::Asset, ResourceKind::Text})
        if (!FindFile(path, k).empty()) return true;
    return false;
}

std::unordered_set<const Object*> Resources::CollectUsedObjects() {
    std::unordered_set<const Object*> used;
    std::vector<const Object*> work(World::roots().begin(), World::roots().end());
    RefCollector collect(work);
    while (!work.empty()) {
        const Object* o = work.back();
        work.pop_back();
        // Inserting before expanding ends cycles: an object met again is skipped.
        if (!o || !used.insert(o).second) continue;
        if (auto* go = dynamic_cast<const GameObject*>(o)) {
            // A reference into a prefab keeps the whole prefab.
            work.push_back(go->transform()->root()->gameObject());
            for (const auto& c : go->components()) {
                work.push_back(c.get());
                c->VisitFields(collect);
            }
            for (Transform* child : go->transform()->children()) work.push_back(child->gameObject());
        } else if (auto* c = dynamic_cast<const Component*>(o)) {
            // Leads to the owning object, whose branch above visits this component's fields and
            // climbs to the root.
            work.push_back(c->gameObject());
        } else if (auto* a = dynamic_cast<const Asset*>(o)) {
            const_cast<Asset*>(a)->VisitFields(collect);
        }
    }
    return used;
}

void Resources::UnloadUnusedAssets() {
    const auto used = CollectUsedObjects();
    std::vector<RefBase> doomed;
    for (auto it = S().cache.begin(); it != S().cache.end();) {
        Object* o = it->second.getObject();
        if (o && used.count(o)) {
            ++it;
            continue;
        }
        // Held as references, not raw pointers, since destroying one object may take another on
        // the list with it; the loop below asks again.
        if (o) doomed.push_back(it->second);
        it = S().cache.erase(it);
    }
    for (auto& r : doomed)
        if (Object* o = r.getObject()) DestroyImmediate(o);
    AssetBundle::DropUnusedLoadedObjects(used);
#ifdef __GLIBC__
    // The game calls this between levels, a quiet moment: the heap's free pages go back to the system, so the
    // process's size follows what is in use rather than the largest level seen so far.
    malloc_trim(0);
#endif
}

// Objects stay alive but are forgotten, so the next load of a path builds a new one.
void Resources::ClearCache() { S().cache.clear(); }

size_t Resources::cachedCount() {
    size_t n = 0;
    // Dead entries linger until a lookup or an unload drops them, so the map's size would
    // overcount.
    for (const auto& [key, ref] : S().cache) n += ref.alive();
    return n;
}

}  // namespace engine
