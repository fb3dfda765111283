#pragma once
// TutorialNamingUIManager: the tutorial's naming screen ("TutorialNamingScreen"). When it first runs the
// name field (at most NameCharacterLimit code points, one line) is selected and activated; OK takes taps
// only while the field holds text. OK, once: the current plant takes the name and is saved at once, the
// screen goes, and the tutorial moves on when a tutorial is running.

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"

#include <functional>
#include <memory>

class GameManager;
namespace Platform::Engine::UI {
class Button;
class InputField;
} // namespace Platform::Engine::UI

class TutorialNamingUIManager final : public Platform::Engine::Component {
public:
    static constexpr const char* RootName = "TutorialNamingScreen";
    static constexpr int NameCharacterLimit = 20;

    Platform::Engine::Ref<Platform::Engine::UI::InputField> NameInputField;
    Platform::Engine::Ref<Platform::Engine::UI::Button> OKButton;
    // TutorialManagerExists and AdvanceTutorial unless a test replaces them.
    std::function<bool()> tutorialRunning;
    std::function<void()> advance;

    TutorialNamingUIManager();
    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager);

    void NameInputValueChanged();
    void OKButtonPressed();

protected:
    void Start() override;

private:
    std::shared_ptr<GameManager> gameManager_;
    Platform::Subscription valueChanged_;
    Platform::Subscription okTap_;
    bool named_ = false;
};
