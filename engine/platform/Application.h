#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the game believes it runs. The editors stand for the desktop authoring tool; runway plays as the
// desktop player unless told otherwise.
enum class RuntimePlatform {
    OSXEditor,
    OSXPlayer,
    WindowsPlayer,
    WindowsEditor,
    IPhonePlayer,
    Android,
    LinuxPlayer,
    LinuxEditor,
    WebGLPlayer,
};

enum class SystemLanguage {
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Dutch,
    English,
    French,
    German,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Spanish,
    Thai,
    Turkish,
    Vietnamese,
    Unknown,
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The enum value's name ("Android", "WindowsEditor", "ChineseSimplified").
const char* RuntimePlatformName(RuntimePlatform p);
const char* SystemLanguageName(SystemLanguage l);
// Command-line forms: an enum name in any case, or "android", "editor" (the Windows editor, the one the
// game treats as its debug platform), "player"/"desktop" (this system's desktop player), "webgl", "ios".
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view text);
// An enum name in any case, or a locale tag ("zh_CN.UTF-8", "zh-TW", "en_US", "fr").
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view text);
// The language of a locale tag: zh_CN/zh_SG/zh_Hans → ChineseSimplified, zh_TW/zh_HK/zh_MO/zh_Hant →
// ChineseTraditional, bare zh → Chinese; "C", "POSIX" and unknown tags → Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// Platform identity and application services. Every value is settable for tests and the command line;
// ResetToDefaults() restores the defaults.
class Application {
public:
    static RuntimePlatform platform();
    static void platform(RuntimePlatform p);
    // The desktop player of the machine runway was built for (LinuxPlayer, WindowsPlayer or OSXPlayer).
    static RuntimePlatform desktopPlayer();
    static bool isEditor();
    static bool isMobilePlatform();

    // Default English, so that a run does not depend on the machine's locale.
    static SystemLanguage systemLanguage();
    static void systemLanguage(SystemLanguage l);

    // Default: $XDG_DATA_HOME/runway when that is an absolute path, else $HOME/.local/share/runway.
    // Reading it creates nothing; EnsurePersistentDataPath() creates the folder.
    static std::string persistentDataPath();
    static void persistentDataPath(std::string path);
    static std::string DefaultPersistentDataPath();
    // Creates the folder (and its parents); false, with an error logged, when that fails.
    static bool EnsurePersistentDataPath();

    static const std::string& version();  // default "1.0.0"
    static void version(std::string v);
    static const std::string& identifier();  // bundle id, default "com.runway.game"
    static void identifier(std::string id);
    static const std::string& productName();  // default "runway"
    static void productName(std::string name);
    static int targetFrameRate();  // default -1: the platform's own rate
    static void targetFrameRate(int fps);
    static NetworkReachability internetReachability();  // default ReachableViaLocalAreaNetwork
    static void internetReachability(NetworkReachability r);

    // Records a request to leave; the app's main loop reads it. Nothing is torn down here.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int quitExitCode();
    // Records and logs the address; nothing is ever opened.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedURLs();

    // Pause and resume: on a change, listeners run and every active object gets the message
    // "OnApplicationPause" with MethodArg::Int(1 when paused, 0 when resumed).
    static bool isPaused();
    static void SetPaused(bool paused);
    static int AddPauseListener(std::function<void(bool paused)> listener);
    static void RemovePauseListener(int id);

    // The splash screen the application shows from its launch until it is asked to stop. Stopping is safe from
    // any thread (a task the game starts at launch asks for it) and lasts until ResetToDefaults.
    static bool isShowingSplashScreen();
    static void StopSplashScreen();

    // Restores every default (listeners stay: they belong to modules).
    static void ResetToDefaults();
};

// The platform's own vibration: recorded and logged (there is nothing to shake here).
class Handheld {
public:
    static void Vibrate();
    static int vibrateCount();
    static void ResetCount();
};

}  // namespace engine
