#pragma once
// RewardService::IManager: the one road by which the game gives the player rewards and shows them.
//
//   GrantWithoutDisplaying   grants each reward in list order; a failing Grant stops the list there and
//                            reaches the caller
//   GrantAndDisplay          grants, then shows the list (also when a claim key granted nothing, so a
//                            repeated trigger shows the rewards again without giving them twice)
//   DisplayWithoutGranting   shows only
// With a claim key (the first argument) the store is asked once for the whole list, and the list is
// granted only when the claim is new.
//
// Showing keeps the displayable rewards in their order and pushes the given template, else the single
// screen for 0 or 1 of them (rewards, not lines) and the multiple screen for more. A callback sees the
// created screen before it is filled. The returned task completes when the screen starts to hide, or
// when it is destroyed without a hide (a scene change); with no modal stack to push on it completes
// at once.
//
// The forms with a template are generic over the screen's type T: they forward to one virtual form
// whose callback takes the IDisplayableScreen; a created screen that is not a T is logged and the
// callback is skipped.

#include "game/NonceService/Nonce.h"
#include "game/RewardService/IReward.h"
#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "game/UI/Modal/IManager.h"
#include "platform/Async/Task.h"
#include "platform/DI/TypeName.h"

#include <functional>
#include <memory>
#include <optional>

namespace Orvane::Tessary::RewardService {

using ScreenCallback = std::function<void(::Orvane::Tessary::UI::DisplayableScreen::IDisplayableScreen&)>;
using AnyScreenTemplate = ::Orvane::Tessary::UI::Modal::ScreenTemplate<
    ::Orvane::Tessary::UI::DisplayableScreen::IDisplayableScreen>;

namespace Detail {
template <typename T>
std::string NameOf(const ::Orvane::Tessary::UI::Modal::ScreenTemplate<T>& screen) {
    return screen.IsValid() ? screen.Name() : std::string("(no template)");
}
// A callback on a T as one on any screen: a screen that is not a T is logged and skipped.
void ReportScreenOfAnotherType(const std::string& templateName, const std::string& wanted);
template <typename T>
ScreenCallback TypedCallback(const std::string& templateName, std::function<void(T&)> callback) {
    if (!callback)
        return {};
    return [templateName, callback = std::move(callback)](
               ::Orvane::Tessary::UI::DisplayableScreen::IDisplayableScreen& screen) {
        if (auto* typed = dynamic_cast<T*>(&screen))
            callback(*typed);
        else
            ReportScreenOfAnotherType(templateName, Platform::DI::TypeName<T>());
    };
}
} // namespace Detail

class IManager {
public:
    using Nonce = NonceService::Nonce;
    template <typename T>
    using Template = ::Orvane::Tessary::UI::Modal::ScreenTemplate<T>;
    using Task = Platform::Async::Task<void>;

    virtual ~IManager() = default;

    // --- the virtual forms: a list, an optional claim key, an optional template and callback
    virtual Task GrantAndDisplay(const RewardList& rewards) = 0;
    virtual Task GrantAndDisplay(const Nonce& nonce, const RewardList& rewards) = 0;
    virtual Task GrantAndDisplayOn(const std::optional<Nonce>& nonce, const RewardList& rewards,
                                   const AnyScreenTemplate& screen, ScreenCallback callback) = 0;
    virtual Task DisplayWithoutGranting(const RewardList& rewards) = 0;
    virtual Task DisplayWithoutGrantingOn(const RewardList& rewards, const AnyScreenTemplate& screen,
                                          ScreenCallback callback) = 0;
    virtual void GrantWithoutDisplaying(const RewardList& rewards) = 0;
    virtual void GrantWithoutDisplaying(const Nonce& nonce, const RewardList& rewards) = 0;

    // --- a list, on a template of the caller's
    template <typename T>
    Task GrantAndDisplay(const RewardList& rewards, const Template<T>& screen,
                         std::function<void(T&)> callback = {}) {
        return GrantAndDisplayOn(std::nullopt, rewards, AnyScreenTemplate(screen.Template),
                                 Detail::TypedCallback<T>(Detail::NameOf(screen), std::move(callback)));
    }
    template <typename T>
    Task GrantAndDisplay(const Nonce& nonce, const RewardList& rewards, const Template<T>& screen,
                         std::function<void(T&)> callback = {}) {
        return GrantAndDisplayOn(nonce, rewards, AnyScreenTemplate(screen.Template),
                                 Detail::TypedCallback<T>(Detail::NameOf(screen), std::move(callback)));
    }
    template <typename T>
    Task DisplayWithoutGranting(const RewardList& rewards, const Template<T>& screen,
                                std::function<void(T&)> callback = {}) {
        return DisplayWithoutGrantingOn(
            rewards, AnyScreenTemplate(screen.Template),
            Detail::TypedCallback<T>(Detail::NameOf(screen), std::move(callback)));
    }

    // --- one reward: as the list forms on a list of that one reward
    Task GrantAndDisplay(std::shared_ptr<IRegularDisplayableReward> reward) {
        return GrantAndDisplay(One(reward));
    }
    Task GrantAndDisplay(const Nonce& nonce, std::shared_ptr<IRegularDisplayableReward> reward) {
        return GrantAndDisplay(nonce, One(reward));
    }
    template <typename T>
    Task GrantAndDisplay(std::shared_ptr<IRegularDisplayableReward> reward, const Template<T>& screen,
                         std::function<void(T&)> callback = {}) {
        return GrantAndDisplay<T>(One(reward), screen, std::move(callback));
    }
    template <typename T>
    Task GrantAndDisplay(const Nonce& nonce, std::shared_ptr<IRegularDisplayableReward> reward,
                         const Template<T>& screen, std::function<void(T&)> callback = {}) {
        return GrantAndDisplay<T>(nonce, One(reward), screen, std::move(callback));
    }
    Task DisplayWithoutGranting(std::shared_ptr<IRegularDisplayableReward> reward) {
        return DisplayWithoutGranting(One(reward));
    }
    template <typename T>
    Task DisplayWithoutGranting(std::shared_ptr<IRegularDisplayableReward> reward, const Template<T>& screen,
                                std::function<void(T&)> callback = {}) {
        return DisplayWithoutGranting<T>(One(reward), screen, std::move(callback));
    }
    void GrantWithoutDisplaying(std::shared_ptr<IReward> reward) {
        GrantWithoutDisplaying(RewardList{reward});
    }
    void GrantWithoutDisplaying(const Nonce& nonce, std::shared_ptr<IReward> reward) {
        GrantWithoutDisplaying(nonce, RewardList{std::move(reward)});
    }

private:
    static RewardList One(std::shared_ptr<IRegularDisplayableReward> reward) {
        return RewardList{std::shared_ptr<IReward>(std::move(reward))};
    }
};

} // namespace Orvane::Tessary::RewardService
