#pragma once
// The breathing scene's small controls.
//   BreathingSkipButton    ends the exercise early: raises the end channel (whose responses stop the
//                          trace) and records "KindnessActivityPerformed" with ExitEarly "Y"
//   BreathingAudioControl  the settings' sounds, once each on the clip player, and the ambient music

#include "platform/Engine/Component.h"

#include <memory>

class AudioHelper;
class GameEvent;

namespace Orvane::Tessary::KindnessActivities::Breathing {

struct JustBreatheSettings;

class BreathingSkipButton final : public Platform::Engine::Component {
public:
    std::shared_ptr<GameEvent> endOfExercise;

    void SkipExercise();
};

class BreathingAudioControl final : public Platform::Engine::Component {
public:
    static constexpr float AmbientCrossfadeSeconds = 0.5f;

    std::shared_ptr<const JustBreatheSettings> settings;

    void InjectDependencies(std::shared_ptr<AudioHelper> audio);

    void PlayStartExerciseAudioClip();
    void PlayEndExerciseAudioClip();
    void PlayInhaleBeginAudioClip();
    void PlayExhaleBeginAudioClip();
    void PlayAmbientMusic();
    void StopAmbientMusic();

private:
    std::shared_ptr<AudioHelper> audio_;
};

} // namespace Orvane::Tessary::KindnessActivities::Breathing
