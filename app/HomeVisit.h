#pragma once
// The autoplayer's visits between levels (`runway play --home`): from level 2 on, before each level, the start
// screen's Home button; in the home it walks the girl by the joystick to a ring whose piece is not paid yet and
// waits there until a payment is made, to the free-coin ring unless it says no to its video, to the shark ring when
// the coins buy a shark, then into the garage and along its cars to the side wall (as an aside it stays there a
// while), and presses Back, which loads "Main" again and brings the start screen back. There, when the dance shop
// has a dance it can get (a coin dance the coins buy, or a video dance), it opens the shop, gets that dance (its
// video unless declined), takes the shop's coin video unless declined, and goes back to the start screen for the
// level. A home the game opens by
// itself (a reveal waiting there) is played as a person would: visited as above when visits are asked for and this
// level counter has not had one, else left by Back once its reveal has played.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/Choices.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"

class KO_HomeUI;

namespace autoplay {

// A rewarded video is playing: the game is muted until it answers (a tester's build simulates one for 3 s). A
// person waits for it before pressing on.
bool VideoPlaying();

class HomeVisit {
public:
    // Whether the start screen should go home now instead of playing: the home is asked for, the shown level is 2 or
    // more, its Home button is up and this level counter has not been visited yet.
    bool WantsHome() const;
    // The Home button is being pressed for this level counter.
    void Going();
    // Whether the start screen should open the dance shop now: as for the home, once this level counter's home visit
    // is over, when the shop has a dance to get.
    bool WantsShop() const;
    // The Shop button is being pressed for this level counter.
    void GoingShopping();
    // Queues this frame's finger while a visit is under way and answers true; false (nothing queued) otherwise. A
    // visit that has ended tells its line once to onReport.
    bool Drive(engine::ScriptedInput& input);
    // The seed, the share of the video offers declined (no video declined until set) and the share of shop visits
    // with an aside: a dance pressed first that she owns already (she dances it) or whose coins she lacks (a tip
    // says so).
    void Choose(uint64_t seed, float declines, float asides = 0);
    // The video offers taken and declined since the last call.
    std::pair<int32_t, int32_t> TakeVideoCounts();
    // The videos taken that gave nothing since the last call (counted apart from the taken ones).
    int32_t TakeFailedCount() { return offers_.TakeFailedCount(); }

    bool enabled = false;
    // The number of the level line that comes next: a visit's line is numbered by the level it comes before.
    int nextLevel = 1;
    std::function<void(const std::string&)> onReport;

private:
    enum class Step {
        Ring, Paying, FreeCoins, Shark, Garage, Cars, Linger, Reveal, Back, Shop, ShopDance, ShopCoins, ShopBack, Left
    };
    // Walks the girl toward a point of the house; true once she is there (the finger is then up).
    bool WalkTo(engine::ScriptedInput& input, engine::Vector3 target, float within);
    void Lift(engine::ScriptedInput& input);
    void PressBack(KO_HomeUI* home, engine::ScriptedInput& input);
    bool DriveHome(engine::ScriptedInput& input, KO_HomeUI* home);
    bool DriveShop(engine::ScriptedInput& input);
    void Tap(engine::ScriptedInput& input, engine::GameObject* button);
    void Report(const std::string& line);
    // "before level N (counter C)": where a visit's line stands among the level lines.
    std::string BeforeLevel(int32_t counter) const;
    // On to the next step of the visit, its ring not decided yet.
    void NextStep(Step step);
    // The game has opened the home without the Home button: a visit of its own, or only a way out.
    void Opened();

    Offers offers_{0, 3, 0};
    Chooser asides_{0, 6};
    // The aside of staying a while by the garage at the end of a visit, on a stream of its own.
    Chooser lingers_{0, 8};
    bool lingered_ = false;
    bool walkedAlong_ = false;  // reached the garage's side wall before Back
    float asideShare_ = 0;
    bool asideDecided_ = false;
    int32_t visitedCounter_ = 0;
    int32_t shoppedCounter_ = 0;
    Step step_ = Step::Left;
    bool held_ = false;
    std::string ring_;
    // Where she stands with the free-coin or the shark ring of the step under way: whether she goes there is not
    // decided yet, she is on her way, or she is standing in it (since since_, with coinsAtRing_ then).
    enum class AtRing { Deciding, Walking, Standing };
    AtRing atRing_ = AtRing::Deciding;
    int32_t coinsAtRing_ = 0;
    float since_ = 0;
    // What the visit did, for its line.
    int64_t paidAtStart_ = 0;
    int32_t sharksAtStart_ = 0;
    int32_t coinsBefore_ = 0;
    std::vector<std::string> done_;
    bool coinVideo_ = false;
    // The dance whose video she took (0: none) and its place in done_.
    int32_t videoDance_ = 0;
    size_t videoDanceLine_ = 0;
    bool openedByGame_ = false;
    bool leftOnly_ = false;
};

}  // namespace autoplay
