#pragma once
// StoryBeats::Manager: the storylines the game knows (its references) matched with the configuration's
// beats. The map is built at construction from the configuration as it stands (the defaults or the
// cache: offline it may never become ready) and built again, replacing it, when the configuration is
// ready. One beat plays at a time; a beat whose dialogue cannot start counts nothing.

#include "game/StoryBeats/IManager.h"
#include "platform/DI/Interfaces.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Tessary::Analytics {
class IService;
}
namespace Orvane::Tessary::Config {
class IContainer;
class ConfigRoot;
} // namespace Orvane::Tessary::Config
namespace Orvane::Tessary::Dialogue {
class IDialogueManager;
}
namespace Orvane::Tessary::Telemetry {
class IBackend;
}

namespace Orvane::Tessary::StoryBeats {

class ISaveData;

class Manager final : public IManager {
public:
    struct StorylineData {
        StorylineReference Reference;
        std::vector<std::string> Beats; // dialogue node names, one per beat
        int CurrentBeat = -1;           // the last released beat, below the number of beats
    };

    using Dependencies = Platform::DI::Deps<ISaveData, Config::IContainer, Dialogue::IDialogueManager,
                                            Platform::DI::Optional<Telemetry::IBackend>, Analytics::IService>;
    Manager(std::vector<StorylineReference> storylineReferences, std::shared_ptr<ISaveData> saveData,
            std::shared_ptr<Config::IContainer> config, std::shared_ptr<Dialogue::IDialogueManager> dialogue,
            Platform::DI::Optional<Telemetry::IBackend> telemetry,
            std::shared_ptr<Analytics::IService> analytics);
    ~Manager() override;

    void PlayNextBeatFor(const StorylineReference& storyline) override;
    bool BeatsRemainingFor(const StorylineReference& storyline) override;
    Platform::Subscription
    OnBeatsRemainingChanged(std::function<void(const StorylineReference&, bool)> handler) override;
    bool UserEntitledTo(const StorylineReference& storyline) override;
    Platform::Subscription
    OnUserEntitlementsChanged(std::function<void(const StorylineReference&, bool)> handler) override;
    Platform::Subscription OnNoMoreBeatsLeft(std::function<void(const StorylineReference&)> handler) override;

    const std::map<std::string, StorylineData>& StorylineMap() const { return storylineMap_; }

private:
    void SetUp(const Config::ConfigRoot& config);
    void BeatFinished();
    void LogError(const std::string& message) const;

    std::shared_ptr<ISaveData> saveData_;
    std::shared_ptr<Config::IContainer> config_;
    std::shared_ptr<Dialogue::IDialogueManager> dialogue_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::vector<StorylineReference> storylineReferences_;
    std::map<std::string, StorylineData> storylineMap_;
    std::optional<StorylineReference> currentStorylineRef_;
    Platform::Subscription beatFinished_;
    Platform::Event<const StorylineReference&, bool> beatsRemainingChanged_;
    Platform::Event<const StorylineReference&, bool> userEntitlementsChanged_; // nothing raises it
    Platform::Event<const StorylineReference&> noMoreBeatsLeft_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Orvane::Tessary::StoryBeats
