/*
 * Connects the breathing scene's events to sound and to the early exit. The audio control needs
 * InjectDependencies before its other methods, as they use the helper without a check.
 */
#include "game/Kindness/BreathingControls.h"

#include "game/Hub/Audio/AudioHelper.h"
#include "game/Kindness/BreathingSettings.h"
#include "game/Util/MetricsLog.h"
#include "game/ValueObjects/GameEvent.h"

#include <stdexcept>

namespace Orvane::Tessary::KindnessActivities::Breathing {

void BreathingSkipButton::SkipExercise() {
    // The channel is optional; the early exit is recorded with or without it, after its responses
    // have run.
    if (endOfExercise)
        endOfExercise->Raise();
    MetricsLog::Event("KindnessActivityPerformed",
                      {{"ActivityType", std::string("Breathing")}, {"ExitEarly", std::string("Y")}});
}

void BreathingAudioControl::InjectDependencies(std::shared_ptr<AudioHelper> audio) {
    // Refusing null here makes a missing binding show up at setup and not at the first sound.
    if (!audio)
        throw std::invalid_argument("BreathingAudioControl needs the audio helper");
    audio_ = std::move(audio);
}

void BreathingAudioControl::PlayStartExerciseAudioClip() {
    if (settings)
        audio_->PlaySoundOnce(settings->StartExercise);
}

void BreathingAudioControl::PlayEndExerciseAudioClip() {
    if (settings)
        audio_->PlaySoundOnce(settings->EndExercise);
}

void BreathingAudioControl::PlayInhaleBeginAudioClip() {
    if (settings)
        audio_->PlaySoundOnce(settings->InhaleBegin);
}

void BreathingAudioControl::PlayExhaleBeginAudioClip() {
    if (settings)
        audio_->PlaySoundOnce(settings->ExhaleBegin);
}

void BreathingAudioControl::PlayAmbientMusic() {
    if (settings)
        audio_->CrossfadeMusicTo(settings->Ambience, AmbientCrossfadeSeconds);
}

void BreathingAudioControl::StopAmbientMusic() {
    // Needs no settings, unlike the methods that pick a clip.
    audio_->ResetMusicCrossfade();
}

} // namespace Orvane::Tessary::KindnessActivities::Breathing
