#pragma once
// The regular reward screens: the modal screens on which the reward service shows rewards.
//
//   RegularRewardRender         one reward line: title, picture (aspect kept) and the optional count,
//                               description and source fields
//   BaseRegularRewardScreen     fills the screen from displayable rewards in the background, line by
//                               line as each reward's lines are ready; a refill cancels the fill under
//                               way (it stops after the reward it awaits) and starts from empty
//   RegularRewardScreenSingle   one line: the first entry after a reset; a further entry is dropped,
//                               the first dropped one of a fill logs a warning
//   RegularRewardScreenMultiple a line per entry, made from its line template through the object
//                               factory, reset and reused by a refill; lines not used are hidden
//
// A reward whose lines fail ends the fill there (logged); the lines shown so far stay.

// The injected types whole: whoever adds the components injects them.
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/RewardService/IReward.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/DisplayableScreen/DisplayableScreenRoot.h"
#include "platform/Async/Cancellation.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>
#include <optional>
#include <vector>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Image;
class Text;
} // namespace UI
} // namespace Platform::Engine

namespace Orvane::Tessary::RewardService::UI {

using Entry = IRegularDisplayableReward::Entry;

class RegularRewardRender final : public Platform::Engine::Component {
public:
    static constexpr const char* CountFormat = "X {0}";

    Platform::Engine::Ref<Platform::Engine::UI::Text> title;
    Platform::Engine::Ref<Platform::Engine::UI::Image> image;
    // Optional fields: a line template may leave any of them out.
    Platform::Engine::Ref<Platform::Engine::UI::Text> description;
    Platform::Engine::Ref<Platform::Engine::UI::Text> sourceOrArtist;
    Platform::Engine::Ref<Platform::Engine::UI::Text> count;

    void Reset();
    void Display(const Entry& entry);

protected:
    void Awake() override;
};

class BaseRegularRewardScreen : public ::Orvane::Tessary::UI::DisplayableScreen::DisplayableScreenRoot {
public:
    static constexpr const char* NoRewardsWarning = "Tried to display 0 rewards!";

    void InjectDependencies(Platform::DI::Optional<Telemetry::IBackend> telemetry);

    // Empties the screen and starts filling it; returns at once.
    void ResetAndPopulateFrom(const DisplayableRewardList& rewards);
    // The fill itself.
    Platform::Async::Task<void> PopulateFromAsync(DisplayableRewardList rewards,
                                                  Platform::Async::CancellationToken token);

    virtual void Reset() = 0;
    virtual void Display(const Entry& entry) = 0;

protected:
    void OnDestroy() override;
    void Warn(const std::string& message) const;

    std::optional<Platform::Async::CancellationTokenSource> cancellationTokenSource_;
    std::shared_ptr<Telemetry::IBackend> telemetry_;

private:
    static Platform::Async::Task<void> Fill(Platform::Engine::Ref<BaseRegularRewardScreen> self,
                                            DisplayableRewardList rewards,
                                            Platform::Async::CancellationToken token,
                                            std::shared_ptr<Telemetry::IBackend> telemetry);
};

class RegularRewardScreenSingle final : public BaseRegularRewardScreen {
public:
    static constexpr const char* MultipleWarning =
        "Single reward display screen was called upon with multiple rewards!";

    Platform::Engine::Ref<RegularRewardRender> rewardRenderer;

    void InjectDependencies(Platform::DI::Optional<Telemetry::IBackend> telemetry);
    void Reset() override;
    void Display(const Entry& entry) override;

    bool IsDisplaying() const { return isDisplaying_; }

private:
    bool isDisplaying_ = false;
    bool didWarnForMultipleAlready_ = false;
};

class RegularRewardScreenMultiple final : public BaseRegularRewardScreen {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> container;
    Platform::Engine::Template entryTemplate; // its root carries a RegularRewardRender

    void InjectDependencies(Platform::DI::Optional<Telemetry::IBackend> telemetry,
                            std::shared_ptr<DependencyInjection::SceneObjectFactory> objectFactory);
    void Reset() override;
    void Display(const Entry& entry) override;

    int NumActiveRenderers() const { return numActiveRenderers_; }
    const std::vector<Platform::Engine::Ref<RegularRewardRender>>& RewardRenderers() const {
        return rewardRenderers_;
    }

private:
    int numActiveRenderers_ = 0;
    std::vector<Platform::Engine::Ref<RegularRewardRender>> rewardRenderers_;
    std::shared_ptr<DependencyInjection::SceneObjectFactory> objectFactory_;
};

} // namespace Orvane::Tessary::RewardService::UI
