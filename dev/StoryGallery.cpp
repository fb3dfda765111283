/*
 * Builds a scene of buttons for trying out one storyline and the quest log. Three of the buttons
 * call StoryGallery, which passes the request to the story save, the story manager or the modal
 * manager; the play-next button carries its own action instead. The gallery keeps no story
 * progress itself. After entitling the player it only makes the story button look at the save
 * again.
 */
#include "dev/StoryGallery.h"

#include "dev/GalleryLayout.h"
#include "game/Actions/TriggerActionsOnPressed.h"
#include "game/PlayerState/IExperiments.h"
#include "game/QuestLog/QuestLogScreen.h"
#include "game/StoryBeats/ISaveData.h"
#include "game/StoryBeats/PlayNextBeatUI.h"
#include "game/StoryBeats/StoryTemplates.h"
#include "game/UI/ButtonEffects.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"

namespace Orvane::Tessary::Dev {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using GalleryLayout::Band;
using GalleryLayout::Label;
using Platform::Core::Color;

const Color Ink{0.16f, 0.3f, 0.22f, 1};
const Color Leaf{0.36f, 0.62f, 0.45f, 1};
const Color Bark{0.55f, 0.42f, 0.3f, 1};
// The button's UI, the play-next action, the entitlement and the playback all use this reference.
// If one of them named another storyline, entitling would no longer unlock what the buttons play.
const StoryBeats::StorylineReference Fern{"ferns_expedition"};

// Turns the given object itself into the button instead of adding a child for it, so the caller
// decides its place and size beforehand.
Button& GalleryButton(GameObject& parent, const std::string& name, const std::string& caption, Color color) {
    parent.AddComponent<Image>().SetColor(color);
    auto& button = parent.AddComponent<Button>();
    Label(parent, name + "Label", caption, 44, Color::White()).SetBold(true);
    return button;
}

void BuildGallery(Scene& scene) {
    scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(Camera::MainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 6;
    camera.backgroundColor = {0.93f, 0.9f, 0.82f, 1};

    ::Orvane::Tessary::UI::SceneCanvases canvases = ::Orvane::Tessary::UI::AddSceneCanvases(scene);
    GameObject& root = canvases.sceneRoot->GetGameObject();
    auto& gallery = scene.CreateGameObject(StoryGallerySceneName).AddComponent<StoryGallery>();
    // The click handlers are detached and may outlast the gallery, so they capture this Ref and do
    // nothing once it is empty.
    Ref<StoryGallery> target = &gallery;
    Label(Band(root, "Title", 160, 130), "TitleText", "Story gallery", 68, Ink).SetBold(true);

    // The story button: shown when entitled, interactable while beats remain; its click plays.
    GameObject& holder = Band(root, "StoryButtonHolder", 300, 120);
    // The button is a child of the holder that carries PlayNextBeatUI. Hiding the child therefore
    // leaves that component active, and it can show the button again later.
    GameObject& storyObject = holder.CreateChild("StoryButton");
    storyObject.AddComponent<RectTransform>().Stretch();
    Button& story = GalleryButton(storyObject, "StoryButton", "Play Fern's story", Bark);
    story.OnClick
        .Add([target] {
            if (auto* g = target.Get())
                g->PlayFromStoryButton();
        })
        .Detach();
    auto& ui = holder.AddComponent<StoryBeats::PlayNextBeatUI>();
    ui.storyline = Fern;
    ui.playButton = &story;
    ui.playButtonObject = &storyObject;
    ui.noMoreStoryModal = StoryBeats::NoMoreStoryModal();
    // Entitle switches this object off and on, so it must be the one with PlayNextBeatUI on it and
    // not the button beneath.
    gallery.storyButtonHolder = &holder;

    // The play-next action, fired by its own button.
    GameObject& next = Band(root, "PlayNextBeatButton", 450, 120);
    GalleryButton(next, "PlayNextBeatButton", "Play the next beat", Leaf);
    // Works without StoryGallery and without the visibility rules of the story button above.
    next.AddComponent<StoryBeats::PlayNextBeatAction>().storyline = Fern;
    next.AddComponent<Orvane::Tessary::Actions::Triggers::TriggerActionsOnPressed>();

    GameObject& entitle = Band(root, "EntitleButton", 600, 120);
    GalleryButton(entitle, "EntitleButton", "Entitle to the expedition", Leaf)
        .OnClick
        .Add([target] {
            if (auto* g = target.Get())
                g->Entitle();
        })
        .Detach();

    // The quest-log button: shown and tappable once the player's quest-log group is known and not 0.
    GameObject& questHolder = Band(root, "QuestLogButtonHolder", 750, 120);
    // Split like the story button: the feature component stays on the holder and controls this
    // child, so hiding the picture does not disable the component.
    GameObject& questPicture = questHolder.CreateChild("QuestLogButton");
    questPicture.AddComponent<RectTransform>().Stretch();
    Button& quests = GalleryButton(questPicture, "QuestLogButton", "Open the quest log", Bark);
    auto& effects = questPicture.AddComponent<::Orvane::Tessary::UI::ButtonEffects>();
    quests.OnClick
        .Add([target] {
            if (auto* g = target.Get())
                g->OpenQuestLog();
        })
        .Detach();
    auto& feature = questHolder.AddComponent<QuestLog::QuestLogFeatureButton>();
    feature.sceneLoadButton = &quests;
    feature.spriteRenderer = &questPicture;
    feature.buttonEffects = &effects;
}

} // namespace

// The save and the manager are shared and later used without a check, so both are required. The
// modal manager is held weakly: the gallery does not keep it alive and has to lock it for each
// use.
void StoryGallery::InjectDependencies(std::shared_ptr<StoryBeats::ISaveData> save,
                                      std::shared_ptr<StoryBeats::IManager> manager,
                                      std::shared_ptr<::Orvane::Tessary::UI::Modal::IManager> modals) {
    save_ = std::move(save);
    manager_ = std::move(manager);
    modals_ = modals;
}

// Does nothing if the modal manager no longer exists.
void StoryGallery::OpenQuestLog() {
    if (auto modals = modals_.lock())
        modals->PushModal(QuestLog::QuestLogScreen());
}

void StoryGallery::Entitle() {
    // Has to come before the holder is switched back on, or the button would decide from the old
    // entitlement and stay hidden.
    save_->EnableStoryline(Fern.internalName);
    // The story button decides its visibility when enabled.
    if (storyButtonHolder) {
        // Activating an object that is already active changes nothing, so it is switched off first
        // to make the enabling happen again.
        storyButtonHolder->SetActive(false);
        storyButtonHolder->SetActive(true);
    }
}

// Names only the storyline; which beat comes next is left to the manager.
void StoryGallery::PlayFromStoryButton() {
    manager_->PlayNextBeatFor(Fern);
}

void RegisterStoryGallery(SceneManager& scenes) {
    scenes.Register(StoryGallerySceneName, &BuildGallery);
}

} // namespace Orvane::Tessary::Dev
