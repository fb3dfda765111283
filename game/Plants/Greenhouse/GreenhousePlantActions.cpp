/*
 * Carries a greenhouse plant's panels from a button press to a close-up, a pot change or a
 * goodbye. View changes share one pattern: copy a black panel, fade it to black, swap what is
 * shown, then clear the panel. Fades can outlast the call that starts them, so their callbacks
 * hold Refs and check them before touching a component. In the goodbye, the action panel hands its
 * callbacks to the dialogue, the dialogue passes them on to the close-up, and the close-up's
 * ritual calls back: first to send the plant away, later to close the views.
 */
#include "game/Plants/Greenhouse/GreenhousePlantActions.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Hub/GameManager.h"
#include "game/LSystem/IPlantSaveFile.h"
#include "game/Plants/LSystemFullyGrownPlantModel.h"
#include "game/Plants/LSystemPlantDisplayManager.h"
#include "game/Plants/LoadSelectPotScreen.h"
#include "game/Plants/NewPlant/VuzuBottomDialogueManager.h"
#include "game/Plants/PlantSelectionManager.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/Util/Log.h"
#include "platform/Async/Scheduler.h"
#include "platform/Async/Task.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Render/SpriteRenderer.h"
#include "platform/Yarn/DialogueRunner.h"

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Orvane::Tessary::DependencyInjection::SceneObjectFactory;
using Platform::Tween::Ease;

namespace {

// Stored plants are never written through their display: their saves go nowhere.
class NoPlantSaves final : public IPlantSaveFile {
public:
    void SaveLSystemPlant(const LSystemPlant&) override {}
};

// A component on a root object gets its own object back, so callers always have somewhere to put a
// copy. With a parent, copies become siblings of the component's object and survive when that
// object is destroyed.
Engine::GameObject& ParentOf(const Engine::Component& c) {
    Engine::Transform* parent = c.GetTransform().Parent();
    return parent ? parent->GetGameObject() : c.GetGameObject();
}

// Fades the panel to black and runs `then`; without the animation helper `then` runs at once.
void FadeOut(Engine::GameObject* panel, std::function<void()> then) {
    AnimationHelper* helper = AnimationHelper::instance.Get();
    if (helper && panel) {
        helper->ObjectFadeout(*panel, std::move(then));
        return;
    }
    // Without this call a missing helper or panel would strand the flow, because the next view is
    // built inside `then`.
    then();
}

// Fades the panel from black and destroys it.
void FadeIn(Engine::GameObject* panel) {
    if (!panel)
        return;
    if (AnimationHelper* helper = AnimationHelper::instance.Get())
        helper->SceneFadeIn(*panel);
    else
        panel->Destroy();
}

// Null stands for a missing factory or an unset template. FadeOut and FadeIn accept a null panel,
// so a view change still happens then, only without the black.
Engine::GameObject* Copy(SceneObjectFactory* factory, const Engine::Template& t, Engine::GameObject& parent) {
    if (!factory || !t.IsValid())
        return nullptr;
    return &factory->Instantiate(t, parent.GetTransform());
}

void Call(const std::function<void()>& f) {
    if (f)
        f();
}

} // namespace

// Builds a fresh display model from the stored plant and draws it on `host`. The display receives
// a raw pointer, which gives it no share in the model, so the caller has to keep the returned
// pointer while the plant is shown, as PastPlantCloseupUIManager does in model_.
std::shared_ptr<LSystemFullyGrownPlantModel> DrawStoredPlant(Engine::GameObject& host,
                                                             Engine::GameObject& pot,
                                                             const LSystemFullyGrownPlant& plant,
                                                             GameManager* gameManager) {
    if (!gameManager) {
        Log::Error("Greenhouse: no game manager to draw " + plant.Name);
        return nullptr;
    }
    std::shared_ptr<IPlantCard> card =
        gameManager->plantCardRepository
            ? gameManager->plantCardRepository->GetCardByPlantType(plant.TypeOfPlant)
            : nullptr;
    // The clock is the game's own, while the save target is replaced by one that drops each save.
    // A missing clock ends the drawing; a missing card above only leaves the configuration and
    // rules null.
    LSystemPlant::Services services{gameManager->PlantServices.clock, std::make_shared<NoPlantSaves>()};
    if (!services.clock) {
        Log::Error("Greenhouse: no clock to draw " + plant.Name);
        return nullptr;
    }
    auto model = std::make_shared<LSystemFullyGrownPlantModel>(
        plant.TypeOfPlant, plant.Name, card ? card->GetPlantConfiguration() : nullptr,
        card ? card->GetPlantRulesForLSystem() : nullptr,
        plant.PlantComponents.value_or(PlantComponentList{}), plant.EquippedPotID, plant.Id.value_or(""),
        gameManager, gameManager->UIModel.get(), services);
    auto* display = host.GetComponent<LSystemPlantDisplayManager>();
    if (!display)
        display = &host.AddComponent<LSystemPlantDisplayManager>();
    display->SetModel(model.get());
    display->Pot = pot.GetComponent<Platform::Render::SpriteRenderer>();
    // The pot's first child is where the plant is drawn. A pot without children leaves PlantObject
    // as it was, which is why DisplayScene adds a child before calling here.
    if (pot.GetTransform().ChildCount() > 0)
        display->PlantObject = &pot.GetTransform().GetChild(0).GetGameObject();
    display->DisplayPotStatusAndPlants(PlantStatus::Content, true);
    return model;
}

// --- PlantActionUIManager ---

void PlantActionUIManager::InjectDependencies(std::shared_ptr<SceneObjectFactory> factory) {
    factory_ = std::move(factory);
}

// The subscriptions live in taps_, a member, so they go when this component does; that is why
// these handlers capture `this` directly, unlike the fade callbacks. A button left unset gets no
// handler.
void PlantActionUIManager::Start() {
    DisplayPlantName();
    if (UpcloseButton)
        taps_.push_back(UpcloseButton->OnClick.Add([this] { UpcloseButtonPressed(); }));
    if (ChangePotButton)
        taps_.push_back(ChangePotButton->OnClick.Add([this] { ChangePotButtonPressed(); }));
    if (SendawayButton)
        taps_.push_back(SendawayButton->OnClick.Add([this] { SendawayButtonPressed(); }));
    if (CloseButton)
        taps_.push_back(CloseButton->OnClick.Add([this] { CloseButtonPressed(); }));
}

Engine::GameObject& PlantActionUIManager::Parent() const {
    return ParentOf(*this);
}

// blackPanel_ follows the newest panel only; code that must clear a particular one keeps its own
// Ref, as ClosePlantCloseup does. Without a factory or template the result is null and blackPanel_
// is empty as well.
Engine::GameObject* PlantActionUIManager::NewBlackPanel(Engine::GameObject& parent) {
    Engine::GameObject* panel = Copy(factory_.get(), BlackPanelTemplate, parent);
    blackPanel_ = panel;
    return panel;
}

void PlantActionUIManager::DisplayPlantName() {
    // A player's name, shown as typed.
    if (TitleText && PlantData) {
        TitleText->SetRichText(false);
        TitleText->SetText(PlantData->Name);
    }
}

void PlantActionUIManager::UpcloseButtonPressed() {
    Engine::Ref<PlantActionUIManager> self(this);
    FadeOut(NewBlackPanel(Parent()), [self] {
        if (self)
            self->DisplayUpcloseScene();
    });
}

// Runs once the fade to black is done: the owner's callback first, then the close-up is copied in
// and drawn, and last the panel clears. If the close-up cannot be made, the panel still clears, so
// the screen does not stay black.
void PlantActionUIManager::DisplayUpcloseScene() {
    Call(DisplayCloseupCallback);
    Engine::GameObject* closeUp = Copy(factory_.get(), PastPlantCloseupTemplate, Parent());
    if (closeUp && PlantData) {
        if (auto* past = closeUp->GetComponentInChildren<PastPlantCloseupUIManager>(true))
            past->DisplayScene(*PlantData);
        if (auto* button = closeUp->GetComponentInChildren<EngineUI::Button>(true)) {
            Engine::Ref<Engine::GameObject> closeUpRef(closeUp);
            taps_.push_back(button->OnClick.Add([this, closeUpRef] {
                if (closeUpRef)
                    ClosePlantCloseup(*closeUpRef);
            }));
        }
    }
    FadeIn(blackPanel_.Get());
}

void PlantActionUIManager::ClosePlantCloseup(Engine::GameObject& closeUp) {
    Engine::Transform* above = closeUp.GetTransform().Parent();
    Engine::GameObject& canvas = above ? above->GetGameObject() : closeUp;
    // The panel goes beside the close-up rather than inside it, because the close-up is destroyed
    // while the panel may still be clearing and would take it along.
    Engine::GameObject* panel = NewBlackPanel(canvas);
    Engine::Ref<PlantActionUIManager> self(this);
    Engine::Ref<Engine::GameObject> closeUpRef(&closeUp);
    Engine::Ref<Engine::GameObject> panelRef(panel);
    FadeOut(panel, [self, closeUpRef, panelRef] {
        if (self)
            Call(self->ClosePlantCloseupCallback);
        FadeIn(panelRef.Get());
        if (closeUpRef)
            closeUpRef->Destroy();
    });
}

void PlantActionUIManager::ChangePotButtonPressed() {
    // The greenhouse hides only behind a pot screen that opened: without one it stays as it is.
    if (!factory_ || !PotSelectionScreenTemplate.IsValid()) {
        Log::Error("Greenhouse: no pot selection screen to open");
        return;
    }
    Engine::GameObject* panel = blackPanel_ ? blackPanel_.Get() : NewBlackPanel(Parent());
    Engine::Ref<PlantActionUIManager> self(this);
    FadeOut(panel, [self] {
        if (!self)
            return;
        // The screen is a canvas of its own at the scene's root, over the greenhouse's.
        Engine::GameObject* screen = &self->factory_->Instantiate(self->PotSelectionScreenTemplate);
        auto* pots = screen->GetComponentInChildren<LoadSelectPotScreen>(true);
        if (pots) {
            Call(self->DisplayPotSelectionSceneCallback);
            pots->plantDisplayModel = self->plantDisplayModel;
            pots->BackToSceneCallback = [self](Engine::GameObject& potScreen, Engine::GameObject& black) {
                if (self)
                    self->FadeCloseupSceneBackIn(potScreen, &black);
            };
            // The panel clears over the screen.
            if (auto* black = self->blackPanel_.Get())
                black->GetTransform().SetParent(&screen->GetTransform(), false);
        } else {
            Log::Error("Greenhouse: the pot selection screen has no pot chooser; the greenhouse stays");
            screen->Destroy();
        }
        FadeIn(self->blackPanel_.Get());
    });
}

void PlantActionUIManager::FadeCloseupSceneBackIn(Engine::GameObject& potScreen,
                                                  Engine::GameObject* blackPanel) {
    // The panel the screen faded in stays over the greenhouse while it clears.
    if (blackPanel && blackPanel->GetTransform().IsChildOf(potScreen.GetTransform()))
        blackPanel->GetTransform().SetParent(&Parent().GetTransform(), false);
    // Comes after the panel has been moved out, since destroying the screen takes everything still
    // under it.
    potScreen.Destroy();
    Call(ClosePotSelectionSceneCallback);
    FadeIn(blackPanel);
}

void PlantActionUIManager::SendawayButtonPressed() {
    Engine::GameObject* dialogue = Copy(factory_.get(), GoodbyeDialogueTemplate, Parent());
    auto* goodbye = dialogue ? dialogue->GetComponentInChildren<GoodbyeDialogueUIManager>(true) : nullptr;
    if (!goodbye) {
        Log::Error("Greenhouse: no goodbye dialogue to open");
        return;
    }
    // DisplaySendawayProcessCallback stays unset here, so the dialogue runs the close-up goodbye
    // itself. SendawayPlantCallback is what sends the plant away; the finished callback also comes
    // after a refused goodbye and only closes the views.
    goodbye->PlantData = PlantData;
    goodbye->DisplayCloseupCallback = DisplayCloseupCallback;
    goodbye->SendawayPlantCallback = SendawayPlantCallback;
    Engine::Ref<PlantActionUIManager> self(this);
    goodbye->SendawayPlantFinishedCallback = [self] {
        if (self)
            self->DestroyThisPanelAndPlantCloseupCallback();
    };
}

void PlantActionUIManager::DestroyThisPanelAndPlantCloseupCallback() {
    Call(ClosePlantCloseupCallback);
    GetGameObject().Destroy();
}

void PlantActionUIManager::CloseButtonPressed() {
    Call(ClosePanelCallback);
}

// --- GoodbyeDialogueUIManager ---

void GoodbyeDialogueUIManager::InjectDependencies(std::shared_ptr<SceneObjectFactory> factory) {
    factory_ = std::move(factory);
}

void GoodbyeDialogueUIManager::Start() {
    if (AnimationHelper* helper = AnimationHelper::instance.Get(); helper && DialogueBox && DimPanel)
        helper->ObjectScaleAndGreyBackgroundFadeIn(*DialogueBox, *DimPanel);
    if (SendawayButton)
        taps_.push_back(SendawayButton->OnClick.Add([this] { SendawayButtonPressed(); }));
    if (CloseButton)
        taps_.push_back(CloseButton->OnClick.Add([this] { CloseButtonPressed(); }));
}

void GoodbyeDialogueUIManager::SendawayButtonPressed() {
    // The flag is never cleared, so a second tap during the fade cannot open a second close-up.
    if (pressed_)
        return;
    pressed_ = true;
    // Set when the dialogue comes from GreenhouseFullDialogueUIManager: the goodbye is then handed
    // over whole, and the close-up steps below, which need PlantData, are not reached.
    if (DisplaySendawayProcessCallback) {
        DisplaySendawayProcessCallback();
        return;
    }
    blackPanel_ = Copy(factory_.get(), BlackPanelTemplate, ParentOf(*this));
    Engine::Ref<GoodbyeDialogueUIManager> self(this);
    FadeOut(blackPanel_.Get(), [self] {
        if (self)
            self->DisplayUpcloseScene();
    });
}

void GoodbyeDialogueUIManager::DisplayUpcloseScene() {
    Call(DisplayCloseupCallback);
    closeUp_ = Copy(factory_.get(), PastPlantCloseupTemplate, ParentOf(*this));
    auto* past = closeUp_ ? closeUp_->GetComponentInChildren<PastPlantCloseupUIManager>(true) : nullptr;
    Engine::Ref<GoodbyeDialogueUIManager> self(this);
    bool started = false;
    if (past && PlantData) {
        // Both callbacks must be in place before StartGoodbyeFlow, because a script can reach the
        // ritual inside its own start. DisplayScene comes before it as well, so that the ritual
        // has a plant to remove from the pot.
        past->SendawayPlantCallback = SendawayPlantCallback;
        past->SendawayPlantFinishedCallback = [self] {
            if (self)
                self->FinishupWithSendaway();
        };
        past->DisplayScene(*PlantData);
        started = past->StartGoodbyeFlow();
    }
    // The question is answered: while the close-up says goodbye, its panel and dim no longer show.
    if (started)
        for (Engine::GameObject* shown : {DialogueBox.Get(), DimPanel.Get()})
            if (shown)
                shown->SetActive(false);
    FadeIn(blackPanel_.Get());
    if (!started) {
        // The plant stays: back to the greenhouse, without the ritual.
        Log::Error("Greenhouse: the goodbye did not start; " + (PlantData ? PlantData->Name : std::string()) +
                   " stays in the greenhouse");
        if (Engine::GameObject* closeUp = closeUp_.Get())
            closeUp->Destroy();
        // SendawayPlantCallback has not run on this path, so the plant is kept while the finished
        // callback closes the views as after a completed goodbye.
        FinishupWithSendaway();
    }
}

// Reached from the close-up when the ritual is over, or at once when the goodbye did not start.
// Until then the dialogue's object has to stay alive: the close-up's callback holds only a Ref to
// it and would otherwise skip closing the panel behind.
void GoodbyeDialogueUIManager::FinishupWithSendaway() {
    Call(SendawayPlantFinishedCallback);
    GetGameObject().Destroy();
}

// Declining runs no callback: only the dialogue goes, and the panel that opened it stays.
void GoodbyeDialogueUIManager::CloseButtonPressed() {
    GetGameObject().Destroy();
}

// --- PastPlantCloseupUIManager ---

void PastPlantCloseupUIManager::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    Platform::DI::Optional<Orvane::Tessary::Dialogue::IDialogueManager> dialogue,
    Platform::DI::Optional<Platform::Yarn::DialogueRunner> runner) {
    gameManager_ = container->TryResolve<GameManager>();
    dialogue_ = dialogue.Ptr();
    runner_ = runner.Ptr();
}

void PastPlantCloseupUIManager::OnEnable() {
    // A command name already taken is left with its present handler, and command_ then stays
    // empty. OnDisable releases the name so that the next close-up can register.
    if (!runner_ || runner_->HasCommandHandler(CommandName))
        return;
    command_ = runner_->AddCommandHandler(CommandName, [this] { SayGoodbyeToPlant(); });
}

void PastPlantCloseupUIManager::OnDisable() {
    command_.Reset();
}

void PastPlantCloseupUIManager::DisplayScene(const LSystemFullyGrownPlant& plant) {
    Engine::GameObject* pot = PotObject.Get();
    // A past goodbye took the pot's children: the plant needs a place again. A plant shown here before
    // leaves nothing behind.
    if (pot && pot->GetTransform().ChildCount() == 0)
        pot->CreateChild("PlantObject");
    else if (pot)
        for (Engine::Transform* part : pot->GetTransform().GetChild(0).Children())
            part->GetGameObject().Destroy();
    model_ = DrawStoredPlant(GetGameObject(), pot ? *pot : GetGameObject(), plant, gameManager_.get());
}

bool PastPlantCloseupUIManager::StartGoodbyeFlow() {
    if (!dialogue_) {
        Log::Error("Greenhouse: no dialogue to say goodbye with");
        return false;
    }
    if (dialogue_->SeenDialogue(GoodbyeDialogueNode)) {
        Log::Error("Greenhouse: the goodbye " + GoodbyeDialogueNode + " is marked seen and does not start");
        return false;
    }
    if (runner_ && runner_->IsDialogueRunning()) {
        Log::Error("Greenhouse: another dialogue runs; the goodbye " + GoodbyeDialogueNode +
                   " does not start");
        return false;
    }
    // A script that ends inside its start without the ritual (a node the scripts lack ends at once) has
    // nothing more to say: the plant stays.
    bool ended = false;
    // The watch catches a script that completes before StartDialogue returns. It is reset right
    // after because it writes to the local `ended`, which is gone once this function returns.
    Platform::Subscription watch = dialogue_->OnCurrentDialogueComplete([&ended] { ended = true; });
    dialogue_->StartDialogue(GoodbyeDialogueNode);
    watch.Reset();
    // Ending early still counts as a start if the ritual command ran on the way: sayingGoodbye_ is
    // then set and the goodbye goes on by itself.
    if (ended && !sayingGoodbye_) {
        Log::Error("Greenhouse: the goodbye " + GoodbyeDialogueNode + " ended before its ritual");
        return false;
    }
    return true;
}

namespace {
// The last leg, after the plant has left the pot: wait half a second, fade to black, report the
// end, destroy the close-up. The component may be destroyed during the wait or the fade, so `self`
// is tested after each.
Platform::Async::Task<void> FinishGoodbye(Engine::Ref<PastPlantCloseupUIManager> self) {
    co_await Platform::Async::Delay(PastPlantCloseupUIManager::BlackWaitSeconds);
    if (!self)
        co_return;
    Engine::GameObject* canvas = self->InterfaceCanvas ? self->InterfaceCanvas.Get() : &self->GetGameObject();
    Engine::GameObject* panel =
        self->BlackPanelTemplate.IsValid()
            ? &self->App().Instantiate(self->BlackPanelTemplate, &canvas->GetTransform())
            : nullptr;
    Engine::Ref<Engine::GameObject> panelRef(panel);
    FadeOut(panel, [self, panelRef] {
        if (!self)
            return;
        Call(self->SendawayPlantFinishedCallback);
        FadeIn(panelRef.Get());
        self->GetGameObject().Destroy();
    });
}
} // namespace

// Called by the script's command. A white panel fades in over 1.5 seconds, the plant is let go at
// full white, and the white fades out over another 1.5; FinishGoodbye then waits 0.5, so its fade
// to black starts about 3.5 seconds after the command. The guard makes a repeated command do
// nothing, so the plant is sent away once.
void PastPlantCloseupUIManager::SayGoodbyeToPlant() {
    if (sayingGoodbye_)
        return;
    sayingGoodbye_ = true;
    Engine::GameObject* canvas = InterfaceCanvas ? InterfaceCanvas.Get() : &GetGameObject();
    Engine::GameObject* white = WhitePanelTemplate.IsValid()
                                    ? &App().Instantiate(WhitePanelTemplate, &canvas->GetTransform())
                                    : nullptr;
    auto* image = white ? white->GetComponent<EngineUI::Image>() : nullptr;
    Engine::Ref<PastPlantCloseupUIManager> self(this);
    auto letGo = [self] {
        if (!self)
            return;
        Call(self->SendawayPlantCallback);
        if (Engine::GameObject* pot = self->PotObject.Get())
            for (Engine::Transform* child : pot->GetTransform().Children())
                child->GetGameObject().Destroy();
    };
    // Without a white image there is nothing to hide the change behind, so the plant goes at once
    // and only the final wait and black fade remain.
    if (!image) {
        letGo();
        FinishGoodbye(self).Forget();
        return;
    }
    image->SetColor({1, 1, 1, 0});
    Engine::Ref<EngineUI::Image> imageRef(image);
    Engine::Ref<Engine::GameObject> whiteRef(white);
    EngineUI::FadeGraphic(App().Tweens(), *image, 1, WhiteFadeSeconds)
        .SetEase(Ease::InOutSine)
        .OnComplete([self, letGo, imageRef, whiteRef] {
            letGo();
            if (!imageRef || !self)
                return;
            EngineUI::FadeGraphic(self->App().Tweens(), *imageRef, 0, WhiteFadeSeconds)
                .SetEase(Ease::InOutSine)
                .OnComplete([self, whiteRef] {
                    if (whiteRef)
                        whiteRef->Destroy();
                    if (self)
                        FinishGoodbye(self).Forget();
                });
        });
}

// --- GreenhouseFullDialogueUIManager ---

void GreenhouseFullDialogueUIManager::InjectDependencies(std::shared_ptr<SceneObjectFactory> factory) {
    factory_ = std::move(factory);
}

Engine::GameObject& GreenhouseFullDialogueUIManager::Parent() const {
    return ParentOf(*this);
}

void GreenhouseFullDialogueUIManager::Start() {
    if (AnimationHelper* helper = AnimationHelper::instance.Get(); helper && DialogueObject && DimPanel)
        helper->ObjectScaleAndGreyBackgroundFadeIn(*DialogueObject, *DimPanel);
    if (ManageGreenhouseButton)
        taps_.push_back(ManageGreenhouseButton->OnClick.Add([this] { ManageGreenhouseButtonPressed(); }));
    if (SendAwayButton)
        taps_.push_back(SendAwayButton->OnClick.Add([this] { SendAwayButtonPressed(); }));
}

// With a helper and a panel, the helper gets the scene name along with the fade; otherwise the
// scene is loaded directly, provided it is registered.
void GreenhouseFullDialogueUIManager::ManageGreenhouseButtonPressed() {
    constexpr const char* Greenhouse = "GreenhouseScene";
    AnimationHelper* helper = AnimationHelper::instance.Get();
    Engine::GameObject* panel = Copy(factory_.get(), BlackPanelTemplate, Parent());
    if (helper && panel) {
        helper->SceneFadeout(*panel, Greenhouse);
        return;
    }
    if (App().Scenes().IsRegistered(Greenhouse))
        App().Scenes().LoadScene(Greenhouse);
    else
        Log::Error("Greenhouse-full choice: the greenhouse scene is not registered");
}

void GreenhouseFullDialogueUIManager::SendAwayButtonPressed() {
    // The Ref empties when the player closes the dialogue, so a new press opens another; while one
    // is open, presses are ignored.
    if (goodbyeDialogue_)
        return;
    goodbyeDialogue_ = Copy(factory_.get(), GoodbyeDialogueTemplate, Parent());
    auto* goodbye =
        goodbyeDialogue_ ? goodbyeDialogue_->GetComponentInChildren<GoodbyeDialogueUIManager>(true) : nullptr;
    if (!goodbye) {
        Log::Error("Greenhouse-full choice: no goodbye dialogue to open");
        return;
    }
    Engine::Ref<GreenhouseFullDialogueUIManager> self(this);
    // Takes the confirmation away from the dialogue's own close-up route, which is why PlantData
    // is not set here.
    goodbye->DisplaySendawayProcessCallback = [self] {
        if (self)
            self->StartSendawayProcess();
    };
}

// Replaces this choice and its goodbye dialogue with the Vuzu dialogue. A running plant selection
// flow makes it; without one it is copied from this component's template. Both old views close
// even when no Vuzu dialogue was found.
void GreenhouseFullDialogueUIManager::StartSendawayProcess() {
    PlantSelectionManager* flow = PlantSelectionManager::instance.Get();
    VuzuBottomDialogueManager* vuzu = nullptr;
    if (flow)
        vuzu = flow->CreateVuzuDialogue(&Parent());
    else if (Engine::GameObject* copy = Copy(factory_.get(), VuzuDialogueTemplate, Parent()))
        vuzu = copy->GetComponentInChildren<VuzuBottomDialogueManager>(true);
    if (vuzu) {
        // Captures nothing and looks the manager up when the dialogue ends, because this component
        // is destroyed a few lines below.
        vuzu->DialogueEndCallback = [] {
            if (PlantSelectionManager* manager = PlantSelectionManager::instance.Get())
                manager->SayGoodbyeToPlant();
        };
        vuzu->DisplayEndSceneStepElement(6);
    } else {
        Log::Error("Greenhouse-full choice: no Vuzu dialogue for the goodbye");
    }
    // The goodbye dialogue normally sits beside this object, not under it, so it has to be
    // destroyed separately.
    if (Engine::GameObject* goodbye = goodbyeDialogue_.Get())
        goodbye->Destroy();
    GetGameObject().Destroy();
}
