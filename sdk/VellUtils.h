#pragma once
// The SDK's facade: start-up and readiness, the ready queue, configuration getters, the SDK log, platform
// services, and the SDK's own widgets (simulated ads, privacy panel, corner buttons).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/json/Json.h"
#include "engine/net/Http.h"

class VellAdManager;
class VellTool;
class VellCommonConfig;
class NativeBannerAd;
class NativeIntersititialAd;
class NativeIconAd;
class PrivacyPanel;
struct VellAdParame;

enum class VellLogType { Info = 0, Warn = 1, Error = 2 };

// The result pair of one web request: the response body, or the error text.
struct HttpRequestCallBack {
    std::function<void(const std::string&)> onSuccess;
    std::function<void(const std::string&)> onFail;
    HttpRequestCallBack() = default;
    HttpRequestCallBack(std::function<void(const std::string&)> success, std::function<void(const std::string&)> fail)
        : onSuccess(std::move(success)), onFail(std::move(fail)) {}
};

// Settings the SDK never builds into its code. Each one is read from the "other" section of the
// configuration resource ("main_url", "privacy_img_path", "company_subject", "company_contact",
// "aes_password", "aes_iv", "aes_salt"); a value given here (from the command line) wins.
struct VellSettings {
    // The analytics server's base address, ending in "/"; empty: nothing is posted (requests fail at once).
    std::optional<std::string> mainUrl;
    // The folder of the privacy-agreement page images (ends in "file/privacy/kyx/privacyImg/").
    std::optional<std::string> privacyImgPath;
    // The maker's company name and contact address shown in the privacy panel.
    std::optional<std::string> companySubject;
    std::optional<std::string> companyContact;
    // The AES utility's password (DecryptKey), IV and salt (16 bytes each, Base64).
    std::optional<std::string> aesPassword;
    std::optional<std::string> aesIv;
    std::optional<std::string> aesSalt;
    // The configuration resource's text itself, instead of the resource "VellConfig/configs".
    std::optional<std::string> configText;
    // Remote configuration values for this run only, as the texts the configuration holds ("showMakeup" "true"):
    // the getters answer them before the configuration itself, which is neither read for them nor changed.
    std::map<std::string, std::string> configValues;
};

class VellUtils : public engine::Behaviour {
    RW_COMPONENT(VellUtils, engine::Behaviour)

public:
    // Templates of the SDK's widgets, set in the scene.
    engine::Ref<engine::GameObject> privacyPanelPrefab;
    engine::Ref<engine::GameObject> privacyWidgetPrefab;
    engine::Ref<engine::GameObject> moreGamesWidgetPrefab;
    engine::Ref<engine::GameObject> nativeBannerPrefab;
    engine::Ref<engine::GameObject> nativeIntersititialPrefab;
    engine::Ref<engine::GameObject> nativeIconPrefab;

    void VisitFields(engine::FieldVisitor& v) override;

    // ---- static state ----
    static inline bool openAd = true;         // build switch: the SDK and its ads are on
    static inline bool directShowLog = false;  // build switch: information and warnings outside the editor too
    static inline engine::Ref<VellUtils> instance;
    static inline std::shared_ptr<VellAdManager> adManager;
    static inline std::shared_ptr<VellTool> vellTool;
    static inline const std::string version = "1.1.2";
    static inline bool commonIsInit = false;
    static inline std::shared_ptr<VellCommonConfig> config;
    static inline engine::JsonValue configJsonData;
    static inline bool show_log_to_console = false;
    static inline int64_t luanch_time = 0;
    static inline std::vector<std::function<void()>> serverInitEvents;

    // The live widgets (none once destroyed, for example by a scene reload).
    static inline engine::Ref<engine::GameObject> nativeBanner;
    static inline engine::Ref<engine::GameObject> nativeIntersititial;
    static inline engine::Ref<engine::GameObject> nativeIcon;
    static inline engine::Ref<engine::GameObject> privacyPanel;
    static inline engine::Ref<engine::GameObject> privacyWidget;
    static inline engine::Ref<engine::GameObject> moreGamesWidget;
    static inline std::vector<std::function<void()>> privacyPanelCloseEvents;

    // Replaces the wall clock (milliseconds since 1970) for tests and for runs on a virtual clock; empty restores it.
    static inline std::function<int64_t()> clockOverride;

    // ---- start-up and readiness ----
    // Starts the SDK once; every later call removes the scene's duplicate root.
    static void LaunchAdCompent();
    static void registerServerInitEvent(std::function<void()> action);
    static bool checkCommonIsInit();
    static void emitServerInit();
    static void showLog(const std::string& message, VellLogType logType = VellLogType::Info);

    // Settings applied over the configuration resource's "other" section; call before LaunchAdCompent.
    static void ApplySettings(const VellSettings& settings);
    // The settings in force (resource values with the applied ones on top), read when the SDK starts.
    static const VellSettings& settings();
    // The analytics base address as the settings hold it (kept as read, whatever it is).
    static std::string mainUrl();
    // Whether the SDK may send identifiers to, or take configuration or consent pages from, url: an https
    // address, or plain http to a loopback host (127.0.0.1, ::1, localhost: tests and local servers). Any other
    // address is refused: a plain http one to another host, or one that is not an http or https address at all
    // (the transport would guess a plain scheme for it). The first refusal of an address for a use logs one
    // warning naming both, shown whatever the SDK's log switch says; use names what stays off ("analytics").
    // An empty url is refused without a word: the caller says the address is not set.
    static bool isSecureAddress(const std::string& url, const char* use);
    // The base address that paths are appended to: url with its trailing "/" (added where it is missing), when url
    // is a secure address (isSecureAddress) and every path appended to it still goes to the scheme, host and port
    // that were checked. Otherwise empty, after the one warning of a refused address for the use.
    static std::string secureBaseAddress(const std::string& url, std::initializer_list<const char*> paths,
                                         const char* use);

    // Forgets every static of the SDK (a fresh run, for tests); does not touch the saved state.
    static void ResetStatics();

    // ---- configuration ----
    static std::string getConfigStrValue(const std::string& key, const std::string& defaultValue);
    static int32_t getConfigIntValue(const std::string& key, int32_t defaultValue);
    static float getConfigFloatValue(const std::string& key, float defaultValue);
    static bool getConfigBooleanValue(const std::string& key, bool defaultValue);
    static engine::JsonValue getConfigJsonArryValue(const std::string& key);
    static bool checkConfigHashKey(const std::string& key);
    // Loads the configuration for the running platform (none when there is none); fills config.otherConfig.
    static engine::JsonValue loadConfig();
    // Makes data the live configuration when it is a JSON object that passes validation; false otherwise
    // (logged, and the live configuration stays).
    static bool replaceConfig(const engine::JsonValue& data);

    // ---- services ----
    static void Vibrate(int64_t milliseconds);
    static bool isShowGoodReview();
    static void GoToAppShopGoodReview();
    static void exitGame();
    static void showVellRealNameAuthPanel();
    static bool isShowPrivacyWidget();
    static bool isShowMoreGamesWidget();
    // Frame-stepped HTTP on the facade's object; a request that cannot start fails through onFail.
    static void sendPostRequest(const std::string& url, const engine::HttpForm& form, HttpRequestCallBack callBack);
    static void sendGetRequest(const std::string& url, HttpRequestCallBack callBack);
    static int64_t ConvertDateTimeToLong();
    static std::string agenerteUUID();
    static float GetSystemTotalMemorySize();
    static void PreserveAndroidPhoneVibrationPermission();
    static void showLoadPageWechatInterstitialAd(const std::string& id, std::function<void()> closeAdOrLoadFailAction);

    // Quick-game entries, inert in this build.
    static void showKyxRewardVideo() {}
    static void showKyxBannerAd(int) {}
    static void showKyxIntersititialAd(int) {}
    static void hideKyxBannerAd() {}
    static void showKyxCustomAd(const std::string&) {}
    static void hideKyxCustomAd(int) {}
    static void FixedWeChatInputSystem() {}
    static std::string kyxSystemInfo() { return ""; }
    static void goMiniGame(const std::string& gameId);

    // ---- simulated ad widgets ----
    static NativeBannerAd* createNativeBanner();
    static void destroyBanner();
    static NativeIntersititialAd* createNativeIntersitial();
    static NativeIconAd* createNativeIcon(VellAdParame& placement);
    static void destroyNativeIcon();
    // A 3-second toast in the middle of "Canvas".
    static void showMsg(const std::string& text);

    // ---- privacy panel and corner widgets ----
    static void showPrivacyPanel(bool isPrivacyWidgetClick);
    static void emitPrivacyEvent();
    static void registerPrivacyPanelCloseEvent(std::function<void()> action);
    // A placement without a parent gets "Canvas" written back, as setNodeTransform does.
    static void showPrivacyWidget(VellAdParame* placement);
    static void showMoreGamesWidget(VellAdParame* placement);
    static void showPrivacyWidget(VellAdParame& placement) { showPrivacyWidget(&placement); }
    static void showMoreGamesWidget(VellAdParame& placement) { showMoreGamesWidget(&placement); }
    static void showPrivacyWidget(const VellAdParame& placement);
    static void showMoreGamesWidget(const VellAdParame& placement);
    static void hidePrivacyWidget();
    static void hideMoreGamesWidget();
    // Puts the widget at the placement's margins inside its parent ("Canvas" when none, written back).
    static void setNodeTransform(engine::GameObject* widget, VellAdParame& placement);

    // ---- engine hooks and native messages ----
    // Creation runs init; it waits for OnEnable so that the facade can run its HTTP routines at once.
    void OnEnable() override {
        if (initRan_) return;
        initRan_ = true;
        init();
    }
    void init();
    void rewardVideoAdCallBack(const std::string& result);
    void KyxEventAd(const std::string&) {}
    void KyxEventAdWithObj(const std::string&) {}

private:
    static void OwnReadyListener();
    bool initRan_ = false;
};
