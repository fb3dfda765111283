/*
 * Draws a jar and runs its pour animation as a chain of timed stages. The view waits until the
 * host has a model, then makes a controller that shows either the player's jar or, in the
 * community scene, jars from a text loaded asynchronously. Controller calls change the model first
 * and then draw through DisplayJar, DisplayLayer and SetSucculentColour. These only set flags and
 * start values for an animated pour; Update advances them and passes from sand to succulent to the
 * panel callback.
 */
#include "game/Kindness/SandJarDisplayManager.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/GameEventType.h"
#include "game/Kindness/KindnessHost.h"
#include "game/Kindness/SandJarModel.h"
#include "game/Util/Log.h"
#include "platform/Audio/AudioClip.h"
#include "platform/Audio/AudioSource.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Render/SpriteRenderer.h"

#include <algorithm>

namespace Engine = Platform::Engine;
using Platform::Core::Color;

// The first view to wake holds this until it is destroyed; a later one leaves it alone.
Engine::Ref<SandJarDisplayManager> SandJarDisplayManager::instance;

// ---------------------------------------------------------------- SandJarInformationDisplayManager

void SandJarInformationDisplayManager::Display(const std::string& message, const std::string& playerName) {
    // Rich text is switched off before the text is set, so that tags inside another player's
    // message or name show as plain characters.
    if (auto* text = MessageText.Get()) {
        text->SetRichText(false);
        text->SetText(message);
    }
    if (auto* text = PlayerNameText.Get()) {
        text->SetRichText(false);
        text->SetText(playerName);
    }
}

// ---------------------------------------------------------------- SandJarDisplayManager

void SandJarDisplayManager::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Platform::Assets::Loader> loader) {
    // The container is dereferenced, so it must not be null. The loader may be missing; that
    // matters only in the community scene.
    host_ = ResolveKindnessHost(*container);
    factory_ = std::move(factory);
    loader_ = loader.Ptr();
}

void SandJarDisplayManager::Awake() {
    if (!instance)
        instance = this;
    if (auto* button = PreviousButton.Get())
        previousTap_ = button->OnClick.Add([this] { PreviousCommunityJar(); });
    if (auto* button = NextButton.Get())
        nextTap_ = button->OnClick.Add([this] { NextCommunityJar(); });
}

void SandJarDisplayManager::OnDestroy() {
    // A second view that is destroyed must not clear the reference to the first.
    if (instance.Get() == this)
        instance.Reset();
    communityText_.Release();
}

void SandJarDisplayManager::Start() {
    if (!ClipPlayer && host_)
        ClipPlayer = host_->ClipPlayer();
    // Update has to run even before a controller exists, because it also drives the polling for
    // the model.
    SetFrameCalls(Engine::FrameCall::Update);
    TryMakeController();
}

void SandJarDisplayManager::TryMakeController() {
    SandJarModel* model = host_ ? host_->JarModel() : nullptr;
    // Without a host or a model the next attempt is due in half a second; Update counts it down
    // and stops asking once controller_ is set.
    if (!model) {
        pollIn_ = ModelPollSeconds;
        return;
    }
    controller_ =
        std::make_unique<SandJarController>(*this, *model, GetComponent<SandJarInformationDisplayManager>());
    if (App().Scenes().ActiveSceneName() != CommunityJarScene) {
        controller_->DisplayPlayerJar();
        return;
    }
    if (!loader_) {
        Log::Error("No asset loader for the community jars");
        return;
    }
    // The handle is kept in a member so that the callback can read its result and OnDestroy can
    // release it if the view goes first.
    communityText_ = loader_->LoadAssetAsync(CommunityJarTextKey, Platform::Assets::AssetKind::Text);
    // The load may finish after the view is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    communityText_.OnCompleted([self = Engine::Ref<SandJarDisplayManager>(this)] {
        auto* view = self.Get();
        if (!view || !view->controller_)
            return;
        // The result is taken before the handle is released, and the handle is released on the
        // failure path too.
        auto asset = view->communityText_.Result();
        view->communityText_.Release();
        if (!asset) {
            Log::Error("The community jars could not be loaded");
            return;
        }
        // This draws the jars for the visit and sets the position to 0, so it has to come before
        // the display and the button checks.
        view->controller_->Model().AddCommunityJarContent(asset->Text());
        view->controller_->DisplayCommunityJar();
        // Fewer than three jars: the buttons stop at the last one; none: both are off.
        if (auto* next = view->NextButton.Get())
            next->SetInteractable(view->controller_->Model().NextMoveBoundaryReached(+1));
        if (auto* previous = view->PreviousButton.Get())
            previous->SetInteractable(false);
    });
}

// The stages stand in the order they follow each other. When the sand ends, the succulent or panel
// stage it starts already gets this frame's dt.
void SandJarDisplayManager::Update() {
    const float dt = App().Time().deltaTime;
    if (!controller_) {
        pollIn_ -= dt;
        if (pollIn_ <= 0)
            TryMakeController();
    }
    if (sandAnimating_) {
        // From a start value of 0 the sand takes 0.35 / 0.25 = 1.4 s. The clamp makes the last
        // value written exactly the full amount, the same as for a layer shown without animation.
        fadeAmount_ += SandFadeSpeed * dt;
        if (fadeAmount_ >= FullSandFadeAmount)
            fadeAmount_ = FullSandFadeAmount;
        if (auto* layer = sandLayer_.Get())
            layer->Material().SetFloat(FadeAmount, fadeAmount_);
        if (fadeAmount_ >= FullSandFadeAmount) {
            sandAnimating_ = false;
            SandFinished();
        }
    }
    if (succulentAnimating_) {
        succulentLerp_ = std::min(1.0f, succulentLerp_ + SucculentSpeed * dt);
        // At the end the target itself is set, so no rounding from the blend remains.
        if (auto* succulent = Succulent.Get())
            succulent->SetColor(succulentLerp_ >= 1 ? succulentTarget_
                                                    : Color::Lerp(Color::White(), succulentTarget_,
                                                                  std::clamp(succulentLerp_, 0.0f, 1.0f)));
        if (succulentLerp_ >= 1) {
            succulentAnimating_ = false;
            SucculentFinished();
        }
    }
    if (panelIn_) {
        *panelIn_ -= dt;
        // Repeated subtraction can leave a tiny positive rest, which the tolerance keeps from
        // costing another frame.
        if (*panelIn_ <= 1e-6) {
            // Cleared before the call, so a new wait started from inside the callback would not be
            // wiped out.
            panelIn_.reset();
            if (StartWateringPanelDue)
                StartWateringPanelDue();
        }
    }
}

// Ends the looping sound and picks the next stage: a pending succulent colour delays the panel
// until SucculentFinished, otherwise the panel wait begins here.
void SandJarDisplayManager::SandFinished() {
    if (auto* player = ClipPlayer.Get()) {
        player->Stop();
        player->SetLoop(false);
        player->SetClip(std::nullopt);
    }
    PlaySparkleAnimation();
    if (succulentPending_) {
        succulentPending_ = false;
        succulentAnimating_ = true;
        succulentLerp_ = 0;
        return;
    }
    panelIn_ = PanelDelaySeconds;
}

void SandJarDisplayManager::SucculentFinished() {
    if (auto* sparkle = SucculentSparkle.Get())
        sparkle->SetActive(true);
    panelIn_ = PanelDelaySeconds;
}

void SandJarDisplayManager::DisplayJar(const SandJar& jar) {
    if (!pattern_) {
        // A pattern name without a valid template creates no object; DisplayLayer then finds no
        // children and draws nothing.
        auto it = PatternTemplates.find(jar.Pattern);
        if (it != PatternTemplates.end() && it->second.IsValid() && factory_ && JarOutside)
            pattern_ = &factory_->Instantiate(it->second, JarOutside->GetGameObject().GetTransform());
    }
    for (int i = 0; i < SandJar::LayerCount; ++i)
        if (const auto& word = jar.Layers[i].AssociatedWord)
            DisplayLayer(i, word->Colour.value_or(""), false);
    // Until the fifth layer is filled the colour is empty, and passing it on would only log an
    // error.
    if (jar.Layers[SandJar::LayerCount - 1].AssociatedWord)
        SetSucculentColour(jar.SucculentColour, false);
}

// Shows layer `index` as child `index` of the pattern object. No pattern, an index outside its
// children or a colour that does not parse leaves the view unchanged.
void SandJarDisplayManager::DisplayLayer(int index, const std::string& colour, bool animate) {
    auto* pattern = pattern_.Get();
    // An empty list that outlives the call, for the reference below to bind to when there is no
    // pattern.
    static const std::vector<Engine::Transform*> none;
    const auto& children = pattern ? pattern->GetTransform().Children() : none;
    const auto parsed = ParseWordColour(colour);
    if (index < 0 || index >= static_cast<int>(children.size()) || !parsed)
        return;
    Engine::GameObject& layerObject = children[index]->GetGameObject();
    layerObject.SetActive(true);
    auto* layer = layerObject.GetComponent<Platform::Render::SpriteRenderer>();
    if (!layer)
        return;
    layer->SetColor(*parsed);
    // Each layer lies one step further behind the outside sprite: with that at order 10, layer 0
    // gets 9 and layer 4 gets 5.
    layer->SetSortingOrder((JarOutside ? JarOutside->SortingOrder() : 0) - 1 - index);
    if (!animate) {
        layer->Material().SetFloat(FadeAmount, FullSandFadeAmount);
        return;
    }
    // The rise begins at the material's present value. A single layer is tracked at a time, in
    // sandLayer_ and fadeAmount_.
    fadeAmount_ = layer->Material().GetFloat(FadeAmount);
    sandLayer_ = layer;
    sandAnimating_ = true;
    if (auto* player = ClipPlayer.Get()) {
        player->SetClip(Platform::Audio::AudioClip::FromKey(SandSoundKey));
        player->SetLoop(true);
        player->Play();
    }
}

void SandJarDisplayManager::SetSucculentColour(const std::string& colour, bool animate) {
    const auto parsed = ParseWordColour(colour);
    if (!parsed) {
        Log::Error("Succulent's colour cannot be processed. The colour is: " + colour);
        return;
    }
    if (!animate) {
        if (auto* succulent = Succulent.Get())
            succulent->SetColor(*parsed);
        return;
    }
    // Only noted here: the colouring starts when the sand finishes, so an animated call belongs
    // with an animated DisplayLayer.
    succulentTarget_ = *parsed;
    succulentPending_ = true;
}

void SandJarDisplayManager::DestroyJar() {
    if (auto* pattern = pattern_.Get())
        pattern->Destroy();
    // DisplayJar creates a pattern only when this reference is empty, so it has to be reset for
    // the next jar to get its own.
    pattern_.Reset();
    if (auto* succulent = Succulent.Get())
        succulent->SetColor(Color::White());
}

void SandJarDisplayManager::ResetPlayerJar() {
    if (controller_)
        controller_->ResetPlayerJar();
}

void SandJarDisplayManager::NextCommunityJar() {
    // Observers hear of the tap even while there is no controller to move.
    if (host_)
        host_->NotifyObservers(GameEventType::PaperShuffled);
    if (!controller_)
        return;
    controller_->MoveToNextOrPreviousCommunityJar(+1);
    // NextMoveBoundaryReached is true while a step that way is still possible. With three jars,
    // going from 0 to 1 takes this branch and enables Previous; going from 1 to 2 takes the other,
    // disabling Next and enabling Previous. With a single jar both stay off.
    if (controller_->Model().NextMoveBoundaryReached(+1)) {
        if (auto* button = PreviousButton.Get())
            button->SetInteractable(true);
    } else if (auto* button = NextButton.Get()) {
        button->SetInteractable(false);
        if (auto* previous = PreviousButton.Get();
            previous && controller_->Model().NextMoveBoundaryReached(-1))
            previous->SetInteractable(true);
    }
}

void SandJarDisplayManager::PreviousCommunityJar() {
    if (host_)
        host_->NotifyObservers(GameEventType::PaperShuffled);
    if (!controller_)
        return;
    controller_->MoveToNextOrPreviousCommunityJar(-1);
    // Mirror of NextCommunityJar: a position above 0 enables Next, while reaching 0 disables
    // Previous and enables Next if a jar follows.
    if (controller_->Model().NextMoveBoundaryReached(-1)) {
        if (auto* button = NextButton.Get())
            button->SetInteractable(true);
    } else if (auto* button = PreviousButton.Get()) {
        button->SetInteractable(false);
        if (auto* next = NextButton.Get(); next && controller_->Model().NextMoveBoundaryReached(+1))
            next->SetInteractable(true);
    }
}

void SandJarDisplayManager::PlaySparkleAnimation() {
    if (auto* sparkle = JarSparkle.Get())
        sparkle->SetActive(true);
}

void SandJarDisplayManager::PlayShineAnimation() {
    if (auto* shine = JarShine.Get())
        shine->SetActive(true);
}

// ---------------------------------------------------------------- SandJarController

SandJarController::SandJarController(SandJarDisplayManager& view, SandJarModel& model,
                                     SandJarInformationDisplayManager* information)
    : view_(view), model_(model), information_(information) {}

void SandJarController::DisplayPlayerJar() {
    view_.DisplayJar(*model_.PlayerJar);
}

void SandJarController::DisplayCommunityJar() {
    const CommunityJar* jar = model_.GetCurrentCommunityJar();
    // No jar was drawn, so the view and the information texts keep what they show.
    if (!jar)
        return;
    view_.DisplayJar(*jar);
    if (auto* information = information_.Get())
        information->Display(jar->Sentence, jar->PlayerName);
}

void SandJarController::AddWordToPlayerJar(const std::shared_ptr<EmotionWord>& word) {
    // The model stores and saves the word before anything is drawn. A full jar or a null word
    // gives -1, and the view does not change.
    const int layer = model_.AddWordToPlayerJar(word);
    if (layer >= 0 && word)
        view_.DisplayLayer(layer, word->Colour.value_or(""), true);
    // Only the word that took the fifth layer colours the succulent; a refused word on a full jar
    // must not start it again.
    if (!model_.PlayerJar->SucculentColour.empty() && layer == SandJar::LayerCount - 1)
        view_.SetSucculentColour(model_.PlayerJar->SucculentColour, true);
}

void SandJarController::MoveToNextOrPreviousCommunityJar(int step) {
    model_.MoveToNextOrPreviousCommunityJar(step);
    DisplayCommunityJar();
}

void SandJarController::ResetPlayerJar() {
    // The old pattern object goes first, because the new jar may draw another pattern and
    // DisplayJar would otherwise keep the existing one.
    view_.DestroyJar();
    model_.ResetPlayerJar("|||||||");
    DisplayPlayerJar();
}
