/*
 * Creates the game's mixer from its catalogue key on request.
 */
#include "game/Hub/Audio/MainAudioMixer.h"

#include "platform/Audio/AudioMixer.h"

std::shared_ptr<Platform::Audio::AudioMixer> MainAudioMixer::Create() {
    return Platform::Audio::AudioMixer::FromKey(Name);
}
