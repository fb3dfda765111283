/*
 * Passes the taps of the naming and community screens on to the naming controller or to a scene
 * fade, and fills the panels those taps lead to. The controller is looked up through its static
 * instance on every use, so a component does nothing with it, rather than failing, when it is
 * absent. Category and word buttons carry their choice in their label text, which goes back to the
 * controller as the selection; the related-word panel then reads the current category from the
 * controller and the words from the jar model. Components that listen to buttons subscribe in
 * Awake and keep the subscriptions as members.
 */
#include "game/Kindness/EmotionalNamingButtons.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Hub/PreviousScreenTracker.h"
#include "game/Kindness/EmotionText.h"
#include "game/Kindness/EmotionalNamingUIManager.h"
#include "game/Kindness/KindnessHost.h"
#include "game/Kindness/KindnessLook.h"
#include "game/Kindness/KindnessPanels.h"
#include "game/Kindness/SandJarDisplayManager.h"
#include "game/Kindness/SandJarModel.h"
#include "game/Kindness/StartingWateringButton.h"
#include "game/SaveSystem/Classic/GameStateNew.h"
#include "game/UI/Animation/AnimationHelper.h"
#include "game/UI/DisplayableScreen/IDisplayableScreen.h"
#include "game/UI/LoadedSprite.h"
#include "game/UI/Modal/IManager.h"
#include "game/UI/Modal/ShippedScreens.h"
#include "game/Util/Log.h"
#include "game/ValueObjects/GameEvent.h"
#include "platform/Async/Task.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/InputField.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/UI/UITweens.h"
#include "platform/Localization/StringTables.h"
#include "platform/Text/RichText.h"

namespace Engine = Platform::Engine;
namespace EngineUI = Platform::Engine::UI;
using Platform::Tween::Ease;

namespace {

// Null when there is no controller or the controller has no host, so callers must test it. The
// pointer is fetched afresh on each call and is not kept by any component here.
SandJarModel* Model() {
    auto* manager = EmotionalNamingUIManager::instance.Get();
    return manager && manager->Host() ? manager->Host()->JarModel() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- CategoryButton

void CategoryButton::InjectDependencies(Platform::DI::Optional<Platform::Assets::Loader> loader) {
    loader_ = loader.Ptr();
}

// The sprite handle is given back before the base class tears down.
void CategoryButton::OnDestroy() {
    sand_.Release();
    ClickListener::OnDestroy();
}

// Can be called again on the same button: the picture is hidden first and the earlier handle
// released before a new load starts, so an old picture does not stay visible under a new name.
void CategoryButton::Setup(const std::string& categoryName, bool arrow) {
    // Stored before the early return below, so CategoryName() and the fallback in ButtonPressed
    // work even without a label, an image or a loader.
    name_ = categoryName;
    if (auto* label = Label.Get()) {
        // With rich text off, a name that contains markup characters is shown literally.
        label->SetRichText(false);
        label->SetText(categoryName);
    }
    if (auto* a = Arrow.Get())
        a->SetActive(arrow);
    auto* image = SandImage.Get();
    // Hidden before the loader is tested, so a button without a loader shows no picture at all
    // instead of an empty one.
    if (image)
        image->GetGameObject().SetActive(false);
    if (!loader_ || !image)
        return;
    // The key names a catalogue entry; a name from a file on the device never becomes a path.
    sand_.Release();
    // The key is the prefix, the name passed through LowerText, and the extension: a name that
    // becomes "calm" asks for "emotions-sand_calm.png" in the prefix's folder.
    sand_ = loader_->LoadAssetAsync(SandSpritePrefix + Kindness::LowerText(categoryName) + ".png",
                                    Platform::Assets::AssetKind::Sprite);
    // The load can finish after the button has been destroyed, so the callback holds a Ref and
    // looks up both the button and its image again instead of capturing this.
    sand_.OnCompleted([self = Engine::Ref<CategoryButton>(this)] {
        auto* button = self.Get();
        auto* sandImage = button ? button->SandImage.Get() : nullptr;
        if (!sandImage)
            return;
        if (SetLoadedSprite(button->sand_, *sandImage))
            sandImage->GetGameObject().SetActive(true);
        else
            Log::Error("No sand picture for the category " + button->name_);
    });
}

void CategoryButton::ButtonPressed() {
    // The text on the label is what the player chose and goes first; name_ stands in only when no
    // label is wired.
    if (auto* manager = EmotionalNamingUIManager::instance.Get())
        manager->CategoryButtonPressed(Label ? Label->GetText() : name_);
}

// ---------------------------------------------------------------- WordButtonPressed

void WordButtonPressed::ButtonPressed() {
    // The label is the only place the word is held, so without one there is nothing to select.
    if (auto* manager = EmotionalNamingUIManager::instance.Get(); manager && Label)
        manager->EmotionalWordSelected(Label->GetText());
}

// ---------------------------------------------------------------- LoadRelatedWordChoices

void LoadRelatedWordChoices::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    factory_ = std::move(factory);
}

// The list is filled before the slide starts, so the panel comes up with its words already in
// place. The handlers capture this, and their subscriptions live in taps_ as long as the component
// does.
void LoadRelatedWordChoices::Awake() {
    if (auto* button = CategoriesButton.Get())
        taps_.push_back(button->OnClick.Add([this] { CategoryButtonPressed(); }));
    if (auto* button = EnterWordButton.Get())
        taps_.push_back(button->OnClick.Add([this] { EnterWordButtonPressed(); }));
    FillWordList();
    if (auto* rect = GetComponent<EngineUI::RectTransform>()) {
        // The authored position is the end of the slide, not its start. With an authored y of 0
        // and a height of 300, the panel is put at -300 and moves back up to 0.
        const auto authored = rect->AnchoredPosition();
        rect->SetAnchoredPosition({authored.x, authored.y - rect->SizeDelta().y});
        EngineUI::AnchorPosTo(App().Tweens(), *rect, authored, SlideUpSeconds).SetEase(Ease::OutCirc);
    }
}

// Only appends buttons and never clears the list; use RefillWordList when the list may already
// hold some. The title is set before the words are looked up, so it is right even when no words
// can be shown.
void LoadRelatedWordChoices::FillWordList() {
    auto* manager = EmotionalNamingUIManager::instance.Get();
    SandJarModel* model = Model();
    if (!manager || !model)
        return;
    if (auto* title = TitleText.Get()) {
        title->SetRichText(false);
        title->SetText(manager->CurrentCategoryText);
    }
    // Null means that the category is unknown; a known category without related words gives an
    // empty vector, and the loop below then makes no buttons.
    const auto* words = model->Factory.RelatedWordToCategory(manager->CurrentCategoryText);
    auto* list = WordList.Get();
    if (!words || !list || !factory_ || !WordButtonTemplate.IsValid())
        return;
    for (const auto& word : *words) {
        // Each copy becomes a child of the list, which is where RefillWordList and WordsShown find
        // it again. Its label must hold the exact word, since WordButtonPressed sends that text to
        // the controller.
        Engine::GameObject& copy = factory_->Instantiate(WordButtonTemplate, list->GetTransform());
        copy.SetName("Word " + word->WordText);
        if (auto* button = copy.GetComponent<WordButtonPressed>(); button && button->Label) {
            button->Label->SetRichText(false);
            button->Label->SetText(word->WordText);
        }
    }
}

// Rebuilds the list from the model, for use after the words of the current category have changed.
void LoadRelatedWordChoices::RefillWordList() {
    if (auto* list = WordList.Get())
        for (auto* child : list->GetTransform().Children()) {
            child->GetGameObject().Destroy();
            // Hiding takes the old button out of WordsShown, which skips inactive children, so the
            // result does not depend on when the destroyed object really leaves the list.
            child->GetGameObject().SetActive(false);
        }
    FillWordList();
}

// The words in child order, read from the labels rather than from the model, so this is what the
// player sees. ActiveSelf looks at the button's own flag.
std::vector<std::string> LoadRelatedWordChoices::WordsShown() const {
    std::vector<std::string> words;
    if (auto* list = WordList.Get())
        for (auto* child : list->GetTransform().Children()) {
            auto* button = child->GetGameObject().GetComponent<WordButtonPressed>();
            if (button && button->Label && child->GetGameObject().ActiveSelf())
                words.push_back(button->Label->GetText());
        }
    return words;
}

// The controller is told before the slide begins, while the panel still exists. The object is
// destroyed only when the slide ends, or at once when there is no rectangle to move.
void LoadRelatedWordChoices::CategoryButtonPressed() {
    if (auto* manager = EmotionalNamingUIManager::instance.Get())
        manager->RelatedWordsClosing();
    auto* rect = GetComponent<EngineUI::RectTransform>();
    if (!rect) {
        GetGameObject().Destroy();
        return;
    }
    const auto position = rect->AnchoredPosition();
    // The panel may be destroyed by something else during the slide; the Ref then yields null and
    // the completion does nothing.
    Engine::Ref<Engine::GameObject> self(&GetGameObject());
    EngineUI::AnchorPosTo(App().Tweens(), *rect, {position.x, position.y - rect->SizeDelta().y},
                          SlideDownSeconds)
        .SetEase(Ease::OutCirc)
        .OnComplete([self] {
            if (auto* o = self.Get())
                o->Destroy();
        });
}

void LoadRelatedWordChoices::EnterWordButtonPressed() {
    if (auto* manager = EmotionalNamingUIManager::instance.Get())
        manager->DisplayEnterCustomWordDialogue();
}

// ---------------------------------------------------------------- LoadEnterCustomWordDialogue

void LoadEnterCustomWordDialogue::InjectDependencies(
    Platform::DI::Optional<Platform::Localization::StringTables> strings) {
    strings_ = strings;
}

// The built-in English text is used both when no string tables were injected and when the table
// lacks the key, so a missing translation never leaves a blank.
std::string LoadEnterCustomWordDialogue::Text(const std::string& key, const std::string& fallback) const {
    if (!strings_)
        return fallback;
    auto found = strings_->Find(Kindness::StringTable, key);
    return found ? *found : fallback;
}

void LoadEnterCustomWordDialogue::Awake() {
    if (auto* input = Input.Get())
        taps_.push_back(input->OnValueChanged.Add([this](const std::string& text) { WordChanged(text); }));
    if (auto* button = ConfirmButton.Get()) {
        taps_.push_back(button->OnClick.Add([this] { ConfirmButtonPressed(); }));
        // The dialogue opens with no text typed, so confirm starts disabled; WordChanged enables
        // it on the first character.
        button->SetInteractable(false);
    }
    if (auto* button = CloseButton.Get())
        taps_.push_back(button->OnClick.Add([this] { CloseButtonPressed(); }));
    if (auto* error = ErrorText.Get()) {
        // The refusal messages contain bold markup, so this text needs rich text on; anything
        // inserted into them must therefore be escaped.
        error->SetRichText(true);
        error->SetText("");
    }
}

// Runs once per dialogue, which matters because the sentence about the category is appended to the
// description already there; a second run would add it twice.
void LoadEnterCustomWordDialogue::Start() {
    auto* helper = AnimationHelper::instance.Get();
    if (helper && DialogueObject && BlackPanel)
        helper->ObjectScaleAndGreyBackgroundFadeIn(*DialogueObject, *BlackPanel);
    auto* manager = EmotionalNamingUIManager::instance.Get();
    if (auto* description = DescriptionText.Get(); description && manager) {
        description->SetRichText(true);
        // The template may come from a translation, so the category is filled in by name and can
        // stand anywhere in the sentence. It is escaped because the description is rich text: a
        // name with angle brackets must not act as markup.
        const std::string addition = Platform::Localization::FormatSmart(
            Text("CustomWordAddedTo", " This will be added to your <b>{category}</b> list."),
            Platform::Localization::SmartVariables{
                {"category", Platform::Text::RichText::Escape(manager->CurrentCategoryText)}});
        description->SetText(description->GetText() + addition);
    }
}

// Any edit clears the last refusal, since it spoke of the earlier text. Only emptiness is tested
// here, so a single space enables confirm; the Empty reason in ConfirmButtonPressed covers a word
// with nothing in it once trimmed.
void LoadEnterCustomWordDialogue::WordChanged(const std::string& text) {
    if (auto* error = ErrorText.Get())
        error->SetText("");
    if (auto* button = ConfirmButton.Get())
        button->SetInteractable(!text.empty());
}

// The controller does all the work of a successful add. A refusal arrives as CustomWordError and
// is shown with the typed text left in place for correction; other exceptions are not caught here.
void LoadEnterCustomWordDialogue::ConfirmButtonPressed() {
    auto* manager = EmotionalNamingUIManager::instance.Get();
    if (!manager || !Input)
        return;
    try {
        manager->AddWordAndDisplayRelatedwordPanel(Input->GetText());
    } catch (const CustomWordError& e) {
        using Reason = CustomWordError::Reason;
        // Escaped before it goes into rich text. Only the InAnotherCategory case uses it; the
        // other reasons are fixed sentences.
        const std::string category = Platform::Text::RichText::Escape(e.CategoryWord());
        std::string reason;
        switch (e.Why()) {
        case Reason::AlreadyInThisCategory:
            reason = Text("WordAlreadyInCategory", "This word is already in this category.");
            break;
        case Reason::InAnotherCategory:
            reason = Platform::Localization::FormatSmart(
                Text("WordInAnotherCategory", "This word can be found in the <b>{category}</b> category."),
                Platform::Localization::SmartVariables{{"category", category}});
            break;
        case Reason::UnusableCharacters:
            reason = Text("WordUnusableCharacters", "Words cannot contain | or line breaks.");
            break;
        case Reason::Empty:
            reason = Text("WordEmpty", "Please type a word first.");
            break;
        }
        if (auto* error = ErrorText.Get())
            error->SetText(Text("CannotAddWord", "<b>Cannot add word:</b> ") + reason);
    }
}

void LoadEnterCustomWordDialogue::CloseButtonPressed() {
    GetGameObject().Destroy();
}

// ---------------------------------------------------------------- StartingWateringButton

void StartingWateringButton::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    Platform::DI::Optional<Orvane::Tessary::UI::Modal::IManager> modals) {
    host_ = ResolveKindnessHost(*container);
    modals_ = modals;
}

// With the tutorial finished, or with no host to ask, the controller goes straight to the plant
// close-up. During the tutorial a transition is shown instead, and FinishedEmotionalNaming tells
// its listeners to carry on once the time is up.
void StartingWateringButton::WateringButtonPressed() {
    auto* manager = EmotionalNamingUIManager::instance.Get();
    if (!manager)
        return;
    if (!host_ || host_->GameState().CurrentTutorialState == TutorialState::TutorialFinished) {
        manager->SwitchToPlantCloseUp();
        return;
    }
    namespace Modal = Orvane::Tessary::UI::Modal;
    // The transition screen is optional: without a modal manager the delay and the event below
    // still happen, so the tutorial does not stall.
    if (modals_) {
        auto pushed = modals_->PushModalWithSimpleData(
            Modal::ScreenTemplate<Orvane::Tessary::UI::DisplayableScreen::IDisplayableScreen>(
                Modal::ShippedScreens::Shipped().TransitionModal));
        // The screen gets the same TransitionSeconds as the delay below, which keeps the picture
        // and the event in step.
        if (auto* data = pushed.Data.Get())
            data->Other.Set(Orvane::Tessary::PlayerState::SimpleData::DurationKey,
                            std::any(TransitionSeconds));
    }
    // The Ref is passed as a parameter, not captured: parameters are copied into the coroutine's
    // frame, while captures would die with the temporary lambda at the end of this statement,
    // before the delay is over.
    [](Engine::Ref<StartingWateringButton> self) -> Platform::Async::Task<void> {
        co_await Platform::Async::Delay(TransitionSeconds);
        // If the button was destroyed during the delay, the event is not raised.
        if (!self)
            co_return;
        if (!FinishedEmotionalNaming.Empty())
            FinishedEmotionalNaming.Invoke();
    }(Engine::Ref<StartingWateringButton>(this))
                                                        .Forget();
}

// ---------------------------------------------------------------- StartNewJarButton

GameEvent& StartNewJarButton::JarFull() {
    // A function-local static is created on first use and shared by every panel, so listeners can
    // subscribe before any panel exists.
    static GameEvent channel;
    return channel;
}

void StartNewJarButton::Awake() {
    if (auto* button = NewJarButton.Get())
        taps_.push_back(button->OnClick.Add([this] { NewJarButtonPressed(); }));
    if (auto* button = CloseButton.Get())
        taps_.push_back(button->OnClick.Add([this] { CloseButtonPressed(); }));
}

// Raised each time the panel is enabled, not just the first time, so listeners must cope with
// repeats.
void StartNewJarButton::OnEnable() {
    JarFull().Raise();
}

void StartNewJarButton::NewJarButtonPressed() {
    if (auto* manager = EmotionalNamingUIManager::instance.Get())
        manager->DisplayResetJarScreen();
}

// While the controller keeps the player to the exercise, the tap is ignored and the panel stays.
// Otherwise the controller acts first and the panel is destroyed after; without a controller it
// simply closes.
void StartNewJarButton::CloseButtonPressed() {
    auto* manager = EmotionalNamingUIManager::instance.Get();
    if (manager && manager->KeepsToTheExercise())
        return; // the new jar is the only way on
    if (manager)
        manager->ResetJarCloseButtonAction();
    GetGameObject().Destroy();
}

// ---------------------------------------------------------------- ResetPlayerJarButton

void ResetPlayerJarButton::ResetButtonPressed() {
    if (auto* manager = EmotionalNamingUIManager::instance.Get())
        manager->DisplayResetJarBottomPanel();
}

// ---------------------------------------------------------------- JarPressed

void JarPressed::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    host_ = ResolveKindnessHost(*container);
    factory_ = std::move(factory);
}

// The event data is not looked at: every click delivered here counts as a press.
void JarPressed::OnPointerClick(EngineUI::PointerEventData&) {
    Pressed();
}

// The room is recorded before the fade starts, so the screen history already holds it when the
// naming scene opens. Without a host only the recording is skipped and the scene still changes.
void JarPressed::Pressed() {
    if (host_)
        host_->PreviousScreens().AddToPreviousScreens(EmotionalNamingUIManager::RoomScene);
    Kindness::FadeOutToScene(factory_.get(), Kindness::InterfaceCanvasOf(nullptr, GetGameObject()),
                             EmotionalNamingUIManager::SceneName);
}

// ---------------------------------------------------------------- LoadDisplayJarBottomPanel

void LoadDisplayJarBottomPanel::InjectDependencies(
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    factory_ = std::move(factory);
}

void LoadDisplayJarBottomPanel::Awake() {
    if (auto* button = CommunityJarButton.Get())
        taps_.push_back(button->OnClick.Add([this] { CommunityJarButtonPressed(); }));
    if (auto* button = RoomButton.Get())
        taps_.push_back(button->OnClick.Add([this] { RoomButtonPressed(); }));
}

// Unlike JarPressed, the two buttons of this panel add nothing to the previous screens before they
// change scene.
void LoadDisplayJarBottomPanel::CommunityJarButtonPressed() {
    Kindness::FadeOutToScene(factory_.get(), Kindness::InterfaceCanvasOf(nullptr, GetGameObject()),
                             LoadCommunityJar::SceneName);
}

void LoadDisplayJarBottomPanel::RoomButtonPressed() {
    // This panel has no canvas reference of its own, so null is passed along with its game object
    // for InterfaceCanvasOf to work from.
    Kindness::FadeOutToScene(factory_.get(), Kindness::InterfaceCanvasOf(nullptr, GetGameObject()),
                             EmotionalNamingUIManager::RoomScene);
}

// ---------------------------------------------------------------- LoadCommunityJar

void LoadCommunityJar::InjectDependencies(
    std::shared_ptr<Platform::DI::Container> container,
    std::shared_ptr<Orvane::Tessary::DependencyInjection::SceneObjectFactory> factory) {
    host_ = ResolveKindnessHost(*container);
    factory_ = std::move(factory);
}

void LoadCommunityJar::Awake() {
    if (auto* button = CloseButton.Get())
        closeTap_ = button->OnClick.Add([this] { CloseButtonPressed(); });
}

// The fade-in is the counterpart of the fade-out that leads to this scene, and the previous button
// starts disabled.
void LoadCommunityJar::Start() {
    Kindness::FadeInWhenDue(factory_.get(),
                            Kindness::InterfaceCanvasOf(InterfaceCanvas.Get(), GetGameObject()));
    if (auto* button = PreviousButton.Get())
        button->SetInteractable(false);
}

// Records the room, not this scene, before going to the naming scene, so the history gets the same
// entry as when the jar is pressed in the room.
void LoadCommunityJar::CloseButtonPressed() {
    if (host_)
        host_->PreviousScreens().AddToPreviousScreens(EmotionalNamingUIManager::RoomScene);
    Kindness::FadeOutToScene(factory_.get(),
                             Kindness::InterfaceCanvasOf(InterfaceCanvas.Get(), GetGameObject()),
                             EmotionalNamingUIManager::SceneName);
}
