/*
 * Runs the naming screen as a small state machine over objects it shows, hides or creates under
 * the interface canvas. Start reads where the player came from and Update polls until the host has
 * a jar model; Open then picks one of three arrangements: jar viewer, full jar, or category grid.
 * From the grid, a press leads to related words or straight to the bowl, and pouring passes the
 * chosen word to the jar view's controller. The jar view later calls back to bring up the watering
 * panel. Created panels are held by Ref and tested before use, since they can be gone by then.
 */
#include "game/Kindness/EmotionalNamingUIManager.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/PreviousScreenTracker.h"
#include "game/Kindness/CloseUpScene.h"
#include "game/Kindness/EmotionText.h"
#include "game/Kindness/EmotionalNamingButtons.h"
#include "game/Kindness/KindnessHost.h"
#include "game/Kindness/KindnessPanels.h"
#include "game/Kindness/SandJarDisplayManager.h"
#include "game/Kindness/SandJarModel.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/Telemetry/IBackend.h"
#include "game/Util/Log.h"
#include "game/Util/MetricsLog.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Orvane::Tessary::Telemetry::LogLevel;
using Platform::Tween::Ease;

Engine::Ref<EmotionalNamingUIManager> EmotionalNamingUIManager::instance;

void EmotionalNamingUIManager::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Orvane::Tessary::Telemetry::IBackend> telemetry) {
    host_ = ResolveKindnessHost(*container);
    factory_ = std::move(factory);
    telemetry_ = telemetry;
}

void EmotionalNamingUIManager::Awake() {
    if (!instance)
        instance = this;
}

void EmotionalNamingUIManager::OnDestroy() {
    // A second controller never became the instance, so its destruction must leave the first one
    // registered.
    if (instance.Get() == this)
        instance.Reset();
}

// An empty reference is skipped, so a screen may lack some of these parts.
void EmotionalNamingUIManager::SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get())
        o->SetActive(shown);
}

// Gives null when the template is not valid, the factory has not been injected or no canvas is
// found. Callers must therefore test the result or store it as an empty Ref.
Engine::GameObject* EmotionalNamingUIManager::Create(const Engine::Template& screen) {
    auto* canvas = Kindness::InterfaceCanvasOf(InterfaceCanvas.Get(), GetGameObject());
    if (!screen.IsValid() || !factory_ || !canvas)
        return nullptr;
    return &factory_->Instantiate(screen, canvas->GetTransform());
}

void EmotionalNamingUIManager::Start() {
    Kindness::FadeInWhenDue(factory_.get(),
                            Kindness::InterfaceCanvasOf(InterfaceCanvas.Get(), GetGameObject()));
    // Must be read before Open, which chooses its arrangement through InJarViewerMode. It is read
    // once, so names pushed on the stack later do not change the mode.
    lastScreen_ = host_ ? host_->PreviousScreens().LastScreen() : std::string();
    // The callback belongs to the jar view and may outlive this controller, so it holds a Ref and
    // does nothing once the controller is gone.
    if (auto* view = SandJarDisplayManager::instance.Get())
        view->StartWateringPanelDue = [self = Engine::Ref<EmotionalNamingUIManager>(this)] {
            if (auto* manager = self.Get())
                manager->DisplayStartWateringPanel();
        };
    SetFrameCalls(Engine::FrameCall::Update);
    if (host_ && host_->JarModel())
        Open();
    else
        pollIn_ = ModelPollSeconds;
}

void EmotionalNamingUIManager::Update() {
    const double dt = App().Time().deltaTime;
    // Looks for the model again every ModelPollSeconds instead of each frame. With frames of 0.2 s
    // the count goes 0.5, 0.3, 0.1, -0.1, so the third frame tries.
    if (!opened_) {
        pollIn_ -= dt;
        if (pollIn_ <= 0) {
            if (host_ && host_->JarModel())
                Open();
            else
                pollIn_ = ModelPollSeconds;
        }
    }
    if (gridIn_) {
        *gridIn_ -= dt;
        // The margin absorbs rounding: taking 0.1 from 0.5 five times can leave a tiny positive
        // remainder, which should still count as elapsed.
        if (*gridIn_ <= 1e-6) {
            // Emptied first so the grid comes back once, not on every later frame.
            gridIn_.reset();
            SetShown(Title, true);
            SetShown(CategoryPanel, true);
            FillCategoryGrid();
        }
    }
}

// Callers have already checked the host and its model, so both are used here untested. The flag
// set first ends the polling. Viewer mode is tested before the full jar, so a full jar seen from
// the room gets the viewer panel and the reset button, not the reset bottom panel.
void EmotionalNamingUIManager::Open() {
    opened_ = true;
    if (InJarViewerMode()) {
        SetShown(Title, false);
        SetShown(CategoryPanel, false);
        jarViewer_ = Create(JarViewerBottomPanel);
        DisplayResetJarButton();
        return;
    }
    if (host_->JarModel()->PlayerJar->IsFull()) {
        SetShown(Title, false);
        SetShown(CategoryPanel, false);
        DisplayResetJarBottomPanel();
        return;
    }
    FillCategoryGrid();
}

void EmotionalNamingUIManager::ClearCategoryGrid() {
    if (auto* grid = CategoryGrid.Get())
        for (auto* child : grid->GetTransform().Children())
            child->GetGameObject().Destroy();
}

void EmotionalNamingUIManager::FillCategoryGrid() {
    SandJarModel* model = host_ ? host_->JarModel() : nullptr;
    auto* grid = CategoryGrid.Get();
    if (!model || !grid || !factory_)
        return;
    // The grid is filled again after a new jar; without this the old buttons would stay beside the
    // new ones.
    ClearCategoryGrid();
    const auto& categories = model->Factory.EmotionCategories();
    for (size_t i = 0; i < categories.size(); ++i) {
        // The spacer goes in just before the last category. With seven categories it becomes the
        // seventh child and the last button the eighth; with none, nothing is added.
        if (i + 1 == categories.size() && GridSpacer.IsValid())
            factory_->Instantiate(GridSpacer, grid->GetTransform());
        if (!CategoryButtonTemplate.IsValid())
            continue;
        Engine::GameObject& copy = factory_->Instantiate(CategoryButtonTemplate, grid->GetTransform());
        auto* button = copy.GetComponent<CategoryButton>();
        if (!button) {
            copy.Destroy();
            if (telemetry_)
                telemetry_->LogMessage(MissingComponentError, LogLevel::Error);
            else
                Log::Error(MissingComponentError);
            continue;
        }
        button->Setup(categories[i].CategoryWord->WordText, categories[i].HasRelatedWords());
        copy.SetName("Category " + categories[i].CategoryWord->WordText);
    }
}

void EmotionalNamingUIManager::CategoryButtonPressed(const std::string& label) {
    if (auto* view = SandJarDisplayManager::instance.Get())
        view->PlaySparkleAnimation();
    SandJarModel* model = host_ ? host_->JarModel() : nullptr;
    EmotionCategory* category = model ? model->Factory.FindEmotionalCategoryByText(label) : nullptr;
    // An unknown label is reported but still handled as a word, so the press goes on to the bowl.
    if (!category) {
        if (telemetry_) {
            telemetry_->AddBreadCrumb("Category name: " + label, std::nullopt, LogLevel::Info);
            telemetry_->LogMessage("Couldn't find emotion name category", LogLevel::Error);
        }
        EmotionalWordSelected(label);
        return;
    }
    // A category without related words is itself the word to pour.
    if (!category->HasRelatedWords()) {
        EmotionalWordSelected(label);
        return;
    }
    // Remembered because AddWordAndDisplayRelatedwordPanel files the player's own word under this
    // category.
    CurrentCategoryText = label;
    if (auto* old = relatedWords_.Get())
        old->Destroy();
    relatedWords_ = Create(RelatedWordsPanel);
    // The categories are hidden only if the words panel was really created; otherwise the player
    // would be left with neither.
    if (relatedWords_)
        SetShown(CategoryPanel, false);
}

void EmotionalNamingUIManager::RelatedWordsClosing() {
    SetShown(CategoryPanel, true);
}

void EmotionalNamingUIManager::EmotionalWordSelected(const std::string& wordText) {
    if (auto* panel = relatedWords_.Get())
        panel->Destroy();
    relatedWords_.Reset();
    SetShown(CategoryPanel, true); // behind the bowl's controls, its grid hidden below
    if (auto* view = SandJarDisplayManager::instance.Get())
        view->PlayShineAnimation();
    SetShown(Bowl, true);
    SetShown(BottomDialogueTitle, false);
    SetShown(JarControls, true);
    SetShown(CategoryGrid, false);
    if (auto* label = WordLabel.Get()) {
        // Rich text is off so that a word the player typed shows literally, markup characters
        // included.
        label->SetRichText(false);
        label->SetText(wordText);
    }
    SandJarModel* model = host_ ? host_->JarModel() : nullptr;
    // The lookup uses the trimmed text, while the label above shows the word as given. A failed
    // lookup leaves this null, and FillJarButtonPressed then logs an error and adds nothing.
    CurrentWordSelected = model ? model->Factory.EmotionWordFromText(Kindness::TrimText(wordText)) : nullptr;
    if (!CurrentWordSelected) {
        Log::Error("Emotion word cannot be found: " + wordText);
        return;
    }
    auto* bowl = Bowl.Get();
    const auto colour = ParseWordColour(CurrentWordSelected->Colour.value_or(""));
    // The tint goes on the bowl's first child, so the order of its children matters. A colour that
    // does not parse leaves the previous tint.
    if (!bowl || bowl->GetTransform().Children().empty() || !colour)
        return;
    if (auto* tint = bowl->GetTransform().Children()[0]->GetGameObject().GetComponent<EngineUI::Graphic>())
        tint->SetColor(*colour);
}

void EmotionalNamingUIManager::FillJarButtonPressed() {
    SetShown(Bowl, false);
    SetShown(JarControls, false);
    if (auto* canvas = Kindness::InterfaceCanvasOf(InterfaceCanvas.Get(), GetGameObject()))
        for (auto* child : canvas->GetTransform().Children())
            child->GetGameObject().SetActive(false);
    auto* view = SandJarDisplayManager::instance.Get();
    if (!CurrentWordSelected)
        Log::Error("Emotion word hasn't been set.");
    else if (view && view->Controller())
        view->Controller()->AddWordToPlayerJar(CurrentWordSelected);
    // A pour made while the tutorial flag is set is not counted as an activity.
    if (host_ && !host_->GameState().OtherTutorialElementState.DisplayEmotionalNamingTutorial)
        MetricsLog::Event("KindnessActivityPerformed", {{"ActivityType", std::string("EmotionalNaming")}});
}

// Undoes what EmotionalWordSelected showed and hid. The selected word is kept until another
// selection replaces it.
void EmotionalNamingUIManager::FillJarBackButtonPressed() {
    SetShown(Bowl, false);
    SetShown(JarControls, false);
    SetShown(BottomDialogueTitle, true);
    SetShown(CategoryGrid, true);
}

void EmotionalNamingUIManager::KeepToTheExercise() {
    // Set before the call, because HideWaysOut returns at once without it.
    keepToTheExercise_ = true;
    HideWaysOut();
}

void EmotionalNamingUIManager::HideWaysOut() {
    if (!keepToTheExercise_)
        return;
    // Found by object name, so renaming the button in the screen's template would leave it visible
    // in the tutorial.
    if (auto* close = GetTransform().Find("CloseButton"))
        close->GetGameObject().SetActive(false);
    if (auto* bottom = resetBottom_.Get())
        if (auto* panel = bottom->GetComponent<StartNewJarButton>(); panel && panel->CloseButton)
            panel->CloseButton->GetGameObject().SetActive(false);
}

void EmotionalNamingUIManager::ReturnToKindnessActivities() {
    if (keepToTheExercise_) {
        Log::Error("Emotional naming: the exercise cannot be left here; it only goes forward");
        return;
    }
    // SwitchToPlantCloseUp loads the same scene but pushes PouredScreen, so the stack tells a
    // closed screen from a poured word.
    if (host_)
        host_->PreviousScreens().AddToPreviousScreens(ClosedScreen);
    Kindness::FadeToBlackThenLoad(factory_.get(), {},
                                  Kindness::InterfaceCanvasOf(InterfaceCanvas.Get(), GetGameObject()),
                                  Orvane::Tessary::Kindness::CloseUpSceneName);
}

void EmotionalNamingUIManager::SwitchToPlantCloseUp() {
    if (host_)
        host_->PreviousScreens().AddToPreviousScreens(PouredScreen);
    Kindness::FadeOutToScene(factory_.get(),
                             Kindness::InterfaceCanvasOf(InterfaceCanvas.Get(), GetGameObject()),
                             Orvane::Tessary::Kindness::CloseUpSceneName);
}

void EmotionalNamingUIManager::DisplayStartWateringPanel() {
    auto* panel = Create(StartWateringPanel);
    startWatering_ = panel;
    auto* rect = panel ? panel->GetComponent<EngineUI::RectTransform>() : nullptr;
    if (!rect)
        return;
    const auto authored = rect->AnchoredPosition();
    // Starts the panel lower and slides it to its authored place. With a SizeDelta height of 200
    // and an authored y of 0, it rises from -200 to 0 in 0.35 s.
    rect->SetAnchoredPosition({authored.x, -rect->SizeDelta().y});
    EngineUI::AnchorPosTo(App().Tweens(), *rect, authored, PanelSlideSeconds).SetEase(Ease::OutCirc);
}

void EmotionalNamingUIManager::DisplayEnterCustomWordDialogue() {
    if (auto* old = customWord_.Get())
        old->Destroy();
    customWord_ = Create(CustomWordDialogue);
}

void EmotionalNamingUIManager::AddWordAndDisplayRelatedwordPanel(const std::string& wordText) {
    SandJarModel* model = host_ ? host_->JarModel() : nullptr;
    if (!model)
        return;
    // May throw for a word that cannot be added. It comes first so that the dialogue then stays
    // open and the list is untouched.
    model->Factory.AddCustomWordToCategory(wordText, CurrentCategoryText);
    if (auto* dialogue = customWord_.Get())
        dialogue->Destroy();
    customWord_.Reset();
    if (auto* panel = relatedWords_.Get())
        if (auto* list = panel->GetComponent<LoadRelatedWordChoices>())
            list->RefillWordList();
}

void EmotionalNamingUIManager::DisplayResetJarButton() {
    SandJarModel* model = host_ ? host_->JarModel() : nullptr;
    // The test on resetButton_ keeps repeated calls, such as from ResetJarCloseButtonAction, from
    // stacking a second button.
    if (!model || !model->PlayerJar->IsFull() || resetButton_)
        return;
    resetButton_ = Create(ResetJarButtonPanel);
}

void EmotionalNamingUIManager::DisplayResetJarBottomPanel() {
    if (auto* button = resetButton_.Get())
        button->Destroy();
    resetButton_.Reset();
    if (auto* old = resetBottom_.Get())
        old->Destroy();
    resetBottom_ = Create(ResetJarBottomPanel);
    // Called for each new panel, since a fresh one comes with its own close button, which the
    // tutorial must hide.
    HideWaysOut();
}

void EmotionalNamingUIManager::ResetJarCloseButtonAction() {
    if (InJarViewerMode())
        DisplayResetJarButton();
    else
        ReturnToKindnessActivities();
}

void EmotionalNamingUIManager::DisplayResetJarScreen() {
    Engine::GameObject* white = Create(WhitePanel);
    auto* graphic = white ? white->GetComponent<EngineUI::Graphic>() : nullptr;
    if (!graphic) {
        Log::Error("The new jar has no white panel to fade through");
        return;
    }
    whitePanel_ = white;
    // Last among its siblings, the white panel draws over the rest of the canvas; alpha 0 then
    // lets it fade in from nothing.
    white->GetTransform().SetAsLastSibling();
    graphic->SetAlpha(0);
    Engine::Ref<EmotionalNamingUIManager> self(this);
    Engine::Ref<EngineUI::Graphic> panel(graphic);
    // The callbacks below use a plain this and the panel without testing, so they rely on this
    // link holding for both objects.
    auto link = [self, panel] { return self && panel; };
    EngineUI::FadeGraphic(App().Tweens(), *graphic, 1, WhiteFadeSeconds)
        .SetEase(Ease::OutCirc)
        .SetLink(link)
        .OnComplete([this, panel, link] {
            // The jar is emptied and the old panel removed while the screen is fully white, so the
            // change is not seen.
            if (auto* view = SandJarDisplayManager::instance.Get())
                view->ResetPlayerJar();
            if (auto* bottom = resetBottom_.Get())
                bottom->Destroy();
            resetBottom_.Reset();
            EngineUI::FadeGraphic(App().Tweens(), *panel.Get(), 0, WhiteFadeSeconds)
                .SetEase(Ease::InCirc)
                .SetLink(link)
                .OnComplete([this] {
                    if (auto* w = whitePanel_.Get())
                        w->Destroy();
                    whitePanel_.Reset();
                    // Starts the countdown in Update that brings back the title and grid: 1.5 s
                    // in, 1.5 s out and 0.5 s of waiting make about 3.5 s in all. The jar viewer
                    // has no grid to bring back.
                    if (!InJarViewerMode())
                        gridIn_ = ModelPollSeconds;
                });
        });
}
