#pragma once
// The one door through which the game asks for ads: the policy gates, then the ad agent.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/json/Json.h"
#include "sdk/VellAdParame.h"

class VellAdManager;

// Where ad requests go: the native layer on Android, simulated widgets elsewhere.
class AdAgent : public std::enable_shared_from_this<AdAgent> {
public:
    virtual ~AdAgent() = default;
    virtual void init() = 0;
    virtual void showBannerAd(const VellAdParame& placement) = 0;
    virtual void hideBannerAd() = 0;
    virtual void showIntersititialAd(const VellAdParame& placement) = 0;
    // request: none for a video asked for without one (the game-over video).
    virtual void showReardVideo(const RewardVideoCallBack* request, bool isWait) = 0;
    // Always answers none.
    virtual engine::GameObject* showNativeIcon(VellAdParame& placement) = 0;
    virtual void hideNativeIcon() = 0;
    virtual void showIntersititialVideoAd() = 0;
    virtual void initAdConfig() = 0;
    virtual void showCustomAd(const VellAdParame& placement) = 0;
    virtual void hideCustomAd(int32_t location) = 0;

    // The manager that owns this agent (it outlives the agent).
    VellAdManager* manager = nullptr;
};

class VellAdManager : public std::enable_shared_from_this<VellAdManager> {
public:
    // The rewarded-video request whose result is awaited.
    std::optional<RewardVideoCallBack> rewardVideoCallBackObj;
    std::shared_ptr<AdAgent> adAgent;
    int32_t bannerShowCount = 0;
    float bannerHeight = 315;
    int64_t _insertLastShowTime = 0;
    int32_t moveBtnBannerShowCount = 0;
    int32_t moveBtnBannerRequestCount = 0;
    bool isMoveBtnBanner = false;
    engine::Ref<engine::GameObject> moveButton;

    // Runs init when ads are on.
    VellAdManager();
    // The agent keeps a pointer to its manager.
    VellAdManager(const VellAdManager&) = delete;
    VellAdManager& operator=(const VellAdManager&) = delete;
    void init();

    void showBannerAd(int32_t location);
    void hideBannerAd();
    void showIntersititialAd(int32_t location);
    void showIntersitialVideoAd();
    // The native agent writes the screen size into the caller's placement.
    engine::GameObject* showNativeIconAd(VellAdParame& placement);
    engine::GameObject* showNativeIconAd(const VellAdParame& placement) {
        VellAdParame copy = placement;
        return showNativeIconAd(copy);
    }
    void hideNativeIcon();
    void showCustomAd(const VellAdParame& placement);
    void hideCustomAd(int32_t location);
    // request none: a video without a reward of its own, which also drops any older unanswered request.
    void showReardVideoAd(std::optional<RewardVideoCallBack> request, bool isWait);
    void initAdConfig();

    // The native layer's rewarded-video report: a JSON object with "code" (1 = granted) and "msg".
    void rewardVideoAdCallBack(const std::string& result);
    // Ends the stored request: code 1 runs its success action, anything else its failure with msg.
    // The request is cleared before its action runs.
    void finishRewardVideo(int32_t code, const std::string& msg);

    void adShowListener(int32_t adType, int32_t adStatus, const engine::JsonValue* data);
    void ShowMoveBtnBanner(int32_t location, engine::GameObject* button);
    void moveBannerAdButton();

    // The gates: the start-up grace, and the interstitial spacing (which restarts its clock when it passes).
    bool checkShowAdTime();
    bool checkInsertAdTime();

    // Drops the static handles of the agents (a fresh run, for tests).
    static void ResetStatics();
};

// Asks for a banner at pos while its object is active.
class bannerad : public engine::Behaviour {
    RW_COMPONENT(bannerad, engine::Behaviour)

public:
    int pos = 0;
    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("pos", pos);
    }
    void OnEnable() override;
    void OnDisable() override;
};

// Asks for an interstitial at pos when its object is activated.
class insterad : public engine::Behaviour {
    RW_COMPONENT(insterad, engine::Behaviour)

public:
    int pos = 0;
    void VisitFields(engine::FieldVisitor& v) override {
        Super::VisitFields(v);
        v("pos", pos);
    }
    void OnEnable() override;
};
