#pragma once
// PolaroidUIManager: the polaroid screen. When it starts, a white panel flashes on its canvas while the
// game elements (frame, picture, visitors) grow in; until the player has seen the first-snap dialogue
// ("FirstSnapDisplayed") the message button pulses and the close button is hidden. The canvas draws
// through the main camera on the sorting layer "UI".
//   SetPotImage            the captured picture replaces the developing film (which fades out)
//   MessageButtonClicked   a random community message in the button's first two children
//   ShareButtonPressed     once per screen: "ShareInitiated", and "ShareCompleted" when the share sheet
//                          reports back (the picture itself is shared by the button's share helper)
//   CloseButtonPressed     the room refreshes its peg (and shows its first-snap dialogue the first
//                          time), then the screen goes
// A community message text that fails to load leaves the button without text.

#include "platform/Assets/Loader.h"
#include "platform/Audio/AudioClip.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Tween/Runner.h"

#include <memory>

class AudioHelper;
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::ExternalShare {
class IExternalShareService;
}
namespace Orvane::Tessary::PlayerState {
class IProvider;
}
namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Canvas;
} // namespace UI
} // namespace Platform::Engine
namespace Platform::Render {
class Image;
class SpriteRenderer;
} // namespace Platform::Render

class PolaroidUIManager final : public Platform::Engine::Component {
public:
    static constexpr const char* CanvasSortingLayer = "UI";
    static constexpr const char* ShareType = "KindWish";
    static constexpr float PulseScale = 1.2f;
    static constexpr double PulseSeconds = 1.0;
    static constexpr double FilmFadeSeconds = 0.5;
    static constexpr float PotImagePixelsPerUnit = 204;

    Platform::Assets::AssetReference CommunityMessagesText{"Data/Snapshot/CommunityMessages",
                                                           Platform::Assets::AssetKind::Text};
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> PotImage;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> DevelopingFilmOverlay;
    Platform::Engine::Ref<Platform::Engine::GameObject> GameElements;
    Platform::Engine::Ref<Platform::Engine::UI::Button> MessageButton;
    // Hidden once a message shows.
    Platform::Engine::Ref<Platform::Engine::GameObject> EnvelopeIcon;
    Platform::Engine::Ref<Platform::Engine::GameObject> CloseButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> ShareButton;
    Platform::Engine::Template WhitePanelTemplate;
    Platform::Engine::Ref<Platform::Engine::UI::Canvas> UICanvas;
    Platform::Audio::AudioClip MessageSound = Platform::Audio::AudioClip::FromKey("Audio/PaperShuffle");

    void InjectDependencies(std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state,
                            std::shared_ptr<AudioHelper> audio,
                            std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
                            std::shared_ptr<Orvane::Tessary::ExternalShare::IExternalShareService> share,
                            Platform::DI::Optional<Platform::Assets::Loader> loader);

    void SetPotImage(std::shared_ptr<const Platform::Render::Image> texture);
    void MessageButtonClicked();
    void ShareButtonPressed();
    void CloseButtonPressed();

    bool Pulsing() const { return pulse_.IsActive(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool FirstSnapDisplayed() const;
    bool TutorialFinished() const;
    void ShowMessage();

    std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state_;
    std::shared_ptr<AudioHelper> audio_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Orvane::Tessary::ExternalShare::IExternalShareService> share_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    Platform::Assets::Handle messages_;
    Platform::Tween::TweenHandle pulse_;
    Platform::Subscription messageClick_, shareClick_, closeClick_, shareFinished_;
    bool sharePressed_ = false;
};
