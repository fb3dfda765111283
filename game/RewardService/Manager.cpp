/*
 * Applies rewards and shows the displayable ones on a modal screen, returning a task tied to that
 * screen's life. The granting forms finish their grants before they call Display, so an exception
 * from a reward means no screen appears. Display picks a template, pushes it, fills the screen and
 * attaches a DisplayCompletion to its root, which later completes the task. The installer at the
 * end wires the manager and its helpers into the container.
 */
#include "game/RewardService/Manager.h"

#include "game/Hub/GameManager.h"
#include "game/Hub/UIManagementModel.h"
#include "game/NonceService/IManager.h"
#include "game/RewardService/ExplorationSections.h"
#include "game/RewardService/MomentRewardConverter.h"
#include "game/RewardService/Types/RewardFactory.h"
#include "game/RewardService/UI/BaseRegularRewardScreen.h"
#include "game/RewardService/UI/RewardScreens.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/GameObject.h"

#include <stdexcept>

namespace Orvane::Tessary::RewardService {

namespace {

using ::Orvane::Tessary::UI::DisplayableScreen::IDisplayableScreen;

// On a shown reward screen's root: completes the display's task when the hide starts, or when the
// screen goes without a hide (its scene unloaded), whichever comes first.
class DisplayCompletion final : public Platform::Engine::Component {
public:
    // The handler captures this, so the subscription is kept in hiding_ and OnDestroy resets it
    // before the component goes.
    void Watch(IDisplayableScreen& screen) {
        hiding_ = screen.OnStartHideAndDestroy().Add([this] { completion_.TrySetResult(); });
    }
    Platform::Async::Task<void> Task() const { return completion_.Task(); }

protected:
    void OnDestroy() override {
        hiding_.Reset();
        // After an ordinary hide the task is already complete, hence the Try form, which allows a
        // second attempt. Without this call, a caller awaiting a screen lost with its scene would
        // wait forever.
        completion_.TrySetResult();
    }

private:
    Platform::Async::CompletionSource<void> completion_;
    Platform::Subscription hiding_;
};

// Null entries are skipped. Nothing is rolled back: if the second of three rewards throws, the
// first stays granted and the third is not reached.
void Grant(const RewardList& rewards) {
    for (const auto& reward : rewards)
        if (reward)
            reward->Grant();
}

} // namespace

namespace Detail {
void ReportScreenOfAnotherType(const std::string& templateName, const std::string& wanted) {
    Platform::Core::Console::Error("The reward screen '" + templateName + "' is not a " + wanted +
                                   "; its callback is skipped");
}
} // namespace Detail

Manager::Manager(std::shared_ptr<::Orvane::Tessary::UI::Modal::IManager> modalManager,
                 std::shared_ptr<NonceService::IManager> nonceService,
                 std::shared_ptr<UI::IScreenTemplates> templates)
    : modalManager_(std::move(modalManager)), nonceService_(std::move(nonceService)),
      templates_(std::move(templates)) {
    // Tests the members, because the parameters have been moved from and are null by now.
    if (!modalManager_ || !nonceService_ || !templates_)
        throw std::invalid_argument(
            "RewardService::Manager needs the modal stack, the claim store and the templates");
}

void Manager::GrantWithoutDisplaying(const RewardList& rewards) {
    Grant(rewards);
}

void Manager::GrantWithoutDisplaying(const Nonce& nonce, const RewardList& rewards) {
    // The claim comes before the grants, so a list cut short by a throwing reward is not applied
    // again under the same key.
    if (nonceService_->TryClaim(nonce))
        Grant(rewards);
}

Manager::Task Manager::GrantAndDisplay(const RewardList& rewards) {
    Grant(rewards);
    return Display(rewards, nullptr, {});
}

Manager::Task Manager::GrantAndDisplay(const Nonce& nonce, const RewardList& rewards) {
    GrantWithoutDisplaying(nonce, rewards);
    return Display(rewards, nullptr, {});
}

Manager::Task Manager::GrantAndDisplayOn(const std::optional<Nonce>& nonce, const RewardList& rewards,
                                         const AnyScreenTemplate& screen, ScreenCallback callback) {
    if (nonce)
        GrantWithoutDisplaying(*nonce, rewards);
    else
        Grant(rewards);
    // Passes the address even when the template is invalid, which tells Display that the caller
    // chose one.
    return Display(rewards, &screen, callback);
}

Manager::Task Manager::DisplayWithoutGranting(const RewardList& rewards) {
    return Display(rewards, nullptr, {});
}

Manager::Task Manager::DisplayWithoutGrantingOn(const RewardList& rewards, const AnyScreenTemplate& screen,
                                                ScreenCallback callback) {
    return Display(rewards, &screen, callback);
}

Manager::Task Manager::Display(const RewardList& rewards, const AnyScreenTemplate* screen,
                               const ScreenCallback& callback) {
    // The cast gives null both for null entries and for rewards that cannot be shown, so both drop
    // out. It must be dynamic, as IReward is a virtual base.
    DisplayableRewardList kept;
    for (const auto& reward : rewards)
        if (auto displayable = std::dynamic_pointer_cast<IRegularDisplayableReward>(reward))
            kept.push_back(std::move(displayable));
    // The count is taken after filtering: three rewards of which one cannot be shown leave 2 and
    // get the multiple screen; two of which one cannot leave 1 and get the single. With none left,
    // the single screen is still pushed. A given template is used as it is, with no fallback to
    // the defaults.
    AnyScreenTemplate chosen = screen ? *screen
                               : kept.size() <= 1
                                   ? AnyScreenTemplate(templates_->RegularRewardScreenSingle())
                                   : AnyScreenTemplate(templates_->RegularRewardScreenMultiple());
    // Any grants have already happened, so a missing template costs only the display, and the
    // completed task lets an awaiting caller go on.
    if (!chosen.IsValid()) {
        Platform::Core::Console::Error("No reward screen template to show the rewards on");
        return Task::CompletedTask();
    }
    auto pushed = modalManager_->PushModal(chosen);
    auto* shown = pushed.Get();
    if (!shown) {
        Platform::Core::Console::Warning("No modal stack to show the rewards on");
        return Task::CompletedTask();
    }
    // TypedCallback returns an empty function when the caller gave none, and calling that would
    // throw.
    if (callback)
        callback(*shown);
    // A screen of another type gets no rewards from here; only the callback has had a chance to
    // fill it.
    if (auto* regular = dynamic_cast<UI::BaseRegularRewardScreen*>(shown))
        regular->ResetAndPopulateFrom(kept);
    // Sits on the screen's own root object, so destroying the screen also runs OnDestroy and ends
    // the task.
    auto& completion = shown->RootObject().AddComponent<DisplayCompletion>();
    completion.Watch(*shown);
    return completion.Task();
}

Installer::Installer() : templates_(UI::RewardScreens::Shipped().AsTemplates()) {}

// The container must itself be owned by a shared_ptr, since a weak pointer to it is taken below.
void Installer::InstallBindings(Platform::DI::Container& container) {
    container.Bind<UI::IScreenTemplates>().FromInstance(templates_);
    container.Bind<IManager, Manager>().To<Manager>();
    container.Bind<Types::RewardFactory>().AsSingle();
    container.Bind<Types::RewardConversionFactory>().AsSingle();
    container.Bind<Woodlands::Moments::IRewardConverter>().To<MomentRewardConverter>();
    // The building collection of the game manager's model at the time of a grant.
    std::weak_ptr<Platform::DI::Container> weak = container.shared_from_this();
    // The container holds this function, so a strong capture would form a cycle and keep the
    // container alive. The lookup runs on each call and yields null if the container, the game
    // manager or its model is absent at that moment.
    container.Bind<Types::BuildingCollectionSource>().FromInstance(
        std::make_shared<Types::BuildingCollectionSource>([weak]() -> std::shared_ptr<BuildingCollection> {
            auto c = weak.lock();
            auto gameManager = c ? c->TryResolve<GameManager>() : nullptr;
            return gameManager && gameManager->UIModel ? gameManager->UIModel->Rooms() : nullptr;
        }));
    // Empty until the woodlands scene gives the map's sections.
    if (!container.HasBinding<Woodlands::ExplorationSections>())
        container.Bind<Woodlands::ExplorationSections>().FromInstance(
            std::make_shared<Woodlands::ExplorationSections>());
}

} // namespace Orvane::Tessary::RewardService
