#pragma once
// VideoPlayer: a film by its catalogue key, on the unscaled clock.
//
// When the time reaches the clip's length it raises LoopPointReached; a looping player starts over,
// any other stops (IsPlaying false, the time at the length).

#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"

#include <string>

namespace Platform::Media {

class VideoPlayer : public Engine::Component {
public:
    const std::string& Clip() const { return clip_; }
    // Length from the media catalogue ("videos"); an unlisted key warns and has length 0.
    void SetClip(const std::string& key);
    double Length() const { return length_; }
    bool IsLooping() const { return loop_; }
    void SetLooping(bool loop) { loop_ = loop; }
    bool PlayOnAwake() const { return playOnAwake_; }
    // Also before the first frame: turned off, the pending start is dropped.
    void SetPlayOnAwake(bool play);

    // From the start, or on from where it was paused.
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }
    double Time() const { return time_; }

    Event<VideoPlayer&> LoopPointReached;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Refresh();

    std::string clip_;
    double length_ = 0;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool autoPlay_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
};

} // namespace Platform::Media
