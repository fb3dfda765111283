#pragma once
// MilestoneUnlockController: on the woodlands map, catches the player up with the community's
// milestones. `MapUnlockState` (the save data) counts the milestones whose unlock the player has
// received; each milestone the community count has reached beyond it is granted once (under
// "woodlands_exploration_{index}"), shown, its clouds parted, Fern's milestone words played, and only
// then is the state advanced. A participant gets the permanent and the live rewards with all of that;
// a non-participant gets only the permanent rewards and the parted clouds, and only after the
// expedition has ended.
//
// Every exit of a live unlock releases the busy mark and the click blocker; a failed step is logged
// and leaves `MapUnlockState` as it was, so the next visit replays the unlock without granting again.
// A milestone index past a reward table takes nothing from it (logged); the groups never start below
// 0 whatever the save file holds.

#include "game/RewardService/Types/Rewards.h"
#include "game/Woodlands/EventProgress.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"

#include <memory>
#include <optional>
#include <vector>

namespace Platform::Core {
class IClock;
}
namespace Orvane::Tessary::BusyService {
class IManager;
}
namespace Orvane::Tessary::Dialogue {
class IDialogueManager;
}
namespace Orvane::Tessary::UI::Modal {
class IScreenTemplates;
class IManager;
} // namespace Orvane::Tessary::UI::Modal
namespace Orvane::Tessary::RewardService {
class IManager;
}
namespace Orvane::Tessary::Config {
class IContainer;
}
namespace Orvane::Tessary::Analytics {
class IService;
}

namespace Orvane::Tessary::Woodlands {

class ISaveData;
class IResources;
namespace Map {
class IClouds;
}

class MilestoneUnlockController final : public Platform::Engine::Component {
public:
    using RewardRow = std::vector<std::shared_ptr<Model::Shared::Rewards::IReward>>;

    // The permanent rewards, one row per milestone index: the map's sections 1 to 3, and with the
    // second the woodlands' building and its room 40005.
    static const std::vector<RewardRow>& PermanentMilestoneRewards();

    static bool PlayerHasPendingUnlocks(const ISaveData& saveData,
                                        const std::optional<EventProgress>& progress);
    static Platform::Async::Task<bool>
    PlayerHasPendingUnlocks(std::shared_ptr<ISaveData> saveData,
                            std::shared_ptr<IEventProgressSource> progressSource);

    void InjectDependencies(std::shared_ptr<BusyService::IManager> busy, std::shared_ptr<Map::IClouds> clouds,
                            std::shared_ptr<Dialogue::IDialogueManager> dialogue,
                            std::shared_ptr<IEventProgressSource> progressSource,
                            std::shared_ptr<UI::Modal::IScreenTemplates> templates,
                            std::shared_ptr<UI::Modal::IManager> modals,
                            std::shared_ptr<RewardService::Types::RewardConversionFactory> converter,
                            std::shared_ptr<RewardService::IManager> rewards,
                            std::shared_ptr<ISaveData> saveData, std::shared_ptr<Config::IContainer> config,
                            std::shared_ptr<IResources> resources,
                            Platform::DI::Optional<Analytics::IService> analytics,
                            Platform::DI::Optional<Platform::Core::IClock> clock);

    // Whether an unlock runs now.
    bool Unlocking() const { return unlocking_; }
    void TryToUnlock();

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The live unlock's steps after the grant (a coroutine of its own; see the .cpp).
    Platform::Async::Task<void>
    LiveUnlock(EventProgress progress,
               std::vector<std::vector<std::shared_ptr<RewardService::IReward>>> groups);

private:
    // The groups of the pending milestones, from MapUnlockState (at least 0) up to the progress's index.
    std::vector<std::vector<std::shared_ptr<RewardService::IReward>>>
    PendingGroups(const EventProgress& progress, bool permanentOnly) const;
    void Grant(const std::vector<std::vector<std::shared_ptr<RewardService::IReward>>>& groups, int32_t from);
    bool TryPostEventUnlock();

    std::shared_ptr<BusyService::IManager> busy_;
    std::shared_ptr<Map::IClouds> clouds_;
    std::shared_ptr<Dialogue::IDialogueManager> dialogue_;
    std::shared_ptr<IEventProgressSource> progressSource_;
    std::shared_ptr<UI::Modal::IScreenTemplates> templates_;
    std::shared_ptr<UI::Modal::IManager> modals_;
    std::shared_ptr<RewardService::Types::RewardConversionFactory> converter_;
    std::shared_ptr<RewardService::IManager> rewards_;
    std::shared_ptr<ISaveData> saveData_;
    std::shared_ptr<Config::IContainer> config_;
    std::shared_ptr<IResources> resources_;
    std::shared_ptr<Analytics::IService> analytics_;
    std::shared_ptr<Platform::Core::IClock> clock_;
    std::optional<EventProgress> lastReceivedProgress_;
    std::optional<EventProgress> progressBeingProcessed_;
    bool unlocking_ = false;
    Platform::Subscription progressChanged_, busyChanged_;
};

} // namespace Orvane::Tessary::Woodlands
