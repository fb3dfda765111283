#pragma once
// MainAudioMixer: the game's mixer, "MainAudioMixer" of the media catalogue. Two output groups, each
// set by one exposed parameter in decibels (0 dB at first):
//   "Music"  "Music Volume"
//   "SFX"    "SFX Volume"

#include <memory>

namespace Platform::Audio {
class AudioMixer;
}

struct MainAudioMixer {
    static constexpr const char* Name = "MainAudioMixer";
    static constexpr const char* MusicGroup = "Music";
    static constexpr const char* SFXGroup = "SFX";

    // A new instance of the catalogue's mixer.
    static std::shared_ptr<Platform::Audio::AudioMixer> Create();
};
