#include "platform/Media/PlayableDirector.h"

#include "platform/Engine/Application.h"

#include <algorithm>
#include <utility>

namespace Platform::Media {

void PlayableDirector::AddMarker(double time, Engine::GameObject& object, bool active) {
    ActivationMarker m{time, Engine::Ref<Engine::GameObject>(object), active};
    auto at = std::upper_bound(markers_.begin(), markers_.end(), time,
                               [](double t, const ActivationMarker& x) { return t < x.time; });
    markers_.insert(at, std::move(m));
}

void PlayableDirector::Play() {
    autoPlay_ = false;
    if (state_ == PlayState::Paused) {
        state_ = PlayState::Playing;
        Refresh();
        return;
    }
    if (state_ == PlayState::Playing)
        return;
    state_ = PlayState::Playing;
    time_ = 0;
    ApplyMarkers(0, 0, true);
    Refresh();
}

void PlayableDirector::Pause() {
    if (state_ == PlayState::Playing)
        state_ = PlayState::Paused;
    Refresh();
}

void PlayableDirector::Stop() {
    autoPlay_ = false;
    bool was = state_ != PlayState::Stopped;
    state_ = PlayState::Stopped;
    time_ = 0;
    Refresh();
    if (was)
        Stopped.Invoke(*this);
}

void PlayableDirector::OnEnable() {
    autoPlay_ = playOnAwake_;
    Refresh();
}

void PlayableDirector::OnDisable() {
    if (state_ != PlayState::Stopped)
        Stop();
    autoPlay_ = false;
    Refresh();
}

void PlayableDirector::Update() {
    if (std::exchange(autoPlay_, false)) {
        Play();
        return;
    }
    if (state_ != PlayState::Playing)
        return;
    double before = time_;
    time_ = std::min(duration_, time_ + App().Time().deltaTime);
    ApplyMarkers(before, time_, false);
    if (state_ == PlayState::Playing && time_ >= duration_)
        Stop();
}

void PlayableDirector::ApplyMarkers(double from, double to, bool inclusiveFrom) {
    // Copied: a marker may switch on an object whose components change this director.
    auto markers = markers_;
    for (auto& m : markers) {
        bool reached = inclusiveFrom ? (m.time >= from && m.time <= to) : (m.time > from && m.time <= to);
        if (reached)
            if (auto* o = m.object.Get())
                o->SetActive(m.active);
    }
}

void PlayableDirector::Refresh() {
    SetFrameCalls(state_ == PlayState::Playing || autoPlay_ ? Engine::FrameCall::Update
                                                            : Engine::FrameCall::None);
}

void PlayableDirector::SetPlayOnAwake(bool play) {
    playOnAwake_ = play;
    if (!play && autoPlay_) {
        autoPlay_ = false;
        Refresh();
    }
}

} // namespace Platform::Media
