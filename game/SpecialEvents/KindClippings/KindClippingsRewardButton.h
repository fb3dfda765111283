#pragma once
// KindClippingsRewardButton: one rung of a reward ladder. Its state is recomputed from the stored
// record and the manager's counts whenever a claim or a refresh is announced: only the next rung of a
// ladder can be claimable, and a rung with a threshold of 0 never is. A claim stores the rung, then
// announces Refreshed and RewardClaimed. Personal rung 1 also unlocks the configured plant card,
// provided the Monstera card's first stage is claimed; otherwise it opens the error popup of the
// ShowErrorPopup on its object and stores nothing. Other rungs grant nothing beyond the claim.

#include "game/SpecialEvents/KindClippings/KindClippingsTypes.h"
#include "game/UI/OnButtonBase.h"
#include "platform/Engine/Template.h"

#include <cstdint>
#include <memory>

class EventSaveData;

namespace Orvane::Tessary::SpecialEvents::KindClippings {

class KindClippingsRewardButton final : public OnButtonBase, public IRewardClaimer {
public:
    static constexpr int MonsteraId = 0;
    static constexpr const char* ClaimedEvent = "KindClippings_RewardClaimed";

    // Raised after any claim.
    static Platform::Event<>& Refreshed();
    // Raised after any claim, with the claimed ladder.
    static Platform::Event<RewardMode>& RewardClaimed();

    RewardMode mode = RewardMode::Personal;
    int32_t goalNumber = 1;

    // What personal rung 1 unlocks, and where its popups go.
    int plantCardID = 6;
    Platform::Engine::Ref<Platform::Engine::GameObject> canvas;
    Platform::Engine::Template newPlantDialogue;
    Platform::Engine::Template fullCardImage;
    Platform::Engine::Template confirmation;

    void
    InjectDependencies(Platform::DI::Optional<GameManager> gameManager,
                       std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory);

    RewardState State() const override { return state_; }
    Platform::Event<RewardState>& StateChanged() override { return stateChanged_; }

    void CheckState();
    uint32_t GetGoal() const;
    uint32_t GetCurrentValue() const;
    void ClaimPrize();
    int32_t ModeIndex() const { return static_cast<int32_t>(mode); }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnPressed() override;

private:
    bool UnlockFirstReward();

    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    RewardState state_ = RewardState::Locked;
    Platform::Event<RewardState> stateChanged_;
    Platform::Subscription refreshed_;
    Platform::Subscription updated_;
};

} // namespace Orvane::Tessary::SpecialEvents::KindClippings
