#include "platform/Media/VideoPlayer.h"

#include "platform/Core/Console.h"
#include "platform/Engine/Application.h"
#include "platform/Media/MediaCatalogue.h"

#include <cmath>
#include <utility>

namespace Platform::Media {

void VideoPlayer::SetClip(const std::string& key) {
    clip_ = key;
    auto length = MediaCatalogue::Default().VideoLength(key);
    if (!length)
        Core::Console::Warning("Video clip \"" + key + "\" is not in the media catalogue; it has length 0.");
    length_ = length.value_or(0);
    playing_ = paused_ = false;
    time_ = 0;
    Refresh();
}

void VideoPlayer::Play() {
    autoPlay_ = false;
    if (clip_.empty())
        return;
    if (!paused_)
        time_ = 0;
    playing_ = true;
    paused_ = false;
    Refresh();
}

void VideoPlayer::Pause() {
    if (playing_) {
        playing_ = false;
        paused_ = true;
    }
    Refresh();
}

void VideoPlayer::Stop() {
    autoPlay_ = false;
    playing_ = paused_ = false;
    time_ = 0;
    Refresh();
}

void VideoPlayer::OnEnable() {
    autoPlay_ = playOnAwake_;
    Refresh();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Update() {
    if (std::exchange(autoPlay_, false)) {
        Play();
        return;
    }
    if (!playing_)
        return;
    time_ += App().Time().unscaledDeltaTime;
    if (time_ >= length_) {
        if (loop_ && length_ > 0) {
            time_ = std::fmod(time_, length_);
        } else {
            time_ = length_;
            playing_ = false;
        }
        Refresh();
        LoopPointReached.Invoke(*this);
    }
}

void VideoPlayer::Refresh() {
    SetFrameCalls(playing_ || autoPlay_ ? Engine::FrameCall::Update : Engine::FrameCall::None);
}

void VideoPlayer::SetPlayOnAwake(bool play) {
    playOnAwake_ = play;
    if (!play && autoPlay_) {
        autoPlay_ = false;
        Refresh();
    }
}

} // namespace Platform::Media
