/*
 * Hands a waiting letter to the player: a dialogue, a closed envelope, the opened letter, then an
 * envelope flying to the collection icon. DisplayNPCDialogue starts it, the dialogue's command
 * calls DeliverLetter, a tap on the envelope calls OpenLetter, and closing the letter calls
 * StartFlight. delivering_ is true from the start until the letter opens, and envelopeShown_ tells
 * whether the dialogue has done its part. A delivery that fails on the way goes through Stop,
 * which raises DeliveryStopped, while one that runs to its end goes through Finish, which raises
 * FlightEnded. Both loads are coroutines, so they check after waiting that the manager still
 * exists.
 */
#include "game/Letters/ReceiveLetterUIManager.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Hub/Audio/AudioHelper.h"
#include "game/Hub/GameManager.h"
#include "game/Item/Collection.h"
#include "game/Letters/LetterTap.h"
#include "game/Letters/NPCLetterDisplayManager.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/BackButton/BackButtonManager.h"
#include "game/UI/LoadedSprite.h"
#include "game/Util/Log.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Tween/TransformTweens.h"
#include "platform/Yarn/DialogueRunner.h"

namespace Engine = Platform::Engine;
using Platform::Core::Vector3;
using Platform::Tween::Ease;

void ReceiveLetterUIManager::InjectDependencies(
    Platform::DI::Optional<GameManager> gameManager,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Platform::Yarn::DialogueRunner> runner,
    std::shared_ptr<Orvane::Tessary::Dialogue::IDialogueManager> dialogue,
    Platform::DI::Optional<Platform::Assets::Loader> loader) {
    gameManager_ = gameManager.Ptr();
    objectFactory = std::move(factory);
    dialogueRunner = runner.Ptr();
    dialogueManager = std::move(dialogue);
    loader_ = loader.Ptr();
}

void ReceiveLetterUIManager::OnEnable() {
    // The command is registered while the component is enabled, and OnDisable takes it back.
    // Without a dialogue runner there is no command to bring the envelope.
    if (dialogueRunner)
        command_ = dialogueRunner->AddCommandHandler(deliverLetter, [this] { DeliverLetter(); });
}

void ReceiveLetterUIManager::OnDisable() {
    command_.Reset();
}

void ReceiveLetterUIManager::OnDestroy() {
    dialogueEnded_.Reset();
}

// Looked up on first use and then kept; a LetterUnlocks set beforehand wins over the game
// manager's. May return null.
NPCLetterUnlockController* ReceiveLetterUIManager::Pacing() {
    if (!LetterUnlocks && gameManager_)
        LetterUnlocks = gameManager_->LetterUnlockController;
    return LetterUnlocks.get();
}

void ReceiveLetterUIManager::DisplayNPCDialogue(std::shared_ptr<NPC> matchingNPC,
                                                std::shared_ptr<::Item> unlockedStoryItem) {
    // One delivery at a time: a call during a running one is dropped, not queued.
    if (delivering_ || !matchingNPC || !unlockedStoryItem)
        return;
    npcLetterWriter = std::move(matchingNPC);
    unlockedItem = std::move(unlockedStoryItem);
    // Set before the dialogue starts, because DeliverLetter ignores the command while delivering_
    // is false and the dialogue could reach it during the start.
    delivering_ = true;
    envelopeShown_ = false;
    if (!dialogueManager || !dialogueManager->TryStartDialogue(DeliveryNode)) {
        Log::Error(std::string("The letter cannot be handed over: the dialogue ") + DeliveryNode +
                   " did not start");
        Stop();
        return;
    }
    // A dialogue that ends without handing the envelope over leaves the letter waiting.
    Engine::Ref<ReceiveLetterUIManager> self(this);
    // Once the envelope is up the dialogue may end without consequence; envelopeShown_ tells the
    // two cases apart.
    dialogueEnded_ = dialogueManager->OnCurrentDialogueComplete([self] {
        if (auto* manager = self.Get(); manager && manager->delivering_ && !manager->envelopeShown_)
            manager->Stop();
    });
}

// Ends a delivery without marking the letter as seen. The event comes last, after the state is
// cleared, so a listener can start a new delivery from it.
void ReceiveLetterUIManager::Stop() {
    dialogueEnded_.Reset();
    delivering_ = false;
    envelopeShown_ = false;
    if (auto* envelope = npcEnvelopeObject.Get())
        envelope->Destroy();
    npcEnvelopeObject = nullptr;
    DeliveryStopped.Invoke();
}

void ReceiveLetterUIManager::DeliverLetter() {
    // Ignores the command outside a delivery, and a repeated command once the envelope is there.
    if (!delivering_ || envelopeShown_ || !npcLetterWriter)
        return;
    const auto& envelope = npcLetterWriter->GetNPCClosedEnvelopeSpriteReference();
    if (!envelope.IsSet() || !EnvelopePanelTemplate.IsValid() || !UICanvas || !objectFactory) {
        Stop();
        return;
    }
    // Set before the picture is loaded, so that a dialogue ending during the load does not stop
    // the delivery.
    envelopeShown_ = true;
    npcEnvelopeObject = &objectFactory->Instantiate(EnvelopePanelTemplate, UICanvas->GetTransform());
    if (gameManager_)
        if (auto* audio = gameManager_->GetAudioHelper(); audio && !ReceivedClosedEnvelopeSound.key.empty())
            audio->PlaySoundOnce(ReceivedClosedEnvelopeSound);
    ShowEnvelope(envelope).Forget();
}

// Takes the reference by value: the coroutine goes on after DeliverLetter has returned, so it
// needs a copy of its own.
Platform::Async::Task<void> ReceiveLetterUIManager::ShowEnvelope(Platform::Assets::AssetReference envelope) {
    Engine::Ref<ReceiveLetterUIManager> self(this);
    if (!loader_) {
        Stop();
        co_return;
    }
    auto handle = loader_->LoadAssetAsync(envelope.RuntimeKey, Platform::Assets::AssetKind::Sprite);
    try {
        // A failed load is logged and not passed on; SetLoadedSprite below then fails and the
        // delivery stops there.
        co_await handle.Task();
    } catch (const std::exception& e) {
        Log::Error(std::string("The letter's envelope cannot be shown: ") + e.what());
    }
    // The manager may have been destroyed during the wait, so this check has to come before any
    // member is touched.
    if (!self)
        co_return;
    // Read again after the wait, because Stop may have destroyed the envelope in the meantime.
    auto* panel = npcEnvelopeObject.Get();
    if (!panel || panel->GetTransform().ChildCount() < 2) {
        Stop();
        co_return;
    }
    auto& card = panel->GetTransform().GetChild(1).GetGameObject();
    auto* image = card.GetComponentInChildren<Engine::UI::Image>();
    if (!image || !SetLoadedSprite(handle, *image)) {
        // A failed load leaves the panel without picture and without action.
        handle.Release();
        Stop();
        co_return;
    }
    image->preserveAspect = true;
    // The key outlives the released handle, and StartFlight later makes the flying envelope's
    // picture from it.
    npcEnvelopeSprite = handle.Result()->Key;
    handle.Release();
    if (auto* helper = AnimationHelper::instance.Get())
        helper->ObjectScaleAndGreyBackgroundFadeIn(card, panel->GetTransform().GetChild(0).GetGameObject());
    // Loops without end between the starting scale and 0.9, each way taking 0.8 s, so the card
    // keeps pulsing until it is opened.
    Platform::Tween::ScaleTo(App().Tweens(), card.GetTransform(), 0.9f, 0.8)
        .SetEase(Ease::InSine)
        .SetLoops(-1, Platform::Tween::LoopType::Yoyo);
    // The action is added after the picture is in place, so an envelope still loading cannot be
    // opened by this tap.
    if (auto* button = panel->GetComponentInChildren<Engine::UI::Button>()) {
        auto& tap = button->GetGameObject().AddComponent<Orvane::Tessary::Letters::LetterTap>();
        tap.action = [self] {
            if (auto* manager = self.Get())
                manager->OpenLetter();
        };
    }
}

void ReceiveLetterUIManager::OpenLetter() {
    if (!delivering_ || !npcEnvelopeObject || !npcLetterWriter)
        return;
    const auto& panel = npcLetterWriter->GetNPCLetterPanelTemplateReference();
    if (!panel.IsSet()) {
        Stop();
        return;
    }
    ShowLetterPanel(panel).Forget();
}

// The loaded asset's text is the name of a registered template, which is then looked up in the
// application. A missing loader, a failed load and an unknown name all leave made empty, and the
// delivery stops.
Platform::Async::Task<void> ReceiveLetterUIManager::ShowLetterPanel(Platform::Assets::AssetReference panel) {
    Engine::Ref<ReceiveLetterUIManager> self(this);
    std::optional<Engine::Template> made;
    if (loader_) {
        auto handle = loader_->LoadAssetAsync(panel.RuntimeKey, Platform::Assets::AssetKind::Template);
        try {
            auto asset = co_await handle.Task();
            // self is tested first because App() belongs to the component, which may be gone after
            // the wait.
            if (self && asset && App().Templates().Has(asset->Text()))
                made = App().Templates().Get(asset->Text());
        } catch (const std::exception& e) {
            Log::Error(std::string("The letter panel cannot be shown: ") + e.what());
        }
        handle.Release();
    }
    if (!self)
        co_return;
    if (!made || !UICanvas || !objectFactory) {
        Stop();
        co_return;
    }
    // The envelope stays on screen until the letter's template is at hand, so there is no gap
    // while it loads.
    if (auto* envelope = npcEnvelopeObject.Get())
        envelope->Destroy();
    npcEnvelopeObject = nullptr;
    dialogueEnded_.Reset();
    auto& letterPanel = objectFactory->Instantiate(*made, UICanvas->GetTransform());
    auto* letter = letterPanel.GetComponent<NPCLetterDisplayManager>();
    // A template without the letter component cannot show the letter; its object is removed before
    // stopping, and the letter is not marked as seen.
    if (!letter) {
        letterPanel.Destroy();
        Stop();
        co_return;
    }
    // Opened: the letter no longer waits.
    if (npcLetterWriter->IsStory(*unlockedItem))
        if (auto* pacing = Pacing())
            pacing->MarkLetterSeen(*npcLetterWriter);
    // The delivery counts as over when the letter opens, not when the flight ends. envelopeShown_
    // stays true until the next delivery or Stop resets it.
    delivering_ = false;
    letter->DisplayLetter(npcLetterWriter, unlockedItem, [self] {
        if (auto* manager = self.Get())
            manager->StartFlight();
    });
}

void ReceiveLetterUIManager::StartFlight() {
    auto* envelope = NPCEnvelopeUnderWindow.Get();
    auto* icon = CollectionIcon.Get();
    // Without an envelope, an icon or a picture the flight is skipped, but Finish still runs so
    // that the back button returns.
    if (!envelope || !icon || npcEnvelopeSprite.empty()) {
        Finish();
        return;
    }
    envelope->SetSprite(Platform::Render::Sprite::FromKey(npcEnvelopeSprite));
    auto& flying = envelope->GetGameObject();
    // The scale is set for each flight because the previous one shrank the envelope to 0.
    flying.GetTransform().SetLocalScale({FlyingEnvelopeScale, FlyingEnvelopeScale, 1});
    flying.SetActive(true);
    // Without a main camera the target stays the envelope's own position, so it shrinks where it
    // stands.
    Vector3 target = flying.GetTransform().Position();
    if (const auto* camera = Engine::Camera::MainOf(App())) {
        const auto corners = icon->GetWorldCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the icon's centre: (100, 50)
        // and (180, 130) give (140, 90).
        const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        // The depth is the envelope's distance from the camera along z, which keeps the target in
        // the envelope's plane: envelope at 0 and camera at -10 give 10.
        const float depth = target.z - camera->GetGameObject().GetTransform().Position().z;
        target = camera->ScreenToWorldPoint({centre.x, centre.y, depth});
    }
    auto& tweens = App().Tweens();
    Platform::Tween::MoveTo(tweens, flying.GetTransform(), target, 0.2).SetDelay(0.5).SetEase(Ease::InSine);
    Engine::Ref<ReceiveLetterUIManager> self(this);
    // Finish hangs on this tween because it ends last, at 0.8 + 0.5 = 1.3 s. The move is over at
    // 0.7 s and the shrinking at 1.1 s.
    Platform::Tween::ScaleTo(tweens, icon->GetGameObject().GetTransform(), 1.5f, 0.5)
        .SetDelay(0.8)
        .SetEase(Ease::Punch)
        .OnComplete([self] {
            if (auto* manager = self.Get())
                manager->Finish();
        });
    // Starts at 0.7 s, just when the move of 0.5 + 0.2 s has arrived, so the envelope shrinks on
    // the icon and not on the way.
    Platform::Tween::ScaleTo(tweens, flying.GetTransform(), 0.0f, 0.4).SetDelay(0.7).SetEase(Ease::InSine);
}

// The back button is made active before the event goes out, so listeners find it working again.
void ReceiveLetterUIManager::Finish() {
    if (auto* back = Orvane::Tessary::BackButtonManager::Instance())
        back->SetIsActive(true);
    FlightEnded.Invoke();
}
