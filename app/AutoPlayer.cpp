#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <chrono>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>

#include <unistd.h>

#include "app/PlayOptions.h"
#include "app/RunOutput.h"
#include "app/RunRecord.h"
#include "app/StopSignals.h"
#include "engine/assets/AssetBundle.h"
#include "engine/net/Http.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Application.h"
#include "engine/ui/Ui.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/LoadingUI_game.h"
#include "foundation/ProjectStart.h"
#include "home/HomeCharacter.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_BoxUI.h"
#include "screens/KO_GameUI.h"
#include "screens/KO_TipUI.h"
#include "screens/ErasedMaterialMapTool.h"
#include "screens/KO_GuideUI.h"
#include "screens/KO_HuDongUI.h"
#include "screens/KO_HuaZhuangUI.h"
#include "screens/KO_MainUI.h"
#include "screens/KO_Main_GameUI.h"
#include "screens/KO_MatchUI.h"
#include "screens/KO_QiCheCaCuUI.h"
#include "screens/KO_ResultUI.h"
#include "screens/KO_ReviveUI.h"
#include "screens/ScreenCommon.h"

using namespace engine;

namespace {

// Where the finger runs: low on the screen, clear of every button.
const Vector2 kRunPoint(540, 500);
// Where the dance party is tapped: the middle of the screen, below the bar.
const Vector2 kDanceTapPoint(540, 1000);
// The screens where the autoplayer has a choice, by object name under "GameCanvas/": the buttons that take the
// offer (one of them drawn), the one that says no, how long it lets the screen settle first, and what the level's
// line tells of each. The offer is a video but on the rating prompt. A video button pressed while the screen stays
// up has failed: the way on is then the no.
struct ChoiceScreen {
    const char* screen;
    float settle;
    bool video;
    std::vector<const char*> take;
    const char* decline;
    std::vector<const char*> takenHow;
    const char* declinedHow;
    // Told when the video failed (its bad tip showed) and the no was pressed instead.
    const char* failedHow = nullptr;
};
const std::vector<ChoiceScreen>& ChoiceScreens() {
    static const std::vector<ChoiceScreen> screens = {
        // The rating prompt lies over the result screen that opened it.
        {"haoPingUI", 0.4f, false, {"btn_fiveStar", "btn_oneStar"}, "btn_close", {"rated five stars", "rated one star"},
         nullptr},
        {"resultUI", 1.0f, true, {"btn_VedioGetCoin"}, "btn_noThanks", {nullptr}, nullptr, "the coin video failed"},
        // A person mostly revives; some let the video skip the level.
        {"reviveUI", 0.6f, true, {"btn_vedioRevive", "btn_vedioRevive", "btn_vedioSkipLevel"}, "btn_noThanks",
         {"revived", "revived", "skipped the level by video"}, "gave up", "the video failed, gave up"},
        {"matchUI", 0.6f, true, {"btn_vedioGet"}, "btn_noThanks", {nullptr}, "no video retry", "the retry video failed"},
    };
    return screens;
}
// The screens with one way on.
struct PlainScreen {
    const char* screen;
    const char* button;
    float settle;
};
const PlainScreen kPlainScreens[] = {{"daPaoUI", "btn_shoot", 1.0f}, {"shouJiFinishUI", "btn_back", 1.0f}};


// A track object that offers a video when the girl runs through it, by the name of its trigger.
bool IsOfferTrigger(const std::string& name) {
    for (const char* part : {"vedio", "touHaiMaTrigger", "tx_chuangSongMen_in_trigger", "changeRoad"})
        if (name.find(part) != std::string::npos) return true;
    return false;
}

// The first active, interactable button of that name below root.
Button* FindButton(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (Button* b : root->GetComponentsInChildren<Button>(false))
        if (b->gameObject()->name == name && b->IsInteractable()) return b;
    return nullptr;
}

// The garage's slots; none when the saved list is longer than the garage (the game refuses to read it).
std::vector<int32_t> GarageSlots(KO_SavaManager* save) {
    try {
        return save->cheKuCars();
    } catch (const std::out_of_range&) {
        return {};
    }
}

// A simulated interstitial or banner on the SDK's canvas.
GameObject* SimulatedAd() {
    for (GameObject* r : World::roots()) {
        if (r->name != "Canvas" || !r->activeInHierarchy()) continue;
        for (Transform* ad : r->transform()->children()) {
            const std::string& name = ad->gameObject()->name;
            if (ad->gameObject()->activeInHierarchy() &&
                (name.rfind("NativeIntersititial", 0) == 0 || name.rfind("NativeBanner", 0) == 0))
                return ad->gameObject();
        }
    }
    return nullptr;
}

// The SDK's privacy-consent panel on its canvas (the OPPO channel opens it at start-up until it is agreed to).
GameObject* PrivacyPanelUp() {
    for (GameObject* r : World::roots()) {
        if (r->name != "Canvas" || !r->activeInHierarchy()) continue;
        for (Transform* panel : r->transform()->children())
            if (panel->gameObject()->activeInHierarchy() && panel->gameObject()->name.rfind("PrivacyPanel", 0) == 0)
                return panel->gameObject();
    }
    return nullptr;
}

// The tip overlay's bad tip is showing (a video that failed says so there).
bool BadTipUp() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_TipUI* tips = root ? root->tipUI.get() : nullptr;
    return tips && tips->badTip && tips->badTip->activeInHierarchy();
}

// "GameCanvas", which holds the screens: the start screen's parent.
Transform* GameCanvas() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* main = root ? root->mainUI.get() : nullptr;
    return main ? main->transform()->parent() : nullptr;
}

// The screen of that name under the canvas when it is up. Asked a few times a frame, so each name's screen is
// kept once found, and looked for again only once it is gone or no longer there.
GameObject* ScreenObject(const char* name) {
    struct Found {
        std::string name;
        Ref<Transform> screen;
    };
    static std::vector<Found> found;
    Transform* canvas = GameCanvas();
    if (!canvas) return nullptr;
    auto it = std::find_if(found.begin(), found.end(), [name](const Found& f) { return f.name == name; });
    if (it == found.end()) it = found.insert(found.end(), {name, nullptr});
    Transform* t = it->screen.get();
    if (!t || t->parent() != canvas || t->gameObject()->name != name) it->screen = t = canvas->Find(name);
    return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
}

// The process's resident memory, in megabytes (0 where /proc cannot say).
double ResidentMegabytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long pages = 0, resident = 0;
    const bool read = std::fscanf(f, "%lu %lu", &pages, &resident) == 2;
    std::fclose(f);
    return read ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}

const char* TypeName(int32_t t) {
    static const char* names[] = {"matchClother_normal", "carLevel", "randomSelectClother_alone", "danRenJianDanMode",
                                  "danRenJianQianMode", "danRenZuoQiMode", "randomSelectClother_playerAi"};
    return t >= 0 && t < 7 ? names[t] : "?";
}

}  // namespace

const char* LevelKind(int32_t t) {
    static const char* kinds[] = {"dress-up race", "car run", "dress-up alone", "egg run", "money run", "pet ride",
                                  "dress-up duel"};
    return t >= 0 && t < 7 ? kinds[t] : "unknown kind";
}

std::string LevelLine(int index, const LevelReport& r, bool internal) {
    const std::string outcome = r.interrupted ? "interrupted"
                                : !r.ended    ? (r.reachedFinish ? "finish reached, no result" : "did not finish")
                                              : (r.won ? "won" : "lost");
    std::string text = "level " + std::to_string(index) + ": counter " + std::to_string(r.counter);
    // The number the start screen shows and the layout's own number, only where they say more.
    if (r.shown != r.counter) text += ", shown " + std::to_string(r.shown);
    text += ", layout " + std::to_string(r.layout);
    if (r.local != r.layout) text += " (local " + std::to_string(r.local) + ")";
    text += ", " + std::string(LevelKind(r.levelType));
    if (internal) text += " (type " + std::to_string(r.levelType) + " " + TypeName(r.levelType) + ")";
    char rest[160];
    std::snprintf(rest, sizeof rest, ", gates %d/%d right, score ", r.gatesRight, r.gatesTaken);
    text += rest;
    text += r.ended ? std::to_string(r.score) + (r.hasRival ? " vs " + std::to_string(r.rivalScore) : "") : "-";
    std::snprintf(rest, sizeof rest, ", %s, coins %d in all (%s%d), keys %d, %.1f s of game time", outcome.c_str(),
                  r.coins, r.coinsGained >= 0 ? "+" : "", r.coinsGained, r.keys, static_cast<double>(r.seconds));
    text += rest;
    // Then how it came to its end, where that says more than the outcome, and the videos.
    for (size_t i = 0; i < r.how.size(); ++i) text += (i == 0 ? "; " : ", ") + r.how[i];
    text += "; videos " + std::to_string(r.videosTaken) + " taken, " + std::to_string(r.videosFailed) + " failed, " +
            std::to_string(r.videosDeclined) + " declined";
    return text;
}

AutoPlayer::AutoPlayer(uint64_t seed, autoplay::Choices choices)
    : input_(std::make_shared<ScriptedInput>()),
      panel_(seed),
      rng_(seed),
      choices_(choices),
      offers_(seed, 1),
      hazards_(seed, 2),
      asides_(seed, 5),
      partyAsides_(seed, 7),
      keys_(seed, 9),
      privacyAsides_(seed, 11) {
    homeVisit_.Choose(seed, choices.declines, choices.asides);
    miniGames_.Choose(seed, choices.declines);
}

void AutoPlayer::CountVideo(bool taken) {
    LevelReport& r = level_ ? *level_ : early_;
    ++(taken ? r.videosTaken : r.videosDeclined);
}

void AutoPlayer::CountFailedVideo() {
    LevelReport& r = level_ ? *level_ : early_;
    --r.videosTaken;
    ++r.videosFailed;
}

std::optional<LevelReport> AutoPlayer::Unfinished() const {
    if (!level_) return std::nullopt;
    LevelReport r = *level_;
    if (!r.ended) r.seconds = Time::time - levelStart_;
    if (ProjectStart* root = ProjectStart::Instance.get(); root && root->saveManager) {
        r.coins = root->saveManager->CurrMoney();
        r.keys = root->saveManager->CurrKey();
    }
    return r;
}

bool AutoPlayer::TakeVideo() {
    const bool take = !offers_.Chance(choices_.declines);
    CountVideo(take);
    return take;
}

void AutoPlayer::Tell(const std::string& how) { (level_ ? *level_ : early_).how.push_back(how); }

float AutoPlayer::idleSeconds() const { return Time::time - lastProgress_; }

void AutoPlayer::Progress() { lastProgress_ = Time::time; }

namespace {

// The active objects below root whose name holds `part` or whose tag is `tag`.
int ActiveBelow(GameObject* root, const char* part, const char* tag) {
    if (!root || !root->activeInHierarchy()) return 0;
    int n = (part && root->name.find(part) != std::string::npos) || (tag && root->CompareTag(tag)) ? 1 : 0;
    for (Transform* child : root->transform()->children()) n += ActiveBelow(child->gameObject(), part, tag);
    return n;
}

// A running hash (FNV-1a) of what the game shows.
struct Fingerprint {
    uint64_t value = 1469598103934665603ull;
    void Add(uint64_t v) {
        for (int i = 0; i < 8; ++i, v >>= 8) value = (value ^ (v & 0xff)) * 1099511628211ull;
    }
    void Add(const void* p) { Add(reinterpret_cast<uintptr_t>(p)); }
    // A value seen at a tenth, a hundredth...: a change smaller than that is no progress.
    void Add(float v, float step) { Add(static_cast<uint64_t>(static_cast<int64_t>(std::floor(v / step)))); }
};

}  // namespace

void AutoPlayer::WatchProgress() {
    ProjectStart* root = ProjectStart::Instance.get();
    Fingerprint f;
    if (Transform* canvas = GameCanvas())
        for (Transform* t : canvas->children())
            if (t->gameObject()->activeInHierarchy()) f.Add(t);
    f.Add(SimulatedAd());
    if (GameObject* privacy = PrivacyPanelUp())
        for (Transform* part : privacy->transform()->children())
            f.Add(static_cast<uint64_t>(part->gameObject()->activeSelf()));
    // What moves on inside a screen: the loading bar, the dance party's bar, the make-up's points and the car's
    // dirt left, the girl walking in the home.
    if (LoadingUI_game* loading = root->loadingUI_game.get(); loading && loading->gameObject()->activeInHierarchy())
        f.Add(loading->curProgress, 0.01f);
    if (KO_HuDongUI* party = root->huDongUI.get(); party && party->gameObject()->activeInHierarchy())
        f.Add(party->progress, 0.01f);
    if (KO_HuaZhuangUI* makeup = root->huaZhuangUI.get(); makeup && makeup->gameObject()->activeInHierarchy()) {
        f.Add(static_cast<uint64_t>(ActiveBelow(makeup->HuazhuangtaiSunObj.get(), nullptr, "huaZhuangCheckCollider")));
        f.Add(static_cast<uint64_t>(makeup->isFinishi));
    }
    if (KO_QiCheCaCuUI* wash = root->qiCheCaCuUI.get(); wash && wash->gameObject()->activeInHierarchy())
        if (ErasedMaterialMapTool* tool = wash->erasedMaterialMapTool.get()) {
            f.Add(static_cast<uint64_t>(ActiveBelow(tool->checkCubeObjsPar.get(), "checkCaChuCube_", nullptr)));
            f.Add(static_cast<uint64_t>(tool->isFinish));
        }
    if (Component* home = screens::AsComponent(root->homeUI); home && home->gameObject()->activeInHierarchy()) {
        if (!homeGirl_ && root->homeScene) homeGirl_ = Ref<HomeCharacter>(root->homeScene->GetComponentInChildren<HomeCharacter>());
        if (HomeCharacter* girl = homeGirl_.get(); girl && girl->player) {
            const Vector3 at = girl->player->transform()->position();
            f.Add(at.x, 0.1f);
            f.Add(at.z, 0.1f);
        }
    }
    // A download in flight is waited for: it ends at the transport's time-out at the latest.
    if (f.value != shown_ || AssetBundle::PendingDownloads() > 0) Progress();
    shown_ = f.value;
}

std::string AutoPlayer::Where() const {
    ProjectStart* root = ProjectStart::Instance.get();
    const std::string counter =
        root && root->saveManager ? std::to_string(root->saveManager->CuurrLevel()) : std::string("?");
    std::string screens;
    if (Transform* canvas = GameCanvas())
        for (Transform* t : canvas->children())
            if (t->gameObject()->activeInHierarchy()) screens += (screens.empty() ? "" : ", ") + t->gameObject()->name;
    std::string where = visiting_ ? "in the home visit before the level of counter " + counter
                        : level_  ? "in the level of counter " + std::to_string(level_->counter)
                                  : "between levels, at counter " + counter;
    return where + (screens.empty() ? ", no screen up" : ", with " + screens + " up");
}

void AutoPlayer::Tap(Vector2 screenPoint) {
    input_->PointerDown(screenPoint).Wait(1).PointerUp().Wait(1);
    nextPressTime_ = Time::time + 0.5f;
}

namespace {

// The screen point where a button is pressed.
Vector2 PressPoint(GameObject* button) {
    auto* rect = dynamic_cast<RectTransform*>(button->transform());
    Vector3 world = button->transform()->position();
    return rect ? RectTransformUtility::WorldToScreenPoint(nullptr, world) : Vector2(world.x, world.y);
}

}  // namespace

void AutoPlayer::PressButton(GameObject* button) {
    Release();
    Tap(PressPoint(button));
}

void AutoPlayer::Release() {
    if (!held_) return;
    held_ = false;
    input_->PointerUp();
}

std::optional<LevelReport> AutoPlayer::Tick() {
    ProjectStart* root = ProjectStart::Instance.get();
    if (!root || !root->mainUI) return std::nullopt;
    KO_MainUI* main = root->mainUI.get();
    KO_GameUI* hud = root->gameUI.get();
    KO_ResultUI* result = root->levelResultUI.get();
    const float now = Time::time;

    WatchProgress();
    if (keyDown_ != KeyCode::None) {
        input_->KeyUp(keyDown_);
        keyDown_ = KeyCode::None;
    }
    // The mini games take the finger while their screen is open.
    const bool miniGame = miniGames_.Drive(*input_);
    for (const std::string& told : miniGames_.TakeTold()) Tell(told);
    visiting_ = !miniGame && homeVisit_.Drive(*input_);
    if (miniGame || visiting_) {
        held_ = false;
        return std::nullopt;
    }
    // A level starts when the HUD comes up on a layout not played yet.
    if (hud && hud->gameObject()->activeInHierarchy() && main->levelObj && main->levelObj != levelObj_) StartLevel();

    // The cannon and the revive screens take over in the middle of a level, and a simulated ad lies over the track:
    // the finger leaves the track for their buttons.
    const bool screenUp = ScreenObject("daPaoUI") || ScreenObject("reviveUI") || SimulatedAd();
    const bool running = level_ && !resultSeen_ && hud && hud->gameObject()->activeInHierarchy() && !screenUp;
    if (running && wantRestart_ && !level_->reachedFinish && PressRestart()) return std::nullopt;
    // A tester's build shows the developer panel: its buttons now and then.
    if (running && !level_->reachedFinish) {
        std::string told;
        if (GameObject* button = panel_.Next(now - levelStart_, told)) {
            if (!told.empty()) Tell(told);
            PressButton(button);
            return std::nullopt;
        }
    }
    if (running) {
        PressKeyAside(KeyCode::C);
        Run();
    } else {
        Release();
    }
    // The finish hides the HUD as it carries the girl onto its platform: watch for it every frame.
    if (level_ && !resultSeen_) CheckFinish();

    if (level_ && !resultSeen_ && result && result->gameObject()->activeInHierarchy()) {
        resultSeen_ = true;
        level_->ended = true;
        level_->won = result->isWin;
        level_->score = root->matchUI ? root->matchUI->playerSumScore : 0;
        level_->rivalScore = root->matchUI ? root->matchUI->aiSumScore : 0;
        level_->seconds = now - levelStart_;
        PressKeyAside(KeyCode::K);
        const auto [taken, declined] = miniGames_.TakeVideoCounts();
        level_->videosTaken += taken;
        level_->videosDeclined += declined;
        if (retried_) Tell(level_->won ? "won on the video retry" : "lost after the video retry");
        if (!level_->won) lost_.insert(level_->counter);
        Progress();
    }
    if (resultSeen_ && result && !result->gameObject()->activeInHierarchy()) {
        level_->coins = root->saveManager->CurrMoney();
        level_->keys = root->saveManager->CurrKey();
        // The car the win put into the garage.
        const std::vector<int32_t> garage = GarageSlots(root->saveManager.get());
        for (size_t slot = 0; slot < garage.size(); ++slot)
            if (garage[slot] > 0 && (slot >= garage_.size() || garage_[slot] != garage[slot]))
                Tell("garaged car " + std::to_string(garage[slot]));
        LevelReport r = *level_;
        level_.reset();
        resultSeen_ = false;
        return r;
    }
    // A finish that leads nowhere: the level is over for the autoplayer, not for the game. Once an end-of-level
    // screen has come up the level goes on, however long its catwalk and party take.
    if (level_ && level_->reachedFinish && !finishLeadsOn_)
        for (const Component* screen : {static_cast<const Component*>(root->matchUI.get()),
                                        static_cast<const Component*>(root->huDongUI.get()),
                                        static_cast<const Component*>(root->reviveUI.get()),
                                        static_cast<const Component*>(result)})
            if (screen && screen->gameObject()->activeInHierarchy()) finishLeadsOn_ = true;
    if (level_ && level_->reachedFinish && !resultSeen_ && !finishLeadsOn_ && now - finishTime_ > 30) {
        level_->seconds = finishTime_ - levelStart_;
        level_->coins = root->saveManager->CurrMoney();
        level_->keys = root->saveManager->CurrKey();
        LevelReport r = *level_;
        level_.reset();
        return r;
    }
    if (!held_ && !autoplay::VideoPlaying()) PressScreens();
    return std::nullopt;
}

bool AutoPlayer::Settled(const std::string& key, GameObject* screen, float settle) {
    if (!screen) {
        since_.erase(key);
        return false;
    }
    auto [it, fresh] = since_.emplace(key, Time::time);
    if (fresh) Progress();
    return Time::time - it->second >= settle;
}

bool AutoPlayer::PressScreens() {
    if (Time::time < nextPressTime_) return false;
    // The simulated interstitial closes first: it lies over everything; so does a banner, which lies where the
    // finger runs.
    if (GameObject* ad = SimulatedAd())
        if (Button* close = FindButton(ad, "BtnClose")) {
            PressButton(close->gameObject());
            return true;
        }
    if (PressPrivacyPanel()) return true;
    ProjectStart* root = ProjectStart::Instance.get();
    if (PressStartScreen()) return true;
    if (root->guideUI && Settled("guideUI", ScreenObject("guideUI"), 0.2f) && PressGuide()) return true;
    // The dance party: taps, a few a second, each sending a star to the bar; or, as an aside, she watches the
    // dance to its end without a tap.
    if (ScreenObject("huDongUI")) {
        if (!partyDecided_) {
            partyDecided_ = true;
            watchParty_ = partyAsides_.Chance(choices_.asides);
            if (watchParty_) Tell("watched the dance to its end");
        }
        if (root->huDongUI && root->huDongUI->canClick) PressKeyAside(KeyCode::Alpha0);
        if (!watchParty_) Tap(kDanceTapPoint);
        nextPressTime_ = Time::time + 0.2f;
        return true;
    }
    partyDecided_ = false;
    if (GameObject* boxes = ScreenObject("boxUI"); Settled("boxUI", boxes, 0.6f) && root->boxUI->canClickAddMoney)
        if (PressBoxes(boxes)) return true;
    if (PressChoiceScreens()) return true;
    for (const PlainScreen& plain : kPlainScreens) {
        GameObject* screen = ScreenObject(plain.screen);
        if (!Settled(plain.screen, screen, plain.settle)) continue;
        if (Button* b = FindButton(screen, plain.button)) {
            PressButton(b->gameObject());
            since_[plain.screen] = Time::time;
            return true;
        }
    }
    return false;
}

namespace {

// The locked car or clothes icon the start screen shows below the level.
GameObject* LockedIcon() {
    KO_Main_GameUI* panel = ProjectStart::Instance->main_Game_UI.get();
    GameObject* icons = panel ? panel->showLevelIcons.get() : nullptr;
    if (!icons || !icons->activeInHierarchy()) return nullptr;
    for (const char* name : {"car", "clothes"})
        if (Button* b = FindButton(icons, name)) return b->gameObject();
    return nullptr;
}

}  // namespace

bool AutoPlayer::PressPrivacyPanel() {
    GameObject* panel = PrivacyPanelUp();
    if (!Settled("privacyPanel", panel, 0.5f)) return false;
    // A person agrees; now and then one first says no and agrees on the are-you-sure step that follows (never no
    // twice: that leaves the game).
    auto part = [panel](const char* name) {
        Transform* t = panel->transform()->Find(name);
        return t && t->gameObject()->activeSelf() ? t->gameObject() : nullptr;
    };
    Button* press = nullptr;
    if (GameObject* check = part("CheckPanel")) {
        press = FindButton(check, "BtnOK");
    } else if (GameObject* main = part("MainPanel")) {
        const bool no = privacyAsides_.Chance(choices_.asides);
        Tell(no ? "said no to the privacy terms, then agreed" : "agreed to the privacy terms");
        press = FindButton(main, no ? "BtnCancel" : "BtnOK");
    }
    if (!press) return false;
    PressButton(press->gameObject());
    since_["privacyPanel"] = Time::time;
    return true;
}

bool AutoPlayer::PressStartScreen() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* main = root->mainUI.get();
    if (!Settled("mainUI", ScreenObject("mainUI"), 0.6f)) return false;
    if (homeVisit_.WantsHome()) {
        homeVisit_.Going();
        PressButton(main->btn_HomeObj.get());
        return true;
    }
    if (homeVisit_.WantsShop()) {
        homeVisit_.GoingShopping();
        PressButton(main->btn_ShopObj.get());
        return true;
    }
    if (!main->btn_StartObj || !main->btn_StartObj->activeInHierarchy()) return false;
    const int32_t counter = root->saveManager->CuurrLevel();
    // Now and then a person presses the locked levels' icon, which only tells they are locked.
    if (iconDecided_ != counter) {
        iconDecided_ = counter;
        if (GameObject* icon = LockedIcon(); icon && asides_.Chance(choices_.asides)) {
            Tell("pressed the locked " + icon->name + " levels' icon");
            PressButton(icon);
            return true;
        }
    }
    // A person asks for the start screen's help on a level she lost, unless she says no to its video.
    const bool help = main->btn_GetHelp && main->btn_GetHelp->activeInHierarchy();
    if (help && lost_.count(counter) && helpDecided_ != counter) {
        helpDecided_ = counter;
        if (TakeVideo()) {
            Tell("took the help video");
            PressButton(main->btn_GetHelp.get());
            return true;
        }
    }
    PressButton(main->btn_StartObj.get());
    return true;
}

// The tutorial: its close button at once, or its tap, low on the screen, once its first pass has played.
bool AutoPlayer::PressGuide() {
    if (!guideDecided_) {
        guideDecided_ = true;
        closeGuide_ = asides_.Chance(choices_.asides);
    }
    if (closeGuide_)
        if (Button* close = FindButton(ScreenObject("guideUI"), "btn_Close")) {
            Tell("closed the tutorial");
            PressButton(close->gameObject());
            return true;
        }
    if (!ProjectStart::Instance->guideUI->canFullScreenClose) return false;
    Tap({540, 300});
    return true;
}

bool AutoPlayer::PressRestart() {
    ProjectStart* root = ProjectStart::Instance.get();
    Button* restart = root->gameUI ? FindButton(root->gameUI->gameObject(), "btn_restart") : nullptr;
    wantRestart_ = false;
    // A tester's developer panel lies over the restart (its set-level button there): no one presses through it.
    if (!restart || autoplay::PanelTester::Covering(PressPoint(restart->gameObject()))) return false;
    Tell("restarted the level");
    restarting_ = true;
    PressButton(restart->gameObject());
    return true;
}

// A key for each box while keys last (one at a time), the video for more keys once unless declined, then back.
bool AutoPlayer::PressBoxes(GameObject* boxes) {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_BoxUI* ui = root->boxUI.get();
    GameObject* press = nullptr;
    if (root->saveManager->CurrKey() > 0)
        for (const Ref<GameObject>& box : ui->boxs)
            if (box && box->GetComponent<Button>()->IsInteractable()) {
                press = box.get();
                break;
            }
    if (!press && !boxVideoDecided_ && ui->vedioGetKeyBtnObj && ui->vedioGetKeyBtnObj->activeInHierarchy() &&
        root->saveManager->CurrKey() == 0) {
        boxVideoDecided_ = true;
        if (TakeVideo()) press = ui->vedioGetKeyBtnObj.get();
    }
    // With no key left a person may still press a box, which tells her keys are short.
    if (!press && root->saveManager->CurrKey() == 0 && !boxWithoutKeyDecided_) {
        boxWithoutKeyDecided_ = true;
        for (const Ref<GameObject>& box : ui->boxs)
            if (box && box->GetComponent<Button>()->IsInteractable()) {
                if (asides_.Chance(choices_.asides)) {
                    Tell("pressed a box without a key");
                    press = box.get();
                }
                break;
            }
    }
    if (!press)
        if (Button* back = FindButton(boxes, "btn_back")) press = back->gameObject();
    if (!press) return false;
    PressButton(press);
    since_["boxUI"] = Time::time;
    return true;
}

bool AutoPlayer::PressKeyAside(KeyCode key) {
    const bool digit = keyAside_ > KeyCode::Alpha0 && keyAside_ <= KeyCode::Alpha9;
    if (keyAside_ == KeyCode::None || (key == KeyCode::Alpha0 ? !digit : keyAside_ != key)) return false;
    input_->KeyDown(keyAside_);
    keyDown_ = keyAside_;
    keyAside_ = KeyCode::None;
    Tell(digit ? "pressed the dance key " + std::to_string(static_cast<int>(keyDown_) - static_cast<int>(KeyCode::Alpha0))
               : std::string("pressed the key ") + (keyDown_ == KeyCode::C ? "C" : "K"));
    return true;
}

bool AutoPlayer::PressChoiceScreens() {
    for (const ChoiceScreen& rule : ChoiceScreens()) {
        GameObject* screen = ScreenObject(rule.screen);
        if (!screen) {
            videoPressed_.erase(rule.screen);
            chosen_.erase(rule.screen);
        }
        if (!Settled(rule.screen, screen, rule.settle)) continue;
        const bool failed = rule.video && videoPressed_.count(rule.screen) > 0;
        auto choice = chosen_.find(rule.screen);
        if (!failed && choice == chosen_.end()) {
            // The choice is made once its buttons show.
            if (!FindButton(screen, rule.take.front()) && !FindButton(screen, rule.decline)) continue;
            const bool take = rule.video ? TakeVideo() : !offers_.Chance(choices_.declines);
            const size_t pick = take ? static_cast<size_t>(offers_.Pick(static_cast<int>(rule.take.size()))) : 0;
            choice = chosen_.emplace(rule.screen, take ? rule.take[pick] : rule.decline).first;
            const char* how = take ? rule.takenHow[pick] : rule.declinedHow;
            if (how) Tell(how);
            if (take && std::string(rule.screen) == "matchUI") retried_ = true;
        }
        // The screen stays up after its video, whether it paid or failed; a failure says so in a bad tip, and what
        // was told of the video did not happen (take and takenHow go in pairs).
        if (failed && choice != chosen_.end() && choice->second != rule.decline && BadTipUp()) {
            std::vector<std::string>& how = (level_ ? *level_ : early_).how;
            for (size_t i = 0; i < rule.take.size(); ++i)
                if (choice->second == rule.take[i] && rule.takenHow[i]) {
                    if (auto told = std::find(how.rbegin(), how.rend(), rule.takenHow[i]); told != how.rend())
                        how.erase(std::next(told).base());
                    break;
                }
            if (rule.failedHow) Tell(rule.failedHow);
            if (rule.video) CountFailedVideo();
            if (std::string(rule.screen) == "matchUI") retried_ = false;
            choice->second = rule.decline;
        }
        const std::string name = failed ? rule.decline : choice->second;
        Button* b = FindButton(screen, name);
        if (!b) continue;  // not shown yet
        PressButton(b->gameObject());
        if (rule.video && name != rule.decline) videoPressed_.insert(rule.screen);
        // A screen that opens something is given its time again.
        since_[rule.screen] = Time::time;
        return true;
    }
    return false;
}

void AutoPlayer::StartLevel() {
    ProjectStart* root = ProjectStart::Instance.get();
    KO_MainUI* main = root->mainUI.get();
    levelObj_ = main->levelObj;
    LevelReport r;
    r.counter = root->saveManager->CuurrLevel();
    r.shown = main->showLevelNum;
    r.layout = main->lastLayoutNum();
    r.local = main->currLocalLevelNum;
    r.levelType = static_cast<int32_t>(root->gameUI->levelType);
    r.hasRival = static_cast<bool>(main->levelAI);
    // A restarted level goes on in one line; what was chosen on the start screen belongs to this level.
    if (level_ && restarting_) {
        early_.how.insert(early_.how.begin(), level_->how.begin(), level_->how.end());
        early_.videosTaken += level_->videosTaken;
        early_.videosDeclined += level_->videosDeclined;
        early_.videosFailed += level_->videosFailed;
        early_.hazardsMet += level_->hazardsMet;
    }
    restarting_ = false;
    wantRestart_ = false;
    const auto [homeTaken, homeDeclined] = homeVisit_.TakeVideoCounts();
    r.videosTaken = early_.videosTaken + homeTaken;
    r.videosDeclined = early_.videosDeclined + homeDeclined;
    r.videosFailed = early_.videosFailed + homeVisit_.TakeFailedCount();
    r.hazardsMet = early_.hazardsMet;
    r.how = std::move(early_.how);
    early_ = LevelReport();
    level_ = r;
    levelStart_ = Time::time;
    panel_.LevelStarted();
    finishTime_ = -1;
    finishLeadsOn_ = false;
    resultSeen_ = false;
    boxVideoDecided_ = false;
    boxWithoutKeyDecided_ = false;
    retried_ = false;
    // On a keyboard a person may press a key the desktop game reads: C while she runs (the camera's offset), K on the
    // result (its lower panel's height), 1 to 6 in the dance party (that dance).
    keyAside_ = KeyCode::None;
    if (!Application::isMobilePlatform() && keys_.Chance(choices_.asides)) {
        const int pick = keys_.Pick(3);
        keyAside_ = pick == 0   ? KeyCode::C
                    : pick == 1 ? KeyCode::K
                                : static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + keys_.Pick(6));
    }
    garage_ = GarageSlots(root->saveManager.get());
    ReadRows();
    Progress();
}

namespace {

// A piece that costs the runner when met: a wrong-gate hazard, or a car obstacle, whose trigger may sit deep in it.
bool IsHazard(Transform* piece) {
    if (piece->gameObject()->name.find("_error") != std::string::npos) return true;
    for (Collider* c : piece->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->gameObject()->name.find("_notCloseCollider") != std::string::npos) return true;
    return false;
}

}  // namespace

void AutoPlayer::ReadRows() {
    rows_.clear();
    targets_.clear();
    nextRow_ = 0;
    GameObject* level = levelObj_.get();
    Transform* line = level ? level->transform()->Find("GameTools/GameTools_1/playerLine") : nullptr;
    if (!line) return;
    std::uniform_real_distribution<float> chance(0, 1);
    for (Transform* rowT : line->children()) {
        Row row{rowT->position().z, 0, 0, false};
        float target = 0;
        bool haveRight = false, haveWrong = false;
        float offerX = 0;
        Transform* hazard = nullptr;
        for (Transform* piece : rowT->children()) {
            const std::string& name = piece->gameObject()->name;
            const float x = piece->localPosition().x;
            if (name.find("_right_") != std::string::npos && !haveRight) {
                row.rightX = x;
                haveRight = true;
            } else if (IsHazard(piece) && !haveWrong) {
                row.wrongX = x;
                haveWrong = true;
                hazard = piece;
            } else if (piece->gameObject()->GetComponent<Collider>()) {
                target = x;  // a pickup or a trigger to run through
            }
            if (!row.offer)
                for (Collider* c : piece->gameObject()->GetComponentsInChildren<Collider>(true))
                    if (c->enabled() && IsOfferTrigger(c->gameObject()->name)) {
                        row.offer = c;
                        offerX = x;
                        break;
                    }
        }
        row.choice = haveRight && haveWrong;
        if (row.choice) {
            target = chance(rng_) < choices_.mistakes ? row.wrongX : row.rightX;
        } else if (haveWrong) {
            row.meetHazard = hazards_.Chance(choices_.hazards);
            row.hazard = hazard;
            target = row.meetHazard ? row.wrongX : (row.wrongX > 0 ? -0.9f : 0.9f);  // else pass beside it
        } else if (haveRight) {
            target = row.rightX;
        }
        if (row.offer && !row.choice && !haveWrong) {
            row.takeOffer = !offers_.Chance(choices_.declines);
            if (!row.takeOffer) target = offerX > 0 ? -0.9f : 0.9f;  // a video not wanted: pass beside it
        }
        rows_.push_back(row);
        targets_.push_back(target);
    }
    // Rows in the order the runner meets them.
    std::vector<size_t> order(rows_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows_[a].z < rows_[b].z; });
    std::vector<Row> rows;
    std::vector<float> targets;
    for (size_t i : order) {
        rows.push_back(rows_[i]);
        targets.push_back(targets_[i]);
    }
    rows_.swap(rows);
    targets_.swap(targets);
}

void AutoPlayer::CheckFinish() {
    ProjectStart* root = ProjectStart::Instance.get();
    LevelCharacter* player = root->mainUI->levelPlayer.get();
    GameObject* finish = root->mainUI->CurLeiTai();
    if (!player || !player->player || !finish || level_->reachedFinish) return;
    if (player->player->transform()->position().z >= finish->transform()->position().z - 0.5f) {
        level_->reachedFinish = true;
        finishTime_ = Time::time;
        Progress();
    }
}

void AutoPlayer::Run() {
    ProjectStart* root = ProjectStart::Instance.get();
    LevelCharacter* player = root->mainUI->levelPlayer.get();
    if (!player || !player->playerSum || !player->player) return;
    if (!held_) {
        held_ = true;
        pointer_ = kRunPoint;
        input_->PointerDown(pointer_);
    }
    const float z = player->player->transform()->position().z;
    const float x = player->player->transform()->localPosition().x;
    while (nextRow_ < rows_.size() && rows_[nextRow_].z < z - 0.3f) {
        const Row& row = rows_[nextRow_];
        if (row.choice) {
            ++level_->gatesTaken;
            if (std::fabs(x - row.rightX) < std::fabs(x - row.wrongX))
                ++level_->gatesRight;
            else if (restartDecided_.insert(level_->counter).second)
                wantRestart_ = asides_.Chance(choices_.asides);  // she may start this level again
        }
        // An offer run through has its trigger switched off by the contact.
        if (row.offer) {
            if (!row.offer->enabled())
                CountVideo(true);
            else if (!row.takeOffer)
                CountVideo(false);
        }
        ++nextRow_;
        Progress();
    }
    float target = nextRow_ < targets_.size() ? targets_[nextRow_] : 0.0f;
    // A hazard she means to run into may roll across the road: she goes where it is now.
    if (nextRow_ < rows_.size() && rows_[nextRow_].meetHazard)
        if (Transform* hazard = rows_[nextRow_].hazard.get()) target = hazard->localPosition().x;
    const float error = target - x;
    if (std::fabs(error) < 0.05f) return;
    float dx = std::clamp(error * 40.0f, -15.0f, 15.0f);
    if (std::fabs(dx) < 2) dx = dx < 0 ? -2.0f : 2.0f;
    // Keep the finger on the screen: lift the pointer back to the middle without it counting as a move.
    if (pointer_.x + dx < 80 || pointer_.x + dx > 1000) {
        pointer_.x = kRunPoint.x;
        input_->PointerWarp(pointer_);
    }
    pointer_.x += dx;
    input_->PointerMove(pointer_);
}

void AutoPlayer::PlayerTrigger(Component* other) {
    if (!level_ || !other) return;
    for (Row& row : rows_) {
        Transform* hazard = row.hazard.get();
        if (!hazard || row.hazardMet) continue;
        for (Transform* t = other->transform(); t; t = t->parent())
            if (t == hazard) {
                row.hazardMet = true;
                ++level_->hazardsMet;
                Progress();
                return;
            }
    }
}

PlayOutcome PlayLevels(const PlayOptions& o, RunOutput& out, RunRecord& record, int& frame) {
    PlayOutcome outcome;
    // A run of ten levels or more tells the resident memory after its tenth part and after its last level, so a
    // long run shows whether memory grows with the levels played.
    const int earlyLevel = o.levels >= 10 ? o.levels / 10 : 0;
    double earlyMemory = 0, lastMemory = 0;
    // A level's line: the level kind in words on stdout, with the game's own type name in the trace and with -v.
    const auto tell = [&](const LevelReport& r, int index) {
        out.Event(LevelLine(index, r, true), LevelLine(index, r, o.verbose), RunOutput::Show::Always);
    };
    AutoPlayer player(o.seed, {o.mistakes, o.declines, o.hazards});
    record.onPlayerTrigger = [&player](Component* other) { player.PlayerTrigger(other); };
    // A run that stops in a level tells that level's line as far as it got.
    auto done = [&](const std::string& stopped) -> PlayOutcome {
        record.onPlayerTrigger = nullptr;  // the player goes with this call
        out.EndProgress();
        if (!stopped.empty()) {
            if (std::optional<LevelReport> r = player.Unfinished()) {
                r->interrupted = autoplay::StopSignal() != 0;
                record.LevelOver(*r);
                tell(*r, outcome.played + 1);
            }
            out.Fail(stopped);
        }
        outcome.complete = stopped.empty();
        out.Event("levels played: " + std::to_string(outcome.played) + " of " + std::to_string(o.levels) +
                      " requested, " + std::to_string(record.won()) + " won, " + std::to_string(record.lost()) +
                      " lost",
                  RunOutput::Show::Always);
        if (lastMemory > 0) {
            char line[160];
            std::snprintf(line, sizeof line, "resident memory: %.1f MB after level %d, %.1f MB after level %d",
                          earlyMemory, earlyLevel, lastMemory, o.levels);
            out.Print(line, RunOutput::Show::Always);
        }
        return outcome;
    };
    player.homeVisit().enabled = o.home;
    player.homeVisit().onReport = [&out](const std::string& line) { out.Event(line, RunOutput::Show::Always); };
    Input::SetSource(player.input());
    out.StartProgress(o.levels);
    // Two minutes of game time without anything moving on is a stuck game.
    constexpr float kStuckSeconds = 120;
    float noLevelSince = -1;
    while (outcome.played < o.levels && frame < o.maxFrames) {
        // A signal stops the run between frames.
        if (autoplay::StopSignal() != 0)
            return done(std::string("stopped by ") + autoplay::StopSignalName() + " " + player.Where());
        player.homeVisit().nextLevel = outcome.played + 1;
        World::Step(o.frameSeconds);
        ++frame;
        // Only a level's bundle is waited for; the SDK's requests go on beside play, so a server that is slow
        // or never answers slows no frame.
        if (AssetBundle::PendingDownloads() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (std::optional<LevelReport> report = player.Tick()) {
            ++outcome.played;
            record.LevelOver(*report);
            tell(*report, outcome.played);
            if (earlyLevel > 0 && outcome.played == earlyLevel) earlyMemory = ResidentMegabytes();
            if (earlyLevel > 0 && outcome.played == o.levels) lastMemory = ResidentMegabytes();
            out.Progress(outcome.played, record.won(), record.lost());
            // The level cannot be left, so no later level can start.
            if (!report->ended)
                return done("level " + std::to_string(outcome.played) +
                            " reached its finish but no result screen came within 30 s");
            continue;
        }
        out.Progress(outcome.played, record.won(), record.lost());
        // A start screen without a level: its layout could not be loaded (logged as "levelRes == null"). Play
        // asks for a failed level bundle again, so the time counts on through those downloads; a download that
        // hangs ends at the transport time-out, and then the run does.
        ProjectStart* root = ProjectStart::Instance.get();
        KO_MainUI* main = root ? root->mainUI.get() : nullptr;
        const bool noLevel = main && main->gameObject()->activeInHierarchy() && !main->levelObj;
        if (!noLevel) {
            noLevelSince = -1;
        } else if (noLevelSince < 0) {
            noLevelSince = Time::time;
        } else if (Time::time - noLevelSince > 3 && AssetBundle::PendingDownloads() == 0) {
            return done("the level of counter " + std::to_string(root->saveManager->CuurrLevel()) +
                        " could not be loaded (see the errors above)");
        }
        if (player.idleSeconds() > kStuckSeconds)
            return done("stuck " + player.Where() + ": nothing moved on for " +
                        std::to_string(static_cast<int>(kStuckSeconds)) + " s of game time");
    }
    if (outcome.played == o.levels) return done("");
    // The frame limit came first: the one asked for, or the default room for the levels asked for.
    return done("stopped after " + std::to_string(frame) + " frames, " + player.Where() + ": " +
                (o.maxFramesGiven ? std::string("the limit --max-frames set")
                                  : "the default limit for " + std::to_string(o.levels) + " level" +
                                        (o.levels == 1 ? "" : "s") + " (--max-frames to change it)"));
}
