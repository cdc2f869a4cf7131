#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Clock.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // Ref field declarations need RefTypeOf

namespace engine {

struct SkeletonAnimationData {
    std::string name;
    float duration = 1;  // seconds
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("duration", duration);
    }
};

// Skeleton content: the named animations of a rig and their durations.
class SkeletonData : public Asset {
    RW_ASSET(SkeletonData, Asset)
    std::vector<SkeletonAnimationData> animations;
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("animations", animations);
    }
    static SkeletonData* Create(const std::string& name);
    SkeletonData& AddAnimation(const std::string& animationName, float duration);
    const SkeletonAnimationData* FindAnimation(const std::string& animationName) const;
};

// One animation playing (or queued) on a track.
struct SkeletonTrackEntry {
    std::string animationName;
    bool loop = false;
    float duration = 0;
    float trackTime = 0;  // seconds since it started, loops included
    float timeScale = 1;
    // Queued entries: seconds after the previous entry started (> 0), or relative to the previous entry's end
    // (<= 0). An entry on an empty track waits this long before it plays.
    float delay = 0;
    int trackIndex = 0;
    // Called each time the animation reaches its end (every pass when looping).
    std::function<void(SkeletonTrackEntry&)> onComplete;

    // Time within the animation: wraps when looping, holds at the end otherwise.
    float animationTime() const;
    bool isComplete() const { return trackTime >= duration; }

private:
    friend class SkeletonAnimationState;
    bool completedOnce_ = false;
};

// Tracks of animations with queues, like the animation state of a 2D or 3D skeletal runtime.
class SkeletonAnimationState {
public:
    using Entry = std::shared_ptr<SkeletonTrackEntry>;

    // Replaces what plays on the track (and anything queued there). An unknown name is logged once and
    // changes nothing.
    Entry SetAnimation(int track, const std::string& animationName, bool loop);
    // Queues an animation after the track's last entry (see SkeletonTrackEntry::delay).
    Entry AddAnimation(int track, const std::string& animationName, bool loop, float delay = 0);
    Entry GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    float timeScale = 1;
    // Called for every completion on any track, after the entry's own callback.
    std::function<void(SkeletonTrackEntry&)> onComplete;

    void Update(float dt);

    // Set by the owning component: where durations come from, and the name used in log lines.
    void Bind(Ref<SkeletonData> data, const std::string& owner) {
        data_ = data;
        if (owner_ != owner) owner_ = owner;
    }

private:
    struct Track {
        Entry current;
        std::deque<Entry> queue;
    };
    Entry Make(int track, const std::string& animationName, bool loop, const char* what);
    void UpdateTrack(size_t index, float dt);
    bool Step(const Entry& e, float dt);  // true when it completed a pass

    std::vector<Track> tracks_;
    Ref<SkeletonData> data_;
    std::string owner_;
    std::set<std::string> warned_;
};

// A skeleton-animated character: plays the animations of its skeleton data on tracks and advances them on
// the frame clock (scaled time times timeScale, at the end of each frame). The starting animation plays
// from the moment the component is first used or awoken.
class SkeletonPlayer : public Behaviour {
    RW_COMPONENT(SkeletonPlayer, Behaviour)
    SkeletonPlayer() = default;
    // A copy takes the settings and starts afresh.
    SkeletonPlayer(const SkeletonPlayer& other);
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("skeletonData", skeletonData);
        v("startingAnimation", startingAnimation);
        v("startingLoop", startingLoop);
        v("timeScale", timeScale);
        v("color", color_);
    }

    Ref<SkeletonData> skeletonData;
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1;

    Color color() const { return color_; }
    void color(Color c) { color_ = c; }

    // The animation state (initialised on first use).
    SkeletonAnimationState& state();
    // Builds the state afresh when asked to overwrite or not yet built: the starting animation plays on
    // track 0 from its beginning. The state's completion callback is kept.
    void Initialize(bool overwrite);
    // Re-initialises: the starting animation plays again from its beginning.
    void Restart() { Initialize(true); }
    void ClearState() { state().ClearTracks(); }

    // The animation on track 0 ("" when none); setting it plays the name on track 0 with startingLoop,
    // unless it already plays there.
    std::string animationName();
    void animationName(const std::string& name);

    void Advance(float dt);

protected:
    void Awake() override { Initialize(false); }
    void OnEnable() override { AnimClock::Add(this); }

private:
    friend struct AnimClock;
    void BindState();
    Color color_ = Color::white();
    SkeletonAnimationState state_;
    bool initialized_ = false;
    bool listed_ = false;
};

// The UI variant (a graphic on a canvas): same playback, found separately by type.
class UISkeletonPlayer : public SkeletonPlayer {
    RW_COMPONENT(UISkeletonPlayer, SkeletonPlayer)
};

}  // namespace engine
