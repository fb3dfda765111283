#pragma once
// Dialogue::Commands::UserInputController: the command getUserInput (variable, type, prompt,
// placeholder), held from its first enable until the controller is destroyed. Its first use makes the
// input screen (inputTemplate, a UserInputModalController screen) under dialogueCanvas through the
// scene object factory; later uses reset and show the same screen. It sets the prompt and placeholder,
// waits until the player submits, stores the text as it was typed in the "$" variable (the type is
// not used) and hides the screen. A variable without "$" is reported before anything shows; a wait
// ends, hiding the screen, when the controller is disabled or destroyed or the dialogue ends.

#include "game/Dialogue/Commands/DialogueWait.h"
#include "platform/Async/Task.h"
#include "platform/Core/Event.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Yarn/Registration.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "platform/Yarn/DialogueRunner.h"
#include <functional>
#include <memory>
#include <string>

namespace Platform::Engine {
class GameObject;
}

namespace Orvane::Tessary::Dialogue::Commands {

class UserInputModalController;

class UserInputController final : public Platform::Engine::Component {
public:
    using FactorySource = std::function<std::shared_ptr<DependencyInjection::SceneObjectFactory>()>;

    Platform::Engine::Template inputTemplate;
    Platform::Engine::Ref<Platform::Engine::GameObject> dialogueCanvas;

    // The runner it registers on and where its factory comes from (asked at the first use); taken up
    // at the next enable.
    void SetSources(std::shared_ptr<Platform::Yarn::DialogueRunner> runner, FactorySource factory);

    UserInputModalController* InputInstance() const { return inputInstance_.Get(); }
    bool Busy() const { return busy_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Platform::Async::Task<void> GetUserInput(std::string variable, std::string prompt,
                                             std::string placeholder);
    UserInputModalController* ShowInput();
    void HideInput();

    std::shared_ptr<Platform::Yarn::DialogueRunner> runner_;
    FactorySource factory_;
    Platform::Engine::Ref<UserInputModalController> inputInstance_;
    bool inputInstanceMade_ = false;
    bool busy_ = false;
    Platform::Yarn::Registration command_;
    Platform::Subscription confirmed_;
    Platform::Subscription dialogueEnds_;
    DialogueWait waits_;
};

} // namespace Orvane::Tessary::Dialogue::Commands
