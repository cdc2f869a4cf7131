#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // Ref field declarations need RefTypeOf

namespace engine {

// Plays a clip for its length, or loops it, at a volume and pitch. Nothing is heard: playback is a clock
// advanced at the end of each frame by the frame's scaled time times the pitch, and every start is written
// to the AudioRecord.
class AudioSource : public Behaviour {
    RW_COMPONENT(AudioSource, Behaviour)
    AudioSource() = default;
    // A copy takes the settings, not the playback.
    AudioSource(const AudioSource& other);
    void VisitFields(FieldVisitor& v) override {
        Super::VisitFields(v);
        v("clip", clip_);
        v("loop", loop_);
        v("volume", volume_);
        v("pitch", pitch_);
        v("mute", mute_);
        v("playOnAwake", playOnAwake_);
        v("ignoreListenerPause", ignoreListenerPause_);
    }

    AudioClip* clip() const { return clip_.get(); }
    // Another clip stops what plays; the same clip changes nothing.
    void clip(AudioClip* c);
    bool loop() const { return loop_; }
    void loop(bool v) { loop_ = v; }
    float volume() const { return volume_; }
    void volume(float v);  // kept within [0, 1]
    float pitch() const { return pitch_; }
    void pitch(float v);   // kept within [-3, 3]; negative runs the clip backwards from its end
    bool mute() const { return mute_; }
    void mute(bool v) { mute_ = v; }
    bool playOnAwake() const { return playOnAwake_; }
    void playOnAwake(bool v) { playOnAwake_ = v; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void ignoreListenerPause(bool v) { ignoreListenerPause_ = v; }

    // Playing and not paused; one-shots count.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const { return time_; }
    void time(float seconds);

    // Starts the clip from its beginning (a playing source restarts). Only an active, enabled source plays.
    void Play();
    // Stops the clip and every one-shot; time goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    // Plays another clip once over whatever plays, at volume times volumeScale; clip, loop and time unchanged.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);

    bool isPaused() const { return paused_; }
    int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }
    // What a listener would hear now: volume through mute, the listener's volume and the listener pause.
    float audibleVolume() const;

    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct AudioClock;
    struct OneShot {
        Ref<AudioClip> clip;
        float time = 0;
    };
    bool CanPlay(const char* what);
    float Heard(float scale) const;

    Ref<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool ignoreListenerPause_ = false;

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    std::vector<OneShot> oneShots_;
    bool warnedDisabled_ = false;
    bool listed_ = false;
};

// Every start of a sound, for tests and traces (kept to the latest entries).
struct AudioRecordEntry {
    enum class Kind { Play, OneShot };
    Kind kind = Kind::Play;
    Ref<AudioSource> source;
    std::string object;  // the source's object name
    std::string clip;
    float volume = 0;   // the source's volume (times the scale for one-shots)
    float audible = 0;  // what a listener would hear at that moment
    float pitch = 1;
    bool loop = false;
    float time = 0;     // Time::time when it started
    int frame = 0;
};

// A ring of kCapacity entries: once full, a start takes the oldest entry's room (its texts' too), so recording
// allocates nothing in a steady run.
class AudioRecord {
public:
    static constexpr size_t kCapacity = 4096;
    static size_t size();
    // The kept entries from the oldest (index 0) to the latest; index below size().
    static const AudioRecordEntry& at(size_t index);
    static const AudioRecordEntry& front() { return at(0); }
    static const AudioRecordEntry& back() { return at(size() - 1); }
    static void Clear();
    // Entries of a kind, optionally only those of one clip.
    static int Count(AudioRecordEntry::Kind kind, const std::string& clip = "");
    // Records a start of the clip on the source, now.
    static void Add(AudioRecordEntry::Kind kind, AudioSource* source, const std::string& clip, float volume,
                    float audible, float pitch, bool loop);
};

}  // namespace engine
