/*
 * Builds and removes the gratitude activity's panels on the close-up's canvas and bottom panel,
 * creating each from a template through the factory and remembering it in a Ref that shows whether
 * it is still open. The close-up calls the Open methods with its own objects, and the controller
 * calls back through IGratitudeCloseUp::Current() when the next step belongs to the close-up.
 * Messages and backgrounds load asynchronously, so their callbacks look up the controller and
 * panels again when they run. InjectDependencies and Awake must both have run before a panel is
 * opened, because the methods use the injected services and message_ unchecked.
 */
#include "game/Kindness/GratitudeDisplayManager.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Kindness/GratitudeComponents.h"
#include "game/Kindness/IGratitudeCloseUp.h"
#include "game/PlayerState/IProvider.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/LoadedSprite.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "platform/Core/Clock.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"

#include <stdexcept>

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Orvane::Tessary::KindnessActivities::Gratitude::DisplayCommunityMessage;
using Orvane::Tessary::KindnessActivities::Gratitude::GratitudeCommunityMessage;
using Orvane::Tessary::KindnessActivities::Gratitude::IGratitudeCloseUp;
using Orvane::Tessary::KindnessActivities::Gratitude::PeriodAt;
using Orvane::Tessary::KindnessActivities::Gratitude::PressEnrichWaterButton;

Engine::Ref<GratitudeDisplayManager> GratitudeDisplayManager::instance;

namespace {

// The text of a panel's first child (the line the close-up's bottom panel opens with).
EngineUI::Text* FirstChildText(Engine::GameObject& panel) {
    const auto& children = panel.GetTransform().Children();
    if (children.empty())
        return nullptr;
    Engine::GameObject& first = children.front()->GetGameObject();
    // A child that wraps its text in a deeper object is covered by the search below, so the result
    // is null when the panel has no child or there is no text under the first one.
    if (auto* text = first.GetComponent<EngineUI::Text>())
        return text;
    return first.GetComponentInChildren<EngineUI::Text>(true);
}

// A panel without such a text is left as it is, and the caller gets no sign of it.
void SetFirstChildText(Engine::GameObject& panel, const char* text) {
    if (auto* t = FirstChildText(panel))
        t->SetText(text);
}

// The reference is emptied at once, so a later test such as !topPanel_ does not depend on when the
// engine carries out the destruction. An empty slot is accepted and stays empty.
void DestroyIfAlive(Engine::Ref<Engine::GameObject>& object) {
    if (auto* o = object.Get())
        o->Destroy();
    object = nullptr;
}

} // namespace

void GratitudeDisplayManager::InjectDependencies(
    std::shared_ptr<Platform::Core::IClock> clock,
    std::shared_ptr<Orvane::Tessary::PlayerState::IProvider> state,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    std::shared_ptr<Platform::Assets::Loader> loader) {
    // All four are checked before the first is stored, so a throw leaves the earlier dependencies
    // in place.
    if (!clock || !state || !factory || !loader)
        throw std::invalid_argument(
            "GratitudeDisplayManager needs the clock, the game state, the factory and the loader");
    clock_ = std::move(clock);
    state_ = std::move(state);
    factory_ = std::move(factory);
    loader_ = std::move(loader);
}

void GratitudeDisplayManager::Awake() {
    // A duplicate returns before message_ is created and leaves instance pointing at the first
    // controller.
    if (instance && instance.Get() != this) {
        GetGameObject().Destroy();
        return;
    }
    instance = this;
    message_ = std::make_unique<GratitudeCommunityMessage>();
}

// Releases the loads whether finished or still running. Their callbacks hold only a Ref to the
// controller, so a late one finds nothing to work on.
void GratitudeDisplayManager::OnDestroy() {
    messagesLoad_.Release();
    bottomBackgroundLoad_.Release();
    explanationBackgroundLoad_.Release();
}

// One single state counts as finished; TutorialWateringFinished, for example, still gives false.
bool GratitudeDisplayManager::TutorialFinished() const {
    return state_->GameState().CurrentTutorialState == TutorialState::TutorialFinished;
}

// Read afresh on each call, so it turns false as soon as OpenGratitudeCommunityTutorialUI has
// cleared the flag.
bool GratitudeDisplayManager::CommunityTutorialDue() const {
    return state_->GameState().OtherTutorialElementState.ViewCommunityGratitudeTutorialMessage;
}

std::string GratitudeDisplayManager::ReturnGratitudePrompt() {
    return message_->GetGratitudePrompt(PeriodAt(clock_->Now()));
}

void GratitudeDisplayManager::OpenGratitudeExplanationUI(Engine::GameObject& bottomPanel) {
    SetFirstChildText(bottomPanel, EnrichingWaterText);
    // With no current close-up only the text changes and no input step follows.
    if (auto* closeUp = IGratitudeCloseUp::Current())
        closeUp->OpenGratitudeInputUI();
}

void GratitudeDisplayManager::OpenGratitudeTopUI(Engine::GameObject& canvas) {
    canvas_ = &canvas;
    // A panel that is already open is kept, together with what it holds; a repeated call then only
    // deals with the black panel.
    if (!topPanel_) {
        Engine::GameObject& panel = factory_->Instantiate(Templates.enteringTopPanel, canvas.GetTransform());
        topPanel_ = &panel;
        // Hides the first button found under the panel until the tutorial is finished, so the
        // order of buttons in the template decides which one goes.
        if (!TutorialFinished())
            if (auto* first = panel.GetComponentInChildren<EngineUI::Button>(true))
                first->GetGameObject().SetActive(false);
    }
    // After the messages close, a black panel covers the canvas. It fades to transparent over the
    // new input and is destroyed at the end, or at once if it has no image to fade.
    if (auto* black = blackPanel_.Get()) {
        if (auto* image = black->GetComponent<EngineUI::Image>()) {
            // The callback keeps its own reference to the fading object, because blackPanel_ is
            // emptied below and may already name a newer panel when the fade ends.
            Engine::Ref<Engine::GameObject> ref(black);
            EngineUI::FadeGraphic(App().Tweens(), *image, 0, FadeSeconds)
                .SetEase(Platform::Tween::Ease::OutCirc)
                .OnComplete([ref] {
                    if (auto* o = ref.Get())
                        o->Destroy();
                });
        } else {
            black->Destroy();
        }
        blackPanel_ = nullptr;
    }
}

void GratitudeDisplayManager::OpenGratitudeFinishWateringUI(Engine::GameObject& bottomPanel) {
    SetFirstChildText(bottomPanel, EnrichingWaterText);
    PutBackground(BottomPanelBackground, bottomPanel, bottomBackgroundLoad_);
    Engine::GameObject& panel =
        factory_->Instantiate(Templates.enteringBottomPanel, bottomPanel.GetTransform());
    // This is the created child, not the close-up's panel around it, so DestroyAllGratitudeUI
    // removes only the child.
    bottomPanel_ = &panel;
    // Hands the button the close-up's own text line, which may be null if that panel has none.
    if (auto* press = panel.GetComponentInChildren<PressEnrichWaterButton>(true))
        press->firstLineText = FirstChildText(bottomPanel);
}

void GratitudeDisplayManager::OpenGratitudeCommunityMessageUI(Engine::GameObject& canvas) {
    // Stored before the load starts, since OnMessagesLoaded needs the canvas once the text
    // arrives.
    canvas_ = &canvas;
    DestroyTopGratitudeUI();
    LoadCommunityMessageUI();
}

void GratitudeDisplayManager::LoadCommunityMessageUI() {
    if (!communityPanel_) {
        // The clock is read once, so the prompt and the message file belong to the same period
        // even if the boundary passes meanwhile.
        const auto period = PeriodAt(clock_->Now());
        message_->GetGratitudePrompt(period);
        messagesLoad_.Release();
        messagesLoad_ =
            loader_->LoadAssetAsync(message_->SampleFileOf(period), Platform::Assets::AssetKind::Text);
        Engine::Ref<GratitudeDisplayManager> self(this);
        // OnMessagesLoaded reads the result from messagesLoad_, so the handle has to stay in that
        // member until the callback has run.
        messagesLoad_.OnCompleted([self] {
            if (auto* manager = self.Get())
                manager->OnMessagesLoaded();
        });
    } else if (auto* display = communityPanel_->GetComponent<DisplayCommunityMessage>()) {
        display->ReEnableCloseButton();
    }
    // Runs on both paths: coming back from the tutorial it removes the background, and on a first
    // load the slot is normally empty.
    DestroyIfAlive(communityBackground_);
}

// A failed load, or a text without a message, opens nothing: the player goes back through the
// close-up's buttons.
void GratitudeDisplayManager::OnMessagesLoaded() {
    auto asset = messagesLoad_.Result();
    if (!asset) {
        try {
            // Rethrown only to read the error's text for the log. rethrow_exception needs a
            // non-null pointer, so a load without a result has to carry an error.
            std::rethrow_exception(messagesLoad_.Error());
        } catch (const std::exception& e) {
            Log::Error(std::string("The community messages could not be loaded: ") + e.what());
        }
        messagesLoad_.Release();
        return;
    }
    // Copied out before the handle is released, so parsing no longer depends on the loaded asset.
    const std::string text = asset->Text();
    messagesLoad_.Release();
    auto* canvas = canvas_.Get();
    // During the load the canvas may have gone or a panel may have opened; the text is then
    // dropped without a log entry.
    if (!canvas || communityPanel_)
        return;
    if (!message_->LoadMessages(text)) {
        Log::Error("The community messages hold no message");
        return;
    }
    Engine::GameObject& panel =
        factory_->Instantiate(Templates.communityMessagePanel, canvas->GetTransform());
    communityPanel_ = &panel;
    // While the tutorial is due the messages cannot be closed: the close button stays off until
    // LoadCommunityMessageUI runs again and finds the panel open.
    if (CommunityTutorialDue()) {
        if (auto* display = panel.GetComponent<DisplayCommunityMessage>())
            display->DisableCloseButton();
        communityBackground_ = &factory_->Instantiate(Templates.communityBackground, canvas->GetTransform());
        if (auto* closeUp = IGratitudeCloseUp::Current())
            closeUp->OpenGratitudeBottomTutorialUI();
    }
}

void GratitudeDisplayManager::OpenGratitudeCommunityTutorialUI(Engine::GameObject& bottomPanel,
                                                               Engine::GameObject& canvas) {
    canvas_ = &canvas;
    SetFirstChildText(bottomPanel, CommunityMessagesText);
    PutBackground(ExplanationBackground, bottomPanel, explanationBackgroundLoad_);
    tutorialPanel_ = &factory_->Instantiate(Templates.communityTutorialPanel, bottomPanel.GetTransform());
    // Cleared only after the panel has been created, so if creation throws the tutorial is still
    // due.
    state_->GameState().SetGameStateValue("ViewCommunityGratitudeTutorialMessage", false, true);
}

void GratitudeDisplayManager::CloseGratitudeCommunityMessageUI() {
    auto* canvas = canvas_.Get();
    // With no message panel or no canvas there is nothing to fade over, so the input opens
    // directly.
    if (!communityPanel_ || !canvas) {
        LoadGratitudeInputUI();
        return;
    }
    DestroyIfAlive(communityPanel_);
    DestroyIfAlive(blackPanel_);
    Engine::GameObject& black = factory_->Instantiate(Templates.blackPanel, canvas->GetTransform());
    blackPanel_ = &black;
    auto* image = black.GetComponent<EngineUI::Image>();
    if (!image) {
        LoadGratitudeInputUI();
        return;
    }
    // Starts transparent so the fade runs from 0 to 1. When it completes, the input opens, and
    // OpenGratitudeTopUI fades this same panel back out: 0.5 seconds each way.
    image->SetAlpha(0);
    Engine::Ref<GratitudeDisplayManager> self(this);
    EngineUI::FadeGraphic(App().Tweens(), *image, 1, FadeSeconds)
        .SetEase(Platform::Tween::Ease::OutCirc)
        .OnComplete([self] {
            if (auto* manager = self.Get()) {
                manager->LoadGratitudeInputUI();
                if (auto* closeUp = IGratitudeCloseUp::Current())
                    closeUp->ShowBackToKindnessActivityButton();
            }
        });
}

void GratitudeDisplayManager::LoadGratitudeInputUI() {
    if (auto* closeUp = IGratitudeCloseUp::Current())
        closeUp->OpenGratitudeInputUI();
}

void GratitudeDisplayManager::SaveGratitudeMessage() {
    if (TutorialFinished())
        MetricsLog::Event("KindnessActivityPerformed", {{"ActivityType", std::string("Gratitude")}});
}

// Covers the top and bottom panels only; the community, tutorial and black panels are not touched
// here.
void GratitudeDisplayManager::DestroyAllGratitudeUI() {
    DestroyIfAlive(topPanel_);
    DestroyIfAlive(bottomPanel_);
}

void GratitudeDisplayManager::DestroyTopGratitudeUI() {
    DestroyIfAlive(topPanel_);
}

// The handle must be one of the two background members. It is recognised by its address, and any
// other would be taken for explanationBackgroundLoad_.
void GratitudeDisplayManager::PutBackground(const Platform::Assets::AssetReference& sprite,
                                            Engine::GameObject& panel, Platform::Assets::Handle& handle) {
    // An unset sprite keeps the panel's present image and leaves the handle's earlier load alone.
    if (!sprite.IsSet())
        return;
    handle.Release();
    handle = loader_->LoadAssetAsync(sprite);
    // The callback holds no handle (the handle holds the callback): it finds its own by slot.
    const bool bottom = &handle == &bottomBackgroundLoad_;
    Engine::Ref<GratitudeDisplayManager> self(this);
    Engine::Ref<Engine::GameObject> ref(&panel);
    handle.OnCompleted([self, ref, bottom] {
        auto* manager = self.Get();
        auto* o = ref.Get();
        // Either the controller or the panel may have been destroyed while the sprite was loading.
        if (!manager || !o)
            return;
        if (auto* image = o->GetComponent<EngineUI::Image>())
            SetLoadedSprite(bottom ? manager->bottomBackgroundLoad_ : manager->explanationBackgroundLoad_,
                            *image);
    });
}
