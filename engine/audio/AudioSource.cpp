/*
 * Simulates playback as clocks without producing sound. Play and PlayOneShot check that the source
 * is live, list it with AudioClock, set a start position and write an AudioRecord entry. One
 * end-of-frame hook then runs Tick, through which Advance moves the clip and the one-shots by
 * scaled time and ends those that ran out. The record ring and the source list are shared by all
 * sources and are not freed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TickedList.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct Ring {
    std::vector<AudioRecordEntry> slots;  // grows to kCapacity, then its entries are reused
    size_t start = 0, count = 0;
};
Ring& Record() {
    static auto* r = new Ring();
    return *r;
}
std::vector<Ref<AudioSource>>& Sources() {
    static auto* v = new std::vector<Ref<AudioSource>>();
    return *v;
}
std::string ObjectName(const Component& c) { return c.gameObject() ? c.gameObject()->name : std::string(); }
}  // namespace

// ---- record ----

size_t AudioRecord::size() { return Record().count; }
const AudioRecordEntry& AudioRecord::at(size_t index) {
    const Ring& r = Record();
    // Index 0 is the oldest entry: with start 3 in a full ring, index 4095 gives 4098 % 4096 = 2,
    // the latest.
    return r.slots[(r.start + index) % kCapacity];
}
// The slots stay allocated, so entries recorded later reuse them and their strings.
void AudioRecord::Clear() {
    Record().start = 0;
    Record().count = 0;
}
int AudioRecord::Count(AudioRecordEntry::Kind kind, const std::string& clip) {
    int n = 0;
    for (size_t i = 0; i < size(); ++i) {
        const AudioRecordEntry& e = at(i);
        n += e.kind == kind && (clip.empty() || e.clip == clip);
    }
    return n;
}
void AudioRecord::Add(AudioRecordEntry::Kind kind, AudioSource* source, const std::string& clip, float volume,
                      float audible, float pitch, bool loop) {
    Ring& r = Record();
    // In a full ring this is the oldest slot: with start 0 and count 4096, at is 0, and start then
    // moves to 1. Before the ring fills start stays 0, so at never passes slots.size().
    size_t at = (r.start + r.count) % kCapacity;
    if (r.count == kCapacity)
        r.start = (r.start + 1) % kCapacity;
    else
        ++r.count;
    if (r.slots.capacity() < kCapacity) r.slots.reserve(kCapacity);  // untouched until used
    if (at == r.slots.size()) r.slots.emplace_back();
    AudioRecordEntry& e = r.slots[at];
    e.kind = kind;
    e.source = Ref<AudioSource>(source);
    GameObject* go = source ? source->gameObject() : nullptr;
    if (go)
        e.object.assign(go->name);
    else
        e.object.clear();
    e.clip.assign(clip);
    e.volume = volume;
    e.audible = audible;
    e.pitch = pitch;
    e.loop = loop;
    e.time = Time::time;
    e.frame = Time::frameCount;
}

// ---- clock ----

void AudioClock::Ensure() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    World::AddHook(FramePhase::EndOfFrame, [] { Tick(); });
}

void AudioClock::Add(AudioSource* s) {
    Ensure();
    // The flag keeps a source from being listed twice. A copied source starts with it false, so
    // the copy gets its own entry.
    if (s->listed_) return;
    s->listed_ = true;
    Sources().emplace_back(s);
}

// Without this reset, Add would return early for a source that has left the list and its time
// would stand still.
void AudioClock::Unlist(AudioSource* s) { s->listed_ = false; }

void AudioClock::Tick() {
    const float dt = Time::deltaTime;
    TickListed(Sources(), [dt](AudioSource* s) { s->Advance(dt); }, [](AudioSource* s) { Unlist(s); });
}

// ---- source ----

AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_),
      ignoreListenerPause_(other.ignoreListenerPause_) {}

// Changing the clip also lifts a pause but leaves the one-shots in place, so paused ones run on.
void AudioSource::clip(AudioClip* c) {
    if (clip_.get() == c) return;
    clip_ = Ref<AudioClip>(c);
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::volume(float v) { volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
void AudioSource::pitch(float v) { pitch_ = std::isnan(v) ? 1.0f : std::clamp(v, -3.0f, 3.0f); }

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::time(float seconds) {
    AudioClip* c = clip_.get();
    float len = c ? c->length : 0.0f;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow;
    // without a clip the time is 0.
    time_ = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, std::max(0.0f, len));
}

float AudioSource::Heard(float scale) const {
    if (mute_) return 0;
    if (AudioListener::pause && !ignoreListenerPause_) return 0;
    // The listener volume is a public static that any code can set, so it is bounded here at each
    // read; NaN is tested first because clamp would pass it through. With volume_ 0.5, scale 0.8
    // and master 0.5 the result is 0.2.
    float master = std::isnan(AudioListener::volume) ? 0.0f : std::clamp(AudioListener::volume, 0.0f, 1.0f);
    return volume_ * scale * master;
}

float AudioSource::audibleVolume() const { return isPlaying() ? Heard(1) : 0.0f; }

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    // Only a live source plays, as on the device; said once per source so a loop of calls stays quiet.
    if (!warnedDisabled_) {
        warnedDisabled_ = true;
        Debug::LogWarning("AudioSource on '" + ObjectName(*this) + "' is disabled or inactive; " + what + " ignored");
    }
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    AudioClip* c = clip_.get();
    if (!c) return;  // nothing to play; the source stays silent
    AudioClock::Add(this);
    playing_ = true;
    paused_ = false;
    time_ = pitch_ < 0 ? c->length : 0.0f;
    AudioRecord::Add(AudioRecordEntry::Kind::Play, this, c->name, volume_, Heard(1), pitch_, loop_);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogError("AudioSource on '" + ObjectName(*this) + "': PlayOneShot was given no clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    AudioClock::Add(this);
    oneShots_.push_back({Ref<AudioClip>(oneShot), pitch_ < 0 ? oneShot->length : 0.0f});
    AudioRecord::Add(AudioRecordEntry::Kind::OneShot, this, oneShot->name, volume_ * volumeScale, Heard(volumeScale),
                     pitch_, false);
}

void AudioSource::OnEnable() {
    AudioClock::Add(this);
    if (playOnAwake_ && clip_) Play();
}

// A source that is switched off or deactivated stops; enabling it again plays only by playOnAwake.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Advance(float dt) {
    if (paused_) return;
    if (AudioListener::pause && !ignoreListenerPause_) return;
    // Pitch 0 gives a step of 0, so a clip that is short of its end holds its position and still
    // counts as playing.
    float step = dt * pitch_;
    if (playing_) {
        AudioClip* c = clip_.get();
        if (!c) {
            playing_ = false;
            time_ = 0;
        } else if (c->length <= 0) {
            // An empty clip ends at once unless it loops.
            if (!loop_) {
                playing_ = false;
                time_ = 0;
            }
        } else {
            time_ += step;
            if (loop_) {
                // Floor wraps in both directions: for a 2 second clip, 2.2 becomes 0.2, and
                // running backwards -0.2 becomes 1.8. A step longer than the whole clip is covered
                // too.
                time_ -= std::floor(time_ / c->length) * c->length;
            } else if ((step >= 0 && time_ >= c->length) || (step < 0 && time_ <= 0)) {
                playing_ = false;
                time_ = 0;
            }
        }
    }
    // One-shots follow the source's current pitch, not the one they started with, and never loop;
    // one whose clip is gone is dropped.
    std::erase_if(oneShots_, [step](OneShot& o) {
        AudioClip* c = o.clip.get();
        if (!c) return true;
        o.time += step;
        return (step >= 0 && o.time >= c->length) || (step < 0 && o.time <= 0);
    });
}

}  // namespace engine
