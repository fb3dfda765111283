#pragma once
// RewardService::Manager: the reward service over the modal stack, the claim store and the default
// reward screens (given in that order); it keeps no other state.
//
// RewardService::Installer binds, in the project-wide context (the claim store it needs is there): the
// default screens it is given as UI::IScreenTemplates, the Manager by its interfaces, the RewardFactory,
// the reward conversion factory over the game's reward types (each single, made on first use), the
// building collection source the building and room rewards grant through, and the woodlands map's
// sections (empty) unless they are bound already.

#include "game/RewardService/IManager.h"
#include "game/RewardService/UI/IScreenTemplates.h"
#include "platform/DI/Interfaces.h"

#include <memory>

namespace Orvane::Tessary::NonceService {
class IManager;
}

namespace Orvane::Tessary::RewardService {

class Manager final : public IManager {
public:
    using Dependencies = Platform::DI::Deps<::Orvane::Tessary::UI::Modal::IManager, NonceService::IManager,
                                            UI::IScreenTemplates>;
    Manager(std::shared_ptr<::Orvane::Tessary::UI::Modal::IManager> modalManager,
            std::shared_ptr<NonceService::IManager> nonceService,
            std::shared_ptr<UI::IScreenTemplates> templates);

    using IManager::DisplayWithoutGranting;
    using IManager::GrantAndDisplay;
    using IManager::GrantWithoutDisplaying;

    Task GrantAndDisplay(const RewardList& rewards) override;
    Task GrantAndDisplay(const Nonce& nonce, const RewardList& rewards) override;
    Task GrantAndDisplayOn(const std::optional<Nonce>& nonce, const RewardList& rewards,
                           const AnyScreenTemplate& screen, ScreenCallback callback) override;
    Task DisplayWithoutGranting(const RewardList& rewards) override;
    Task DisplayWithoutGrantingOn(const RewardList& rewards, const AnyScreenTemplate& screen,
                                  ScreenCallback callback) override;
    void GrantWithoutDisplaying(const RewardList& rewards) override;
    void GrantWithoutDisplaying(const Nonce& nonce, const RewardList& rewards) override;

private:
    Task Display(const RewardList& rewards, const AnyScreenTemplate* screen, const ScreenCallback& callback);

    std::shared_ptr<::Orvane::Tessary::UI::Modal::IManager> modalManager_;
    std::shared_ptr<NonceService::IManager> nonceService_;
    std::shared_ptr<UI::IScreenTemplates> templates_;
};

// The default reward screens as given to the installer.
class ScreenTemplates final : public UI::IScreenTemplates {
public:
    using Screen = ::Orvane::Tessary::UI::Modal::ScreenTemplate<UI::BaseRegularRewardScreen>;
    ScreenTemplates(Screen single, Screen multiple)
        : single_(std::move(single)), multiple_(std::move(multiple)) {}
    Screen RegularRewardScreenSingle() const override { return single_; }
    Screen RegularRewardScreenMultiple() const override { return multiple_; }

private:
    Screen single_;
    Screen multiple_;
};

class Installer final : public Platform::DI::Installer {
public:
    // The shipped screens (RewardScreens::Shipped) unless given.
    Installer();
    explicit Installer(std::shared_ptr<UI::IScreenTemplates> templates) : templates_(std::move(templates)) {}
    void InstallBindings(Platform::DI::Container& container) override;

private:
    std::shared_ptr<UI::IScreenTemplates> templates_;
};

} // namespace Orvane::Tessary::RewardService
