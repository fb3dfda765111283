#pragma once
// Dialogue::Commands::AudioController: the dialogue's sounds. While enabled it holds the commands
// preloadAudio (starts loading a clip), playAudio (awaits the clip, stops what plays, then plays it
// looping or once and lets the dialogue go on) and stopAudio; at every dialogue end it stops the
// source and releases the loaded clips, as it does when disabled. Clips are catalogue keys of kind
// AudioClip, named by clipList; a name the list lacks is reported (Error) by the clip cache and plays
// nothing, though what played is stopped all the same.

#include "game/Dialogue/Commands/DialogueWait.h"
#include "game/Util/CachedAssetDict.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Yarn/Registration.h"

#include "game/Telemetry/IBackend.h"
#include "platform/Yarn/DialogueRunner.h"
#include <memory>
#include <string>
#include <vector>

namespace Platform::Audio {
class AudioSource;
}

namespace Orvane::Tessary::Dialogue::Commands {

// One clip of clipList: its name in scripts and its catalogue key.
struct Audio final : CachedAddressableDict<std::string>::IElement {
    std::string name;
    Platform::Assets::AssetReference clip;
    Audio(std::string n, std::string key)
        : name(std::move(n)), clip{std::move(key), Platform::Assets::AssetKind::AudioClip} {}
    std::string Key() const override { return name; }
    Platform::Assets::AssetReference AssetRef() const override { return clip; }
};

class AudioController final : public Platform::Engine::Component {
public:
    static constexpr const char* CacheName = "Dialogue Audio Clip";

    Platform::Engine::Ref<Platform::Audio::AudioSource> dialogueAudioSource;
    std::vector<Audio> clipList; // read when the component is created

    void InjectDependencies(std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                            std::shared_ptr<Telemetry::IBackend> telemetry,
                            std::shared_ptr<Platform::Assets::Loader> loader);

    const CachedAddressableDict<std::string>& ClipCache() const { return *clipCache_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Async::Task<void> PlayAudio(bool looping, std::string clipName);
    void StopAudio();

    std::shared_ptr<Platform::Yarn::DialogueRunner> runner_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    std::unique_ptr<CachedAddressableDict<std::string>> clipCache_;
    std::vector<Platform::Yarn::Registration> commands_;
    Platform::Subscription dialogueEnds_;
    DialogueWait waits_;
};

} // namespace Orvane::Tessary::Dialogue::Commands
