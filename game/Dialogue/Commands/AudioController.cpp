#include "game/Dialogue/Commands/AudioController.h"

#include "game/Telemetry/IBackend.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Yarn/DialogueRunner.h"

namespace Orvane::Tessary::Dialogue::Commands {

void AudioController::InjectDependencies(std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                                         std::shared_ptr<Telemetry::IBackend> telemetry,
                                         std::shared_ptr<Platform::Assets::Loader> loader) {
    runner_ = std::move(runner);
    telemetry_ = std::move(telemetry);
    loader_ = std::move(loader);
}

void AudioController::Awake() {
    clipCache_ = std::make_unique<CachedAddressableDict<std::string>>(*telemetry_, CacheName, *loader_);
    clipCache_->Setup(clipList);
}

void AudioController::OnEnable() {
    commands_.push_back(runner_->AddCommandHandler(
        "preloadAudio", [this](std::string clipName) { clipCache_->Preload(clipName); }));
    commands_.push_back(runner_->AddCommandHandler("playAudio", [this](bool looping, std::string clipName) {
        return PlayAudio(looping, std::move(clipName));
    }));
    commands_.push_back(runner_->AddCommandHandler("stopAudio", [this] { StopAudio(); }));
    dialogueEnds_ = runner_->OnDialogueComplete.Add([this] {
        waits_.EndAll();
        StopAudio();
        clipCache_->UnloadAll();
    });
}

void AudioController::OnDisable() {
    commands_.clear();
    dialogueEnds_.Reset();
    waits_.EndAll();
    clipCache_->UnloadAll();
}

void AudioController::StopAudio() {
    if (auto* source = dialogueAudioSource.Get())
        source->Stop();
}

Platform::Async::Task<void> AudioController::PlayAudio(bool looping, std::string clipName) {
    Platform::Engine::Ref<AudioController> self = this;
    const uint64_t ticket = waits_.Begin();
    auto clip = co_await clipCache_->Load(clipName);
    AudioController* controller = self.Get();
    if (!controller || !controller->waits_.Holds(ticket))
        co_return; // disabled, destroyed or the dialogue ended while the clip loaded
    auto* source = controller->dialogueAudioSource.Get();
    if (!source)
        co_return;
    if (source->IsPlaying())
        source->Stop();
    if (!clip)
        co_return;
    source->SetLoop(looping);
    source->SetClip(Platform::Audio::AudioClip::FromKey(clip->Key));
    source->Play();
}

} // namespace Orvane::Tessary::Dialogue::Commands
