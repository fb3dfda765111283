#pragma once
// AudioSource: plays one clip (looping or not) and any number of one-shots over it.
//
// With play on awake the clip starts at the first frame after the source is enabled (so the scene
// can set the clip first). Audio runs on the unscaled clock: a time scale of 0 does not hold sounds. A clip
// that does not loop stops playing once its length has passed; one-shots overlap each other and never stop or
// replace the clip. The source takes a per-frame call only while something plays.
//
// Every start of a sound goes to the AudioPlayLog (clip, source, group, volume, frame, looping, and the
// frame a stop ended it), which tests read.

#include "platform/Audio/AudioClip.h"
#include "platform/Engine/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Audio {

class AudioMixerGroup;

struct PlayRecord {
    std::string clip;
    std::string source; // the source's object name
    std::string group;  // "" when the source has no output group
    float volume = 0;   // effective volume at the start (one-shots: times their scale)
    uint64_t frame = 0;
    bool oneShot = false;
    bool loop = false;                 // the source loops the clip
    std::optional<uint64_t> stoppedAt; // the frame its source stopped it, if it did
};

// Every play since the last Clear, in order.
class AudioPlayLog {
public:
    static void Record(PlayRecord record);
    // Marks the newest unstopped play of `clip` by `source` as stopped at `frame`.
    static void RecordStop(const std::string& clip, const std::string& source, uint64_t frame);
    static const std::vector<PlayRecord>& Entries();
    static void Clear();
};

class AudioSource : public Engine::Component {
public:
    AudioSource();

    const std::optional<AudioClip>& Clip() const { return clip_; }
    // Changing the clip stops what plays.
    void SetClip(std::optional<AudioClip> clip);
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool PlayOnAwake() const { return playOnAwake_; }
    // Also before the first frame: turned off, the pending start is dropped.
    void SetPlayOnAwake(bool play);
    const std::shared_ptr<AudioMixerGroup>& OutputGroup() const { return group_; }
    void SetOutputGroup(std::shared_ptr<AudioMixerGroup> group) { group_ = std::move(group); }

    // Plays the clip from its start (nothing without a clip). A disabled source, or one whose object
    // is inactive, plays nothing and says so on the console.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever plays, at volume x scale.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);

    // The clip plays (paused counts as not playing).
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    // Seconds into the clip.
    double Time() const { return time_; }
    size_t ActiveOneShots() const { return oneShots_.size(); }
    // 0 when muted; else volume x the output group's gain.
    float EffectiveVolume() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct OneShot {
        AudioClip clip;
        double remaining;
    };
    bool CanPlay() const;
    void Log(const AudioClip& clip, float volume, bool oneShot) const;
    void Refresh();

    std::optional<AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    std::shared_ptr<AudioMixerGroup> group_;
    bool playing_ = false;
    bool paused_ = false;
    bool autoPlay_ = false;
    double time_ = 0;
    std::vector<OneShot> oneShots_;
};

} // namespace Platform::Audio
