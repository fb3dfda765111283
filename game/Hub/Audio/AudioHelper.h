#pragma once
// AudioHelper: the game's music and interface sounds at the player's two volumes.
//
// It sits on the game manager's object (so the music keeps playing across scenes), binds itself as a
// single of the project-wide context and is the game manager's one observer of classic game events.
// The music plays on the audio source of its own object, one-shot effects on `AudioClipPlayer`; both
// volumes reach `MainAudioMixer` as the decibel levels of "Music Volume" and "SFX Volume".
//
//   VolumeToDecibels   20 x log10 of a volume clamped to 0.0001 .. 1 (-80 dB for silence)
//   AudioHelper        the service
//   AddAudioHelper     the service with its sources, clips and mixer on a context's object

#include "game/Hub/GameEventType.h"
#include "platform/Audio/AudioClip.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <optional>

namespace Platform::Audio {
class AudioMixer;
class AudioSource;
} // namespace Platform::Audio

namespace Orvane::Tessary::PlayerState {
class IProvider;
}

float VolumeToDecibels(float volume);

class AudioHelper final : public Platform::Engine::ComponentInstaller, public IGameEventObserver {
public:
    static constexpr const char* MixerVariableMusicVolume = "Music Volume";
    static constexpr const char* MixerVariableSFXVolume = "SFX Volume";
    // A stored volume that is no number plays at these.
    static constexpr float DefaultMusicVolume = 1.0f;
    static constexpr float DefaultSoundVolume = 0.5f;
    // The close-up plays the music quieter.
    static constexpr const char* PlantCloseupSceneName = "PlantCloseup";
    static constexpr float PlantCloseupMusicFactor = 0.6f;
    static constexpr float ResetCrossfadeSeconds = 0.5f;

    // --- scene data ---
    Platform::Audio::AudioClip ButtonPressSound;
    Platform::Audio::AudioClip CardFlippedSound;
    Platform::Audio::AudioClip PaperShuffleSound;
    Platform::Audio::AudioClip GainDogTreatsSound;
    Platform::Audio::AudioClip MainGameTheme;
    Platform::Audio::AudioClip PolaroidViewSound;
    Platform::Audio::AudioClip stampSound;
    Platform::Engine::Ref<Platform::Audio::AudioSource> AudioClipPlayer;
    std::shared_ptr<Platform::Audio::AudioMixer> MainAudioMixer;

    void InstallBindings(Platform::DI::Container& container) override;
    // The game manager, as the keeper of the stored volumes.
    void InjectDependencies(std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> gameManager);

    void OnNotifyGameEvent(GameEventType type) override;

    // The stored music volume (x 0.6 in "PlantCloseup").
    void PlayMainMusic();
    // Starts the music source when it is silent, then sets "Music Volume".
    void ChangeMusicVolume(float volume);
    void ChangeSoundVolume(float volume);
    void PlayButtonSoundOnce();
    // A one-shot on the effects source: overlapping ones all sound, none interrupts the music.
    void PlaySoundOnce(const Platform::Audio::AudioClip& clip);
    // Stops the music, sets its clip, starts it.
    void InstantSwapMusicTo(const Platform::Audio::AudioClip& clip);
    // Stops a crossfade in progress and starts a new one: the music source's own volume from full
    // down to silence over `seconds`, the swap, then up to full over `seconds`.
    void CrossfadeMusicTo(const Platform::Audio::AudioClip& clip, float seconds);
    // Nothing when `clip` already is the music's clip.
    void CrossfadeMusicIfNecessary(const Platform::Audio::AudioClip& clip, float seconds);
    void ResetMusic();
    void ResetMusicCrossfade();
    // Stops a crossfade in progress where it is.
    void ResetCrossfade();

    // The music source (taken when the service starts).
    Platform::Audio::AudioSource* MusicPlayer() const { return musicPlayer_.Get(); }
    bool IsCrossfading() const { return crossfade_.has_value(); }

protected:
    void Start() override;
    void Update() override;

private:
    struct Crossfade {
        Platform::Audio::AudioClip clip;
        float seconds = 0;
        float counter = 0;
        bool swapped = false;
    };

    void SetMixerLevel(const char* parameter, float volume);
    float StoredMusicVolume() const;
    float StoredSoundVolume() const;
    void StepCrossfade(float deltaSeconds);

    std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> gameManager_;
    Platform::Engine::Ref<Platform::Audio::AudioSource> musicPlayer_;
    std::optional<Crossfade> crossfade_;
};

// AudioHelper on the context's object with its scene data: the music source on that object (output
// "Music", looping the main theme), the effects source on its child "AudioClipPlayer" (output "SFX"),
// the seven clips by their media-catalogue keys, and a fresh "MainAudioMixer". Added before the game
// manager, it is the observer the game manager finds on its object.
AudioHelper& AddAudioHelper(Platform::Engine::Context& context);
