#pragma once
// LoadStoryResponse: the player's reply to a letter that asks a question: the writer's signature, the
// question, the answer field (holding the kept reply, if any) and the reply button, which stays off
// until the player has edited the answer and while it is empty. Sending keeps the reply with the
// writer (a story's reply for one of its unlocked stories, a progression letter's for one it sent),
// saves "NPC.dat" and confirms; the confirmation's button closes the letter (without its close
// callback) and, behind a black fade, the reply panel.

#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <memory>

class GameManager;
class Item;
class NPC;
class NPCCollection;

namespace Platform::Engine {
class GameObject;
namespace UI {
class Button;
class Image;
class InputField;
class Text;
} // namespace UI
} // namespace Platform::Engine

class LoadStoryResponse final : public Platform::Engine::Component {
public:
    Platform::Engine::Ref<Platform::Engine::UI::Image> NPCSignatureIcon;
    Platform::Engine::Ref<Platform::Engine::UI::Text> PromptText;
    Platform::Engine::Ref<Platform::Engine::UI::InputField> AnswerText;
    Platform::Engine::Ref<Platform::Engine::UI::Button> ReplyButton;
    Platform::Engine::Template ConfirmationPopupTemplate;
    // The game manager's characters when not set.
    std::shared_ptr<NPCCollection> Characters;

    void InjectDependencies(Platform::DI::Optional<GameManager> gameManager);

    void DislayResponse(Platform::Engine::GameObject& letterPanel, std::shared_ptr<NPC> matchingNPC,
                        std::shared_ptr<::Item> unlockedStoryItem);
    void ResponseTextEditStarted();
    void ResponseTextChanged();
    void CancelButtonPressed();
    void SendReplyButtonPressed();
    // The confirmation's button.
    void ConfirmationClosed();
    Platform::Engine::GameObject* Confirmation() const { return confirmation_.Get(); }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<GameManager> gameManager_;
    Platform::Engine::Ref<Platform::Engine::GameObject> originatingLetter;
    Platform::Engine::Ref<Platform::Engine::GameObject> confirmation_;
    std::shared_ptr<NPC> writer_;
    std::shared_ptr<::Item> letter_;
    bool responseChanged = false;
    std::vector<Platform::Subscription> subscriptions_;
};
