/*
 * Keeps the application's settings and requests in one AppState, created on first use and reached
 * through A() by the static methods. Quit, OpenURL and Vibrate only record and log, leaving others
 * to read the record back. SetPaused is where control goes outward: first to the registered
 * listeners, then to the active scene objects. AppState has no lock, so its users must stay on one
 * thread; only the atomic splash flag stands outside it. The parsing helpers turn names and locale
 * tags into enum values and change no state.
 */
#include "engine/platform/Application.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The id is the one AddPauseListener returned, and the only key by which an entry can be removed,
// since std::function values cannot be compared with each other.
struct PauseListener {
    int id;
    std::function<void(bool)> fn;
};

// The member initialisers are the defaults: ResetToDefaults assigns a fresh AppState, so a new
// field resets by itself unless it is carried over there.
struct AppState {
    RuntimePlatform platform = Application::desktopPlayer();
    SystemLanguage language = SystemLanguage::English;
    std::optional<std::string> dataPath;  // empty: the default, derived when read
    std::string version = "1.0.0";
    std::string identifier = "com.runway.game";
    std::string productName = "runway";
    int targetFrameRate = -1;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool quitRequested = false;
    int exitCode = 0;
    std::vector<std::string> openedURLs;
    bool paused = false;
    std::vector<PauseListener> pauseListeners;
    // Only ever counts up, and survives ResetToDefaults, so an id is not handed out twice.
    int nextListener = 1;
    int vibrations = 0;
};

// Allocated once and not deleted, so the state stays usable from destructors of other statics at
// program exit.
AppState& A() {
    static AppState* s = new AppState();
    return *s;
}

// Apart from the rest: the only state another thread may touch.
std::atomic<bool> splashShowing{true};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
    // which a plain char above 127 can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// ParseRuntimePlatform finds enum names only through this table, so a new enumerator must be added
// here as well as to RuntimePlatformName.
constexpr RuntimePlatform kPlatforms[] = {
    RuntimePlatform::OSXEditor,    RuntimePlatform::OSXPlayer,   RuntimePlatform::WindowsPlayer,
    RuntimePlatform::WindowsEditor, RuntimePlatform::IPhonePlayer, RuntimePlatform::Android,
    RuntimePlatform::LinuxPlayer,  RuntimePlatform::LinuxEditor, RuntimePlatform::WebGLPlayer,
};

// Collects depth first, parent before children. An inactive object ends the descent, so its whole
// subtree is left out even where a child's own flag is on.
void CollectActive(GameObject* go, std::vector<Ref<GameObject>>& out) {
    if (!go->activeSelf()) return;
    out.emplace_back(go);
    for (Transform* t : go->transform()->children()) CollectActive(t->gameObject(), out);
}

}  // namespace

// ---- names ----

const char* RuntimePlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::OSXEditor: return "OSXEditor";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::WindowsEditor: return "WindowsEditor";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::LinuxEditor: return "LinuxEditor";
        case RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

const char* SystemLanguageName(SystemLanguage l) {
    switch (l) {
        case SystemLanguage::Arabic: return "Arabic";
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
        case SystemLanguage::Dutch: return "Dutch";
        case SystemLanguage::English: return "English";
        case SystemLanguage::French: return "French";
        case SystemLanguage::German: return "German";
        case SystemLanguage::Indonesian: return "Indonesian";
        case SystemLanguage::Italian: return "Italian";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Korean: return "Korean";
        case SystemLanguage::Portuguese: return "Portuguese";
        case SystemLanguage::Russian: return "Russian";
        case SystemLanguage::Spanish: return "Spanish";
        case SystemLanguage::Thai: return "Thai";
        case SystemLanguage::Turkish: return "Turkish";
        case SystemLanguage::Vietnamese: return "Vietnamese";
        case SystemLanguage::Unknown: return "Unknown";
    }
    return "Unknown";
}

std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view text) {
    // Both sides are lowered, so "WINDOWSEDITOR" matches "WindowsEditor". Enum names are tried
    // before the short forms.
    const std::string t = Lower(text);
    for (RuntimePlatform p : kPlatforms)
        if (Lower(RuntimePlatformName(p)) == t) return p;
    if (t == "android") return RuntimePlatform::Android;
    if (t == "editor") return RuntimePlatform::WindowsEditor;
    // Resolved at compile time of this build: "player" gives LinuxPlayer on a Linux build and
    // OSXPlayer on a Mac one.
    if (t == "player" || t == "desktop") return Application::desktopPlayer();
    if (t == "webgl" || t == "web") return RuntimePlatform::WebGLPlayer;
    if (t == "ios" || t == "iphone") return RuntimePlatform::IPhonePlayer;
    return std::nullopt;
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or a BCP 47 tag with '-'.
    const size_t end = locale.find_first_of("_-.@");
    // With no separator, end is npos and substr takes the whole text. "zh_CN.UTF-8" gives end 2
    // and lang "zh".
    const std::string lang = Lower(locale.substr(0, end));
    if (lang == "zh") {
        // The npos case is handled apart because npos + 1 wraps to 0 and would make the language
        // itself the rest. "zh_CN.UTF-8" gives "CN.UTF-8" here, and "CN" once the codeset is cut.
        std::string rest = end == std::string_view::npos ? "" : Upper(locale.substr(end + 1));
        rest = rest.substr(0, rest.find_first_of(".@"));
        // Tokens of the rest ("HANT-TW", "TW", "HANS").
        size_t pos = 0;
        // The <= lets an empty rest, or one ending in a separator, pass through once as an empty
        // token that matches nothing; substr accepts a position equal to the size.
        while (pos <= rest.size()) {
            size_t next = rest.find_first_of("_-", pos);
            std::string tok = rest.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
            // The first token that matches decides, so a script placed before the territory wins:
            // "zh-Hans-HK" yields "HANS" first and is Simplified despite the HK.
            if (tok == "TW" || tok == "HK" || tok == "MO" || tok == "HANT") return SystemLanguage::ChineseTraditional;
            if (tok == "CN" || tok == "SG" || tok == "MY" || tok == "HANS") return SystemLanguage::ChineseSimplified;
            if (next == std::string::npos) break;
            pos = next + 1;
        }
        return SystemLanguage::Chinese;
    }
    // Keys are lower case to match lang, and are compared whole. "in" is the older code for
    // Indonesian, kept beside "id".
    static const std::pair<const char*, SystemLanguage> table[] = {
        {"ar", SystemLanguage::Arabic},     {"nl", SystemLanguage::Dutch},     {"en", SystemLanguage::English},
        {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},    {"id", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},   {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},     {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
        {"es", SystemLanguage::Spanish},    {"th", SystemLanguage::Thai},      {"tr", SystemLanguage::Turkish},
        {"vi", SystemLanguage::Vietnamese},
    };
    for (const auto& [code, l] : table)
        if (lang == code) return l;
    return SystemLanguage::Unknown;
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text) {
    const std::string t = Lower(text);
    // Relies on the enumerators running from 0 without gaps and on Unknown staying last; one added
    // after Unknown would not be found by name.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        auto l = static_cast<SystemLanguage>(i);
        if (Lower(SystemLanguageName(l)) == t) return l;
    }
    SystemLanguage l = SystemLanguageFromLocale(text);
    // Unknown from a locale means not recognised and becomes nullopt, whereas the literal text
    // "unknown" has already matched in the loop and returns the enum value.
    if (l == SystemLanguage::Unknown) return std::nullopt;
    return l;
}

// ---- identity ----

RuntimePlatform Application::desktopPlayer() {
#if defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

RuntimePlatform Application::platform() { return A().platform; }
void Application::platform(RuntimePlatform p) { A().platform = p; }

// Follows the stored identity, not the build, so setting the platform changes the answer.
bool Application::isEditor() {
    const RuntimePlatform p = A().platform;
    return p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::OSXEditor || p == RuntimePlatform::LinuxEditor;
}

bool Application::isMobilePlatform() {
    const RuntimePlatform p = A().platform;
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

SystemLanguage Application::systemLanguage() { return A().language; }
void Application::systemLanguage(SystemLanguage l) { A().language = l; }

// ---- data folder ----

std::string Application::DefaultPersistentDataPath() {
    // Relative values of XDG_DATA_HOME are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return (std::filesystem::path(xdg) / "runway").string();
    std::string home;
    // An empty HOME counts as unset.
    if (const char* h = std::getenv("HOME"); h && *h) home = h;
#ifndef _WIN32
    // Falls back to the user's entry in the password database, for processes started without HOME.
    if (home.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
#endif
    // Last resort, a relative path: where it lands depends on the working directory.
    if (home.empty()) return ".runway";
    return (std::filesystem::path(home) / ".local" / "share" / "runway").string();
}

std::string Application::persistentDataPath() {
    const AppState& s = A();
    // The default is worked out again on each read, so it follows changes to the environment until
    // a path is set.
    return s.dataPath ? *s.dataPath : DefaultPersistentDataPath();
}

// Any string, even an empty one, counts as set from here on; ResetToDefaults brings the derived
// default back.
void Application::persistentDataPath(std::string path) { A().dataPath = std::move(path); }

bool Application::EnsurePersistentDataPath() {
    const std::string path = persistentDataPath();
    std::error_code ec;
    // The error_code form reports failure through ec instead of throwing. Its return value is no
    // test of success, as it is false when the folder already exists.
    std::filesystem::create_directories(path, ec);
    // ec is tested first because is_directory overwrites it. If ec is clear but the path is no
    // folder, the log says "not a folder".
    if (ec || !std::filesystem::is_directory(path, ec)) {
        Debug::LogError("Cannot create the data folder " + path + ": " + (ec ? ec.message() : "not a folder"));
        return false;
    }
    return true;
}

// ---- settings ----

const std::string& Application::version() { return A().version; }
// The getter returns a reference to this same string, so a reference taken earlier shows the new
// value; copy it to keep the old one.
void Application::version(std::string v) { A().version = std::move(v); }
const std::string& Application::identifier() { return A().identifier; }
void Application::identifier(std::string id) { A().identifier = std::move(id); }
const std::string& Application::productName() { return A().productName; }
void Application::productName(std::string name) { A().productName = std::move(name); }
int Application::targetFrameRate() { return A().targetFrameRate; }
void Application::targetFrameRate(int fps) { A().targetFrameRate = fps; }
NetworkReachability Application::internetReachability() { return A().reachability; }
void Application::internetReachability(NetworkReachability r) { A().reachability = r; }

// ---- requests ----

void Application::Quit(int exitCode) {
    AppState& s = A();
    // Only the first request is logged, but the last exit code wins: Quit(0) then Quit(3) logs
    // once and leaves 3.
    if (!s.quitRequested) Debug::Log("Application.Quit(" + std::to_string(exitCode) + ") requested");
    s.quitRequested = true;
    s.exitCode = exitCode;
}
bool Application::quitRequested() { return A().quitRequested; }
int Application::quitExitCode() { return A().exitCode; }

void Application::OpenURL(const std::string& url) {
    // Kept in call order, duplicates included, until ResetToDefaults.
    A().openedURLs.push_back(url);
    Debug::Log("Application.OpenURL (not opened): " + url);
}
const std::vector<std::string>& Application::openedURLs() { return A().openedURLs; }

// ---- pause ----

bool Application::isPaused() { return A().paused; }

void Application::SetPaused(bool paused) {
    AppState& s = A();
    // Repeating the current state notifies nobody.
    if (s.paused == paused) return;
    // Stored before anyone is told, so isPaused() already gives the new value inside listeners and
    // message handlers.
    s.paused = paused;
    // Works on copies, so a listener may add or remove listeners without invalidating the loop.
    // One removed during the pass still runs this time, and one added waits for the next change.
    std::vector<std::function<void(bool)>> fns;
    for (const auto& l : s.pauseListeners) fns.push_back(l.fn);
    for (auto& fn : fns) World::Guard("pause listener", [&] { fn(paused); });
    // Targets are gathered after the listeners have run and before any message goes out, so
    // handlers may alter the hierarchy without disturbing the walk. Objects they activate are not
    // added to this pass.
    std::vector<Ref<GameObject>> targets;
    for (GameObject* root : World::roots()) CollectActive(root, targets);
    // Checks again at sending time, since an earlier handler may have removed or deactivated the
    // object or one of its parents.
    for (auto& t : targets)
        if (GameObject* go = t.get(); go && go->activeInHierarchy())
            go->SendMessage("OnApplicationPause", MethodArg::Int(paused ? 1 : 0));
}

int Application::AddPauseListener(std::function<void(bool)> listener) {
    AppState& s = A();
    int id = s.nextListener++;
    s.pauseListeners.push_back({id, std::move(listener)});
    return id;
}

void Application::RemovePauseListener(int id) {
    // An id that is not registered removes nothing.
    std::erase_if(A().pauseListeners, [id](const PauseListener& l) { return l.id == id; });
}

bool Application::isShowingSplashScreen() { return splashShowing.load(); }
void Application::StopSplashScreen() { splashShowing.store(false); }

void Application::ResetToDefaults() {
    splashShowing.store(true);
    AppState& s = A();
    // Moved out first, because the assignment below would otherwise destroy the listeners.
    std::vector<PauseListener> keep = std::move(s.pauseListeners);
    // If the counter restarted at 1 while listener 1 was kept, the next one added would share its
    // id, and removing either would remove both.
    const int next = s.nextListener;
    // Also clears the quit request, opened URLs and vibration count. paused returns to false
    // silently: neither listeners nor objects are told.
    s = AppState{};
    s.pauseListeners = std::move(keep);
    s.nextListener = next;
}

// ---- vibration ----

void Handheld::Vibrate() {
    ++A().vibrations;
    Debug::Log("Handheld.Vibrate");
}
int Handheld::vibrateCount() { return A().vibrations; }
// Clears the count alone; ResetToDefaults zeroes it along with the other state.
void Handheld::ResetCount() { A().vibrations = 0; }

}  // namespace engine
