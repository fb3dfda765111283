/*
 * Hands the hub's audio components the mixer groups and the audio helper they work with. The
 * installer binds itself into the container, and injection passes it on to the component that
 * routes an audio source. Injection has to come before Start or a click, since those read the
 * members it fills.
 */
#include "game/Hub/Audio/AudioMixerInstaller.h"

#include "game/Hub/Audio/AudioHelper.h"
#include "platform/Audio/AudioMixer.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Engine/GameObject.h"

#include <stdexcept>
#include <string>

void AudioMixerInstaller::InstallBindings(Platform::DI::Container& container) {
    // Bound without ownership, so the container does not delete this component.
    container.Bind<AudioMixerInstaller>().FromInstance(Platform::Engine::NonOwning(*this));
}

void SetMixerGroupForAudioSource::InjectDependencies(std::shared_ptr<AudioMixerInstaller> mixers) {
    switch (mixerType) {
    case MixerType::Music:
        mixer_ = mixers->MusicMixer();
        return;
    case MixerType::SFX:
        mixer_ = mixers->SFXMixer();
        return;
    }
    // Reached by a number outside the enum, such as a stored 2.
    throw std::logic_error("SetMixerGroupForAudioSource: no mixer group for the mixer type " +
                           std::to_string(static_cast<int>(mixerType)));
}

void SetMixerGroupForAudioSource::Start() {
    if (auto* source = GetGameObject().GetComponent<Platform::Audio::AudioSource>())
        source->SetOutputGroup(mixer_);
}

void ChangeMusicOnStart::InjectDependencies(std::shared_ptr<AudioHelper> audio) {
    audio_ = audio.get();
}

void ChangeMusicOnStart::Start() {
    if (audio_)
        audio_->CrossfadeMusicIfNecessary(music, CrossfadeSeconds);
}

void ResetMusicOnClick::InjectDependencies(std::shared_ptr<AudioHelper> audio) {
    audio_ = audio.get();
}

void ResetMusicOnClick::OnPointerClick(Platform::Engine::UI::PointerEventData&) {
    if (audio_)
        audio_->ResetMusicCrossfade();
}
