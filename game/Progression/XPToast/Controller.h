#pragma once
// XPToast::Controller: the toast's root and logic. It keeps the last gain (`SetData`), asks its view
// to show or hide, and when the view reports the toast fully shown it waits `showTimeInSeconds` and
// asks it to slide out. Each report starts its own wait, and every wait ends with the toast (its
// destroy token): none calls in after the scene closed. An installer of the toast's object context
// that binds itself, so the view inside receives it as IController.

#include "game/Progression/IProgression.h"
#include "game/Progression/XPToast/IController.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Contexts.h"

#include <memory>
#include <optional>

namespace Orvane::Tessary::XPToast {

class Controller final : public Platform::Engine::ComponentInstaller, public IController {
public:
    float showTimeInSeconds = 2.0f;

    void InstallBindings(Platform::DI::Container& container) override;
    void InjectDependencies(Platform::DI::Optional<PlayerState::IProgression> progression);

    void SetData(const PlayerState::IProgression::IXPGainMessage& message);
    // Slides in.
    void Show();
    // Jumps to hidden.
    void Hide();
    void RequestState(IController::State state);

    Platform::Subscription OnDataUpdated(std::function<void()> handler) override;
    Platform::Subscription OnStateRequested(std::function<void(IController::State)> handler) override;
    uint32_t XPAmount() const override;
    uint32_t XPToNextLevel() const override;
    float ProgressToNextLevel() const override;
    bool LevelGained() const override;
    RewardType Reward() const override;
    void AnimationStateReached(IController::State state) override;

private:
    // The gain's figures, copied: the message lives only while it is raised.
    struct GainData {
        uint32_t previousLevel = 0;
        float previousProgress = 0;
        uint32_t previousXP = 0;
        uint32_t xpAmount = 0;
    };

    std::shared_ptr<PlayerState::IProgression> progressionTracker_;
    std::optional<GainData> xpData_;
    Platform::Event<> onDataUpdated_;
    Platform::Event<IController::State> onStateRequested_;
};

} // namespace Orvane::Tessary::XPToast
