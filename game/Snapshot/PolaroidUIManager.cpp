/*
 * Runs the polaroid screen from its opening animation to its closing. Start hooks the three
 * buttons to their handlers, and the player's path goes through the message button: clicking it
 * reveals the share button, brings back the close button on a first snap and loads the community
 * messages, which ShowMessage then displays. The picture arrives independently through
 * SetPotImage. The saved first-snap flag is only read here, at start, on the message click and on
 * close. InjectDependencies must come before Start.
 */
#include "game/Snapshot/PolaroidUIManager.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/ExternalShare/IExternalShareService.h"
#include "game/Hub/Audio/AudioHelper.h"
#include "game/PlayerState/IProvider.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Snapshot/CommunityMessages.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/IRoomSceneUIManager.h"
#include "game/Util/MetricsLog.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/Image.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Tween/ColorTweens.h"
#include "platform/Tween/TransformTweens.h"

#include <stdexcept>

namespace Engine = Platform::Engine;
using Platform::Tween::Ease;

// Everything is checked before anything is stored, so a throw leaves the object as it was. The
// loader alone may be missing; the message button then still unlocks the others but shows no
// message.
void PolaroidUIManager::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state, std::shared_ptr<AudioHelper> audio,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    std::shared_ptr<Orvane::Tessary::ExternalShare::IExternalShareService> share,
    Platform::DI::Optional<Platform::Assets::Loader> loader) {
    if (!state || !audio || !factory || !share)
        throw std::invalid_argument(
            "PolaroidUIManager needs the game state, audio, object factory and sharing");
    state_ = std::move(state);
    audio_ = std::move(audio);
    factory_ = std::move(factory);
    share_ = std::move(share);
    loader_ = loader.Ptr();
}

bool PolaroidUIManager::FirstSnapDisplayed() const {
    return state_->GameState().OtherTutorialElementState.FirstSnapDisplayed;
}

bool PolaroidUIManager::TutorialFinished() const {
    return state_->GameState().CurrentTutorialState == TutorialState::TutorialFinished;
}

void PolaroidUIManager::Start() {
    if (auto* canvas = UICanvas.Get()) {
        canvas->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = Engine::Camera::Main();
        canvas->SetSortingLayerName(CanvasSortingLayer);
        canvas->Refresh();
        // The panel is instantiated only when an AnimationHelper exists, since it is handed
        // straight to that helper.
        if (WhitePanelTemplate.IsValid() && GameElements)
            if (auto* helper = AnimationHelper::instance.Get())
                helper->ObjectFadeInAndScale(
                    *GameElements,
                    factory_->Instantiate(WhitePanelTemplate, canvas->GetGameObject().GetTransform()));
    }
    // On a first snap the player is led to the message button: it swells to 1.2 in one second and
    // returns in the next, without end, and the close button stays away until MessageButtonClicked
    // restores it.
    if (!FirstSnapDisplayed()) {
        if (auto* button = MessageButton.Get())
            pulse_ = Platform::Tween::ScaleTo(App().Tweens(), button->GetGameObject().GetTransform(),
                                              PulseScale, PulseSeconds)
                         .SetEase(Ease::InSine)
                         .SetLoops(-1, Platform::Tween::LoopType::Yoyo);
        if (auto* close = CloseButton.Get())
            close->SetActive(false);
    }
    if (auto* button = MessageButton.Get())
        messageClick_ = button->OnClick.Add([this] { MessageButtonClicked(); });
    if (auto* share = ShareButton.Get())
        if (auto* button = share->GetComponent<Engine::UI::Button>())
            shareClick_ = button->OnClick.Add([this] { ShareButtonPressed(); });
    if (auto* close = CloseButton.Get())
        if (auto* button = close->GetComponent<Engine::UI::Button>())
            closeClick_ = button->OnClick.Add([this] { CloseButtonPressed(); });
}

void PolaroidUIManager::OnDestroy() {
    // The pulse loops forever, so it has to be stopped by hand when the screen goes.
    pulse_.Kill();
    messages_.Release();
}

// Takes the captured picture, centred on its pivot. At 204 pixels per unit, a picture of 376 by
// 451 pixels is about 1.84 by 2.21 world units.
void PolaroidUIManager::SetPotImage(std::shared_ptr<const Platform::Render::Image> texture) {
    if (auto* pot = PotImage.Get()) {
        pot->SetSprite(
            Platform::Render::Sprite::FromImage(std::move(texture), {0.5f, 0.5f}, PotImagePixelsPerUnit));
        pot->SetColor(Platform::Core::Color::White());
    }
    if (auto* film = DevelopingFilmOverlay.Get()) {
        // The tween runs on the application's runner and may outlast this screen, so its callbacks
        // hold a weak handle and test it on each use.
        Engine::Ref<Platform::Render::SpriteRenderer> overlay(film);
        Platform::Tween::FadeAlpha<Platform::Core::Color>(
            App().Tweens(), [overlay] { return overlay ? overlay->Color() : Platform::Core::Color{}; },
            [overlay](Platform::Core::Color c) {
                if (auto* o = overlay.Get())
                    o->SetColor(c);
            },
            0.0f, FilmFadeSeconds)
            .SetEase(Ease::InSine)
            .SetLink([overlay] { return static_cast<bool>(overlay); });
    }
}

void PolaroidUIManager::MessageButtonClicked() {
    audio_->PlaySoundOnce(MessageSound);
    auto* button = MessageButton.Get();
    if (!FirstSnapDisplayed()) {
        // The pulse is the only tween this screen keeps running.
        pulse_.Kill();
        if (auto* close = CloseButton.Get())
            close->SetActive(true);
    }
    if (TutorialFinished())
        MetricsLog::Event("OpenGlobalSnapMessage");
    if (button) {
        // One message per screen: the button stays disabled from here on. The scale is reset
        // because a killed pulse can stop halfway, say at 1.1; the kill has to come first, or the
        // tween would overwrite the reset.
        button->SetInteractable(false);
        button->GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
    }
    if (auto* share = ShareButton.Get())
        share->SetActive(true);
    // The share and close buttons are already showing at this point, so a missing loader or text
    // does not trap the player.
    if (!loader_ || !CommunityMessagesText.IsSet())
        return;
    messages_.Release();
    // Stored in the member before OnCompleted is called, because ShowMessage reads its result from
    // there.
    messages_ = loader_->LoadAssetAsync(CommunityMessagesText);
    // Loading may finish after the screen has closed, hence the weak handle instead of a plain
    // this.
    messages_.OnCompleted([self = Engine::Ref<PolaroidUIManager>(this)] {
        if (auto* manager = self.Get())
            manager->ShowMessage();
    });
}

// Every early return comes before the envelope is hidden, so without a message the button keeps
// its envelope.
void PolaroidUIManager::ShowMessage() {
    auto asset = messages_.Result();
    auto* button = MessageButton.Get();
    if (!asset || !button)
        return;
    const auto message = PickCommunityMessage(asset->Text());
    if (!message)
        return;
    const auto& children = button->GetGameObject().GetTransform().Children();
    // Fills one child by index and shows it only if the text is not empty. An author "Fern"
    // appears as "- Fern"; an empty author hides the second child, with no lone dash.
    const auto show = [&](size_t index, const std::string& text) {
        if (index >= children.size())
            return;
        Engine::GameObject& child = children[index]->GetGameObject();
        if (auto* field = child.GetComponent<Engine::UI::Text>())
            field->SetText(text);
        child.SetActive(!text.empty());
    };
    if (auto* envelope = EnvelopeIcon.Get())
        envelope->SetActive(false);
    show(0, message->Text);
    show(1, message->Author.empty() ? "" : "- " + message->Author);
}

void PolaroidUIManager::ShareButtonPressed() {
    if (sharePressed_)
        return;
    sharePressed_ = true;
    // The handler unsubscribes itself on the first report, so completion is logged once. The
    // reported bool is ignored.
    shareFinished_ = share_->OnShareFinished().Add([this](bool) {
        shareFinished_ = {};
        MetricsLog::Event("ShareCompleted", {{"ShareType", std::string(ShareType)}});
    });
    MetricsLog::Event("ShareInitiated", {{"ShareType", std::string(ShareType)}});
}

void PolaroidUIManager::CloseButtonPressed() {
    // The room the polaroid was opened from; nothing to refresh when it has gone.
    if (IRoomSceneUIManager* room = IRoomSceneUIManager::Current()) {
        room->DisplayPegStatus();
        if (!FirstSnapDisplayed())
            room->DisplayFirstSnapDialogue();
    }
    // Comes last, after the room has been told, and removes the whole screen because this
    // component sits on its root.
    GetGameObject().Destroy();
}
