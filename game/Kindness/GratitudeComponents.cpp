/*
 * Turns clicks and typing in the gratitude panels into calls on the close-up and on the display
 * manager. The components keep little themselves: the prompt and the browsed messages live in the
 * manager, and the steps of the activity belong to the close-up. Both are looked up at the moment
 * of use and may be absent, in which case the call is skipped. Hosts and audio are injected
 * instead, and must be in place before the first press or, for the message panel, before Awake if
 * its moves are to be heard.
 */
#include "game/Kindness/GratitudeComponents.h"

#include "game/Hub/Audio/AudioHelper.h"
#include "game/Kindness/GratitudeDisplayManager.h"
#include "game/Kindness/IGratitudeCloseUp.h"
#include "game/Kindness/KindnessHost.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Util/MetricsLog.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Orvane::Tessary::KindnessActivities::Gratitude {

namespace {

// Empty text counts as blank too. The unsigned char parameter matters: isspace is undefined for
// negative values, which bytes of non-ASCII text can give where char is signed.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

void NotifyPaperShuffled(const std::shared_ptr<IKindnessHost>& host) {
    if (host)
        host->NotifyObservers(GameEventType::PaperShuffled);
}

// Does nothing for a reference that yields no button, so panels may leave one unset.
void SetInteractable(const Platform::Engine::Ref<Platform::Engine::UI::Button>& button, bool on) {
    if (auto* b = button.Get())
        b->SetInteractable(on);
}

} // namespace

// Read once, so the manager has to be registered before this component awakes; otherwise the text
// stays as it was.
void DisplayGratitudePrompt::Awake() {
    if (auto* manager = GratitudeDisplayManager::instance.Get(); manager && promptText)
        promptText->SetText(manager->ReturnGratitudePrompt());
}

void SubmitGratitudeMessage::Awake() {
    // The handlers capture this component, so their subscriptions are kept in the bag and dropped
    // in OnDestroy; a later event would otherwise call into a destroyed object.
    if (auto* field = input.Get()) {
        subscriptions_.Add(field->Selected.Add([this] { GratitudeInputFieldClicked(); }));
        subscriptions_.Add(field->OnValueChanged.Add(
            [this](const std::string& text) { GratitudeInputFieldTextTyped(text); }));
        subscriptions_.Add(
            field->OnEndEdit.Add([this](const std::string& text) { GratitudeMessageEditFinished(text); }));
    }
}

void SubmitGratitudeMessage::OnDestroy() {
    subscriptions_.Clear();
}

void SubmitGratitudeMessage::GratitudeInputFieldClicked() {
    if (auto* closeUp = IGratitudeCloseUp::Current())
        closeUp->OpenGratitudeInputUI();
}

void SubmitGratitudeMessage::GratitudeInputFieldTextTyped(const std::string& text) {
    // Runs on each change, so typing one letter disables the envelope and deleting it enables the
    // envelope again.
    SetInteractable(envelopeButton, text.empty());
}

// The answer goes no further than the close-up's call, which does not keep it.
void SubmitGratitudeMessage::GratitudeMessageEditFinished(const std::string& text) {
    // Ending the edit with nothing but spaces leaves the activity at the input step.
    if (IsBlank(text))
        return;
    if (auto* closeUp = IGratitudeCloseUp::Current())
        closeUp->FinishEnteringGratitudeMessage(text);
}

// Rejecting null here is what lets the first press play its sound without a check.
void PressEnrichWaterButton::InjectDependencies(std::shared_ptr<AudioHelper> audio) {
    if (!audio)
        throw std::invalid_argument("PressEnrichWaterButton needs the audio helper");
    audio_ = std::move(audio);
}

void PressEnrichWaterButton::GratitudeWaterButtonPressed() {
    auto* closeUp = IGratitudeCloseUp::Current();
    // The state goes from 0 to 1 and is not set back here, so the second and later presses take
    // the watering branch below.
    if (state_ == 0) {
        if (auto* text = firstLineText.Get())
            text->SetText(EnrichedText);
        if (auto* label = buttonLabel.Get())
            label->SetText(StartWateringText);
        audio_->PlaySoundOnce(sparkleSound);
        // The state advances even when no close-up is present, in step with the texts already
        // changed.
        state_ = 1;
        if (closeUp)
            closeUp->EnrichWater();
        return;
    }
    if (closeUp) {
        closeUp->FinishWithGratitude();
        closeUp->StartEnrichWatering();
    }
}

void DisplayCommunityMessage::InjectDependencies(std::shared_ptr<Platform::DI::Container> container) {
    host_ = ResolveKindnessHost(*container);
}

void DisplayCommunityMessage::Awake() {
    // A freshly loaded set stands before its first message, so moving forward shows message 0.
    Show(true);
}

void DisplayCommunityMessage::NextButtonPressed() {
    NotifyPaperShuffled(host_);
    Show(true);
}

void DisplayCommunityMessage::PreviousButtonPressed() {
    NotifyPaperShuffled(host_);
    Show(false);
}

// After each move a button is enabled exactly while there is a message its way.
void DisplayCommunityMessage::Show(bool next) {
    auto* manager = GratitudeDisplayManager::instance.Get();
    if (!manager)
        return;
    // Taken by reference, so the position survives in the manager's set between presses.
    auto& messages = manager->CommunityMessage();
    // The move comes before the flags are read, because it updates them. With a single message
    // both flags end up true and both buttons are disabled.
    const CommunityLine line = next ? messages.ShowNext() : messages.ShowPrevious();
    if (auto* text = messageText.Get())
        text->SetText(line.message);
    if (auto* text = authorText.Get())
        text->SetText(line.author);
    SetInteractable(nextButton, !messages.MaxReached);
    SetInteractable(previousButton, !messages.MinReached);
}

void DisplayCommunityMessage::CloseButtonPressed() {
    if (auto* manager = GratitudeDisplayManager::instance.Get())
        manager->CloseGratitudeCommunityMessageUI();
}

void DisplayCommunityMessage::DisableCloseButton() {
    // Switches off the button's whole object, so it disappears rather than merely ignoring
    // presses.
    if (auto* button = closeButton.Get())
        button->GetGameObject().SetActive(false);
}

void DisplayCommunityMessage::ReEnableCloseButton() {
    if (auto* button = closeButton.Get())
        button->GetGameObject().SetActive(true);
}

void PressGratitudeCommunityTutorialNextButton::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container) {
    host_ = ResolveKindnessHost(*container);
    // Stricter than the message panel, which works without a host: the press below reads the game
    // state unchecked.
    if (!host_)
        throw std::invalid_argument("the community tutorial needs the game state");
}

void PressGratitudeCommunityTutorialNextButton::CommunityTutorialNextButtonPressed() {
    NotifyPaperShuffled(host_);
    // The event is recorded only once the tutorial is finished, so opening the messages during it
    // is not counted.
    if (host_->GameState().CurrentTutorialState == TutorialState::TutorialFinished)
        MetricsLog::Event("OpenGlobalGratitudeMessage");
    if (auto* closeUp = IGratitudeCloseUp::Current())
        closeUp->OpenGratitudeCommunityMessageUI();
}

void GratitudeFirstTimeExplanationNextButton::NextButtonPressed() {
    if (auto* closeUp = IGratitudeCloseUp::Current())
        closeUp->OpenGratitudeCommunityMessageUI();
}

// Leads to the input step, unlike the first-time explanation's button above, which leads to the
// messages.
void PressGratitudeExplanationNextButton::NextButtonPressed() {
    if (auto* closeUp = IGratitudeCloseUp::Current())
        closeUp->OpenGratitudeInputUI();
}

} // namespace Orvane::Tessary::KindnessActivities::Gratitude
