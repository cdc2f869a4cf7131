/*
 * Gathers a run's facts from three sources and words them for the level lines and the final
 * summary. Two engine-wide watchers report screens and trigger contacts, committed writes under
 * two keys reveal new cars and coins paid, and level reports bring the rest. Begin sets the
 * baseline against which writes are compared, so Saved ignores what comes before it. Coins paid
 * collect in reward_ and boxes_ until LevelOver puts them in the report, adds them to the run's
 * totals and clears them; Summary then reads only the totals.
 */
#include "app/RunRecord.h"

#include <algorithm>
#include <exception>

#include "app/AutoPlayer.h"
#include "app/RunOutput.h"
#include "engine/core/Core.h"
#include "engine/math/Wrap.h"
#include "foundation/KO_SavaManager.h"
#include "foundation/ProjectStart.h"
#include "runner/LevelCharacter.h"
#include "screens/KO_BoxUI.h"
#include "screens/KO_ResultUI.h"

using namespace engine;

namespace {

// A name as content gave it: a copy's "(Clone)" suffixes dropped.
std::string PlainName(std::string name) {
    static const std::string clone = "(Clone)";
    // Repeated because a copy of a copy carries the suffix twice: "Coin(Clone)(Clone)" becomes
    // "Coin".
    while (name.size() >= clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.resize(name.size() - clone.size());
    return name;
}

// The garage's cars in a stored slot list ("7_3_-1_..."): the ids of garage cars, empty slots and anything else
// left out.
std::set<int32_t> GarageCars(std::string_view slots) {
    // For "7_3_-1_12" the result is 3 and 7: "-1" fails the digit test and 12 is outside 1 to 11.
    // A set also drops repeated ids.
    std::set<int32_t> cars;
    size_t at = 0;
    // The end position itself is allowed, so a text ending in "_" yields one last empty item,
    // which is rejected; the step past the end then stops the loop.
    while (at <= slots.size()) {
        size_t end = slots.find('_', at);
        if (end == std::string_view::npos) end = slots.size();
        const std::string_view item = slots.substr(at, end - at);
        int32_t id = 0;
        // At most two characters, all digits, so the conversion below can neither throw nor
        // overflow. A rejected item leaves id at 0, which the range test drops.
        bool digits = !item.empty() && item.size() <= 2;
        for (char c : item) digits = digits && c >= '0' && c <= '9';
        if (digits) id = static_cast<int32_t>(std::stoi(std::string(item)));
        if (id >= 1 && id <= 11) cars.insert(id);
        at = end + 1;
    }
    return cars;
}

std::string Join(const std::vector<std::string>& items, const char* between) {
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty()) text += between;
        text += item;
    }
    return text;
}

// The set is ordered, so the ids come out ascending, whatever order they were garaged in.
std::string Cars(const std::set<int32_t>& cars) {
    std::vector<std::string> ids;
    for (int32_t id : cars) ids.push_back(std::to_string(id));
    return Join(ids, ", ");
}

// "ran into 1 hazard", "ran into 3 hazards".
std::string HazardsMet(int n) { return "ran into " + std::to_string(n) + (n == 1 ? " hazard" : " hazards"); }

// A negative number brings its own sign; zero reads "+0".
std::string Signed(int32_t n) { return (n >= 0 ? "+" : "") + std::to_string(n); }

}  // namespace

RunRecord::RunRecord(RunOutput& out) : out_(out) {}

RunRecord::~RunRecord() {
    // The watchers are shared by the whole engine: a record that never listened must not remove
    // those set by another. One that did must clear them, since they hold a pointer to it.
    if (!listening_) return;
    Watchers::behaviourEnabled = nullptr;
    Watchers::triggerEnter = nullptr;
}

void RunRecord::Begin() {
    ProjectStart* root = ProjectStart::Instance.get();
    if (KO_SavaManager* save = root ? root->saveManager.get() : nullptr) {
        // All three start equal: the first write is compared with this amount, and the first level
        // line counts its gain from it. Without a save manager they stay 0.
        coins_ = startCoins_ = lineCoins_ = save->CurrMoney();
        startKeys_ = save->CurrKey();
        try {
            for (int32_t id : save->cheKuCars())
                if (id >= 1 && id <= 11) garage_.insert(id);
        } catch (const std::exception&) {
            // A garage list the game cannot read: the cars garaged from here on are still told.
        }
    }
    // Set even when the garage or the save manager could not be had, so later writes are recorded
    // all the same.
    begun_ = true;
}

void RunRecord::Listen() {
    listening_ = true;
    // A screen is a child of "GameCanvas"; its behaviours are enabled together, so each activation counts once.
    Watchers::behaviourEnabled = [this](Behaviour* b) {
        // Only direct children of the canvas count as screens; panels deeper inside one are passed
        // over.
        Transform* parent = b->transform()->parent();
        if (!parent || parent->gameObject()->name != "GameCanvas") return;
        const void* screen = b->gameObject();
        // Three behaviours of one screen enabled in frame 40 count once; the same screen enabled
        // again in frame 90 counts a second time.
        if (screen == lastScreen_ && Time::frameCount == lastScreenFrame_) return;
        lastScreen_ = screen;
        lastScreenFrame_ = Time::frameCount;
        ScreenShown(b->gameObject()->name);
    };
    // Every trigger a runner is told of, its contact handler handles.
    Watchers::triggerEnter = [this](Behaviour* b, Component* other) {
        // The watcher hears of behaviours of other kinds too; the cast lets only runners through,
        // the player's and the rivals'.
        auto* runner = dynamic_cast<LevelCharacter*>(b);
        if (!runner || !other) return;
        TriggerHandled(PlainName(other->gameObject()->name), runner->isPlayer);
        if (runner->isPlayer && onPlayerTrigger) onPlayerTrigger(other);
    };
}

void RunRecord::ScreenShown(const std::string& name) {
    // A name not met before starts at 0, so it joins the order list on its first showing only,
    // while its count rises each time.
    if (screens_[name]++ == 0) screenOrder_.push_back(name);
    out_.Event("screen " + name, RunOutput::Show::TraceOnly);
}

// Player and rivals share one set of names; only the traced event tells them apart.
void RunRecord::TriggerHandled(const std::string& name, bool player) {
    triggers_.insert(name);
    out_.Event((player ? "trigger " : "rival trigger ") + name, RunOutput::Show::TraceOnly);
}

void RunRecord::Saved(std::string_view key, const PrefsValue& value) {
    if (!begun_) return;
    if (key == "KO_GetCars") {
        // A value of another kind under this key gives null and is ignored.
        if (const auto* text = std::get_if<std::string>(&value)) {
            // Only a car not yet in the garage set is new: with 3 known, the text "7_3_-1" adds 7
            // alone. Cars missing from the list are not taken out, so a car that leaves and
            // returns is not counted again.
            for (int32_t id : GarageCars(*text))
                if (garage_.insert(id).second) garagedInRun_.push_back(id);
        }
    } else if (key == "KO_CurrMoney") {
        if (const auto* coins = std::get_if<int32_t>(&value)) {
            // What the result screen pays while it is up is the level's reward; what the reward boxes pay, the
            // boxes'.
            ProjectStart* root = ProjectStart::Instance.get();
            const auto up = [](const auto& screen) { return screen && screen->gameObject()->activeInHierarchy(); };
            // Only a rise is a payment. With the result screen up, going from 100 to 150 adds 50
            // to the reward; a later drop to 120 is spending and adds nothing.
            if (*coins > coins_ && root) {
                // The result screen is asked first, so if both screens are up the coins count as
                // the reward. A rise with neither up is credited to neither.
                if (up(root->levelResultUI))
                    reward_ = WrapAdd(reward_, WrapSub(*coins, coins_));
                else if (up(root->boxUI))
                    boxes_ = WrapAdd(boxes_, WrapSub(*coins, coins_));
            }
            // Updated on every write, also for spending and unassigned gains, so the next
            // difference covers one write only.
            coins_ = *coins;
        }
    }
}

void RunRecord::ReadFailed(std::string_view key) {
    if (std::find(unreadable_.begin(), unreadable_.end(), key) == unreadable_.end()) unreadable_.emplace_back(key);
}

void RunRecord::LevelOver(LevelReport& report) {
    // An interrupted level counts as neither won nor lost, but its videos, hazards and coins below
    // still enter the totals.
    if (report.ended && !report.interrupted) ++(report.won ? won_ : lost_);
    videosTaken_ += report.videosTaken;
    videosFailed_ += report.videosFailed;
    videosDeclined_ += report.videosDeclined;
    hazardsMet_ += report.hazardsMet;
    // Make-ups are recognised by how their phrase in the report begins; changing that wording
    // where it is written would silently bring this count to 0.
    makeups_ += static_cast<int>(std::count_if(report.how.begin(), report.how.end(), [](const std::string& how) {
        return how.rfind("did the make-up", 0) == 0;
    }));
    // The change since the previous line, spending included: 200 then and 260 now gives 60. It can
    // therefore differ from the reward and boxes listed beside it.
    report.coinsGained = WrapSub(report.coins, lineCoins_);
    lineCoins_ = report.coins;
    // The boxes were opened after the line before, ahead of this level; the autoplayer tells the car garaged; the
    // record adds the result screen's reward.
    if (boxes_ > 0) report.how.insert(report.how.begin(), "boxes +" + std::to_string(boxes_) + " coins");
    if (report.hazardsMet > 0) report.how.push_back(HazardsMet(report.hazardsMet));
    if (reward_ > 0) report.how.push_back("reward " + std::to_string(reward_) + " coins");
    rewards_ = WrapAdd(rewards_, reward_);
    allBoxes_ = WrapAdd(allBoxes_, boxes_);
    // Cleared only after both were added to the run's totals; otherwise the next level would
    // report them again.
    reward_ = boxes_ = 0;
}

std::vector<RunRecord::Line> RunRecord::Summary(int32_t coins, int32_t keys) const {
    std::vector<Line> lines;
    // Starting at 100 and ending at 180 with 50 from rewards and 30 from boxes reads "coins 100 to
    // 180 (+80; rewards +50, boxes +30)". With spending, the change is smaller than the two parts.
    lines.push_back({"coins " + std::to_string(startCoins_) + " to " + std::to_string(coins) + " (" +
                         Signed(WrapSub(coins, startCoins_)) + "; rewards +" + std::to_string(rewards_) +
                         ", boxes +" + std::to_string(allBoxes_) + "), keys " + std::to_string(startKeys_) + " to " +
                         std::to_string(keys) + " (" + Signed(WrapSub(keys, startKeys_)) + ")",
                     {}});
    std::vector<std::string> garaged;
    for (int32_t id : garagedInRun_) garaged.push_back(std::to_string(id));
    lines.push_back({"garage: " + (garage_.empty() ? std::string("no car") : "cars " + Cars(garage_)) +
                         (garaged.empty() ? "; no car garaged in this run" : "; garaged in this run: " + Join(garaged, ", ")),
                     {}});
    std::vector<std::string> shown;
    // Names enter the order list and the map together in ScreenShown, so the lookup finds each
    // one; at() also works in a const method, where operator[] would not compile.
    for (const std::string& name : screenOrder_) shown.push_back(name + " " + std::to_string(screens_.at(name)));
    lines.push_back({"screens shown: " + (shown.empty() ? std::string("none") : Join(shown, ", ")), {}});
    const std::vector<std::string> triggers(triggers_.begin(), triggers_.end());
    const std::string count = "triggers handled: " + std::to_string(triggers.size()) + " distinct";
    // The short form exists only when there are names to leave out; otherwise it stays empty, as
    // for the other lines.
    lines.push_back({count + (triggers.empty() ? std::string() : ": " + Join(triggers, ", ")),
                     triggers.empty() ? std::string() : count + " (listed in the trace and with -v)"});
    lines.push_back({HazardsMet(hazardsMet_) + ", did the make-up " +
                         (makeups_ == 1 ? std::string("once") : std::to_string(makeups_) + " times"),
                     {}});
    lines.push_back({"videos: " + std::to_string(videosTaken_) + " taken, " + std::to_string(videosFailed_) +
                         " failed, " + std::to_string(videosDeclined_) + " declined",
                     {}});
    return lines;
}
