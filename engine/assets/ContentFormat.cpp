/*
 * Turns the text of content files into live game objects, assets and text assets. ParseContentJson
 * makes the JSON document, and a builder then creates the objects and sets their plain values;
 * references follow in a second pass, because they may name objects that come later in the file.
 * The second pass still points into the document, so the document must stay alive until the
 * builder is done. One shared budget counts nesting and objects over a load and the loads it
 * starts. A bad field or node is logged and skipped, while a broken limit gives up the whole load
 * and destroys what it built.
 */
#include "engine/assets/ContentFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/json/FastJson.h"
#include "engine/json/Json.h"

namespace engine {

using json = nlohmann::json;

// ---- file kinds ----

namespace {

// Pairs a file ending with the kind it stands for. KindOfFile takes the first row that fits, so
// the order of the rows decides between overlapping endings.
struct KindExtension {
    const char* extension;
    ResourceKind kind;
};
// Longest first, so ".prefab.json" is not taken for a text ".json".
constexpr KindExtension kExtensions[] = {
    {".prefab.json", ResourceKind::Prefab}, {".asset.json", ResourceKind::Asset}, {".scene.json", ResourceKind::Scene},
    {".json", ResourceKind::Text},          {".txt", ResourceKind::Text},         {".bytes", ResourceKind::Text},
};

// Asks for at least one character before the suffix: a file called just ".txt" does not match, so
// cutting the suffix leaves a non-empty path.
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() > suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

// "Prefabs/car.prefab.json" gives Prefab and the path "Prefabs/car". `resourcePath` may be null,
// and it keeps its old content when the ending is unknown and the answer is None.
ResourceKind KindOfFile(std::string_view file, std::string* resourcePath) {
    for (const auto& e : kExtensions) {
        if (EndsWith(file, e.extension)) {
            if (resourcePath) *resourcePath = std::string(file.substr(0, file.size() - std::string_view(e.extension).size()));
            return e.kind;
        }
    }
    return ResourceKind::None;
}

// The inverse of KindOfFile. The lists are function statics, so the returned reference stays valid
// after the call; a kind without files gets the empty list rather than an error.
const std::vector<std::string>& ExtensionsOf(ResourceKind kind) {
    static const std::vector<std::string> prefab{".prefab.json"}, asset{".asset.json"}, scene{".scene.json"},
        text{".json", ".txt", ".bytes"}, none;
    switch (kind) {
        case ResourceKind::Prefab: return prefab;
        case ResourceKind::Asset: return asset;
        case ResourceKind::Scene: return scene;
        case ResourceKind::Text: return text;
        default: return none;
    }
}

// "Prefabs/OtherRes/bgm" gives "bgm". A path without a slash is its own leaf, and one that ends in
// a slash gives "".
std::string LeafName(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// typeid(asset) is the dynamic type, and it is compared for equality: an asset of a derived class
// does not match a base class, except for Asset and Object, which take any asset.
bool AssetMatchesType(const Asset& asset, const std::type_info& type) {
    return type == typeid(Asset) || type == typeid(Object) || typeid(asset) == type;
}

// A RefType with an `accepts` test is decided by that test alone, which may be wider than the
// exact comparison below it. With neither a test nor a type, nothing matches.
bool AssetMatchesType(const Asset& asset, const RefType& type) {
    if (type.accepts) return type.accepts(&asset);
    return type.type && AssetMatchesType(asset, *type.type);
}

// Straight into the string, sized from the file: a stream and its copy cost more than the read itself.
bool ReadContentFile(const std::string& file, std::string& out) {
    // O_CLOEXEC keeps the descriptor from being inherited by a program started while the file is
    // open. If the open fails, `out` is left as it was.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // The size is a hint, not a limit. When it is unknown or reported as 0, the buffer starts at
    // one byte and grows as data arrives.
    const size_t expected = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    // One byte more than the size, so a file that grew meanwhile is read on to its end.
    out.resize(expected + 1);
    size_t have = 0;
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            // A signal interrupted the read before it got any data; that is no error of the file,
            // so the read is tried again.
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
        // The buffer must have room before the next read, since a read of zero bytes returns 0 and
        // would look like the end of the file. A 100-byte file gets 101 bytes: the first read can
        // fill 100, and the next one still has a byte of room in which to find the end.
        if (have == out.size()) out.resize(out.size() * 2);
    }
    ::close(fd);
    // Cuts the spare room off. After a read error `out` holds what came before it, so the caller
    // must go by the return value and not by the content.
    out.resize(have);
    return ok;
}

// Tries the quick reader first and works out the reason for a failure only afterwards, so a good
// file pays for one parse. The depth test runs on the raw text before the second parser builds
// anything. A text that the quick reader refuses but nlohmann's parser takes still counts as read.
std::optional<json> ParseContentJson(std::string_view text, const std::string& file) {
    json doc;
    if (ReadJsonFast(text, doc, ContentLimits::kMaxJsonDepth)) return doc;
    // Deeper files would exhaust the stack of whatever walks them, from the builder to an error message.
    if (!JsonValue::NestingWithin(text, ContentLimits::kMaxJsonDepth)) {
        Debug::LogError(file + ": refused: JSON nesting deeper than " + std::to_string(ContentLimits::kMaxJsonDepth) +
                        " levels");
        return std::nullopt;
    }
    // Refused by the quick reader: nlohmann's parser reads it again and says why.
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        Debug::LogError(file + ": malformed JSON: " + e.what());
        return std::nullopt;
    }
}

// ---- values ----

namespace {

// Reads exactly `n` numbers, from a list or from an object with the keys x, y, z, w; `n` is at
// most 4, the length of the key table. On failure `out` may be partly written, so callers read
// into a local array and copy it once the call succeeds.
bool ReadFloats(const json& j, int n, float* out) {
    static const char* const keys[] = {"x", "y", "z", "w"};
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) return false;
        for (int i = 0; i < n; ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end() || !it->is_number()) return false;
            out[i] = it->get<float>();
        }
        // The n wanted keys were all found, so an equal size means there are no others. For n = 3,
        // an object that also has "w" is refused rather than read with a part dropped.
        return j.size() == static_cast<size_t>(n);
    }
    return false;
}

// Writes `v` after all three numbers were read, so a bad value leaves the caller's vector as it
// was.
bool ReadVector3(const json& j, Vector3& v) {
    float f[3];
    if (!ReadFloats(j, 3, f)) return false;
    v = Vector3(f[0], f[1], f[2]);
    return true;
}

// Three numbers are Euler angles in degrees; four are the quaternion's x, y, z, w.
bool ReadRotation(const json& j, Quaternion& q) {
    float f[4];
    // The array test keeps Euler angles to the list form. An object with x, y and z falls through
    // to the quaternion read below and fails there for want of "w".
    if (j.is_array() && j.size() == 3 && ReadFloats(j, 3, f)) {
        q = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    if (ReadFloats(j, 4, f)) {
        Quaternion raw(f[0], f[1], f[2], f[3]);
        // A quaternion of almost no length has no direction to normalize: [0, 0, 0, 0] is refused,
        // while [0, 0, 0, 2] becomes [0, 0, 0, 1]. Written as a negated "greater than", the test
        // refuses NaN as well.
        if (!(Quaternion::Dot(raw, raw) > 1e-12f)) return false;
        q = raw.normalized();
        return true;
    }
    return false;
}

// Answers -1 for a character that is no hexadecimal digit, so the caller can test both digits of a
// pair before it combines them.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// [r, g, b], [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
bool ReadColor(const json& j, Color& c) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        // Alpha starts at 1 and keeps that value for the short form, whose loop fills three
        // channels.
        float ch[4] = {0, 0, 0, 1};
        // Two digits make one channel. Length 7 runs i = 0..2 and length 9 runs i = 0..3.
        // "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return false;
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        c = Color(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    float f[4] = {0, 0, 0, 1};
    if (j.is_array() && j.size() == 3 && ReadFloats(j, 3, f)) {
        c = Color(f[0], f[1], f[2], 1.0f);
        return true;
    }
    // The array test matters here because ReadFloats would also take an object with x, y, z and w,
    // which is no form of a colour.
    if (j.is_array() && ReadFloats(j, 4, f)) {
        c = Color(f[0], f[1], f[2], f[3]);
        return true;
    }
    return false;
}

// Takes a whole number that fits an int, whichever of the three number forms the JSON value has.
// The range is tested in the wide type before the cast, since a cast first would change the value
// that is being tested.
bool ReadInt(const json& j, int& out) {
    double d = 0;
    // Must come before the test below: is_number_integer() is true for unsigned values too, and a
    // large one read as int64_t could turn negative.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (j.is_number_integer()) {
        auto i = j.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(i);
        return true;
    }
    // Left over are numbers stored as floating point. 3.0 is taken as 3; 3.5 and 1e10 are refused
    // rather than rounded or clamped.
    if (!j.is_number_float()) return false;
    d = j.get<double>();
    // A whole number written with a point (3.0) is still a whole number.
    if (!(std::floor(d) == d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(d);
    return true;
}

// Where a log line points: made only when a line is written, so building never holds a path per object.
using Place = std::function<std::string()>;

// A member of an object, or null when the value is no object or lacks the key. Looked up by a view, so that no
// step of the search measures the key again.
const json* Member(const json& object, std::string_view key) {
    // get_ptr answers null when the value is not an object, so callers can look up a key without
    // testing the kind first. A key whose value is JSON null gives a non-null pointer, which keeps
    // "set to null" apart from "not there". The pointer leads into the document and lives as long
    // as that does.
    const auto* members = object.get_ptr<const json::object_t*>();
    if (!members) return nullptr;
    auto it = members->find(key);
    return it == members->end() ? nullptr : &it->second;
}

// Catches misspelt keys, which would otherwise go unnoticed. `object` must be a JSON object, since
// key() has no meaning for a list. A key that gets new reading code must be added to the caller's
// `known` list too, or it is read and still reported as ignored.
void WarnUnknownKeys(const json& object, std::initializer_list<std::string_view> known, const Place& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        for (std::string_view k : known) ok = ok || it.key() == k;
        if (!ok) Debug::LogWarning(where() + ": unknown key '" + it.key() + "' (ignored)");
    }
}

constexpr size_t kExcerptLength = 80;

// Appends pieces until the text is longer than the limit. The loops go on at exactly the limit, so
// a value with more to show ends above it, and that is how Excerpt knows to add "...".
void AppendExcerpt(const json& j, std::string& out) {
    if (out.size() > kExcerptLength) return;
    // Strings are cut by bytes, which can split a UTF-8 character. The "replace" handler writes a
    // substitute for the broken bytes, where the default one would throw in the middle of writing
    // an error message.
    const auto dump = [](const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); };
    if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end() && out.size() <= kExcerptLength; ++it) {
            if (!first) out += ',';
            first = false;
            // The key passes through dump() to get its quotes and escapes, and it is cut first so
            // that a huge key is not escaped in full.
            out += dump(json(it.key().substr(0, kExcerptLength))) + ':';
            AppendExcerpt(*it, out);
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        for (size_t i = 0; i < j.size() && out.size() <= kExcerptLength; ++i) {
            if (i) out += ',';
            AppendExcerpt(j[i], out);
        }
        out += ']';
    } else if (j.is_string()) {
        // Cut before it is dumped, so quoting a large text costs no more than quoting a short one.
        out += dump(json(j.get_ref<const std::string&>().substr(0, kExcerptLength)));
    } else {
        out += dump(j);
    }
}

// A JSON value as a log line quotes it: at most about 80 characters, however large or deep the value (each
// level writes a character before it goes deeper, so the walk is as shallow as the excerpt is short).
std::string Excerpt(const json& j) {
    std::string out;
    AppendExcerpt(j, out);
    if (out.size() > kExcerptLength) out = out.substr(0, kExcerptLength) + "...";
    return out;
}

// What the outermost content load in progress has built so far, shared by the loads it starts (the prefabs of
// its instances, the resources its fields name), so that one load is bounded as a whole.
struct LoadBudget {
    // 0 in the outermost load, 1 in a load it needs, and so on.
    int nesting = -1;  // -1: no load in progress
    // Grows over the whole outermost load, nested ones included, and is not given back when one of
    // them ends.
    int objects = 0;
    // Once set, it stays set until the next outermost load starts, so each level of the load sees
    // it on the way out.
    bool refused = false;
};

// One budget for the process, reached without a lock: content loads must not run on several
// threads at once.
LoadBudget& Budget() {
    static LoadBudget b;
    return b;
}

// Marks the outermost load in progress, for its whole length.
class LoadScope {
public:
    // Reads the old nesting before the body resets it. A scope opened inside another load finds
    // nesting at 0 or more and leaves the budget alone; if it reset the counters, prefabs nested
    // in each other could get round the limits.
    LoadScope() : outermost_(Budget().nesting < 0) {
        if (outermost_) Budget() = LoadBudget{0, 0, false};
    }
    ~LoadScope() {
        // Marks that no load is in progress. The counters and the refusal flag keep their values
        // until the next outermost scope clears them.
        if (outermost_) Budget().nesting = -1;
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    bool outermost_;
};

// Gives up the whole load in progress, once: every load it started answers missing too.
void Refuse(const std::string& where, const std::string& what) {
    // The first refusal is the cause. Outer levels that run into it while they unwind would just
    // repeat it in the log.
    if (Budget().refused) return;
    Budget().refused = true;
    Debug::LogError(where + ": refused: " + what + "; the load answers missing");
}

bool Refused() { return Budget().refused; }

// A load that the load in progress needs, one level deeper.
template <class T, class F>
T* LoadNested(const Place& where, F&& load) {
    // A reference to the shared budget, not a copy: after load() returns it shows what the nested
    // load counted and whether it was refused.
    LoadBudget& b = Budget();
    // Also ends a chain of loads that leads back to itself without meeting a cached object, for
    // instance a prefab that holds an instance of itself.
    if (b.nesting + 1 > ContentLimits::kMaxNesting) {
        Refuse(where(), "more than " + std::to_string(ContentLimits::kMaxNesting) +
                            " nested loads (prefab instances and resources named by fields)");
        return nullptr;
    }
    const int nesting = b.nesting;
    // Kept at 1 or more even when no load was in progress (-1), so that a LoadScope opened by
    // load() sees itself as nested.
    b.nesting = std::max(nesting, 0) + 1;
    T* loaded = load();
    // Back to the level before the call, so that siblings count as equally deep: ten instances
    // side by side each run one level down, not ten.
    b.nesting = nesting;
    // After a refusal even an object that load() did return is withheld, because the load that
    // asked for it is given up as well.
    return b.refused ? nullptr : loaded;
}

// Counts objects about to be built against the limit of one load.
bool TakeObjects(int count, const Place& where) {
    LoadBudget& b = Budget();
    // Compares with what is left instead of adding first, so a large count cannot overflow the
    // sum. With 10 left, a count of 10 is taken and 11 is refused. A refused count is not added.
    if (count > ContentLimits::kMaxObjectsPerLoad - b.objects) {
        Refuse(where(), "more than " + std::to_string(ContentLimits::kMaxObjectsPerLoad) + " objects in one load");
        return false;
    }
    b.objects += count;
    return true;
}

// ---- the field reader ----

// Reads a "fields" object through a component's or asset's VisitFields. Plain values are set in the values
// pass; references in a later pass, once every object of the file exists. Lists take their length from
// the values pass.
class FieldReader : public FieldVisitor {
public:
    // VisitFields runs once for each pass, with a new reader each time. It must declare the same
    // fields both times, or references are missed.
    enum class Pass { Values, Refs };
    // Sets `ref` from a reference value; false with a reason when it cannot.
    using Resolver = std::function<bool(const json& value, RefBase& ref, const RefType& type, std::string& why)>;

    // Keeps a pointer to `fields`, so the JSON must outlive the reader. The resolver may be empty
    // for the values pass, which does not call it.
    FieldReader(const json& fields, Pass pass, Place where, Resolver resolver)
        : pass_(pass), where_(std::move(where)), resolver_(std::move(resolver)) {
        // The outermost scope has an empty path, so top-level fields appear in log lines under
        // their bare names.
        scopes_.push_back({&fields, {}, ""});
    }

    // Warns about keys the object does not declare (values pass only).
    void Finish() {
        // To be called after VisitFields: only then is it known which keys were asked for.
        if (pass_ == Pass::Values && !scopes_.empty()) WarnUnused(scopes_.back());
    }
    int problems() const { return problems_; }

    // The plain-value overloads all work this way: Value() finds the JSON and the lambda converts
    // it, assigning after the type fits. A missing or bad value therefore leaves the default that
    // the object was constructed with.
    void Visit(const char* n, int& v) override {
        Value(n, "an integer", [&](const json& j) { return ReadInt(j, v); });
    }
    void Visit(const char* n, float& v) override {
        Value(n, "a number", [&](const json& j) {
            if (!j.is_number()) return false;
            v = j.get<float>();
            return true;
        });
    }
    void Visit(const char* n, double& v) override {
        Value(n, "a number", [&](const json& j) {
            if (!j.is_number()) return false;
            v = j.get<double>();
            return true;
        });
    }
    void Visit(const char* n, bool& v) override {
        Value(n, "true or false", [&](const json& j) {
            if (!j.is_boolean()) return false;
            v = j.get<bool>();
            return true;
        });
    }
    void Visit(const char* n, std::string& v) override {
        Value(n, "a string", [&](const json& j) {
            if (!j.is_string()) return false;
            v = j.get<std::string>();
            return true;
        });
    }
    void Visit(const char* n, Vector2& v) override {
        Value(n, "[x, y]", [&](const json& j) {
            float f[2];
            if (!ReadFloats(j, 2, f)) return false;
            v = Vector2(f[0], f[1]);
            return true;
        });
    }
    void Visit(const char* n, Vector3& v) override {
        Value(n, "[x, y, z]", [&](const json& j) { return ReadVector3(j, v); });
    }
    void Visit(const char* n, Vector4& v) override {
        Value(n, "[x, y, z, w]", [&](const json& j) {
            float f[4];
            if (!ReadFloats(j, 4, f)) return false;
            v = Vector4(f[0], f[1], f[2], f[3]);
            return true;
        });
    }
    void Visit(const char* n, Quaternion& v) override {
        Value(n, "Euler angles [x, y, z] or a quaternion [x, y, z, w]",
              [&](const json& j) { return ReadRotation(j, v); });
    }
    void Visit(const char* n, Color& v) override {
        Value(n, "[r, g, b], [r, g, b, a] or \"#RRGGBBAA\"", [&](const json& j) { return ReadColor(j, v); });
    }

    void VisitRef(const char* n, RefBase& ref, const RefType& type) override {
        FieldPlace place;
        // Taken in both passes, although the values pass goes no further: it marks the key as
        // used, so that Finish() does not report a reference as undeclared.
        const json* j = Take(n, place);
        if (!j || pass_ != Pass::Refs) return;
        // An explicit null clears the reference. A key that is absent does not get this far and
        // leaves the reference as it was.
        if (j->is_null()) {
            ref.setObject(nullptr);
            return;
        }
        std::string why;
        // A resolver that fails without a reason gets the general text.
        if (!resolver_ || !resolver_(*j, ref, type, why)) Problem(place, why.empty() ? "bad reference" : why);
    }

    void VisitList(const char* n, ListAccess& list) override {
        FieldPlace place;
        const json* j = Take(n, place);
        if (!j) return;
        if (!j->is_array()) {
            if (pass_ == Pass::Values) Problem(place, "expected a list (a JSON array)");
            return;
        }
        // The length is set once, in the values pass; a second resize could disturb elements that
        // are already filled in.
        if (pass_ == Pass::Values) list.resize(j->size());
        // The smaller length keeps the index valid on both sides, even if the list does not have
        // the length of the JSON array by the time of the second pass.
        size_t count = std::min(list.size(), j->size());
        if (count == 0) return;
        // elementPlace_ points at this string, so it must live as long as the loop. It is a copy
        // because the scope's own path can move when a nested struct makes scopes_ grow.
        const std::string path = place.Text();
        for (size_t i = 0; i < count; ++i) {
            // Hands the element over through a member: the next Take() returns it whatever name it
            // is asked for, so VisitElement can use the ordinary Visit calls.
            element_ = &(*j)[i];
            elementPlace_ = {&path, nullptr, i};
            list.VisitElement(i, *this);
            // Take() normally clears this already. If the element's visit read nothing, the reset
            // keeps the value from being given to the next field by mistake.
            element_ = nullptr;
        }
    }

    void VisitStruct(const char* n, const std::function<void(FieldVisitor&)>& fields) override {
        FieldPlace place;
        const json* j = Take(n, place);
        if (!j) return;
        if (!j->is_object()) {
            if (pass_ == Pass::Values) Problem(place, "expected an object");
            return;
        }
        // Opens the nested object, so the names visited by `fields` are looked up there. The path
        // is put into words before the push, because a growing scopes_ can move the string that
        // `place` points at.
        scopes_.push_back({j, {}, place.Text()});
        fields(*this);
        // Must run before the pop, while the scope still knows which of its keys were read.
        if (pass_ == Pass::Values) WarnUnused(scopes_.back());
        scopes_.pop_back();
    }

private:
    struct Scope {
        const json* object;
        std::vector<const json*> used;  // the values read, each once or more
        std::string path;
    };

    // Where a field's value sits ("slots[0].id"), put into words only for a log line.
    struct FieldPlace {
        const std::string* base = nullptr;  // the scope's path; for a list element, the list's
        const char* name = nullptr;         // the key; none for a list element
        size_t index = 0;
        std::string Text() const {
            if (!name) return *base + "[" + std::to_string(index) + "]";
            return base->empty() ? std::string(name) : *base + "." + name;
        }
    };

    // The value for the next field: the pending list element, or the key in the current object.
    const json* Take(const char* name, FieldPlace& place) {
        // A pending list element goes before a key and is used up at once. If it stayed, the
        // fields inside a struct element would get the whole element instead of their own values.
        if (element_) {
            const json* e = element_;
            element_ = nullptr;
            place = elementPlace_;
            return e;
        }
        Scope& s = scopes_.back();
        const json* value = Member(*s.object, name);
        // A missing key is no problem to report: the callers return and the field keeps its value.
        if (!value) return nullptr;
        // Only the values pass warns about what was not read.
        if (pass_ == Pass::Values) {
            if (s.used.empty()) s.used.reserve(s.object->size());
            // Remembers the address of the value, which WarnUnused compares with the addresses of
            // the object's members.
            s.used.push_back(value);
        }
        place = {&s.path, name, 0};
        return value;
    }

    template <class F>
    void Value(const char* n, const char* expected, F&& read) {
        FieldPlace place;
        const json* j = Take(n, place);
        // The refs pass stops here, so a wrong plain value is reported and counted once, not
        // twice.
        if (!j || pass_ != Pass::Values) return;
        if (!read(*j)) Problem(place, std::string("expected ") + expected + ", got " + Excerpt(*j));
    }

    void Problem(const FieldPlace& place, const std::string& what) {
        // Counted for the result of ReadFieldsFromJson. Undeclared keys are warnings and do not
        // count.
        ++problems_;
        Debug::LogError(where_() + ": field '" + place.Text() + "': " + what + " (skipped)");
    }

    void WarnUnused(Scope& s) {
        // Sorted and without repeats, since a field may be visited more than once. With keys a, b
        // and c and reads of a, a and b, two of three are left and "c" is reported. When the
        // counts agree, every key was read and the walk over the object is saved.
        std::sort(s.used.begin(), s.used.end());
        s.used.erase(std::unique(s.used.begin(), s.used.end()), s.used.end());
        if (s.used.size() == s.object->size()) return;
        for (auto it = s.object->begin(); it != s.object->end(); ++it)
            if (!std::binary_search(s.used.begin(), s.used.end(), &*it)) {
                std::string path = s.path.empty() ? it.key() : s.path + "." + it.key();
                Debug::LogWarning(where_() + ": '" + path + "' is not a declared field (ignored)");
            }
    }

    Pass pass_;
    Place where_;
    Resolver resolver_;
    std::vector<Scope> scopes_;
    const json* element_ = nullptr;
    FieldPlace elementPlace_;
    int problems_ = 0;
};

std::string TypeLabel(const RefType& type) { return type.type ? ReadableTypeName(*type.type) : "object"; }

// {"res": path} through the source.
bool ResolveResource(const json& value, RefBase& ref, const RefType& type, ContentSource* source, std::string& why) {
    // Has three outcomes: false with an empty `why` for a value of the wrong shape, which the
    // caller words itself; false with a reason when the resource is missing or of another type;
    // true when the reference is set or the load has been refused.
    const json* it = Member(value, "res");
    if (!it || !it->is_string()) return false;
    const std::string path = it->get<std::string>();
    // Without a source nothing can be looked up, and the resource is reported as missing. With
    // one, the lookup may build another file, so it goes through LoadNested and draws on the same
    // budget.
    Object* o = source ? LoadNested<Object>([&path] { return "resource '" + path + "'"; },
                                            [&] { return source->Resolve(path, type); })
                       : nullptr;
    if (Refused()) return true;  // the load in progress is given up; nothing more to say here
    if (!o) {
        why = "resource '" + path + "' is missing or is no " + TypeLabel(type);
        return false;
    }
    ref.setObject(o);
    return true;
}

const char* kRefShapes = "expected null, {\"path\": \"a/b\"} or {\"res\": \"Folder/name\"}";

// ---- trees ----

class TreeBuilder {
public:
    // One builder serves one document: the pending references and the scene flag belong to it. The
    // source must outlive the builder.
    TreeBuilder(const std::string& file, ContentSource& source) : file_(file), source_(source) {}

    GameObject* BuildRoot(const json& node, const std::function<void(GameObject*)>& onRoot) {
        GameObject* root = BuildNode(node, nullptr, 1, nullptr);
        // The root is handed out before its references are resolved, so that a caller can store it
        // first. A reference that leads back to this prefab can then find the stored root instead
        // of building it again.
        if (root && onRoot) onRoot(root);
        return root;
    }

    // Nothing for a malformed scene (no roots, roots that are not a list).
    std::optional<std::vector<GameObject*>> BuildScene(const json& doc) {
        // Changes how FindPath reads a path: it then starts with the name of a root object.
        scene_ = true;
        // The document may be the list of roots itself or an object that holds it under "roots".
        const json* roots = &doc;
        if (doc.is_object()) {
            const json* it = Member(doc, "roots");
            if (!it) {
                Debug::LogError(file_ + ": a scene needs \"roots\": [...]");
                return std::nullopt;
            }
            WarnUnknownKeys(doc, {"roots"}, [this] { return file_; });
            roots = it;
        }
        if (!roots->is_array()) {
            Debug::LogError(file_ + ": the scene's roots must be a JSON array, got " + Excerpt(*roots));
            return std::nullopt;
        }
        std::vector<GameObject*> out;
        for (const json& node : *roots) {
            if (Refused()) break;
            // A root that cannot be built is skipped and the others still load. After a refusal
            // the roots made so far are still returned, so that BuildSceneRoots can destroy them.
            if (GameObject* go = BuildNode(node, nullptr, 1, nullptr)) {
                out.push_back(go);
                // Kept as handles for FindPath, which needs the roots by name once references are
                // resolved.
                sceneRoots_.emplace_back(go);
            }
        }
        return out;
    }

    // Once every object of the file exists.
    void ResolveRefs() {
        for (auto& p : pending_) {
            if (Refused()) break;
            Component* c = p.component.get();
            // The handle reads empty if the component was destroyed since its values were read;
            // its references are then dropped.
            if (!c) continue;
            GameObject* treeRoot = p.treeRoot.get();
            // Runs over the same JSON as the values pass did. Finish() is not called, because
            // undeclared keys were reported the first time.
            FieldReader reader(*p.fields, FieldReader::Pass::Refs,
                               [this, c, type = p.type] { return Where(c->gameObject()) + ": " + type; },
                               [this, treeRoot](const json& v, RefBase& ref, const RefType& type, std::string& why) {
                                   return ResolveRef(v, ref, type, treeRoot, why);
                               });
            c->VisitFields(reader);
        }
        pending_.clear();
    }

private:
    // A component whose references are still to be set. The objects are held by handle, since they
    // may be gone by then, while `fields` points straight into the document. `treeRoot` is the
    // object that relative paths start from.
    struct Pending {
        Ref<Component> component;
        const json* fields;
        std::string type;
        Ref<GameObject> treeRoot;
    };

    // The object names from the top of the tree being built down to `go` ("car/front/hub").
    static std::string PathOf(const GameObject* go) {
        std::vector<const std::string*> names;
        for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) names.push_back(&t->gameObject()->name);
        std::string path;
        // The names were collected from the bottom up, so they are written from the last to the
        // first, with a slash after each but the final one.
        for (size_t i = names.size(); i-- > 0;) {
            path += *names[i];
            if (i) path += '/';
        }
        return path;
    }
    std::string Where(const GameObject* go) const { return file_ + ": " + (go ? PathOf(go) : std::string("(root)")); }
    // Keeps the raw pointer and reads the names when it is called, so the result must not be used
    // after the object is destroyed. A rename in between shows up in the text.
    Place PlaceOf(const GameObject* go) const {
        return [this, go] { return Where(go); };
    }
    void Error(const GameObject* at, const std::string& what) const { Debug::LogError(Where(at) + ": " + what); }

    // A new object of the tree at `depth` (1: a root); null once the load is refused.
    GameObject* NewObject(const std::string& name, Transform* parent, int depth) {
        const Place where = PlaceOf(parent ? parent->gameObject() : nullptr);
        // The depth is tested first, so an object refused for its depth is not counted. Messages
        // name the parent, since the new object does not exist yet.
        if (!CheckDepth(depth, where) || !TakeObjects(1, where)) return nullptr;
        GameObject* go = GameObject::Create(name, false);
        if (parent) go->transform()->SetParent(parent, false);
        return go;
    }

    static bool CheckDepth(int depth, const Place& where) {
        if (depth <= ContentLimits::kMaxObjectDepth) return true;
        Refuse(where(), "objects nested deeper than " + std::to_string(ContentLimits::kMaxObjectDepth) + " objects");
        return false;
    }

    // Builds one node and what lies below it. Null means that this node was skipped, and the
    // caller goes on with its siblings. A null `treeRoot` marks the top of a tree.
    GameObject* BuildNode(const json& node, Transform* parent, int depth, GameObject* treeRoot) {
        GameObject* parentObject = parent ? parent->gameObject() : nullptr;
        if (!node.is_object()) {
            Error(parentObject, "an object node must be a JSON object, got " + Excerpt(node) + " (skipped)");
            return nullptr;
        }
        // The "prefab" key alone decides that a node is an instance; such a node is then checked
        // against its own list of known keys.
        if (Member(node, "prefab")) return BuildInstance(node, parent, depth, treeRoot);
        GameObject* go = NewObject("GameObject", parent, depth);
        if (!go) return nullptr;
        if (const json* it = Member(node, "name")) {
            if (it->is_string())
                go->name = it->get<std::string>();
            else
                Error(go, "\"name\" must be a string");
        }
        // A root becomes the starting point for the paths in its whole tree; nodes further down
        // pass on the one they were given.
        if (!treeRoot) treeRoot = go;
        WarnUnknownKeys(node, {"name", "tag", "layer", "active", "static", "position", "rotation", "scale", "components",
                               "children"},
                        PlaceOf(go));
        ApplyCommon(go, node);
        ApplyComponents(go, node, treeRoot, false);
        // If a child is refused, `go` is returned all the same. It hangs in the tree by then, and
        // the function that started the build destroys the tree from its root.
        BuildChildren(go, node, depth, treeRoot);
        return go;
    }

    // The number of objects of a tree and its depth (1: the root alone).
    static void Measure(const GameObject* root, int& objects, int& height) {
        objects = 0;
        height = 0;
        // A work list instead of recursion. A root with one child that has one child itself gives
        // objects = 3 and height = 3.
        std::vector<std::pair<const Transform*, int>> work{{root->transform(), 1}};
        while (!work.empty()) {
            auto [t, d] = work.back();
            work.pop_back();
            ++objects;
            height = std::max(height, d);
            for (const Transform* c : t->children()) work.emplace_back(c, d + 1);
        }
    }

    // A copy of another prefab, with overrides.
    GameObject* BuildInstance(const json& node, Transform* parent, int depth, GameObject* treeRoot) {
        GameObject* parentObject = parent ? parent->gameObject() : nullptr;
        const json& ref = *Member(node, "prefab");
        if (!ref.is_string()) {
            Error(parentObject, "\"prefab\" must be a resource path string (skipped)");
            return nullptr;
        }
        const std::string prefabPath = ref.get<std::string>();
        GameObject* original = LoadNested<GameObject>(PlaceOf(parentObject),
                                                      [&] { return source_.PrefabForInstance(prefabPath); });
        // Asked before the null test: LoadNested answers null for a refusal too, and that has been
        // logged already, so it must not be reported as a missing prefab.
        if (Refused()) return nullptr;
        if (!original) {
            Error(parentObject, "prefab '" + prefabPath + "' is missing or unusable (instance skipped)");
            return nullptr;
        }
        int objects = 0, height = 0;
        Measure(original, objects, height);
        const Place where = PlaceOf(parentObject);
        // Both limits are tested before the copy is made. The root of the copy sits at `depth`
        // itself, hence the -1: a prefab of height 2 placed at depth 3 reaches down to depth 4.
        if (!CheckDepth(depth + height - 1, where) || !TakeObjects(objects, where)) return nullptr;
        GameObject* go = CopyInert(original, parent);
        // Starts from the prefab's own name, whatever the copying called it; the node's "name" may
        // then replace it.
        go->name = original->name;
        if (const json* it = Member(node, "name")) {
            if (it->is_string())
                go->name = it->get<std::string>();
            else
                Error(go, "\"name\" must be a string");
        }
        // References in the instance's edits start from the root of the file being built, not from
        // the instance, unless the instance is that root.
        if (!treeRoot) treeRoot = go;
        WarnUnknownKeys(node, {"prefab", "name", "tag", "layer", "active", "static", "position", "rotation", "scale",
                               "components", "children", "overrides"},
                        PlaceOf(go));
        ApplyCommon(go, node);
        // With merge on, an entry edits the component that came with the copy instead of adding a
        // second one.
        ApplyComponents(go, node, treeRoot, true);
        BuildChildren(go, node, depth, treeRoot);
        // Comes last, after the node's own children are built, so an override path can reach those
        // as well as the objects of the prefab.
        if (const json* it = Member(node, "overrides")) {
            if (!it->is_array()) {
                Error(go, "\"overrides\" must be a JSON array");
            } else {
                for (const json& o : *it) {
                    if (Refused()) break;
                    ApplyOverride(go, o, depth, treeRoot);
                }
            }
        }
        return go;
    }

    // An edit of an object inside an instance, found by its path below the instance.
    void ApplyOverride(GameObject* instance, const json& o, int instanceDepth, GameObject* treeRoot) {
        // The path is required even for an edit of the instance itself, which is written as "".
        const json* pathIt = Member(o, "path");
        if (!pathIt || !pathIt->is_string()) {
            Error(instance, "an override needs {\"path\": \"a/b\", ...} (skipped)");
            return;
        }
        const std::string sub = pathIt->get<std::string>();
        GameObject* target = instance;
        int depth = instanceDepth;
        if (!sub.empty()) {
            Transform* t = instance->transform()->Find(sub);
            if (!t) {
                Error(instance, "override path '" + sub + "' names no object in the instance (skipped)");
                return;
            }
            target = t->gameObject();
            // Counts the steps from the target up to the instance: "a/b" below an instance at
            // depth 2 is at depth 4. Children added there need the true depth for the limit to
            // hold.
            for (const Transform* up = t; up != instance->transform(); up = up->parent()) ++depth;
        }
        if (const json* it = Member(o, "name")) {
            if (it->is_string())
                target->name = it->get<std::string>();
            else
                Error(target, "\"name\" must be a string");
        }
        WarnUnknownKeys(o, {"path", "name", "tag", "layer", "active", "static", "position", "rotation", "scale",
                            "components", "children"},
                        PlaceOf(target));
        ApplyCommon(target, o);
        ApplyComponents(target, o, treeRoot, true);
        BuildChildren(target, o, depth, treeRoot);
    }

    static GameObject* CopyInert(GameObject* original, Transform* parent) {
        if (parent) return Instantiate(original, parent, false);
        // Instantiate without a parent would place the copy in the world; copy under a holder instead.
        GameObject* holder = GameObject::Create("holder", false);
        GameObject* copy = Instantiate(original, holder->transform(), false);
        // The copy must leave the holder before the holder is destroyed, or it would be destroyed
        // along with it.
        copy->transform()->SetParent(nullptr, false);
        DestroyImmediate(holder);
        return copy;
    }

    // Sets the properties that new objects, instances and overrides have in common. A key that is
    // absent leaves the property alone, which is what lets an override change a single thing. A
    // bad value is logged and leaves it alone too.
    void ApplyCommon(GameObject* go, const json& node) {
        if (const json* it = Member(node, "tag")) {
            if (it->is_string())
                go->tag = it->get<std::string>();
            else
                Error(go, "\"tag\" must be a string");
        }
        if (const json* it = Member(node, "layer")) {
            // Negative means "do not set": an unknown name and a number outside 0..31 both end up
            // so and leave the layer as it was.
            int layer = -1;
            if (it->is_string()) {
                layer = LayerMask::NameToLayer(it->get<std::string>());
                if (layer < 0)
                    Error(go, "unknown layer name " + Excerpt(*it) + " (layer left at " + std::to_string(go->layer) + ")");
            } else if (!ReadInt(*it, layer) || layer < 0 || layer > 31) {
                Error(go, "\"layer\" must be 0..31 or a layer name, got " + Excerpt(*it));
                layer = -1;
            }
            if (layer >= 0) go->layer = layer;
        }
        if (const json* it = Member(node, "static")) {
            if (it->is_boolean())
                go->isStatic = it->get<bool>();
            else
                Error(go, "\"static\" must be true or false");
        }
        Transform* t = go->transform();
        if (const json* it = Member(node, "position")) {
            Vector3 v;
            if (ReadVector3(*it, v))
                t->localPosition(v);
            else
                Error(go, "\"position\" must be [x, y, z], got " + Excerpt(*it));
        }
        if (const json* it = Member(node, "rotation")) {
            Quaternion q;
            if (ReadRotation(*it, q))
                t->localRotation(q);
            else
                Error(go, "\"rotation\" must be Euler angles [x, y, z] in degrees, got " + Excerpt(*it));
        }
        if (const json* it = Member(node, "scale")) {
            Vector3 v;
            // A single number scales the three axes alike: 2 gives (2, 2, 2).
            if (it->is_number())
                t->localScale(Vector3::one() * it->get<float>());
            else if (ReadVector3(*it, v))
                t->localScale(v);
            else
                Error(go, "\"scale\" must be [x, y, z] or a number, got " + Excerpt(*it));
        }
        if (const json* it = Member(node, "active")) {
            if (it->is_boolean())
                go->SetActive(it->get<bool>());
            else
                Error(go, "\"active\" must be true or false");
        }
    }

    // With `merge` off, each entry adds a component, so two entries of one type make two. With it
    // on, an entry looks for an existing component of its type first.
    void ApplyComponents(GameObject* go, const json& node, GameObject* treeRoot, bool merge) {
        const json* listIt = Member(node, "components");
        if (!listIt) return;
        if (!listIt->is_array()) {
            Error(go, "\"components\" must be a JSON array");
            return;
        }
        int index = 0;
        for (const json& entry : *listIt) {
            // Counts from 1 and before the checks, so the number in a message is the entry's place
            // in the file, skipped ones included.
            ++index;
            const json* typeIt = Member(entry, "type");
            if (!typeIt || !typeIt->is_string()) {
                Error(go, "component #" + std::to_string(index) + " needs {\"type\": \"Name\", ...} (skipped)");
                continue;
            }
            const std::string type = typeIt->get<std::string>();
            const Place where = [this, go, &type] { return Where(go) + ": " + type; };
            WarnUnknownKeys(entry, {"type", "enabled", "fields"}, where);
            Component* c = merge ? go->GetComponent(type) : nullptr;
            // An object already has its transform, so such an entry edits it even without merge.
            // The general name "Transform" works as well as the name of the transform's actual
            // type.
            if (!c && (type == "Transform" || type == go->transform()->GetTypeName())) c = go->transform();
            if (!c) {
                std::unique_ptr<Component> made = TypeRegistry::Create(type);
                if (!made) {
                    Error(go, "unknown component type '" + type + "' (skipped)");
                    continue;
                }
                // The object takes ownership; `c` stays a plain pointer for the steps below.
                c = go->AddComponent(std::move(made));
            }
            if (const json* it = Member(entry, "enabled")) {
                if (it->is_boolean())
                    c->enabled(it->get<bool>());
                else
                    Debug::LogError(where() + ": \"enabled\" must be true or false");
            }
            const json* fieldsIt = Member(entry, "fields");
            if (!fieldsIt) continue;
            if (!fieldsIt->is_object()) {
                Debug::LogError(where() + ": \"fields\" must be a JSON object (skipped)");
                continue;
            }
            // No resolver is needed in this pass, since references are left for ResolveRefs.
            FieldReader reader(*fieldsIt, FieldReader::Pass::Values, where, {});
            c->VisitFields(reader);
            reader.Finish();
            // Queued whether or not the component has references, as that is known only by
            // visiting it again. An entry without "fields" is not queued.
            pending_.push_back({Ref<Component>(c), fieldsIt, type, Ref<GameObject>(treeRoot)});
        }
    }

    void BuildChildren(GameObject* go, const json& node, int depth, GameObject* treeRoot) {
        const json* it = Member(node, "children");
        if (!it) return;
        if (!it->is_array()) {
            Error(go, "\"children\" must be a JSON array");
            return;
        }
        for (const json& child : *it) {
            if (Refused()) return;
            // The result is not needed: a child that was built is attached to its parent, and one
            // that was skipped has been logged.
            BuildNode(child, go->transform(), depth + 1, treeRoot);
        }
    }

    // "" is the root of the tree holding the field; in a prefab other paths start below the root, in a scene
    // with the name of a root object.
    GameObject* FindPath(const std::string& path, GameObject* treeRoot) const {
        if (path.empty()) return treeRoot;
        if (!scene_) {
            if (!treeRoot) return nullptr;
            Transform* t = treeRoot->transform()->Find(path);
            return t ? t->gameObject() : nullptr;
        }
        auto slash = path.find('/');
        // "car/front/hub" splits into the root name "car" and the rest "front/hub". Without a
        // slash the whole path is the root name.
        std::string first = path.substr(0, slash);
        for (const auto& r : sceneRoots_) {
            GameObject* root = r.get();
            if (!root || root->name != first) continue;
            if (slash == std::string::npos) return root;
            Transform* t = root->transform()->Find(path.substr(slash + 1));
            // Scene roots may share a name. If this one has no such object below it, the search
            // goes on with the next root of that name.
            if (t) return t->gameObject();
        }
        return nullptr;
    }

    bool ResolveRef(const json& v, RefBase& ref, const RefType& type, GameObject* treeRoot, std::string& why) {
        if (!v.is_object()) {
            why = std::string(kRefShapes) + ", got " + Excerpt(v);
            return false;
        }
        // "path" is looked at first, so it wins when a value has both "path" and "res".
        if (const json* it = Member(v, "path")) {
            if (!it->is_string()) {
                why = "\"path\" must be a string";
                return false;
            }
            // A type without this conversion cannot be reached from an object, so the path is
            // refused before it is searched.
            if (!type.fromGameObject) {
                why = "a path names an object or a component, but the field holds a " + TypeLabel(type);
                return false;
            }
            const std::string path = it->get<std::string>();
            GameObject* go = FindPath(path, treeRoot);
            if (!go) {
                why = "no object at path '" + path + "'";
                return false;
            }
            // Turns the object found into what the field holds, such as one of its components;
            // null means that the object has none.
            Object* o = type.fromGameObject(go);
            if (!o) {
                why = "the object at path '" + path + "' has no " + TypeLabel(type);
                return false;
            }
            ref.setObject(o);
            return true;
        }
        if (Member(v, "res")) {
            if (ResolveResource(v, ref, type, &source_, why)) return true;
            // ResolveResource gives no reason for a value of the wrong shape, so it is worded
            // here.
            if (why.empty()) why = "\"res\" must be a string";
            return false;
        }
        why = std::string(kRefShapes) + ", got " + Excerpt(v);
        return false;
    }

    std::string file_;
    ContentSource& source_;
    std::vector<Pending> pending_;
    std::vector<Ref<GameObject>> sceneRoots_;
    bool scene_ = false;
};

}  // namespace

GameObject* BuildPrefabTree(const json& doc, const std::string& file, ContentSource& source,
                            const std::function<void(GameObject*)>& onRoot) {
    // Declared first so that it ends last: the budget must still belong to this load when
    // Refused() is asked below.
    LoadScope scope;
    TreeBuilder builder(file, source);
    GameObject* root = builder.BuildRoot(doc, onRoot);
    // References wait until the whole tree exists, so a field may name an object that stands later
    // in the file.
    if (root && !Refused()) builder.ResolveRefs();
    // Tested again because resolving can load other files and break a limit itself. The flag stays
    // set for the caller too, so an outer build takes itself down in the same way.
    if (root && Refused()) {
        // Nothing half-built stays, in the world or in a cache that already holds the root.
        DestroyImmediate(root);
        return nullptr;
    }
    return root;
}

std::optional<std::vector<GameObject*>> BuildSceneRoots(const json& doc, const std::string& file,
                                                        ContentSource& source) {
    LoadScope scope;
    TreeBuilder builder(file, source);
    auto roots = builder.BuildScene(doc);
    if (roots && !Refused()) builder.ResolveRefs();
    // An empty list of roots is a valid scene and gives an empty result; nothing is returned for a
    // malformed or refused one.
    if (roots && Refused()) {
        for (GameObject* go : *roots) DestroyImmediate(go);
        return std::nullopt;
    }
    return roots;
}

// Runs both passes in one go, for fields that have no object tree around them. Returns the number
// of values that could not be used. `visitFields` is called twice and must visit the same fields
// each time; `source` may be null when no resources are to be found.
int ReadFieldsFromJson(const std::function<void(FieldVisitor&)>& visitFields, const json& fields,
                       const std::string& where, ContentSource* source) {
    if (!fields.is_object()) {
        Debug::LogError(where + ": \"fields\" must be a JSON object (skipped)");
        return 1;
    }
    LoadScope scope;
    const Place place = [&where] { return where; };
    FieldReader values(fields, FieldReader::Pass::Values, place, {});
    visitFields(values);
    values.Finish();
    FieldReader refs(fields, FieldReader::Pass::Refs, place,
                     [source](const json& v, RefBase& ref, const RefType& type, std::string& why) {
                         // There is no tree here to search, so a path gets its own message instead
                         // of the general one about shapes.
                         if (v.is_object() && Member(v, "path")) {
                             why = "a path can only name objects of the same prefab or scene";
                             return false;
                         }
                         if (ResolveResource(v, ref, type, source, why)) return true;
                         if (why.empty()) why = std::string("expected null or {\"res\": \"Folder/name\"}, got ") + Excerpt(v);
                         return false;
                     });
    visitFields(refs);
    return values.problems() + refs.problems();
}

Asset* BuildAssetFromJson(const json& doc, const std::string& file, const std::string& name, ContentSource& source,
                          const std::function<void(Asset*)>& onCreated) {
    const json* typeIt = Member(doc, "type");
    if (!typeIt || !typeIt->is_string()) {
        Debug::LogError(file + ": an asset file needs {\"type\": \"Name\", \"fields\": {...}}");
        return nullptr;
    }
    const std::string type = typeIt->get<std::string>();
    // Created before the scope is opened, so an unknown type ends the call without touching the
    // budget.
    std::unique_ptr<Asset> made = AssetTypeRegistry::Create(type);
    if (!made) {
        Debug::LogError(file + ": unknown asset type '" + type + "' (skipped)");
        return nullptr;
    }
    LoadScope scope;
    WarnUnknownKeys(doc, {"type", "name", "fields"}, [&file] { return file; });
    // The plain pointer is taken before ownership moves to the World below.
    Asset* asset = made.get();
    asset->name = name;
    // The name given by the caller is the default; a string under "name" in the file replaces it.
    if (const json* it = Member(doc, "name"); it && it->is_string()) asset->name = it->get<std::string>();
    World::Adopt(std::move(made));
    // Called before the fields are read, so the caller can store the asset first and a resource
    // field that leads back to it can find it.
    if (onCreated) onCreated(asset);
    if (const json* it = Member(doc, "fields"))
        ReadFieldsFromJson([asset](FieldVisitor& v) { asset->VisitFields(v); }, *it, file + ": " + type, &source);
    // Problems with single fields do not fail the asset, which keeps its defaults for them. A
    // refusal does, and the asset is then taken out of the World again.
    if (Refused()) {
        DestroyImmediate(asset);
        return nullptr;
    }
    // Runs last, so OnLoaded sees the values and the references in place, and a refused asset does
    // not get the call.
    World::Guard("OnLoaded", [asset] { asset->OnLoaded(); });
    return asset;
}

// A text has no fields or references to read, so it needs neither a source nor a load scope. The
// World owns the result, as it does for other assets.
TextAsset* MakeTextAsset(std::string text, const std::string& name) {
    auto made = std::make_unique<TextAsset>();
    made->name = name;
    made->text = std::move(text);
    TextAsset* raw = made.get();
    World::Adopt(std::move(made));
    return raw;
}

}  // namespace engine
