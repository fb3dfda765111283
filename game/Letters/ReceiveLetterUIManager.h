#pragma once
// ReceiveLetterUIManager: hands a letter over in the home room. Vuzu brings it in the dialogue node
// "VuzuGivesNPCLetter", whose command "deliverletter" (held while this component is enabled) shows the
// writer's closed envelope with a sound; tapping the envelope opens the writer's letter panel, and
// closing that panel sends a small envelope flying to the collection button.
//
// The letter is marked seen ("NPC.dat" saved) when its panel opens. A refused dialogue, a dialogue
// that ends without the command, a missing envelope or panel reference or a failed load stops the
// delivery (DeliveryStopped) and the letter keeps waiting. One delivery runs at a time; a second one
// asked for meanwhile is ignored.
//
// The envelope panel's first child is its grey background, its second the envelope that pops in and
// breathes (scale 0.9, 0.8 s, yoyo); the first button among its children opens the letter.

#include "game/Item/NPCLetterUnlockController.h"
#include "platform/Assets/Loader.h"
#include "platform/Async/Task.h"
#include "platform/Audio/AudioClip.h"
#include "platform/Core/Event.h"
#include "platform/DI/Interfaces.h"
#include "platform/Engine/Component.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Template.h"
#include "platform/Yarn/Registration.h"

#include <memory>
#include <string>

class GameManager;
class NPC;
class Item;

namespace Orvane::Tessary::DependencyInjection {
class SceneObjectFactory;
}
namespace Orvane::Tessary::Dialogue {
class IDialogueManager;
}
namespace Platform::Yarn {
class DialogueRunner;
}
namespace Platform::Engine {
class GameObject;
namespace UI {
class RectTransform;
}
} // namespace Platform::Engine
namespace Platform::Render {
class SpriteRenderer;
}

class ReceiveLetterUIManager final : public Platform::Engine::Component,
                                     public NPCLetterUnlockController::ILetterReceiver {
public:
    static constexpr const char* DeliveryNode = "VuzuGivesNPCLetter";
    static constexpr const char* deliverLetter = "deliverletter";

    // --- scene fields ---
    Platform::Engine::Ref<Platform::Engine::GameObject> UICanvas;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> NPCEnvelopeUnderWindow;
    Platform::Engine::Ref<Platform::Engine::UI::RectTransform> CollectionIcon;
    Platform::Engine::Template EnvelopePanelTemplate;
    Platform::Audio::AudioClip ReceivedClosedEnvelopeSound;
    // The flying envelope's scale as it leaves the window.
    float FlyingEnvelopeScale = 0.4f;
    // The game manager's letter pacing when not set.
    std::shared_ptr<NPCLetterUnlockController> LetterUnlocks;

    // A delivery ended before its letter opened.
    Platform::Event<> DeliveryStopped;
    // The flight to the collection button has ended.
    Platform::Event<> FlightEnded;

    void InjectDependencies(
        Platform::DI::Optional<GameManager> gameManager,
        std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> objectFactory,
        Platform::DI::Optional<Platform::Yarn::DialogueRunner> dialogueRunner,
        std::shared_ptr<Orvane::Tessary::Dialogue::IDialogueManager> dialogueManager,
        Platform::DI::Optional<Platform::Assets::Loader> loader);

    void DisplayNPCDialogue(std::shared_ptr<NPC> matchingNPC,
                            std::shared_ptr<::Item> unlockedStoryItem) override;
    bool Delivering() const { return delivering_; }
    // The command "deliverletter": the writer's envelope.
    void DeliverLetter();
    // The envelope's tap: the writer's letter panel.
    void OpenLetter();
    Platform::Engine::GameObject* EnvelopePanel() const { return npcEnvelopeObject.Get(); }
    // LetterUnlocks, else the game manager's; none in a game without one.
    NPCLetterUnlockController* Pacing();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Platform::Async::Task<void> ShowEnvelope(Platform::Assets::AssetReference envelope);
    Platform::Async::Task<void> ShowLetterPanel(Platform::Assets::AssetReference panel);
    void StartFlight();
    void Stop();
    void Finish();

    Platform::Engine::Ref<Platform::Engine::GameObject> npcEnvelopeObject;
    std::string npcEnvelopeSprite;
    std::shared_ptr<NPC> npcLetterWriter;
    std::shared_ptr<::Item> unlockedItem;
    std::shared_ptr<GameManager> gameManager_;
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> objectFactory;
    std::shared_ptr<Platform::Yarn::DialogueRunner> dialogueRunner;
    std::shared_ptr<Orvane::Tessary::Dialogue::IDialogueManager> dialogueManager;
    std::shared_ptr<Platform::Assets::Loader> loader_;
    Platform::Yarn::Registration command_;
    Platform::Subscription dialogueEnded_;
    bool delivering_ = false;
    bool envelopeShown_ = false;
};
