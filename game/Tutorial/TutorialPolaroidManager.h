#pragma once
// TutorialPolaroidManager: the polaroid of a short tutorial. When it first runs a white panel is made
// from its template under the canvas and the game elements fade in with scaling. The envelope button
// alternates: closed -> open shows the open envelope's picture and the background panel, makes the
// tutorial message under the canvas and hides the glow and the top panel; open -> closed shows the
// closed envelope's picture, destroys the message, shows the top panel and hides the background.

#include "platform/Assets/Loader.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>
#include <string>

namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
}
} // namespace Platform::Engine
namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

class TutorialPolaroidManager final : public Platform::Engine::Component {
public:
    Platform::Engine::Template whitePanelTemplate;
    Platform::Engine::Template tutorialMessageTemplate;
    Platform::Engine::Ref<Platform::Engine::GameObject> UICanvas;
    Platform::Engine::Ref<Platform::Engine::GameObject> GameElements;
    Platform::Engine::Ref<Platform::Engine::UI::Button> EnvelopeButton;
    Platform::Engine::Ref<Platform::Engine::GameObject> BackgroundPanel;
    Platform::Engine::Ref<Platform::Engine::GameObject> GlowObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> TopPanel;
    std::string OpenEnvelopeSprite;
    std::string ClosedEnvelopeSprite;

    void InjectDependencies(std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
                            Platform::DI::Optional<Platform::Assets::Loader> loader);

    void EnvelopeButtonPressed();
    bool MessageOpen() const { return open_; }
    Platform::Engine::GameObject* Message() const { return message_.Get(); }

protected:
    void Start() override;

private:
    void LoadEnvelope(const std::string& reference);

    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory_;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    Platform::Assets::Handle envelope_;
    Platform::Engine::Ref<Platform::Engine::GameObject> message_;
    Platform::Subscription envelopeTap_;
    bool open_ = false;
};
