#pragma once
// KindClippingsAlertChecker: at its start, asks whether a personal reward waits to be claimed (the
// player's own referrals exceed the last claimed rung) and announces RewardsFound when one does.
// The redeemed-a-code entry is not counted; community rewards are never announced.

#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"

#include <memory>

class GameManager;
namespace Orvane::Tessary::Network::Voucher {
class IManager;
}

namespace Orvane::Tessary::SpecialEvents::KindClippings {

class KindClippingsAlertChecker final : public Platform::Engine::Component {
public:
    static constexpr int32_t MaxGoal = 5;

    static Platform::Event<>& RewardsFound();

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager,
                            Platform::DI::Optional<Network::Voucher::IManager> vouchers);

    // Starts the check; a failure is reported as unhandled and announces nothing.
    void CheckForRewards();
    Platform::Async::Task<bool> FoundPersonalReward();
    Platform::Async::Task<bool> FoundCommunityReward();

protected:
    void Start() override;

private:
    Platform::Async::Task<void> Check();

    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Network::Voucher::IManager> vouchers_;
};

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
