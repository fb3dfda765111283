/*
 * Shows a waiting letter and walks the player through opening it. ReadReceivedLetterManager copies
 * the letter out of the save object, raises Loaded so the parts can fill in their pictures and
 * text, then has the letter discarded. After that its state drives the screen: a button acts only
 * in the state meant for it, and the end of the turn or slide sets the next state. Parts subscribe
 * while enabled and read Message() at once if the load came first, so either order works. Delayed
 * steps run as tweens that check their component still exists.
 */
#include "game/Rivivi/ReadReceivedLetter.h"

#include "game/Analytics/Events/Rivivi.h"
#include "game/Analytics/IService.h"
#include "game/Rivivi/ISaveData.h"
#include "game/Rivivi/ReceiveLetterManager.h"
#include "game/Support/SupportManager.h"
#include "game/UI/Animation/LoopingScaleAnimation.h"
#include "game/UI/CanvasGroupDisplay.h"
#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "platform/Core/Clock.h"
#include "platform/Core/Console.h"
#include "platform/DI/Container.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Tween/Runner.h"
#include "platform/Tween/TransformTweens.h"

namespace Orvane::Tessary::Rivivi {

using Platform::Engine::Ref;
using LetterState = ReadReceivedLetterManager::State;

// ------------------------------------------------------------------ the screen's manager

void ReadReceivedLetterManager::InstallBindings(Platform::DI::Container& container) {
    container.Bind<ReadReceivedLetterManager>().FromInstance(Platform::Engine::NonOwning(*this));
}

void ReadReceivedLetterManager::InjectDependencies(std::shared_ptr<ISaveData> saveData,
                                                   std::shared_ptr<RiviviDataOverview> catalogue,
                                                   std::shared_ptr<ReceiveLetterManager> receiver,
                                                   std::shared_ptr<Analytics::IService> analytics,
                                                   Platform::DI::Optional<Platform::Core::IClock> clock) {
    saveData_ = std::move(saveData);
    catalogue_ = std::move(catalogue);
    receiver_ = std::move(receiver);
    analytics_ = std::move(analytics);
    clock_ = clock ? std::shared_ptr<Platform::Core::IClock>(clock)
                   : std::make_shared<Platform::Core::SystemClock>();
}

void ReadReceivedLetterManager::Start() {
    LoadLetter();
    firstRun_ = false;
}

// firstRun_ is still true until Start has loaded, so the first letter is loaded once, by Start. If
// both loaded, the second call would find the letter already discarded and close the screen.
void ReadReceivedLetterManager::OnEnable() {
    if (!firstRun_)
        LoadLetter();
}

void ReadReceivedLetterManager::OnDisable() {
    if (auto* support = Support::SupportManager::Instance.Get())
        support->ResetChatContext();
}

void ReadReceivedLetterManager::LoadLetter() {
    if (!saveData_ || !saveData_->CachedLetter()) {
        // Nothing waits (opened already): the screen closes and records nothing.
        if (auto* screen = GetGameObject().GetComponent<UI::DisplayableScreen::IDisplayableScreen>())
            screen->HideAndDestroy();
        return;
    }
    // The parts read this copy through Message(), so the letter stays on screen after
    // DiscardLetter has emptied the save object.
    message_ = saveData_->CachedLetter();
    if (auto* support = Support::SupportManager::Instance.Get())
        support->AddChatContext(SupportContextKey, message_->Id.ToString());
    // Must come before Loaded is raised, because ChangeEnvelopeSpriteOnOpen reads EnvelopeData()
    // in its handler.
    if (catalogue_)
        envelopeData_ = catalogue_->GetEnvelopeDataWithId(message_->EnvelopeId);
    loaded_.Invoke();
    if (analytics_)
        analytics_->Record(Analytics::Events::Rivivi::RiviviLetterRead(*message_));
    // Comes after the parts and the analytics event have used the letter, and raises the
    // receiver's ChangedLetterState.
    if (receiver_)
        receiver_->DiscardLetter();
    // GotLetterToday compares this date, so the daily limit counts from opening: a letter that
    // arrived on Monday and is read on Tuesday blocks new ones for the rest of Tuesday.
    saveData_->SetLastReceivedLetterAt(clock_->Now());
}

// Setting the current state again raises nothing. The field changes before the event, so a handler
// that asks ActiveState() sees the new state.
void ReadReceivedLetterManager::SetState(LetterState state) {
    if (state == state_)
        return;
    state_ = state;
    stateChanged_.Invoke(state);
}

// ------------------------------------------------------------------ display parts

void ReceivedLetterPart::InjectDependencies(std::shared_ptr<ReadReceivedLetterManager> manager) {
    manager_ = std::move(manager);
}

void ReceivedLetterPart::OnEnable() {
    if (!manager_)
        return;
    // Both handlers capture a bare this, so OnDisable has to drop the subscriptions. A disabled
    // part hears nothing and depends on the catch-up below when it is enabled again.
    loaded_ = manager_->Loaded().Add([this] { OnLoaded(); });
    stateChanged_ = manager_->StateChanged().Add([this](LetterState state) { OnStateChanged(state); });
    // A part shown after the letter was loaded (the envelope's front) catches up at once.
    if (manager_->Message())
        OnLoaded();
}

void ReceivedLetterPart::OnDisable() {
    loaded_.Reset();
    stateChanged_.Reset();
}

namespace {

Platform::Engine::UI::RectTransform* RectOf(Platform::Engine::Component& c) {
    return c.GetGameObject().GetComponent<Platform::Engine::UI::RectTransform>();
}

// Runs `action` on the component after `seconds`, unless the component has gone.
template <typename T, typename F>
void After(T& component, float seconds, F action) {
    // An empty tween from 0 to 1 serves as the timer; only its completion matters. The Ref is
    // resolved at that moment, since the component may be destroyed during the delay.
    Ref<T> self(&component);
    component.App()
        .Tweens()
        .template FromTo<float>(0, 1, seconds, [](float) {})
        .SetTarget(&component.GetGameObject())
        .OnComplete([self, action] {
            if (auto* c = self.Get())
                action(*c);
        });
}

} // namespace

void ReceivedLetter::Awake() {
    display_ = GetGameObject().GetComponent<UI::CanvasGroupDisplay>();
    if (auto* rect = RectOf(*this)) {
        // The resting height must be read before the sheet is moved to startY. The other way
        // round, origY_ would equal startY and the slide would go nowhere.
        origY_ = rect->AnchoredPosition().y;
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, startY});
    }
}

// The state changes at once, the movement starts only after the delay. With the defaults, a tap at
// 0 s starts the slide at 0.5 s, OpenLetter follows at 1.5 s and the action buttons start to fade
// in at 3.5 s.
void ReceivedLetter::Show() {
    if (auto* letter = Letter())
        letter->SetState(LetterState::FrontToOpenTransition);
    After(*this, delay, [](ReceivedLetter& sheet) { sheet.PlayAnimation(); });
}

// The fade and the slide run side by side without waiting for each other. OpenLetter is tied to
// the end of the slide, not of the fade.
void ReceivedLetter::PlayAnimation() {
    if (auto* display = display_.Get())
        display->Show().Forget();
    auto* rect = RectOf(*this);
    if (!rect)
        return;
    Ref<Platform::Engine::UI::RectTransform> target(rect);
    Ref<ReceivedLetter> self(this);
    App()
        .Tweens()
        .To<float>([target] { return target ? target->AnchoredPosition().y : 0.0f; },
                   [target](float y) {
                       if (auto* r = target.Get())
                           r->SetAnchoredPosition({r->AnchoredPosition().x, y});
                   },
                   origY_, duration)
        .SetEase(ease)
        .SetTarget(&GetGameObject())
        .OnComplete([self] {
            if (auto* sheet = self.Get())
                if (auto* letter = sheet->Letter())
                    letter->SetState(LetterState::OpenLetter);
        });
}

void RotateReceivedLetterOnButton::InjectDependencies(std::shared_ptr<ReadReceivedLetterManager> manager) {
    manager_ = std::move(manager);
}

void RotateReceivedLetterOnButton::OnPressed() {
    // After the first press the state has left BackEnvelope, so another press during the turn
    // stops here.
    if (!manager_ || manager_->ActiveState() != LetterState::BackEnvelope)
        return;
    if (auto* button = OwnButton())
        button->SetInteractable(false);
    manager_->SetState(LetterState::BackToFrontTransition);
    auto* turningObject = pivot.Get();
    // With no pivot to turn, the state still passes through both steps, so listeners get the same
    // sequence and the open button becomes tappable.
    if (!turningObject) {
        manager_->SetState(LetterState::FrontEnvelope);
        return;
    }
    auto* turning = &turningObject->GetTransform();
    // Only y is turned; x and z keep their current values. With the default goal, {10, 0, 5} ends
    // as {10, 180, 5}.
    const auto angles = turning->LocalEulerAngles();
    std::weak_ptr<ReadReceivedLetterManager> weak = manager_;
    Ref<Platform::Engine::Component> self(this);
    Platform::Tween::LocalRotateTo(App().Tweens(), *turning, {angles.x, goalRotation, angles.z}, duration)
        .SetEase(ease)
        .SetTarget(&turning->GetGameObject())
        .OnComplete([self, weak] {
            if (!self)
                return;
            if (auto manager = weak.lock())
                manager->SetState(LetterState::FrontEnvelope);
        });
}

void ShowReceivedLetterOnButton::Awake() {
    button_ = GetGameObject().GetComponent<Platform::Engine::UI::Button>();
    if (auto* button = button_.Get()) {
        Ref<ShowReceivedLetterOnButton> self(this);
        // The handler checks the state itself instead of relying on the button's interactable
        // flag. It switches the button off before Show(), so a second tap cannot start the slide
        // twice.
        click_ = button->OnClick.Add([self] {
            auto* open = self.Get();
            if (!open || !open->Letter() || open->Letter()->ActiveState() != LetterState::FrontEnvelope)
                return;
            if (auto* b = open->button_.Get())
                b->SetInteractable(false);
            if (auto* sheet = open->letter.Get())
                sheet->Show();
        });
    }
}

// State changes raised while this part was disabled did not reach it, so the button is set from
// the current state. On a fresh screen that is BackEnvelope, which makes it untappable.
void ShowReceivedLetterOnButton::OnEnable() {
    ReceivedLetterPart::OnEnable();
    if (auto* letter = Letter())
        OnStateChanged(letter->ActiveState());
}

void ShowReceivedLetterOnButton::OnStateChanged(LetterState state) {
    if (auto* button = button_.Get())
        button->SetInteractable(state == LetterState::FrontEnvelope);
}

void ChangeEnvelopeSpriteOnOpen::OnLoaded() {
    auto* image = GetGameObject().GetComponent<Platform::Engine::UI::Image>();
    auto* letter = Letter();
    if (!image || !letter)
        return;
    const auto& data = letter->EnvelopeData();
    image->spriteKey = letter->ActiveState() == IsOpenState ? data.Open() : data.Closed();
}

// Show() raises this state before its delay begins, so the open picture is in place before the
// sheet starts to move.
void ChangeEnvelopeSpriteOnOpen::OnStateChanged(LetterState state) {
    auto* image = GetGameObject().GetComponent<Platform::Engine::UI::Image>();
    if (image && Letter() && state == LetterState::FrontToOpenTransition)
        image->spriteKey = Letter()->EnvelopeData().Open();
}

void SetSpriteToReceivedLetter::OnLoaded() {
    auto* image = GetGameObject().GetComponent<Platform::Engine::UI::Image>();
    auto* letter = Letter();
    if (!image)
        return;
    // An empty sprite means there is nothing to show and switches the image off at the end. That
    // happens without a letter or catalogue, for an unknown category and for a category with no
    // icon. An unknown seal, paper or envelope id gets the catalogue's first entry instead.
    std::string sprite;
    const auto* catalogue = letter ? letter->Catalogue() : nullptr;
    if (letter && letter->Message() && catalogue) {
        const auto& message = *letter->Message();
        switch (customisationType) {
        case CustomisationType::Seal:
            sprite = catalogue->GetSealWithId(message.SealId);
            break;
        case CustomisationType::EnvelopeBack:
            sprite = catalogue->GetEnvelopeDataWithId(message.EnvelopeId).Back();
            break;
        case CustomisationType::Paper:
            sprite = catalogue->GetPaperWithId(message.PaperId);
            break;
        case CustomisationType::CategoryIcon:
            if (auto category = catalogue->GetCategoryObjectWithId(static_cast<int>(message.Category)))
                sprite = category->Icon();
            break;
        default:
            Platform::Core::Console::Error(
                "Receiving rivivi letter: Could not find a valid sprite for the type " +
                std::to_string(static_cast<int32_t>(customisationType)) + ".");
            break;
        }
    }
    image->spriteKey = sprite;
    image->SetEnabled(!sprite.empty());
}

void SetTextToReceivedLetter::OnLoaded() {
    auto* text = GetGameObject().GetComponent<Platform::Engine::UI::Text>();
    auto* letter = Letter();
    if (!text || !letter || !letter->Message())
        return;
    // Another player's words: never read as markup.
    text->SetRichText(false);
    text->SetText(letter->Message()->Text);
}

void ShowReceivedLetterActionButtons::OnStateChanged(LetterState state) {
    if (state != LetterState::OpenLetter)
        return;
    After(*this, delay, [](ShowReceivedLetterActionButtons& buttons) {
        if (auto* display = buttons.GetGameObject().GetComponent<UI::CanvasGroupDisplay>())
            display->Show().Forget();
    });
}

// OpenLetter is in neither branch, because FrontToOpenTransition has already stopped the pulse by
// then.
void TriggerIdleEnvelopeAnimations::OnStateChanged(LetterState state) {
    auto* pulse = GetGameObject().GetComponent<LoopingScaleAnimation>();
    if (!pulse)
        return;
    if (state == LetterState::BackEnvelope || state == LetterState::FrontEnvelope)
        pulse->StartAnimation();
    else if (state == LetterState::BackToFrontTransition || state == LetterState::FrontToOpenTransition)
        pulse->StopAnimation();
}

} // namespace Orvane::Tessary::Rivivi
