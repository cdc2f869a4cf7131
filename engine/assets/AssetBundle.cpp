/*
 * Packs content files into single-file bundles and loads them back from memory, disk or the
 * network. Loading a bundle ends in LoadChecked, which checks hash, format and name before the
 * bundle enters a process-wide registry holding one bundle per name. Assets stay as bytes until
 * asked for: Build makes the object on first use and remembers it, and references inside it look
 * in the same bundle before Resources. Downloads finish in an Http callback, but their completions
 * run later from a frame hook. The writers produce the format the parser reads, and the manifest
 * bundle carries the hashes that Download insists on.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/crypto/Crypto.h"
#include "engine/json/FastJson.h"
#include "engine/net/Http.h"

namespace engine {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr const char* kMagic = "RWBUNDLE 1";

struct ParsedEntry {
    std::string name, file;
    ResourceKind kind = ResourceKind::None;
    std::string data;
};

// Line 1 "RWBUNDLE 1", line 2 the index as one line of JSON, then every entry's bytes in index order.
bool ParseBundleData(const std::string& data, std::string& name, std::vector<ParsedEntry>& entries, std::string& why) {
    // Name and entries fill up as parsing goes on, so after a false return callers must ignore
    // them and use only why.
    const size_t nl1 = data.find('\n');
    if (nl1 == std::string::npos || data.compare(0, nl1, kMagic) != 0) {
        why = data.rfind("RWBUNDLE ", 0) == 0 ? "unsupported bundle version" : "not a bundle file";
        return false;
    }
    const size_t nl2 = data.find('\n', nl1 + 1);
    if (nl2 == std::string::npos) {
        why = "the index line is missing";
        return false;
    }
    json index = json::parse(data.begin() + static_cast<std::ptrdiff_t>(nl1 + 1),
                             data.begin() + static_cast<std::ptrdiff_t>(nl2), nullptr, false);
    if (index.is_discarded() || !index.is_object()) {
        why = "the index is not a JSON object";
        return false;
    }
    auto nameIt = index.find("name");
    auto assetsIt = index.find("assets");
    if (nameIt == index.end() || !nameIt->is_string() || nameIt->get<std::string>().empty() ||
        assetsIt == index.end() || !assetsIt->is_array()) {
        why = "the index needs a \"name\" and an \"assets\" list";
        return false;
    }
    name = nameIt->get<std::string>();
    size_t offset = nl2 + 1;
    // Types are tested before get, which throws on a mismatch. Asking for an unsigned number also
    // turns away a size such as -1 or 1.5.
    for (const json& a : *assetsIt) {
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || !a.contains("file") ||
            !a["file"].is_string() || !a.contains("size") || !a["size"].is_number_unsigned()) {
            why = "an index entry needs \"name\", \"file\" and \"size\"";
            return false;
        }
        ParsedEntry e;
        e.name = a["name"].get<std::string>();
        e.file = a["file"].get<std::string>();
        e.kind = KindOfFile(e.file);
        if (e.kind == ResourceKind::None || e.kind == ResourceKind::Scene) {
            why = "entry '" + e.name + "' has a file of no loadable kind: " + e.file;
            return false;
        }
        const uint64_t size = a["size"].get<uint64_t>();
        // offset never exceeds data.size(), so the subtraction cannot wrap, while offset + size
        // could for a huge size. With 100 bytes and offset 40, a size of 60 fits and 61 is
        // refused.
        if (size > data.size() - offset) {
            why = "the data is shorter than the index says (truncated)";
            return false;
        }
        e.data = data.substr(offset, static_cast<size_t>(size));
        offset += static_cast<size_t>(size);
        entries.push_back(std::move(e));
    }
    if (offset != data.size()) {
        why = "bytes follow the last entry";
        return false;
    }
    return true;
}

// The names . and .. pass here; Download refuses them itself. The casts matter because the
// character functions are undefined for negative char values.
bool ValidBundleName(const std::string& n) {
    if (n.empty()) return false;
    for (char c : n)
        if (c == '/' || c == '\\' || std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ReadFile(const fs::path& p, std::string& out) {
    // Binary mode keeps the bytes as stored, which sizes and hashes depend on.
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

// Writes next to the target and renames, so a reader never sees half a bundle.
bool WriteFileAtomically(const fs::path& p, const std::string& data, std::string& why) {
    std::error_code ec;
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    fs::path tmp = p;
    tmp += ".tmp";
    {
        // The inner block closes the file before it is renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            why = "cannot write " + tmp.string();
            return false;
        }
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out) {
            why = "cannot write " + tmp.string();
            return false;
        }
    }
    fs::rename(tmp, p, ec);
    if (ec) {
        why = "cannot replace " + p.string() + ": " + ec.message();
        // why is composed first because remove overwrites ec.
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// The index lists sizes, not positions, so the bytes must follow in index order: with sizes 10 and
// 5, the second entry starts 10 bytes after the first. dump without an indent escapes line feeds
// inside strings, which keeps the index on the single line the parser expects.
std::string Serialize(const std::string& name, const std::vector<ParsedEntry>& entries) {
    json assets = json::array();
    size_t total = 0;
    for (const auto& e : entries) {
        assets.push_back({{"name", e.name}, {"file", e.file}, {"size", e.data.size()}});
        total += e.data.size();
    }
    json index = {{"name", name}, {"assets", assets}};
    std::string out = std::string(kMagic) + "\n" + index.dump() + "\n";
    out.reserve(out.size() + total);
    for (const auto& e : entries) out += e.data;
    return out;
}

// Owns the loaded bundles; the raw pointers handed out elsewhere stay valid until Unload removes
// the bundle from here.
struct Registry {
    std::vector<std::unique_ptr<AssetBundle>> bundles;
};
Registry& R() {
    static Registry* r = new Registry();  // kept for the process
    return *r;
}

// Answers the references met while one of the bundle's assets is built. It holds a bare pointer
// and lives on the stack of Build, so it must not be kept beyond that call.
class BundleSource : public ContentSource {
public:
    explicit BundleSource(AssetBundle* bundle) : bundle_(bundle) {}
    GameObject* PrefabForInstance(const std::string& path) override { return bundle_->PrefabForInstance(path); }
    Object* Resolve(const std::string& path, const RefType& type) override {
        if (Object* o = bundle_->LoadForReference(path, type)) return o;
        return Resources::Load(path, type);
    }

private:
    AssetBundle* bundle_;
};

}  // namespace

// ---- manifest ----

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& e : bundles) names.push_back(e.name);
    return names;
}

// Returns an empty string both for an unlisted bundle and for one listed without a hash; Download
// asks Contains to tell them apart.
std::string AssetBundleManifest::GetAssetBundleHash(const std::string& bundleName) const {
    for (const auto& e : bundles)
        if (e.name == bundleName) return Lower(e.sha256);
    return "";
}

bool AssetBundleManifest::Contains(const std::string& bundleName) const {
    for (const auto& e : bundles)
        if (e.name == bundleName) return true;
    return false;
}

// ---- bundle ----

AssetBundle* AssetBundleRequest::assetBundle() const { return static_cast<AssetBundle*>(bundle_.getObject()); }

AssetBundle::~AssetBundle() = default;

// The hash is taken over the raw bytes before any parsing. On a null result why holds the reason,
// already logged, so callers need not log it again.
AssetBundle* AssetBundle::LoadChecked(std::string data, const std::string& expectedSha256,
                                      const std::string& expectedName, const std::string& source, std::string& why) {
    const std::string sha = crypto::Sha256Hex(crypto::AsBytes(data));
    // An empty expected hash skips this check, as an empty expected name skips the one below.
    if (!expectedSha256.empty() && Lower(expectedSha256) != sha) {
        why = "SHA-256 mismatch (expected " + Lower(expectedSha256) + ", got " + sha + ")";
        Debug::LogError("AssetBundle " + source + ": " + why + "; refused");
        return nullptr;
    }
    std::string name;
    std::vector<ParsedEntry> parsed;
    if (!ParseBundleData(data, name, parsed, why)) {
        why = "unreadable: " + why;
        Debug::LogError("AssetBundle " + source + ": " + why);
        return nullptr;
    }
    if (!expectedName.empty() && name != expectedName) {
        why = "the file holds bundle '" + name + "', not '" + expectedName + "'";
        Debug::LogError("AssetBundle " + source + ": " + why + "; refused");
        return nullptr;
    }
    if (AssetBundle* held = Find(name)) {
        // The same bytes again (a manifest fetched anew after a scene reload) answer the bundle held.
        if (held->sha256_ == sha) return held;
        why = "another bundle named '" + name + "' is already loaded";
        Debug::LogError("AssetBundle " + source + ": " + why);
        return nullptr;
    }
    std::unique_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->name = name;
    bundle->sha256_ = sha;
    // Nothing is built yet, only bytes are stored. Build's callbacks hold references to these
    // entries, so the vector must not grow after this.
    for (auto& p : parsed) {
        Entry e;
        e.name = std::move(p.name);
        e.file = std::move(p.file);
        e.kind = p.kind;
        e.data = std::move(p.data);
        bundle->entries_.push_back(std::move(e));
    }
    AssetBundle* raw = bundle.get();
    R().bundles.push_back(std::move(bundle));
    return raw;
}

AssetBundle* AssetBundle::LoadFromMemory(std::string data, const std::string& expectedSha256, const std::string& source) {
    std::string why;
    return LoadChecked(std::move(data), expectedSha256, "", source, why);
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path, const std::string& expectedSha256) {
    std::string data;
    if (!ReadFile(path, data)) {
        Debug::LogError("AssetBundle " + path + ": cannot be read");
        return nullptr;
    }
    return LoadFromMemory(std::move(data), expectedSha256, path);
}

AssetBundle* AssetBundle::Find(const std::string& bundleName) {
    for (const auto& b : R().bundles)
        if (b->name == bundleName) return b.get();
    return nullptr;
}

// A copy of the list, so a caller can unload bundles while walking it, as UnloadAllAssetBundles
// does.
std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<AssetBundle*> out;
    for (const auto& b : R().bundles) out.push_back(b.get());
    return out;
}

// With false, objects already built live on without the bundle, and loading the same file again
// builds new ones.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (unloadAllLoadedObjects) {
        // The references are copied and each is resolved again just before its object goes, since
        // destroying one object may already have taken another.
        std::vector<RefBase> loaded;
        for (auto& e : entries_) loaded.push_back(e.loaded);
        for (auto& r : loaded)
            if (Object* o = r.getObject()) DestroyImmediate(o);
    }
    auto& v = R().bundles;
    auto it = std::find_if(v.begin(), v.end(), [this](const auto& b) { return b.get() == this; });
    if (it == v.end()) return;
    // Taking ownership before the erase keeps this bundle alive until the function returns.
    std::unique_ptr<AssetBundle> dead = std::move(*it);
    v.erase(it);
    // `dead` deletes this bundle here; nothing of it is touched afterwards.
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    for (AssetBundle* b : GetAllLoadedAssetBundles()) b->Unload(unloadAllObjects);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& e : entries_)
        if (std::find(names.begin(), names.end(), e.name) == names.end()) names.push_back(e.name);
    return names;
}

bool AssetBundle::Contains(const std::string& assetName) const {
    for (const auto& e : entries_)
        if (e.name == assetName || LeafName(e.name) == assetName) return true;
    return false;
}

// The entry keeps its bytes, so an object destroyed since the last load is simply built again from
// them.
Object* AssetBundle::Build(Entry& e) {
    if (Object* o = e.loaded.getObject()) return o;
    const std::string label = "bundle " + name + ": " + e.file;
    BundleSource source(this);
    if (e.kind == ResourceKind::Text) {
        TextAsset* t = MakeTextAsset(e.data, LeafName(e.name));
        e.loaded = RefBase(t);
        return t;
    }
    auto doc = ParseContentJson(e.data, label);
    if (!doc) return nullptr;
    const JsonReleaser release(*doc);
    if (e.kind == ResourceKind::Prefab) {
        // A prefab reached again during its own construction, with no root recorded yet, yields
        // null, which ends the recursion.
        if (e.building) return nullptr;
        e.building = true;
        // The builder's callback, not the return value, records the object. From then on a nested
        // request for this entry is answered by the first line of Build with the same root.
        GameObject* root = BuildPrefabTree(*doc, label, source, [&e](GameObject* r) { e.loaded = RefBase(r); });
        e.building = false;
        return root;
    }
    return BuildAssetFromJson(*doc, label, LeafName(e.name), source, [&e](Asset* a) { e.loaded = RefBase(a); });
}

// Takes the first entry that matches name, kind and accept, in index order. exact is for
// references, which must give the full name; otherwise the leaf is enough.
Object* AssetBundle::Load(const std::string& assetName, bool exact, bool wantPrefab, bool wantAsset,
                          const std::function<bool(const Object*)>& accept) {
    for (auto& e : entries_) {
        if (e.name != assetName && (exact || LeafName(e.name) != assetName)) continue;
        const bool isPrefab = e.kind == ResourceKind::Prefab;
        if (isPrefab ? !wantPrefab : !wantAsset) continue;
        // accept needs a finished object, so one it rejects stays loaded and the search goes on:
        // of two entries named star, the second answers if only its type fits.
        Object* o = Build(e);
        if (o && (!accept || accept(o))) return o;
    }
    return nullptr;
}

Object* AssetBundle::LoadAsset(const std::string& assetName) { return Load(assetName, false, true, true, {}); }

// A type with fromGameObject is served from a prefab root, the others from assets. The cast holds
// because wantAsset is false, leaving only prefab entries. Null makes BundleSource try Resources.
Object* AssetBundle::LoadForReference(const std::string& path, const RefType& type) {
    if (type.fromGameObject) {
        Object* root = Load(path, true, true, false, {});
        return root ? type.fromGameObject(static_cast<GameObject*>(root)) : nullptr;
    }
    if (!type.type) return nullptr;
    return Load(path, true, false, true, [&type](const Object* o) {
        auto* a = dynamic_cast<const Asset*>(o);
        return a && AssetMatchesType(*a, type);
    });
}

GameObject* AssetBundle::PrefabForInstance(const std::string& path) {
    for (auto& e : entries_) {
        if (e.name != path || e.kind != ResourceKind::Prefab) continue;
        // Comes before Build, which could answer with the unfinished root: a reference back to the
        // prefab may point there, but an instance of it inside itself would never end.
        if (e.building) {
            Debug::LogError("bundle " + name + ": prefab '" + path + "' would contain an instance of itself");
            return nullptr;
        }
        return static_cast<GameObject*>(Build(e));
    }
    return Resources::PrefabForInstance(path);
}

// The used set holds the objects to keep. Entries forget the rest but keep their bytes, so a later
// load builds them anew. Destruction waits for a second pass, as it may take other listed objects
// along.
void AssetBundle::DropUnusedLoadedObjects(const std::unordered_set<const Object*>& used) {
    std::vector<RefBase> doomed;
    for (const auto& b : R().bundles)
        for (auto& e : b->entries_) {
            Object* o = e.loaded.getObject();
            if (o && !used.count(o)) doomed.push_back(e.loaded);
            if (!o || !used.count(o)) e.loaded = RefBase();
        }
    for (auto& r : doomed)
        if (Object* o = r.getObject()) DestroyImmediate(o);
}

// ---- downloads ----

struct BundleDownloads {
    // A request stays listed until Frame reports it, so finished ones can sit here for a while;
    // the shared pointer keeps it alive if the caller drops its own.
    std::vector<std::shared_ptr<AssetBundleRequest>> pending;
    bool hooked = false;

    static BundleDownloads& Get() {
        static BundleDownloads* d = new BundleDownloads();
        return *d;
    }

    // Reports finished requests at the start of each frame. Http itself is stepped once per frame by the
    // engine's start-up (engine::InitEngine), in the same phase and before this hook.
    void EnsureHook() {
        if (hooked) return;
        hooked = true;
        World::AddHook(FramePhase::Input, [] { Get().Frame(); });
    }

    void Frame() {
        if (pending.empty()) return;
        // Finished requests leave pending before any callback runs, because a completion may start
        // another download and so change the vector being walked. One answered at once from there
        // is reported at the next call of Frame.
        std::vector<std::shared_ptr<AssetBundleRequest>> finished;
        for (auto it = pending.begin(); it != pending.end();) {
            if ((*it)->done_) {
                finished.push_back(*it);
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& r : finished) {
            // Moved out so that it runs once and frees what it captured when its turn ends; a
            // moved-from std::function has no specified content, hence the explicit null.
            auto completion = std::move(r->completion_);
            r->completion_ = nullptr;
            if (completion) World::Guard("asset bundle completion", [&] { completion(r->assetBundle()); });
        }
    }

    // Only records the outcome. The completion is left to Frame, so it does not run inside the
    // Http callback or the call that started the request.
    static void Finish(AssetBundleRequest& r, AssetBundle* bundle, std::string error) {
        r.bundle_ = RefBase(bundle);
        r.error_ = std::move(error);
        r.done_ = true;
    }

    static std::shared_ptr<AssetBundleRequest> Start(const std::string& url, const std::string& expectedSha256,
                                                     const std::string& expectedName,
                                                     std::function<void(AssetBundle*)> done) {
        auto r = std::make_shared<AssetBundleRequest>();
        r->url_ = url;
        r->expectedSha256_ = expectedSha256;
        r->completion_ = std::move(done);
        Get().EnsureHook();
        Get().pending.push_back(r);
        Http::Get(url, [r, expectedName](HttpRequest& h) {
            if (h.result() != HttpResult::Success) {
                std::string why = h.error().empty() ? std::string("request failed") : h.error();
                Debug::LogError("AssetBundle download failed: " + r->url_ + ": " + why);
                Finish(*r, nullptr, why);
                return;
            }
            std::string why;
            AssetBundle* b = AssetBundle::LoadChecked(h.TakeBody(), r->expectedSha256_, expectedName, r->url_, why);
            Finish(*r, b, b ? "" : why);
        });
        return r;
    }

    // Answers at the next frame without a download.
    static std::shared_ptr<AssetBundleRequest> Immediate(const std::string& url, AssetBundle* bundle, std::string error,
                                                         std::function<void(AssetBundle*)> done) {
        auto r = std::make_shared<AssetBundleRequest>();
        r->url_ = url;
        r->completion_ = std::move(done);
        Finish(*r, bundle, std::move(error));
        Get().EnsureHook();
        Get().pending.push_back(r);
        return r;
    }
};

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadFromUrl(const std::string& url, const std::string& expectedSha256,
                                                            std::function<void(AssetBundle*)> done) {
    return BundleDownloads::Start(url, expectedSha256, "", std::move(done));
}

// Each refusal also goes through Immediate, so the caller gets a request and a later completion in
// every case. baseUrl is joined as it is and has to end in its own separator.
std::shared_ptr<AssetBundleRequest> AssetBundle::Download(const std::string& baseUrl, const std::string& bundleName,
                                                         const AssetBundleManifest& manifest,
                                                         std::function<void(AssetBundle*)> done) {
    const std::string url = baseUrl + bundleName;
    if (AssetBundle* held = Find(bundleName)) return BundleDownloads::Immediate(url, held, "", std::move(done));
    // Names come from a downloaded manifest and end up in a URL: only plain names are fetched.
    if (!ValidBundleName(bundleName) || bundleName == "." || bundleName == ".." ||
        bundleName.find_first_of("?#%") != std::string::npos) {
        Debug::LogError("AssetBundle '" + bundleName + "': not a valid bundle name");
        return BundleDownloads::Immediate(url, nullptr, "not a valid bundle name", std::move(done));
    }
    const std::string hash = manifest.GetAssetBundleHash(bundleName);
    // Start would skip the comparison for an empty hash, so a download by manifest stops here
    // instead.
    if (hash.empty()) {
        std::string why = manifest.Contains(bundleName) ? "the manifest gives no SHA-256 for it" : "not listed in the manifest";
        Debug::LogError("AssetBundle '" + bundleName + "': " + why);
        return BundleDownloads::Immediate(url, nullptr, why, std::move(done));
    }
    return BundleDownloads::Start(url, hash, bundleName, std::move(done));
}

// Finished requests still waiting for Frame are not counted.
size_t AssetBundle::PendingDownloads() {
    const auto& p = BundleDownloads::Get().pending;
    return static_cast<size_t>(std::count_if(p.begin(), p.end(), [](const auto& r) { return !r->isDone(); }));
}

// ---- writing ----

namespace {

BundleWriteResult Failed(std::string why) {
    BundleWriteResult r;
    r.error = std::move(why);
    return r;
}

}  // namespace

// foldersOrFiles are paths within the content root, absolute or relative to it. Their order
// decides the order of entries, and so which of two equal names a loader finds first.
BundleWriteResult WriteBundle(const std::string& name, const std::vector<std::string>& foldersOrFiles,
                              const std::string& outPath, const std::string& contentRoot) {
    if (!ValidBundleName(name)) return Failed("bad bundle name '" + name + "'");
    const std::string rootText = contentRoot.empty() ? Resources::contentRoot() : contentRoot;
    if (rootText.empty()) return Failed("no content folder");
    std::error_code ec;
    // Both root and items are made canonical, so the relative paths below compare like with like,
    // links and .. parts resolved.
    const fs::path root = fs::weakly_canonical(fs::path(rootText), ec);
    if (ec || !fs::is_directory(root)) return Failed("content folder not found: " + rootText);

    BundleWriteResult result;
    std::vector<fs::path> files;
    for (const std::string& item : foldersOrFiles) {
        fs::path p(item);
        if (p.is_relative()) p = root / p;
        p = fs::weakly_canonical(p, ec);
        if (ec || !fs::exists(p)) return Failed("not found: " + item);
        // For a root /content, /content/ui gives ui and /other gives ../other, which is refused.
        const std::string inside = p.lexically_relative(root).generic_string();
        if (inside.empty() || inside.rfind("..", 0) == 0) return Failed(item + " is outside the content folder");
        if (fs::is_directory(p)) {
            std::vector<fs::path> found;
            for (auto it = fs::recursive_directory_iterator(p, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec))
                if (it->is_regular_file()) found.push_back(it->path());
            if (ec) return Failed("cannot list " + item + ": " + ec.message());
            // Directory iteration has no fixed order; sorting gives the same bytes, and so the
            // same hash, for the same content.
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else {
            files.push_back(p);
        }
    }

    std::vector<ParsedEntry> entries;
    std::set<std::string> seenFiles;
    std::map<std::string, std::string> byLeaf;
    for (const fs::path& f : files) {
        const fs::path rel = f.lexically_relative(root);
        const std::string relText = rel.generic_string();
        if (rel.empty() || relText.rfind("..", 0) == 0) return Failed(f.string() + " is outside the content folder");
        // A file named both by itself and through its folder goes in once, at its first position.
        if (!seenFiles.insert(relText).second) continue;
        ParsedEntry e;
        e.file = relText;
        e.kind = KindOfFile(relText, &e.name);
        if (e.kind == ResourceKind::None || e.kind == ResourceKind::Scene) {
            result.warnings.push_back(relText + ": skipped (" +
                                      (e.kind == ResourceKind::Scene ? "scenes are not bundled" : "not a content file") + ")");
            continue;
        }
        if (!ReadFile(f, e.data)) return Failed("cannot read " + relText);
        if ((e.kind == ResourceKind::Prefab || e.kind == ResourceKind::Asset) && !json::accept(e.data))
            return Failed(relText + ": malformed JSON");
        const std::string leaf = LeafName(e.name);
        // emplace keeps the first full name seen for a leaf. Only differing full names are
        // reported, so a prefab and an asset sharing one full name pass without a warning.
        auto [it, fresh] = byLeaf.emplace(leaf, e.name);
        if (!fresh && it->second != e.name)
            result.warnings.push_back("'" + e.name + "' and '" + it->second + "' share the name '" + leaf +
                                      "'; loading by that name finds the first of a matching type");
        result.assetNames.push_back(e.name);
        entries.push_back(std::move(e));
    }

    const std::string data = Serialize(name, entries);
    if (!WriteFileAtomically(outPath, data, result.error)) return result;
    // The hash covers the whole written file, index included, which is what LoadChecked computes
    // again.
    result.sha256 = crypto::Sha256Hex(crypto::AsBytes(data));
    result.ok = true;
    return result;
}

// Builds a bundle with a single asset, the manifest that maps bundle names to hashes. Each listed
// file is parsed in full first, so a damaged bundle stops the writing.
BundleWriteResult WriteManifestBundle(const std::string& manifestName, const std::vector<std::string>& bundleFiles,
                                      const std::string& outPath) {
    if (!ValidBundleName(manifestName)) return Failed("bad bundle name '" + manifestName + "'");
    json list = json::array();
    std::set<std::string> names;
    for (const std::string& file : bundleFiles) {
        std::string data;
        if (!ReadFile(file, data)) return Failed("cannot read " + file);
        std::string bundleName, why;
        std::vector<ParsedEntry> parsed;
        if (!ParseBundleData(data, bundleName, parsed, why)) return Failed(file + ": " + why);
        if (!names.insert(bundleName).second) return Failed("bundle '" + bundleName + "' is listed twice");
        list.push_back({{"name", bundleName}, {"sha256", crypto::Sha256Hex(crypto::AsBytes(data))}});
    }
    json manifest = {{"type", AssetBundleManifest::TypeName}, {"fields", {{"bundles", list}}}};
    ParsedEntry e;
    e.name = AssetBundleManifest::AssetName;
    // The index stores no kind: the reader derives it from this file name, so the ending has to be
    // one that KindOfFile takes for an asset.
    e.file = std::string(AssetBundleManifest::AssetName) + ".asset.json";
    e.kind = ResourceKind::Asset;
    e.data = manifest.dump(2);
    BundleWriteResult result;
    const std::string data = Serialize(manifestName, {e});
    if (!WriteFileAtomically(outPath, data, result.error)) return result;
    result.assetNames.push_back(e.name);
    result.sha256 = crypto::Sha256Hex(crypto::AsBytes(data));
    result.ok = true;
    return result;
}

}  // namespace engine
