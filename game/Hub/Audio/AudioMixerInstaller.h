#pragma once
// The mixer groups of a scene and the small audio components that use the audio service.
//   AudioMixerInstaller           a scene installer: the "Music" and "SFX" groups, bound as itself
//   SetMixerGroupForAudioSource   routes the audio source on its object to one of those groups
//   ChangeMusicOnStart            crossfades to its clip (0.5 s) when its scene starts, unless it plays
//   ResetMusicOnClick             a tap crossfades back to the main theme

#include "platform/Audio/AudioClip.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/UI/EventSystem.h"

#include <cstdint>
#include <memory>

namespace Platform::Audio {
class AudioMixerGroup;
}

class AudioHelper;

class AudioMixerInstaller final : public Platform::Engine::ComponentInstaller {
public:
    std::shared_ptr<Platform::Audio::AudioMixerGroup> musicMixer;
    std::shared_ptr<Platform::Audio::AudioMixerGroup> sfxMixer;

    const std::shared_ptr<Platform::Audio::AudioMixerGroup>& MusicMixer() const { return musicMixer; }
    const std::shared_ptr<Platform::Audio::AudioMixerGroup>& SFXMixer() const { return sfxMixer; }

    void InstallBindings(Platform::DI::Container& container) override;
};

class SetMixerGroupForAudioSource final : public Platform::Engine::Component {
public:
    enum class MixerType : uint8_t { Music = 0, SFX = 1 };

    MixerType mixerType = MixerType::SFX;

    // Takes the group of `mixerType`; another value throws std::logic_error.
    void InjectDependencies(std::shared_ptr<AudioMixerInstaller> mixers);

    const std::shared_ptr<Platform::Audio::AudioMixerGroup>& Mixer() const { return mixer_; }

protected:
    void Start() override;

private:
    std::shared_ptr<Platform::Audio::AudioMixerGroup> mixer_;
};

class ChangeMusicOnStart final : public Platform::Engine::Component {
public:
    static constexpr float CrossfadeSeconds = 0.5f;

    Platform::Audio::AudioClip music;

    void InjectDependencies(std::shared_ptr<AudioHelper> audio);

protected:
    void Start() override;

private:
    Platform::Engine::Ref<AudioHelper> audio_;
};

class ResetMusicOnClick final : public Platform::Engine::Component,
                                public Platform::Engine::UI::IPointerClickHandler {
public:
    void InjectDependencies(std::shared_ptr<AudioHelper> audio);
    void OnPointerClick(Platform::Engine::UI::PointerEventData& e) override;

private:
    Platform::Engine::Ref<AudioHelper> audio_;
};
