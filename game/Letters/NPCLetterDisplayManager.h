#pragma once
// NPCLetterDisplayManager: one letter on paper (each character has its own panel template). The
// envelope pops in over the grey background, then, after 0.5 s, the paper fades in (0.3 s, in circ)
// and grows from 0.8 to 1 (0.5 s, in-out circ). A letter with a question ends with it in bold and
// carries the reply element: its second child asks for a reply, or its text shows the kept reply (cut
// to 175 code points and "..." from 175 on), as plain text.
//
// Closing runs the close callback (the flight after an arrival; none from the collection) and
// destroys the panel.

#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class Item;
class NPC;

namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}

namespace Platform::Engine {
class GameObject;
namespace UI {
class CanvasGroup;
class Text;
} // namespace UI
} // namespace Platform::Engine

class NPCLetterDisplayManager final : public Platform::Engine::Component {
public:
    static constexpr size_t _maxResponseLength = 175;

    Platform::Engine::Ref<Platform::Engine::UI::Text> SubjectLineText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> NPCNameText;
    Platform::Engine::Ref<Platform::Engine::UI::Text> LetterText;
    Platform::Engine::Ref<Platform::Engine::UI::CanvasGroup> LetterCanvasGroup;
    Platform::Engine::Ref<Platform::Engine::GameObject> EnvelopeObject;
    Platform::Engine::Ref<Platform::Engine::GameObject> BlackPanelObject;
    Platform::Engine::Template ReplyElementTemplate;
    Platform::Engine::Template ReplyPanelTemplate;

    void InjectDependencies(
        Platform::DI::Optional<Orvane::Tessary::DependencyInjection::SceneObjectFactory> objectFactory);

    void DisplayLetter(std::shared_ptr<NPC> matchingNPC, std::shared_ptr<::Item> unlockedStoryItem,
                       std::function<void()> onCloseCallback);
    void CloseButtonPressed();
    // The reply element's tap: behind a black fade, the reply panel on this panel's parent.
    void DisplayResponsePanel(std::shared_ptr<NPC> matchingNPC, std::shared_ptr<::Item> unlockedStoryItem);
    // The reply element made for a letter with a question; none otherwise.
    Platform::Engine::GameObject* ReplyElement() const { return replyElement_.Get(); }

    // The reply as the letter shows it: whole below 175 code points, else its first 175 and "...".
    static std::string ShownReply(const std::string& reply);

private:
    void OpenResponsePanel(std::shared_ptr<NPC> matchingNPC, std::shared_ptr<::Item> unlockedStoryItem);

    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> objectFactory;
    std::function<void()> onCloseCallback;
    Platform::Engine::Ref<Platform::Engine::GameObject> replyElement_;
};
