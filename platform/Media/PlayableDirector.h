#pragma once
// PlayableDirector: a timeline of a given duration on scaled time, with activation markers.
//
// A marker (time, object, active) sets the object's active flag when the timeline's time reaches
// it; markers at 0 apply on Play. At the end the timeline stops (its time goes back to 0) and raises
// Stopped, as Stop does.

#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <vector>

namespace Platform::Engine {
class GameObject;
}

namespace Platform::Media {

enum class PlayState { Stopped, Playing, Paused };

struct ActivationMarker {
    double time = 0;
    Engine::Ref<Engine::GameObject> object;
    bool active = true;
};

class PlayableDirector : public Engine::Component {
public:
    double Duration() const { return duration_; }
    void SetDuration(double seconds) { duration_ = seconds; }
    bool PlayOnAwake() const { return playOnAwake_; }
    // Also before the first frame: turned off, the pending start is dropped.
    void SetPlayOnAwake(bool play);
    void AddMarker(double time, Engine::GameObject& object, bool active);
    const std::vector<ActivationMarker>& Markers() const { return markers_; }

    // From the start (a paused timeline resumes where it is).
    void Play();
    void Pause();
    // Back to 0; raises Stopped when it was playing or paused.
    void Stop();

    PlayState State() const { return state_; }
    bool IsPlaying() const { return state_ == PlayState::Playing; }
    double Time() const { return time_; }

    Event<PlayableDirector&> Stopped;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Applies the markers in (from, to], or [from, to] when inclusiveFrom.
    void ApplyMarkers(double from, double to, bool inclusiveFrom);
    void Refresh();

    double duration_ = 0;
    bool playOnAwake_ = false;
    bool autoPlay_ = false;
    std::vector<ActivationMarker> markers_;
    PlayState state_ = PlayState::Stopped;
    double time_ = 0;
};

} // namespace Platform::Media
