#pragma once
// TutorialMessgeBottomUIManager: the bottom panel that closes a short tutorial. Its next button shows
// the panel's second background picture, the closing explanation (ClosingExplanation, in bold), hides
// itself and shows the close button; the close button quits the app. `instance` is the first one made,
// while it lives.

#include "platform/Assets/Loader.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <memory>
#include <string>

namespace Platform::Engine::UI {
class Button;
class Image;
class Text;
} // namespace Platform::Engine::UI

class TutorialMessgeBottomUIManager final : public Platform::Engine::Component {
public:
    static Platform::Engine::Ref<TutorialMessgeBottomUIManager> instance;
    static constexpr const char* ClosingExplanation =
        "<b>Try it out by closing and re-opening\n\nTessary now!</b>";

    Platform::Engine::Ref<Platform::Engine::UI::Text> ExplanationText;
    Platform::Engine::Ref<Platform::Engine::UI::Button> NextButton;
    Platform::Engine::Ref<Platform::Engine::UI::Button> CloseButton;
    Platform::Engine::Ref<Platform::Engine::UI::Image> Background;
    std::string BackgroundSprite;

    void InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader);

    void NextButtonPressed();
    void CloseButtonPressed();

protected:
    void Awake() override;
    void Start() override;

private:
    std::shared_ptr<Platform::Assets::Loader> loader_;
    Platform::Assets::Handle background_;
    Platform::Subscription nextTap_;
    Platform::Subscription closeTap_;
};
