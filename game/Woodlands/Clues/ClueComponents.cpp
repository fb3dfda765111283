/*
 * Drives the clue hunt's parts in the scenes: tappable spots, receivers that react to a new clue,
 * and the screen that fetches a found clue's pathword. The shared Manager holds the active clue
 * and raises the received and solved events; components subscribe in OnEnable, let go in OnDisable
 * and redraw from the manager's state. The found-clue screen asks the server at Start, solves and
 * saves the clue on success, and keeps the pathword for SubmitPathword to carry into the redeeming
 * scene.
 */
#include "game/Woodlands/Clues/ClueComponents.h"

#include "game/Navigation/ISceneTransition.h"
#include "game/Network/ZuzidOzavirodor/IManager.h"
#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "game/UI/Modal/ErrorDisplay/IDisplayScreen.h"
#include "game/UI/Modal/IManager.h"
#include "game/Util/Log.h"
#include "game/Woodlands/Clues/Manager.h"
#include "game/Woodlands/ISaveData.h"
#include "game/Woodlands/SceneValues.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::Woodlands::Clues {

using Platform::Engine::Ref;

// ------------------------------------------------------------------ a clue spot

void ClueObject::InjectDependencies(std::shared_ptr<Manager> manager) {
    manager_ = std::move(manager);
}

void ClueObject::Start() {
    // Only a Button can be tapped; a trigger of another component type is still enabled and
    // disabled by Refresh but gets no handler.
    if (auto* button = dynamic_cast<Platform::Engine::UI::Button*>(trigger.Get())) {
        // The handler holds a Ref instead of this, so a tap that arrives after the spot is
        // destroyed finds null and does nothing.
        Ref<ClueObject> self(this);
        tap_ = button->OnClick.Add([self] {
            if (auto* spot = self.Get())
                spot->Tap();
        });
    }
    Refresh();
}

void ClueObject::OnEnable() {
    if (!manager_)
        return;
    Ref<ClueObject> self(this);
    auto refresh = [self] {
        if (auto* spot = self.Get())
            spot->Refresh();
    };
    // A received clue can make this spot tappable and a solved one can end that, so both events
    // lead to the same refresh. The handles are collected so that OnDisable drops them together
    // and enabling again does not subscribe twice.
    subscriptions_ += manager_->ReceivedClue().Add(refresh);
    subscriptions_ += manager_->SolvedClue().Add(refresh);
}

void ClueObject::OnDisable() {
    subscriptions_.Clear();
}

void ClueObject::Refresh() {
    auto* component = trigger.Get();
    if (!component || !manager_)
        return;
    auto clue = manager_->Overview().GetClue(clueId);
    // An unknown clue id gives no clue, and the spot is then drawn faint and not tappable, like
    // that of a clue the manager does not want shown.
    const bool tappable = clue && manager_->ShowClueOnMap(*clue);
    component->SetEnabled(tappable);
    // The spots of other clues stay on the map, faint, so the active one stands out.
    if (auto* image = GetGameObject().GetComponent<Platform::Engine::UI::Image>())
        image->SetAlpha(tappable ? 1.0f : 0.35f);
}

void ClueObject::Tap() {
    auto* component = trigger.Get();
    // FindClue takes no id, so the enabled state, which Refresh derives from this spot's own
    // clueId, is what ties the tap to the right clue.
    if (manager_ && component && component->IsEnabled())
        manager_->FindClue();
}

// ------------------------------------------------------------------ receivers

void ClueReceiver::Start() {
    // Asked once, at Start. Both questions must be answered yes before a clue is taken.
    if (manager_ && manager_->AllowedToReceiveClues() && manager_->CanReceiveClue())
        manager_->ReceiveClue();
}

void ClueReceiverRoom::InjectDependencies(std::shared_ptr<Manager> manager,
                                          std::shared_ptr<UI::Modal::IManager> modals) {
    manager_ = std::move(manager);
    modals_ = std::move(modals);
}

void ClueReceiverRoom::OnEnable() {
    if (!manager_)
        return;
    Ref<ClueReceiverRoom> self(this);
    // Subscribed only while enabled, so a disabled receiver opens no popup. Template and modal
    // manager are looked at when the event comes, not now, so they may be set after this point.
    received_ = manager_->ReceivedClue().Add([self] {
        auto* receiver = self.Get();
        if (!receiver || !receiver->modals_ || !receiver->cluePopup.IsValid())
            return;
        receiver->modals_->PushModal(
            UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>(receiver->cluePopup));
    });
}

void ClueReceiverRoom::OnDisable() {
    received_ = {};
}

void ClueReceiverEventScreen::Start() {
    Refresh();
}

void ClueReceiverEventScreen::OnEnable() {
    if (!manager_)
        return;
    Ref<ClueReceiverEventScreen> self(this);
    received_ = manager_->ReceivedClue().Add([self] {
        auto* screen = self.Get();
        if (!screen)
            return;
        // manager_ needs no test here: without one, OnEnable returns before subscribing. The
        // analytics parameter names this screen as the source.
        screen->manager_->SendClueReceivedAnalytics(screen->analyticsParameter);
        screen->Refresh();
    });
}

void ClueReceiverEventScreen::OnDisable() {
    received_ = {};
}

void ClueReceiverEventScreen::Refresh() {
    // Without an active clue the text and icon keep what they last showed.
    if (!manager_ || !manager_->ActiveClue())
        return;
    const auto& clue = *manager_->ActiveClue();
    if (auto* text = clueDescription.Get())
        text->SetStringReference(clue.Data()->description);
    if (auto* icon = clueSolvedIcon.Get())
        icon->SetActive(clue.Solved());
}

void ReceivedCluePopup::InjectDependencies(std::shared_ptr<Manager> manager,
                                           std::shared_ptr<UI::Modal::IManager> modals) {
    manager_ = std::move(manager);
    modals_ = std::move(modals);
}

void ReceivedCluePopup::SendAnalytics(const std::string& source) {
    if (manager_)
        manager_->SendClueReceivedAnalytics(source);
}

void ReceivedCluePopup::OpenEventScreen() {
    if (modals_ && eventPopup.IsValid())
        modals_->PushModal(UI::Modal::ScreenTemplate<UI::DisplayableScreen::IDisplayableScreen>(eventPopup));
}

// ------------------------------------------------------------------ the found-clue screen

void ReceivedPathwordPopup::InjectDependencies(
    std::shared_ptr<Manager> manager, std::shared_ptr<Network::ZuzidOzavirodor::IManager> client,
    std::shared_ptr<ISaveData> saveData, std::shared_ptr<UI::Modal::IManager> modals,
    std::shared_ptr<UI::Modal::IScreenTemplates> templates,
    std::shared_ptr<Navigation::ISceneTransition> transition,
    Platform::DI::Optional<Platform::Localization::StringTables> strings) {
    manager_ = std::move(manager);
    client_ = std::move(client);
    saveData_ = std::move(saveData);
    modals_ = std::move(modals);
    templates_ = std::move(templates);
    transition_ = std::move(transition);
    strings_ = std::move(strings);
}

// Gives at most one message per list, however many entries are unset. An empty list passes,
// because it has no entry that could be invalid.
std::vector<std::string> ReceivedPathwordPopup::Validate() const {
    std::vector<std::string> faults;
    const auto invalid = [](const auto& list) {
        for (const auto& element : list)
            if (!element.Get())
                return true;
        return false;
    };
    if (invalid(successElements))
        faults.push_back("Success elements has an invalid entry!");
    if (invalid(failureElements))
        faults.push_back("Failure elements has an invalid entry!");
    return faults;
}

void ReceivedPathwordPopup::ShowElements(bool success) {
    // The two lists are set to opposite states. The failure list comes second, so an object in
    // both ends up following it: hidden on success, shown on failure.
    for (auto& element : successElements)
        if (auto* o = element.Get())
            o->SetActive(success);
    for (auto& element : failureElements)
        if (auto* o = element.Get())
            o->SetActive(!success);
}

namespace {

// Hides and destroys the loading screen, if it is still there.
void CloseLoading(Ref<UI::DisplayableScreen::IDisplayableScreen>& loading) {
    if (auto* screen = loading.Get())
        screen->HideAndDestroy();
    // Cleared so that a second call does nothing. That happens when a step after the reply throws:
    // the screen is closed once in the try block and the call after it finds no screen.
    loading = {};
}

// Parameters are taken by value so that the coroutine's frame owns them across the wait: the
// shared pointers keep the services alive, while the Ref lets the popup be destroyed and is asked
// again after the wait.
Platform::Async::Task<void> RequestPathword(Ref<ReceivedPathwordPopup> self,
                                            std::shared_ptr<Network::ZuzidOzavirodor::IManager> client,
                                            std::shared_ptr<Manager> manager,
                                            std::shared_ptr<ISaveData> saveData,
                                            std::shared_ptr<UI::Modal::IManager> modals,
                                            std::shared_ptr<UI::Modal::IScreenTemplates> templates,
                                            std::shared_ptr<Platform::Localization::StringTables> strings) {
    Ref<UI::DisplayableScreen::IDisplayableScreen> loading;
    if (modals && templates)
        loading = modals->PushModal(templates->LoadingTemplate());
    std::exception_ptr failure;
    try {
        auto reply = co_await client->GetPathwordFromClue();
        // Closed before the popup is checked; otherwise a popup closed during the request would
        // leave the loading screen standing.
        CloseLoading(loading);
        // The popup went while the request ran: nothing more to show or solve from here.
        if (!self.Get())
            co_return;
        manager->SendClueDiscoveredAnalytics();
        // Read before SolveClue, so the pathword is stored under the clue that was asked about
        // even if solving changes which one is active.
        const auto active = manager->ActiveClue();
        manager->SolveClue();
        if (active)
            saveData->AddFoundPathword(reply.Pathword, active->Data()->id);
        auto* popup = self.Get();
        popup->SetPathwordForDisplay(reply.Pathword);
        co_return;
    } catch (...) {
        // Catches everything thrown in the block, not just a failed request: an error while
        // solving or saving also leads to the failure display.
        failure = std::current_exception();
    }
    CloseLoading(loading);
    if (!self.Get())
        co_return;
    if (modals && templates) {
        // A failure to show the error screen is only logged, so the popup itself still switches to
        // its failed state below.
        try {
            if (auto* error = modals->PushModal(templates->ErrorDisplay()).Get())
                error->SetError(failure);
        } catch (const std::exception& e) {
            Log::Error(std::string("The pathword's error screen cannot be shown: ") + e.what());
        }
    }
    // Asked again because opening the error screen ran other code after the last check.
    if (auto* popup = self.Get())
        popup->SetPathwordFailed(strings);
}

} // namespace

void ReceivedPathwordPopup::SetPathwordForDisplay(const std::string& pathword) {
    // Kept as well as shown, because SubmitPathword sends this copy and not the text on screen.
    pathword_ = pathword;
    ShowElements(true);
    if (auto* text = pathwordTextmesh.Get())
        text->SetText(pathword_);
}

void ReceivedPathwordPopup::SetPathwordFailed(
    const std::shared_ptr<Platform::Localization::StringTables>& strings) {
    ShowElements(false);
    // With no string tables the key itself is shown, so the player sees some text instead of an
    // old or empty one.
    if (auto* text = pathwordTextmesh.Get())
        text->SetText(strings ? pathwordErrorString.Resolve(*strings) : pathwordErrorString.Key());
}

void ReceivedPathwordPopup::Start() {
    // The success elements are up while the request runs; only a failure swaps them for the
    // others.
    ShowElements(true);
    // These three are needed for the request itself. Modals and templates are not checked, since
    // without them only the loading and error screens are left out.
    if (!client_ || !manager_ || !saveData_) {
        Log::Error("The found-clue screen has no expedition to ask: " + GetGameObject().Name());
        return;
    }
    // Started without being awaited, so Start returns while the request is still under way;
    // RequestPathword handles its own failures.
    RequestPathword(Ref<ReceivedPathwordPopup>(this), client_, manager_, saveData_, modals_, templates_,
                    strings_)
        .Forget();
}

void ReceivedPathwordPopup::SubmitPathword() {
    if (!transition_)
        return;
    // A local copy for the callback below, which then does not need this popup to outlive the
    // scene change.
    const std::string pathword = pathword_;
    // The callback binds the values the next scene reads. PathwordToRedeem carries the code, and
    // OpenedFromClue is the optional value that SendOpenedWoodlandsAnalyticsAction takes, so a
    // visit started here can be recorded as opened from a clue.
    transition_->LoadScene(pathwordRedeemSceneName, [pathword](Platform::DI::Container& container) {
        container.Bind<PathwordToRedeem>().FromInstance(
            std::make_shared<PathwordToRedeem>(PathwordToRedeem{pathword}));
        container.Bind<OpenedFromClue>().FromInstance(std::make_shared<OpenedFromClue>(OpenedFromClue{true}));
    });
}

} // namespace Orvane::Tessary::Woodlands::Clues
