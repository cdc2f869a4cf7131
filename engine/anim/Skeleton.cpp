/*
 * Plays named animations on numbered tracks and reports when they end; it keeps time only and
 * poses nothing. A frame's time enters through the player's Advance, is scaled and handed to the
 * tracks, where Step moves the current entry and UpdateTrack fires callbacks and brings up queued
 * entries. Durations come from the bound skeleton data, so the player binds it again on each
 * access to its state. Entries are shared pointers, which keeps one alive while its own callback
 * clears the track.
 */
#include "engine/anim/Skeleton.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr int kMaxTracks = 64;
}

SkeletonData* SkeletonData::Create(const std::string& name) {
    auto owned = std::make_unique<SkeletonData>();
    SkeletonData* d = owned.get();
    d->name = name;
    World::Adopt(std::move(owned));
    return d;
}

SkeletonData& SkeletonData::AddAnimation(const std::string& animationName, float duration) {
    animations.push_back({animationName, duration});
    return *this;
}

// The result points into the vector, so a later AddAnimation can invalidate it; of two equal names
// the first wins.
const SkeletonAnimationData* SkeletonData::FindAnimation(const std::string& animationName) const {
    for (const auto& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

// With a duration of 2 and a trackTime of 5, a loop gives 1 and a single play holds at 2.
float SkeletonTrackEntry::animationTime() const {
    if (duration <= 0) return 0;
    if (loop) return std::fmod(trackTime, duration);
    return trackTime < duration ? trackTime : duration;
}

// Checks a request for both callers and grows tracks_ only once it is valid, so they can index the
// track without a check of their own and a refusal leaves playback as it was.
SkeletonAnimationState::Entry SkeletonAnimationState::Make(int track, const std::string& animationName, bool loop,
                                                           const char* what) {
    const std::string who = "Skeleton animation on '" + owner_ + "'";
    if (track < 0 || track >= kMaxTracks) {
        if (warned_.insert("track:" + std::to_string(track)).second)
            Debug::LogWarning(who + ": track " + std::to_string(track) + " is out of range; " + what + " ignored");
        return nullptr;
    }
    const SkeletonData* data = data_.get();
    const SkeletonAnimationData* anim = data ? data->FindAnimation(animationName) : nullptr;
    if (!anim) {
        if (warned_.insert("anim:" + animationName).second)
            Debug::LogWarning(who + ": animation \"" + animationName + "\" not found" +
                              (data ? "" : " (no skeleton data)") + "; " + what + " ignored");
        return nullptr;
    }
    auto e = std::make_shared<SkeletonTrackEntry>();
    e->animationName = animationName;
    e->loop = loop;
    e->duration = anim->duration;
    e->trackIndex = track;
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(static_cast<size_t>(track) + 1);
    return e;
}

SkeletonAnimationState::Entry SkeletonAnimationState::SetAnimation(int track, const std::string& animationName,
                                                                   bool loop) {
    Entry e = Make(track, animationName, loop, "SetAnimation");
    if (!e) return nullptr;
    Track& t = tracks_[static_cast<size_t>(track)];
    t.queue.clear();
    t.current = e;
    return e;
}

SkeletonAnimationState::Entry SkeletonAnimationState::AddAnimation(int track, const std::string& animationName,
                                                                   bool loop, float delay) {
    Entry e = Make(track, animationName, loop, "AddAnimation");
    if (!e) return nullptr;
    e->delay = delay;
    Track& t = tracks_[static_cast<size_t>(track)];
    if (!t.current) {
        // An empty track starts it at once, after a positive delay.
        if (e->delay < 0) e->delay = 0;
        t.current = e;
    } else {
        t.queue.push_back(e);
    }
    return e;
}

SkeletonAnimationState::Entry SkeletonAnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[static_cast<size_t>(track)].current;
}

void SkeletonAnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    tracks_[static_cast<size_t>(track)] = Track{};
}

void SkeletonAnimationState::ClearTracks() { tracks_.clear(); }

bool SkeletonAnimationState::Step(const Entry& e, float dt) {
    float d = dt * e->timeScale;
    if (e->delay > 0) {
        // Waiting on an empty track: the wait uses up the time first.
        e->delay -= d;
        if (e->delay > 0) return false;
        d = -e->delay;
        e->delay = 0;
    }
    float before = e->trackTime;
    e->trackTime += d;
    if (e->duration <= 0) {
        // Nothing to play through: it completes on its first step and not again.
        bool first = !e->completedOnce_;
        e->completedOnce_ = true;
        return first;
    }
    // Duration 1, from 0.9 to 1.1: the floors are 0 and 1, so a pass ended. Several passes within
    // one step report one completion.
    if (e->loop) return std::floor(e->trackTime / e->duration) > std::floor(before / e->duration);
    bool done = before < e->duration && e->trackTime >= e->duration;
    if (done) e->completedOnce_ = true;
    return done;
}

void SkeletonAnimationState::UpdateTrack(size_t index, float dt) {
    Entry e = tracks_[index].current;
    float d = dt;
    // Bounded: each pass either stops or moves to the next queued entry.
    for (int guard = 0; e && guard < 1024; ++guard) {
        if (Step(e, d)) {
            if (e->onComplete) World::Guard("skeleton complete", [&] { e->onComplete(*e); });
            if (onComplete) World::Guard("skeleton complete", [&] { onComplete(*e); });
            // A callback may have changed the track.
            if (index >= tracks_.size() || tracks_[index].current != e) return;
        }
        auto& queue = tracks_[index].queue;
        if (queue.empty() || e->delay > 0) return;
        Entry next = queue.front();
        // After an entry of 2 s a delay of -0.5 starts the next at 1.5; noticed at 1.6, 0.1 s is
        // left for it.
        float startAt = next->delay > 0 ? next->delay : std::fmax(0.0f, e->duration + next->delay);
        if (e->trackTime < startAt) return;
        queue.pop_front();
        // Step will scale by the next entry's timeScale, so the rest is first turned back into
        // unscaled time.
        d = (e->trackTime - startAt) / (e->timeScale != 0 ? e->timeScale : 1.0f);
        // Already used for startAt; left positive, it would make Step wait a second time.
        next->delay = 0;
        tracks_[index].current = next;
        e = next;
        // The next entry plays the time left over from this update.
        if (d <= 0) d = 0;
    }
}

void SkeletonAnimationState::Update(float dt) {
    float d = dt * timeScale;
    // The size is read again on each pass because callbacks may add or clear tracks.
    for (size_t i = 0; i < tracks_.size(); ++i) UpdateTrack(i, d);
}

// state_, initialized_ and listed_ are left at their defaults; copied entries would be shared
// pointers to the same playback.
SkeletonPlayer::SkeletonPlayer(const SkeletonPlayer& other)
    : Behaviour(other),
      skeletonData(other.skeletonData),
      startingAnimation(other.startingAnimation),
      startingLoop(other.startingLoop),
      timeScale(other.timeScale),
      color_(other.color_) {}

void SkeletonPlayer::BindState() {
    static const std::string none;
    state_.Bind(skeletonData, gameObject() ? gameObject()->name : none);
}

SkeletonAnimationState& SkeletonPlayer::state() {
    Initialize(false);
    BindState();
    return state_;
}

void SkeletonPlayer::Initialize(bool overwrite) {
    if (initialized_ && !overwrite) return;
    initialized_ = true;
    BindState();
    state_.ClearTracks();
    if (!startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, startingLoop);
}

std::string SkeletonPlayer::animationName() {
    auto e = state().GetCurrent(0);
    return e ? e->animationName : std::string();
}

void SkeletonPlayer::animationName(const std::string& name) {
    // Going through state() first plays the starting animation, which would otherwise replace the
    // name set here on a later first use.
    auto e = state().GetCurrent(0);
    if (e && e->animationName == name) return;
    if (name.empty()) {
        state_.ClearTrack(0);
        return;
    }
    state_.SetAnimation(0, name, startingLoop);
}

// A step is scaled by the player, then the state, then the entry: 2, 0.5 and 1 leave dt unchanged.
void SkeletonPlayer::Advance(float dt) { state().Update(dt * timeScale); }

}  // namespace engine
