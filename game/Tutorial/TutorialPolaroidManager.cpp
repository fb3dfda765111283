/*
 * Turns taps on the envelope into a two-state switch: open_ flips, one branch makes the message
 * and the other destroys it, and LoadEnvelope fetches the matching picture, so the panels change
 * at once and the picture follows later. InjectDependencies has to come before Start, which makes
 * the white panel through the factory. Without a factory no panel or message is made, and without
 * a loader the picture stays, but a tap still switches the other objects.
 */
#include "game/Tutorial/TutorialPolaroidManager.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/LoadedSprite.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"

namespace Engine = Platform::Engine;

void TutorialPolaroidManager::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Platform::Assets::Loader> loader) {
    factory_ = std::move(factory);
    loader_ = loader.Ptr();
}

void TutorialPolaroidManager::Start() {
    // The subscription is kept in a member because the handler captures this.
    if (auto* button = EnvelopeButton.Get())
        envelopeTap_ = button->OnClick.Add([this] { EnvelopeButtonPressed(); });
    if (!factory_ || !whitePanelTemplate.IsValid() || !UICanvas)
        return;
    Engine::GameObject& white = factory_->Instantiate(whitePanelTemplate, UICanvas->GetTransform());
    if (AnimationHelper* helper = AnimationHelper::instance.Get(); helper && GameElements)
        helper->ObjectFadeInAndScale(*GameElements, white);
}

void TutorialPolaroidManager::EnvelopeButtonPressed() {
    open_ = !open_;
    if (open_) {
        LoadEnvelope(OpenEnvelopeSprite);
        if (auto* background = BackgroundPanel.Get())
            background->SetActive(true);
        // The !message_ check keeps a second message from being made while one still lives.
        if (factory_ && tutorialMessageTemplate.IsValid() && UICanvas && !message_)
            message_ = &factory_->Instantiate(tutorialMessageTemplate, UICanvas->GetTransform());
        if (auto* glow = GlowObject.Get())
            glow->SetActive(false);
        if (auto* top = TopPanel.Get())
            top->SetActive(false);
    } else {
        LoadEnvelope(ClosedEnvelopeSprite);
        if (auto* message = message_.Get())
            message->Destroy();
        message_ = nullptr;
        if (auto* top = TopPanel.Get())
            top->SetActive(true);
        if (auto* background = BackgroundPanel.Get())
            background->SetActive(false);
    }
}

// The picture changes once it has loaded; a failed load leaves the envelope as it was.
void TutorialPolaroidManager::LoadEnvelope(const std::string& reference) {
    if (!loader_ || reference.empty())
        return;
    envelope_ = loader_->LoadAssetAsync(reference);
    // The load may end after this component is gone, so the callback checks a Ref instead of using
    // this, and holds its own copy of the handle.
    envelope_.OnCompleted([self = Engine::Ref<TutorialPolaroidManager>(this), handle = envelope_] {
        if (!self || !self->EnvelopeButton)
            return;
        if (auto* image = self->EnvelopeButton->GetGameObject().GetComponent<Engine::UI::Image>())
            SetLoadedSprite(handle, *image);
    });
}
