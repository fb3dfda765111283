/*
 * Plays music on one source and effects as one-shots on another, and turns linear volumes into
 * mixer decibels. Two volumes stay apart: the player's level goes to the mixer, while a crossfade
 * moves only the music source's own volume, so neither overwrites the other. A fade's state lives
 * in crossfade_, and frame calls are switched on and off together with it. Start picks up the
 * music source; methods that need it look again when it is missing. AddAudioHelper wires the
 * sources, clips and mixer.
 */
#include "game/Hub/Audio/AudioHelper.h"

#include "game/Hub/Audio/MainAudioMixer.h"
#include "game/PlayerState/IProvider.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "platform/Audio/AudioMixer.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Audio = Platform::Audio;
namespace Engine = Platform::Engine;

// The floor keeps log10 away from zero, where it gives minus infinity. For example 0.5 gives 20 x
// -0.30103 = -6.02 dB and 1.5 is clamped to 1, or 0 dB. A NaN would pass through the clamp, so
// callers filter it with FiniteOr first.
float VolumeToDecibels(float volume) {
    return 20.0f * std::log10(std::clamp(volume, 0.0001f, 1.0f));
}

namespace {

// A volume that is no finite number (a damaged save) counts as the default.
float FiniteOr(float volume, float fallback) {
    // Infinity falls back as well, instead of being clamped to full volume.
    return std::isfinite(volume) ? volume : fallback;
}

} // namespace

void AudioHelper::InstallBindings(Platform::DI::Container& container) {
    container.Bind<AudioHelper>().FromInstance(Engine::NonOwning(*this));
}

void AudioHelper::InjectDependencies(std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> gameManager) {
    gameManager_ = std::move(gameManager);
}

void AudioHelper::Start() {
    musicPlayer_ = GetGameObject().GetComponent<Audio::AudioSource>();
    // Sets the levels directly; ChangeMusicVolume would also start a stopped source.
    SetMixerLevel(MixerVariableMusicVolume, StoredMusicVolume());
    SetMixerLevel(MixerVariableSFXVolume, StoredSoundVolume());
}

void AudioHelper::OnNotifyGameEvent(GameEventType type) {
    switch (type) {
    case GameEventType::ButtonClicked:
        PlaySoundOnce(ButtonPressSound);
        break;
    case GameEventType::CardFlipped:
        PlaySoundOnce(CardFlippedSound);
        break;
    case GameEventType::PaperShuffled:
        PlaySoundOnce(PaperShuffleSound);
        break;
    case GameEventType::SceneEntered:
        PlayMainMusic();
        break;
    }
}

void AudioHelper::PlayMainMusic() {
    float volume = StoredMusicVolume();
    if (App().Scenes().ActiveSceneName() == PlantCloseupSceneName)
        volume *= PlantCloseupMusicFactor;
    ChangeMusicVolume(volume);
}

void AudioHelper::ChangeMusicVolume(float volume) {
    if (!musicPlayer_)
        musicPlayer_ = GetGameObject().GetComponent<Audio::AudioSource>();
    if (musicPlayer_ && !musicPlayer_->IsPlaying())
        musicPlayer_->Play();
    SetMixerLevel(MixerVariableMusicVolume, FiniteOr(volume, DefaultMusicVolume));
}

void AudioHelper::ChangeSoundVolume(float volume) {
    SetMixerLevel(MixerVariableSFXVolume, FiniteOr(volume, DefaultSoundVolume));
}

void AudioHelper::PlayButtonSoundOnce() {
    PlaySoundOnce(ButtonPressSound);
}

void AudioHelper::PlaySoundOnce(const Audio::AudioClip& clip) {
    if (AudioClipPlayer)
        AudioClipPlayer->PlayOneShot(clip);
}

void AudioHelper::InstantSwapMusicTo(const Audio::AudioClip& clip) {
    if (!musicPlayer_)
        musicPlayer_ = GetGameObject().GetComponent<Audio::AudioSource>();
    if (!musicPlayer_)
        return;
    musicPlayer_->Stop();
    musicPlayer_->SetClip(clip);
    musicPlayer_->Play();
}

void AudioHelper::CrossfadeMusicTo(const Audio::AudioClip& clip, float seconds) {
    // Ends an older fade before its swap, so that fade's clip never plays. This happens even if
    // there is no source and the new request is dropped.
    ResetCrossfade();
    if (!musicPlayer_)
        musicPlayer_ = GetGameObject().GetComponent<Audio::AudioSource>();
    if (!musicPlayer_)
        return;
    // Full volume to begin with, whatever the source was at (a fade cut short included).
    musicPlayer_->SetVolume(1);
    crossfade_ = Crossfade{clip, seconds};
    SetFrameCalls(Engine::FrameCall::Update);
    // The first step belongs to this frame, as a routine started now would take it.
    StepCrossfade(App().Time().deltaTime);
}

void AudioHelper::CrossfadeMusicIfNecessary(const Audio::AudioClip& clip, float seconds) {
    if (!musicPlayer_)
        musicPlayer_ = GetGameObject().GetComponent<Audio::AudioSource>();
    if (musicPlayer_ && musicPlayer_->Clip() == clip)
        return;
    CrossfadeMusicTo(clip, seconds);
}

void AudioHelper::ResetMusic() {
    InstantSwapMusicTo(MainGameTheme);
}

void AudioHelper::ResetMusicCrossfade() {
    CrossfadeMusicTo(MainGameTheme, ResetCrossfadeSeconds);
}

void AudioHelper::ResetCrossfade() {
    crossfade_.reset();
    SetFrameCalls(Engine::FrameCall::None);
}

void AudioHelper::Update() {
    StepCrossfade(App().Time().deltaTime);
}

void AudioHelper::StepCrossfade(float deltaSeconds) {
    if (!crossfade_)
        return;
    // The source can go away during a fade; ending the fade also stops the frame calls.
    if (!musicPlayer_) {
        ResetCrossfade();
        return;
    }
    Crossfade& fade = *crossfade_;
    auto progress = [&fade] {
        // A length of zero counts as complete, which avoids dividing by it: the first step is
        // silent and the next one swaps.
        return fade.seconds > 0 ? std::clamp(fade.counter / fade.seconds, 0.0f, 1.0f) : 1.0f;
    };
    if (!fade.swapped) {
        // Tested before the step is added, so the last step may overshoot and the clamp makes it
        // exact silence. With 0.5 s and steps of 0.2 s the volumes are 0.6, 0.2 and 0; the fourth
        // step swaps.
        if (fade.counter <= fade.seconds) {
            fade.counter += deltaSeconds;
            musicPlayer_->SetVolume(1 - progress());
            return;
        }
        // Down to silence: the new clip, and straight on with its first step up.
        const Audio::AudioClip clip = fade.clip;
        InstantSwapMusicTo(clip);
        fade.swapped = true;
        fade.counter = 0;
    }
    // The way up ends at exactly 1 by the same overshoot, and the fade is cleared one step later.
    if (fade.counter <= fade.seconds) {
        fade.counter += deltaSeconds;
        musicPlayer_->SetVolume(progress());
        return;
    }
    ResetCrossfade();
}

void AudioHelper::SetMixerLevel(const char* parameter, float volume) {
    if (MainAudioMixer)
        MainAudioMixer->SetFloat(parameter, VolumeToDecibels(volume));
}

float AudioHelper::StoredMusicVolume() const {
    // Without an injected provider the default applies, so the service works before or without a
    // game manager.
    if (!gameManager_)
        return DefaultMusicVolume;
    return FiniteOr(gameManager_->GameState().MusicVolume, DefaultMusicVolume);
}

float AudioHelper::StoredSoundVolume() const {
    if (!gameManager_)
        return DefaultSoundVolume;
    return FiniteOr(gameManager_->GameState().SoundVolume, DefaultSoundVolume);
}

AudioHelper& AddAudioHelper(Engine::Context& context) {
    Engine::GameObject& object = context.GetGameObject();
    auto mixer = MainAudioMixer::Create();

    // On the helper's own object, where Start finds it; the effects source sits on a child so that
    // lookup cannot pick it.
    auto& music = object.AddComponent<Audio::AudioSource>();
    music.SetOutputGroup(mixer->FindGroup(MainAudioMixer::MusicGroup));
    music.SetLoop(true);
    auto& effects = object.CreateChild("AudioClipPlayer").AddComponent<Audio::AudioSource>();
    effects.SetOutputGroup(mixer->FindGroup(MainAudioMixer::SFXGroup));
    effects.SetPlayOnAwake(false);

    auto& helper = context.AddInstaller<AudioHelper>();
    helper.ButtonPressSound = Audio::AudioClip::FromKey("Audio/ButtonPress");
    helper.CardFlippedSound = Audio::AudioClip::FromKey("Audio/CardFlip");
    helper.PaperShuffleSound = Audio::AudioClip::FromKey("Audio/PaperShuffle");
    helper.GainDogTreatsSound = Audio::AudioClip::FromKey("Audio/GainDogTreats");
    helper.MainGameTheme = Audio::AudioClip::FromKey("Audio/MainGameTheme");
    helper.PolaroidViewSound = Audio::AudioClip::FromKey("Audio/PolaroidView");
    helper.stampSound = Audio::AudioClip::FromKey("Audio/Stamp");
    music.SetClip(helper.MainGameTheme);
    helper.AudioClipPlayer = &effects;
    // Moved last, because the group lookups above still need the mixer; from here the helper keeps
    // it alive.
    helper.MainAudioMixer = std::move(mixer);
    return helper;
}
