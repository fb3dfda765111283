/*
 * Takes one letter from category to posting: the model keeps the flow state and the letter, and
 * the view turns taps into model calls. A step checks the state, changes the letter or moves the
 * state, and raises an event without data; the view's handler then reads the model again and
 * redraws. The stamp step makes a round trip: the view starts the animation, whose press event
 * comes back through the helper and the view to move the model on. The view has to be wired before
 * it can listen, and both sides catch up with the current values when enabled, as they hear
 * nothing while disabled.
 */
#include "game/Rivivi/SendLetter/SendLetter.h"

#include "game/Analytics/Events/GameInteractions.h"
#include "game/Analytics/Events/Rivivi.h"
#include "game/Analytics/IService.h"
#include "game/Backend/AccountManager/IManager.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/Audio/AudioHelper.h"
#include "game/Network/Error/NetworkErrors.h"
#include "game/Network/Rivivi/IManager.h"
#include "game/Network/Rivivi/RiviviErrors.h"
#include "game/Rivivi/LetterCategories/Selector.h"
#include "game/Rivivi/LetterPictures.h"
#include "game/Rivivi/Manager.h"
#include "game/Rivivi/SendLetter/LetterExample.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/ModalClassic/IManager.h"
#include "game/Util/Log.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/LocalizedText.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <algorithm>
#include <cctype>

namespace Orvane::Tessary::Rivivi::SendLetter {

using Platform::Engine::Ref;
using FlowState = SceneModel::State;
namespace RiviviError = Network::Rivivi::Error;

namespace {

// Empty text counts as blank too, since all_of is true for an empty range. The unsigned char
// parameter matters: isspace is undefined for negative values, which the bytes of non-ASCII UTF-8
// text can be where char is signed.
bool LetterTextIsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The error as a breadcrumb names it: its type, then its message when it has one.
std::string LetterErrorFullText(std::exception_ptr error) {
    // An exception_ptr can't be inspected directly, so it is rethrown here and sorted by the
    // handlers.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        const std::string what = e.what();
        return ErrorTypeName(e) + (what.empty() ? "" : ": " + what);
    } catch (...) {
        return "Exception";
    }
}

// Gives the type without the message. SendFailed uses it for unexpected errors, whose full
// exception goes to telemetry separately.
std::string LetterErrorTypeName(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return ErrorTypeName(e);
    } catch (...) {
        return "Exception";
    }
}

// Scene references may be unset or gone; such a part is skipped so that the rest of the screen
// still updates.
void ShowLetterPart(const Ref<Platform::Engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get())
        o->SetActive(shown);
}

// Switches the whole object that carries the component, so its children go with it.
template <typename T>
void ShowLetterPartOf(const Ref<T>& component, bool shown) {
    if (auto* c = component.Get())
        c->GetGameObject().SetActive(shown);
}

} // namespace

// ------------------------------------------------------------------ the model

void SceneModel::InstallBindings(Platform::DI::Container& container) {
    container.Bind<SceneModel>().FromInstance(Platform::Engine::NonOwning(*this));
}

void SceneModel::InjectDependencies(std::shared_ptr<Manager> manager,
                                    std::shared_ptr<Network::Rivivi::IManager> client,
                                    std::shared_ptr<RiviviDataOverview> catalogue,
                                    std::shared_ptr<Telemetry::IBackend> telemetry,
                                    std::shared_ptr<Analytics::IService> analytics,
                                    Platform::DI::Optional<Platform::Core::IClock> clock) {
    manager_ = std::move(manager);
    client_ = std::move(client);
    catalogue_ = std::move(catalogue);
    telemetry_ = std::move(telemetry);
    analytics_ = std::move(analytics);
    clock_ = clock.Ptr();
    // The clock is optional in the container, but the send uses clock_ without a null check, so a
    // fallback has to be set here.
    if (!clock_)
        clock_ = std::make_shared<Platform::Core::SystemClock>();
}

int SceneModel::CharacterLimit() const {
    return manager_ ? manager_->CharacterLimit() : Manager::DefaultCharacterLimit;
}

void SceneModel::OnEnable() {
    if (!manager_)
        return;
    status_ = manager_->OnStatusChanged().Add([this] { HandleRiviviRootStatusChanged(); });
    // Status changes raised while this was disabled, or before it subscribed, were not heard, so
    // the current status is handled once by hand.
    HandleRiviviRootStatusChanged();
}

void SceneModel::OnDisable() {
    // Replacing the subscription with an empty one ends the listening; OnEnable makes a new one.
    status_ = {};
}

// Setting the current state again raises no event. The new state is stored before the event,
// because handlers read it through CurrentState.
void SceneModel::SetState(State state) {
    if (state == state_)
        return;
    state_ = state;
    onStateChanged_.Invoke();
}

// Guard for the steps that are valid in one state: it logs the mismatch and returns false, and the
// caller then leaves the letter and state alone.
bool SceneModel::Expect(State state) const {
    if (state_ == state)
        return true;
    Log::Error(MismatchError);
    return false;
}

void SceneModel::StartSendLetterFlow() {
    // Unlike the later steps, a start in the wrong state is ignored without a log line.
    if (state_ != FlowState::DoingNothing || !manager_)
        return;
    // Everything from the previous letter is dropped here, not after its send. The new Id stays
    // with the letter until the next start, so posting again after a failure uses the same Id.
    message_ = {};
    message_.Id = Platform::Core::Guid::NewGuid();
    message_.Category = Model::Rivivi::Shared::MessageCategory::Unknown;
    // The first paper, envelope and seal of the catalogue are preselected, so a player who changes
    // nothing still sends a decorated letter. An empty list leaves that id at its default.
    if (catalogue_) {
        if (!catalogue_->papers.empty())
            message_.PaperId = catalogue_->papers.front().id;
        if (!catalogue_->envelopes.empty())
            message_.EnvelopeId = catalogue_->envelopes.front().id;
        if (!catalogue_->seals.empty())
            message_.SealId = catalogue_->seals.front().id;
    }
    onMessageUpdated_.Invoke();
    activeTab_ = 0;
    switch (manager_->Status()) {
    // The manager is already loading, so the flow just waits; HandleRiviviRootStatusChanged opens
    // the category step when the status turns Ready.
    case ManagerStatus::Loading:
        SetState(FlowState::SendLetterLoadingForStart);
        break;
    case ManagerStatus::Ready:
        SetState(FlowState::SendLetterChooseCategory);
        onNewFlowStarted_.Invoke();
        break;
    case ManagerStatus::Asleep:
    case ManagerStatus::LoadingFailed:
        // The loading state has to be set before the refresh is started, because
        // HandleRiviviRootStatusChanged ignores Ready and LoadingFailed in any other state and the
        // flow would then stay waiting.
        SetState(FlowState::SendLetterLoadingForStart);
        manager_->RefreshRivivi().Forget();
        break;
    case ManagerStatus::RiviviClosed:
        break;
    }
    onMessageUpdated_.Invoke();
    onActiveTabChanged_.Invoke();
}

void SceneModel::HandleRiviviRootStatusChanged() {
    if (!manager_)
        return;
    const auto status = manager_->Status();
    // Closing is handled before the state check below, so it ends the flow from whichever step the
    // player is in.
    if (status == ManagerStatus::RiviviClosed) {
        SetState(FlowState::Closed);
        return;
    }
    // Other statuses matter just while a start is waiting. The refresh after a successful send,
    // for example, reports Ready in DoingNothing and must not open a new letter.
    if (state_ != FlowState::SendLetterLoadingForStart)
        return;
    if (status == ManagerStatus::Ready) {
        SetState(FlowState::SendLetterChooseCategory);
        onNewFlowStarted_.Invoke();
    } else if (status == ManagerStatus::LoadingFailed) {
        // Leaving the loading state first lets the view take down its waiting dialog before the
        // error dialog is asked for.
        SetState(FlowState::DoingNothing);
        onUserVisibleError_.Invoke(manager_->LastLoadingError());
    }
}

void SceneModel::ChooseSendLetterCategory(Model::Rivivi::Shared::MessageCategory category) {
    if (!Expect(FlowState::SendLetterChooseCategory))
        return;
    message_.Category = category;
    onMessageUpdated_.Invoke();
    SetState(FlowState::SendLetterWriteMessage);
}

// Takes the text as given; the blank check is in the view's decorate button. Until this call the
// typed text is held by the input field alone, and writing again after a step back overwrites the
// earlier text.
void SceneModel::UseSendLetterText(const std::string& text) {
    if (!Expect(FlowState::SendLetterWriteMessage))
        return;
    message_.Text = text;
    onMessageUpdated_.Invoke();
    SetState(FlowState::SendLetterDecorate);
}

// The index is not checked against the number of tabs. With three tabs, an index of 5 would match
// none in RefreshActiveDecorationTab and hide them all.
void SceneModel::SetDecorationTab(int index) {
    activeTab_ = index;
    onActiveTabChanged_.Invoke();
}

// The id is stored without a lookup. If no choice button was made for it, the view ends up with no
// paper marked.
void SceneModel::DecorateWithPaper(int id) {
    message_.PaperId = id;
    onMessageUpdated_.Invoke();
}

void SceneModel::DecorateWithEnvelope(int id) {
    message_.EnvelopeId = id;
    onMessageUpdated_.Invoke();
}

void SceneModel::DecorateWithSeal(int id) {
    message_.SealId = id;
    onMessageUpdated_.Invoke();
}

void SceneModel::StartStampAnimation() {
    if (Expect(FlowState::SendLetterDecorate))
        SetState(FlowState::SendLetterStamping);
}

// Called when the animation reaches its press point. A second press event for the same stamp finds
// WaitingToSend, logs the mismatch and changes nothing.
void SceneModel::FinishStampAnimation() {
    if (Expect(FlowState::SendLetterStamping))
        SetState(FlowState::SendLetterWaitingToSend);
}

Platform::Async::Task<void> SceneModel::SendLetterAndConcludeFlow() {
    // The state is tested first, so a wrong step is logged even without a client. With the right
    // state but no client, the flow stays where it is.
    if (!Expect(FlowState::SendLetterWaitingToSend) || !client_)
        co_return;
    // Set before the first suspension, so a second tap on the post button fails the check above
    // and can't send the letter twice.
    SetState(FlowState::SendLetterSending);
    // The component may be destroyed while the send is under way. After the await, members are
    // reached through this reference and not through this.
    Ref<SceneModel> self(this);
    // Local copies live in the coroutine frame: the client stays alive for the whole call, and the
    // letter recorded afterwards is exactly the one that was sent.
    auto client = client_;
    const auto letter = message_;
    std::exception_ptr failure;
    try {
        co_await client->SendMessage(letter, clock_->Now());
    } catch (...) {
        // Kept rather than handled here, because the model must first be shown to still exist.
        failure = std::current_exception();
    }
    auto* model = self.Get();
    if (!model)
        co_return;
    if (!failure) {
        if (model->analytics_)
            model->analytics_->Record(Analytics::Events::Rivivi::RiviviLetterSent(letter));
        model->SetState(FlowState::DoingNothing);
        // Nothing waits for this refresh; its Ready status arrives in DoingNothing and is ignored
        // there.
        if (model->manager_)
            model->manager_->RefreshRivivi().Forget();
        co_return;
    }
    model->SendFailed(failure);
}

// Sorts the failure for telemetry, then puts the flow back to where the player can post again.
void SceneModel::SendFailed(std::exception_ptr error) {
    // The three refusals caught below are ordinary answers to a player's send. They leave a
    // breadcrumb, while anything else is also logged as an exception.
    bool expected = false;
    try {
        std::rethrow_exception(error);
    } catch (const RiviviError::RiviviClosed&) {
        expected = true;
    } catch (const RiviviError::PlayerSentTooManyMessages&) {
        expected = true;
    } catch (const RiviviError::ExceededCharacterLimit&) {
        expected = true;
    } catch (...) {
    }
    if (telemetry_) {
        if (expected) {
            telemetry_->AddBreadCrumb("Failed to send rivivi message:\n\n$" + LetterErrorFullText(error),
                                      TelemetryCategory, Telemetry::LogLevel::Info);
        } else {
            telemetry_->AddBreadCrumb("Failed to send rivivi message with error: " +
                                          LetterErrorTypeName(error),
                                      TelemetryCategory, Telemetry::LogLevel::Info);
            telemetry_->LogException(error);
        }
    }
    // The letter is untouched, so the player can post it again or step back and change it. As in a
    // failed load, the state moves before the error is raised.
    SetState(FlowState::SendLetterWaitingToSend);
    onUserVisibleError_.Invoke(error);
}

// Moves the state alone; category, text and decorations stay in the letter. Going back from
// WaitingToSend leads to Decorate, so the letter has to be stamped again before it can be posted.
void SceneModel::GoBackInSendLetterFlow() {
    switch (state_) {
    case FlowState::SendLetterChooseCategory:
        SetState(FlowState::DoingNothing);
        break;
    case FlowState::SendLetterWriteMessage:
        SetState(FlowState::SendLetterChooseCategory);
        break;
    case FlowState::SendLetterDecorate:
        SetState(FlowState::SendLetterWriteMessage);
        break;
    case FlowState::SendLetterWaitingToSend:
        SetState(FlowState::SendLetterDecorate);
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------------ small displays

void DecorationItemButtonDisplayer::UseSprite(const std::string& sprite) {
    if (auto* image = decorationSprite.Get())
        SetLetterPicture(*image, sprite);
}

void DecorationItemButtonDisplayer::SetSelected(bool selected) {
    ShowLetterPart(selectedOverlay, selected);
}

// The overlay's own active flag is the record of the choice, so a chosen button on a hidden tab
// still counts as selected. Without an overlay the answer is false.
bool DecorationItemButtonDisplayer::IsSelected() const {
    auto* overlay = selectedOverlay.Get();
    return overlay && overlay->ActiveSelf();
}

void LetterCategoryDisplay::SetData(const LetterCategoryObject& category) {
    if (auto* title = categoryTitleDisplay.Get())
        title->SetStringReference(category.senderTitle);
    if (auto* description = categoryDescriptionDisplay.Get())
        description->SetStringReference(category.senderDescription);
    if (auto* icon = categoryIcon.Get())
        ShowCategoryIcon(*icon, category);
}

// ------------------------------------------------------------------ the view

void SceneViewModel::InstallBindings(Platform::DI::Container& container) {
    container.Bind<SceneViewModel>().FromInstance(Platform::Engine::NonOwning(*this));
}

void SceneViewModel::InjectDependencies(std::shared_ptr<SceneModel> model,
                                        std::shared_ptr<RiviviDataOverview> catalogue,
                                        std::shared_ptr<UI::ModalClassic::IManager> dialogs,
                                        std::shared_ptr<DependencyInjection::SceneObjectFactory> objects) {
    model_ = std::move(model);
    catalogue_ = std::move(catalogue);
    dialogs_ = std::move(dialogs);
    objects_ = std::move(objects);
}

void SceneViewModel::Start() {
    Wire();
}

void SceneViewModel::Wire() {
    // Returning without a model leaves wired_ false, so a later call can still do the work. Once
    // wired, a second call would double the buttons and their handlers.
    if (wired_ || !model_)
        return;
    wired_ = true;
    CreateDecorationItemButtons();
    if (auto* start = startSendLetterFlowButton.Get())
        buttons_.push_back(start->OnClick.Add([this] {
            // The model silently ignores a start while closed, so the player is told here instead.
            if (model_->CurrentState() == FlowState::Closed)
                DisplayErrorModal(std::make_exception_ptr(RiviviError::RiviviClosed()));
            else
                model_->StartSendLetterFlow();
        }));
    if (auto* decorate = decorateButton.Get())
        buttons_.push_back(decorate->OnClick.Add([this] {
            // The text is checked again at the tap, as the button's enabled look is just a display
            // of the same rule.
            auto* input = messageTextInput.Get();
            if (input && !LetterTextIsBlank(input->GetText()))
                model_->UseSendLetterText(input->GetText());
        }));
    for (size_t i = 0; i < decorationTabButtons.size(); ++i)
        if (auto* tab = decorationTabButtons[i].Get())
            buttons_.push_back(
                tab->OnClick.Add([this, i] { model_->SetDecorationTab(static_cast<int>(i)); }));
    if (auto* stamp = stampButton.Get())
        buttons_.push_back(stamp->OnClick.Add([this] {
            if (model_->CurrentState() != FlowState::SendLetterDecorate)
                return model_->StartStampAnimation(); // logs the mismatch
            // The state must be Stamping before the animation starts, or its press event would
            // fail the check in FinishStampAnimation and the flow would stop there.
            model_->StartStampAnimation();
            if (auto* animator = stampAnimation.Get()) {
                animator->SetTrigger(DoStampAnimation);
                animator->Play(StampState);
            }
        }));
    for (auto& back : backButtons)
        if (auto* button = back.Get())
            buttons_.push_back(button->OnClick.Add([this] { model_->GoBackInSendLetterFlow(); }));
    if (auto* post = postLetterButton.Get())
        buttons_.push_back(post->OnClick.Add([this] { model_->SendLetterAndConcludeFlow().Forget(); }));
    // Listening starts here when the view was enabled before it could wire itself.
    if (IsEnabled() && GetGameObject().ActiveInHierarchy())
        OnEnable();
}

// Copies the template once per catalogue entry into the tab of its kind. The tab list's order is
// fixed by the calls below: 0 for papers, 1 for envelopes, 2 for seals.
void SceneViewModel::CreateDecorationItemButtons() {
    if (!catalogue_ || !objects_)
        return;
    const auto make = [this](size_t tab, Displayers& into, int id, const std::string& sprite,
                             void (SceneModel::*choose)(int)) {
        // With fewer tabs than kinds, the buttons of the missing kinds are left out.
        if (tab >= decorationTabs.size() || !decorationTabs[tab].Get())
            return;
        auto& copy = objects_->Instantiate(decorationItemButtonTemplate, decorationTabs[tab]->GetTransform());
        copy.SetName(copy.Name() + std::to_string(id));
        auto* displayer = copy.GetComponent<DecorationItemButtonDisplayer>();
        if (!displayer)
            return;
        // RefreshMessage finds the button to mark through this map. If two entries of a kind share
        // an id, the later button replaces the earlier one here.
        into[id] = Ref<DecorationItemButtonDisplayer>(displayer);
        displayer->UseSprite(sprite);
        // Starts unmarked whatever the template shows; RefreshMessage marks the letter's current
        // choice.
        displayer->SetSelected(false);
        if (auto* button = copy.GetComponent<Platform::Engine::UI::Button>())
            buttons_.push_back(button->OnClick.Add([this, id, choose] { ((*model_).*choose)(id); }));
    };
    for (const auto& paper : catalogue_->papers)
        make(0, paperButtonDisplayers_, paper.id, paper.sprite, &SceneModel::DecorateWithPaper);
    for (const auto& envelope : catalogue_->envelopes)
        make(1, envelopeButtonDisplayers_, envelope.id, envelope.spriteData.closed,
             &SceneModel::DecorateWithEnvelope);
    for (const auto& seal : catalogue_->seals)
        make(2, sealButtonDisplayers_, seal.id, seal.sprite, &SceneModel::DecorateWithSeal);
}

void SceneViewModel::OnEnable() {
    // The engine may enable the view before Start has wired it. Nothing is subscribed then, and
    // Wire calls this method again when it is done.
    if (!wired_ || !model_)
        return;
    // Makes a repeated call harmless: old subscriptions go first, so no handler runs twice for one
    // event.
    listening_.clear();
    listening_.push_back(model_->OnStateChanged().Add([this] { HandleStateChange(); }));
    listening_.push_back(model_->OnMessageUpdated().Add([this] { RefreshMessage(); }));
    listening_.push_back(
        model_->OnActiveDecorationTabChanged().Add([this] { RefreshActiveDecorationTab(); }));
    if (auto* selector = categorySelectController.Get()) {
        listening_.push_back(selector->OnSelected().Add([this](const LetterCategories::Category& category) {
            if (category)
                model_->ChooseSendLetterCategory(category->messageCategory);
        }));
        listening_.push_back(selector->OnInfoSelected().Add(
            [this](const LetterCategories::Category& category) { OpenLetterExample(category); }));
    }
    // Draws the model's current values once, since events raised before the subscriptions above
    // were missed.
    HandleStateChange();
    RefreshMessage();
    RefreshActiveDecorationTab();
    listening_.push_back(model_->OnUserVisibleErrorOccurred().Add(
        [this](std::exception_ptr error) { DisplayErrorModal(error); }));
    // The input is emptied for a new letter and not on a state change, so stepping back to the
    // writing step keeps what was typed.
    listening_.push_back(model_->OnNewSendLetterFlowStarted().Add([this] {
        if (auto* input = messageTextInput.Get()) {
            input->SetCharacterLimit(model_->CharacterLimit());
            input->SetText("");
        }
        // Called directly so that the button is right whether or not SetText raises
        // OnValueChanged.
        RefreshDecorateButton();
    }));
    if (auto* input = messageTextInput.Get())
        listening_.push_back(
            input->OnValueChanged.Add([this](const std::string&) { RefreshDecorateButton(); }));
    RefreshDecorateButton();
}

void SceneViewModel::OnDisable() {
    // The click handlers in buttons_ stay; they are made once in Wire and would not be restored by
    // OnEnable.
    listening_.clear();
}

void SceneViewModel::StampAnimationReachedPressPoint() {
    if (model_)
        model_->FinishStampAnimation();
}

void SceneViewModel::RefreshDecorateButton() {
    auto* input = messageTextInput.Get();
    if (auto* decorate = decorateButton.Get())
        decorate->SetInteractable(input && !LetterTextIsBlank(input->GetText()));
}

void SceneViewModel::HandleStateChange() {
    // Comes before the early returns below, because the waiting dialog also has to appear and go
    // in states that hide the screen.
    RefreshLoadingModal();
    const auto state = model_->CurrentState();
    // Relies on the numeric order of State: DoingNothing 0, Closed 1 and LoadingForStart 2 hide
    // the screen, and from ChooseCategory 3 on it is shown. A new state must be numbered with
    // these comparisons in mind.
    if (state < FlowState::SendLetterChooseCategory) {
        ShowLetterPart(sendLetterOuterContainer, false);
        return;
    }
    ShowLetterPart(sendLetterOuterContainer, true);
    if (state == FlowState::SendLetterChooseCategory) {
        ShowLetterPart(chooseCategoryContainer, true);
        ShowLetterPart(letterWritingContainer, false);
        writingShown_ = false;
        return;
    }
    ShowLetterPart(chooseCategoryContainer, false);
    ShowLetterPart(letterWritingContainer, true);
    // Remembers whether this call is the one that brings the writing area up, which decides the
    // refresh at the end.
    const bool wasHidden = !writingShown_;
    writingShown_ = true;
    const bool writing = state == FlowState::SendLetterWriteMessage;
    ShowLetterPartOf(messageTextInput, writing);
    ShowLetterPartOf(decorateButton, writing);
    // Also by number: the fixed text replaces the input from Decorate 5 on, while the stamp mark
    // and the send actions wait for WaitingToSend 7. During Stamping 6 the text stands without
    // tabs, stamp button or actions.
    ShowLetterPartOf(messageTextStatic, state > FlowState::SendLetterWriteMessage);
    ShowLetterPart(letterDecorationTabContainer, state == FlowState::SendLetterDecorate);
    ShowLetterPartOf(stampButton, state == FlowState::SendLetterDecorate);
    ShowLetterPart(messageStamp, state > FlowState::SendLetterStamping);
    ShowLetterPart(sendMessageActions, state > FlowState::SendLetterStamping);
    if (writing) {
        if (auto* input = messageTextInput.Get())
            input->SetCharacterLimit(model_->CharacterLimit());
    }
    // RefreshMessage does nothing while the writing area is hidden. Choosing a category raises its
    // message event before the state moves, so that update was skipped and is made up for here.
    if (wasHidden)
        RefreshMessage();
}

void SceneViewModel::ShowLoadingModal(const Platform::Localization::LocalizedString& text) {
    // One waiting dialog at a time: the flag stops a second from being opened on top of the first.
    if (loadingModalIsVisible_ || !dialogs_)
        return;
    loadingModalIsVisible_ = true;
    auto data = std::make_shared<UI::ModalClassic::ModalDataDictionary>();
    data->AddValue(dialogs_->WaitingModalMessageKey(), text);
    dialogs_->ShowWaitingModal(data);
}

void SceneViewModel::RefreshLoadingModal() {
    const auto state = model_->CurrentState();
    if (state == FlowState::SendLetterSending)
        return ShowLoadingModal(loadingModalStringSendLetter);
    if (state == FlowState::SendLetterLoadingForStart)
        return ShowLoadingModal(loadingModalStringInitial);
    // Without this check, an ordinary state change could hide a dialog that is not the waiting
    // one.
    if (!loadingModalIsVisible_)
        return;
    // The letters closed while the player was waiting, so the closed notice is shown instead of
    // just hiding the dialog. DisplayErrorModal clears the flag.
    if (state == FlowState::Closed)
        return DisplayErrorModal(std::make_exception_ptr(RiviviError::RiviviClosed()));
    loadingModalIsVisible_ = false;
    if (dialogs_)
        if (auto* current = dialogs_->CurrentModal())
            current->Hide();
}

void SceneViewModel::DisplayErrorModal(std::exception_ptr error) {
    // Cleared before the error is shown; otherwise the next state change would take the error for
    // the waiting dialog and hide it.
    loadingModalIsVisible_ = false;
    // The unknown-error texts are the default: they stay for a null error and for types not listed
    // below.
    const Platform::Localization::LocalizedString* title = &unknownErrorModalStringTitle;
    const Platform::Localization::LocalizedString* description = &unknownErrorModalStringDescription;
    if (error) {
        try {
            // Handlers are tried from the top and the first match wins, so a type derived from one
            // listed here needs its handler above its base.
            std::rethrow_exception(error);
        } catch (const AccountManager::Error::Base&) {
            title = &serverErrorModalStringTitle;
            description = &serverErrorModalStringDescription;
        } catch (const Network::Error::ServerError&) {
            title = &serverErrorModalStringTitle;
            description = &serverErrorModalStringDescription;
        } catch (const RiviviError::RiviviClosed&) {
            title = &riviviClosedModalStringTitle;
            description = &riviviClosedModalStringDescription;
        } catch (const RiviviError::PlayerSentTooManyMessages&) {
            title = &exceededLimitModalStringTitle;
            description = &exceededLimitModalStringDescription;
        } catch (const RiviviError::ExceededCharacterLimit&) {
            title = &inputErrorModalStringTitle;
            description = &inputErrorModalStringDescription;
        } catch (...) {
        }
    }
    if (!dialogs_)
        return;
    auto data = std::make_shared<UI::ModalClassic::ModalDataDictionary>();
    data->AddValue(dialogs_->GenericErrorTitleKey(), *title);
    data->AddValue(dialogs_->GenericErrorMessageKey(), *description);
    dialogs_->ShowGenericError(data);
}

void SceneViewModel::RefreshMessage() {
    // Skips the work while the writing area is not visible; HandleStateChange calls again when it
    // shows it.
    if (!letterWritingContainer.Get() || !letterWritingContainer->ActiveInHierarchy())
        return;
    const auto& letter = model_->Message();
    if (auto* text = messageTextStatic.Get())
        text->SetText(letter.Text);
    // Unknown means no category has been chosen yet, so there is nothing to look up.
    if (letter.Category != Model::Rivivi::Shared::MessageCategory::Unknown && catalogue_) {
        Platform::Core::Console::SetQuiet(true);
        auto category = catalogue_->GetCategoryObject(letter.Category);
        Platform::Core::Console::SetQuiet(false);
        // With no matching category the displays keep what they showed before.
        if (category)
            for (auto& display : selectedCategoryDisplays)
                if (auto* d = display.Get())
                    d->SetData(*category);
    }
    // Moves the mark from the old button to the new one. Going from paper 3 to paper 5 clears 3,
    // then marks and remembers 5; if 5 has no button, nothing is marked and the current reference
    // stays empty.
    const auto mark = [](Displayers& buttons, Ref<DecorationItemButtonDisplayer>& current, int id) {
        if (auto* was = current.Get())
            was->SetSelected(false);
        current = {};
        auto it = buttons.find(id);
        if (it != buttons.end() && it->second.Get()) {
            it->second->SetSelected(true);
            current = it->second;
        }
    };
    const auto picture = [](const Ref<Platform::Engine::UI::Image>& image, const std::string& sprite) {
        if (auto* i = image.Get())
            SetLetterPicture(*i, sprite);
    };
    mark(paperButtonDisplayers_, currentPaper_, letter.PaperId);
    mark(envelopeButtonDisplayers_, currentEnvelope_, letter.EnvelopeId);
    mark(sealButtonDisplayers_, currentSeal_, letter.SealId);
    if (catalogue_) {
        picture(messagePaper, catalogue_->GetPaperWithId(letter.PaperId));
        picture(messageEnvelope, catalogue_->GetEnvelopeDataWithId(letter.EnvelopeId).closed);
        picture(messageSeal, catalogue_->GetSealWithId(letter.SealId));
    }
}

void SceneViewModel::RefreshActiveDecorationTab() {
    for (size_t i = 0; i < decorationTabs.size(); ++i)
        ShowLetterPart(decorationTabs[i], static_cast<int>(i) == model_->ActiveDecorationTabIndex());
}

void SceneViewModel::OpenLetterExample(const std::shared_ptr<const LetterCategoryObject>& category) {
    auto* outer = sendLetterOuterContainer.Get();
    // The selector's info event can carry a null category, so this is checked before a panel is
    // made.
    if (!outer || !objects_ || !category)
        return;
    auto& panel = objects_->Instantiate(letterExampleTemplate, outer->GetTransform());
    if (auto* controller = panel.GetComponent<LetterExample::Controller>())
        controller->SetCategory(category);
}

// ------------------------------------------------------------------ the stamp and the share

void StampAnimationHelper::InjectDependencies(std::shared_ptr<SceneViewModel> view,
                                              Platform::DI::Optional<AudioHelper> audio) {
    view_ = std::move(view);
    audio_ = audio.Ptr();
}

void StampAnimationHelper::PlayStampSound() {
    // Audio is optional; without it the stamp is silent, but the press event still moves the flow
    // on.
    if (audio_)
        audio_->PlaySoundOnce(audio_->stampSound);
}

// The flow depends on this event: in Stamping, Back does nothing and the stamp button is hidden,
// so an animation without it would leave the player waiting.
void StampAnimationHelper::DoStampPressed() {
    if (view_)
        view_->StampAnimationReachedPressPoint();
}

// Event names are matched exactly, and other names are ignored, so the animation's events must use
// these two constants.
void StampAnimationHelper::OnAnimationEvent(const std::string& name) {
    if (name == SoundEvent)
        PlayStampSound();
    else if (name == PressEvent)
        DoStampPressed();
}

void RiviviShareSendingAnalytics::InjectDependencies(std::shared_ptr<SceneModel> model,
                                                     std::shared_ptr<Analytics::IService> analytics) {
    model_ = std::move(model);
    analytics_ = std::move(analytics);
}

void RiviviShareSendingAnalytics::OnPressed() {
    // Reads the letter at the moment of the tap, so the event describes the current choices and
    // not those at the start of the flow.
    if (model_ && analytics_)
        analytics_->Record(Analytics::Events::GameInteractions::ShareInitiated(
            Analytics::Events::GameInteractions::ShareInitiated::InitiatorType::RiviviSender,
            model_->Message()));
}

} // namespace Orvane::Tessary::Rivivi::SendLetter
