#include "dev/DialogueGallery.h"

#include "dev/GalleryLayout.h"
#include "game/Actions/ToggleActions.h"
#include "game/Actions/TriggerActionsOnYarn.h"
#include "game/Actions/TriggerManager.h"
#include "game/CameraService/CameraService.h"
#include "game/CameraService/CameraTarget.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/Commands/AudioController.h"
#include "game/Dialogue/Commands/CameraController.h"
#include "game/Dialogue/Commands/CgController.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Dialogue/NPCDialogueManager.h"
#include "game/Dialogue/NPCDialogueTemplates.h"
#include "game/UI/SceneCanvases.h"
#include "platform/Audio/AudioSource.h"
#include "platform/Engine/Camera.h"
#include "platform/Engine/Contexts.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Ref.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Engine/UI/Text.h"
#include "platform/Engine/VirtualCamera.h"
#include "platform/Yarn/DialogueRunner.h"

namespace Orvane::Tessary::Dev {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using GalleryLayout::Band;
using GalleryLayout::Label;
using Platform::Core::Color;

const Color Ink{0.16f, 0.3f, 0.22f, 1};
const Color Leaf{0.36f, 0.62f, 0.45f, 1};

struct Entry {
    const char* button;
    const char* caption;
};
const Entry Entries[] = {{"WoodlandsButton", "Woodlands"}, {"HistoryAButton", "History A"},
                         {"HistoryBButton", "History B"},  {"FernsTentButton", "Fern's choice"},
                         {"RainButton", "Rain"},           {"BridgeButton", "Bridge"},
                         {"ClearingButton", "Clearing"},   {"ExpeditionButton", "Expedition"}};

// What the command nodes reach: the dialogue's audio, pictures and camera, a camera target "bridge",
// and a keyed trigger that shows the community progress.
void AddCommandOwners(Scene& scene, GameObject& root, SceneContext& context, Camera& camera) {
    namespace Commands = ::Orvane::Tessary::Dialogue::Commands;
    camera.GetGameObject().AddComponent<CameraBrain>();
    GameObject& primaryObject = scene.CreateGameObject("PrimaryCamera");
    primaryObject.GetTransform().SetPosition({0, 0, -10});
    auto& primary = primaryObject.AddComponent<VirtualCamera>();
    primary.SetPriority(CameraService::CameraService::Focused);
    GameObject& bridge = scene.CreateGameObject("BridgeCamera");
    bridge.GetTransform().SetPosition({6, 0, -10});
    bridge.AddComponent<VirtualCamera>().SetPriority(CameraService::CameraService::Unfocused);
    auto& bridgeTarget = bridge.AddComponent<CameraService::CameraTarget>();
    bridgeTarget.key = "bridge";
    auto& cameras = context.AddInstaller<CameraService::CameraService>();
    cameras.primaryVirtualCamera = &primary;
    cameras.secondaryVirtualCameras = {&bridgeTarget};
    context.AddInstaller<Actions::Triggers::Manager>();
    scene.CreateGameObject("DialogueCamera").AddComponent<Commands::CameraController>();

    GameObject& audio = scene.CreateGameObject("DialogueAudio");
    auto& source = audio.AddComponent<Platform::Audio::AudioSource>();
    source.SetPlayOnAwake(false);
    auto& audioController = audio.AddComponent<Commands::AudioController>();
    audioController.dialogueAudioSource = &source;
    audioController.clipList.emplace_back("rain", "Audio/Dialogue/Rain");

    GameObject& progress = Band(root, "ProgressLabel", 900, 100);
    Label(progress, "ProgressLabelText", "Community progress: 2 of 3 milestones", 38, Ink).SetBold(true);
    progress.SetActive(false);
    GameObject& trigger = scene.CreateGameObject("ProgressTrigger");
    trigger.AddComponent<Actions::Triggers::TriggerActionsOnYarn>().key = "woodlands_show_progress";
    auto& show = trigger.AddComponent<Actions::ToggleSceneObjectAction>();
    show.targetType = Actions::TargetType::Other;
    show.other = &progress;
    show.newActiveState = true;

    // Where the camera last finished blending to, so a script can follow the bridge beat's moves.
    GameObject& cameraLabel = Band(root, "CameraLabel", 1000, 70);
    Platform::Engine::Ref<Text> cameraText = &Label(cameraLabel, "CameraLabelText", "", 34, Ink);
    cameras.FinishedBlend()
        .Add([cameraText](const std::string& key) {
            if (auto* text = cameraText.Get())
                text->SetText("Camera blended to " + key);
        })
        .Detach();
}

// The pictures go over the buttons; the click of a major picture over them, shown only while it waits.
void AddPictures(Scene& scene, GameObject& root, DialogueGallery& gallery) {
    namespace Commands = ::Orvane::Tessary::Dialogue::Commands;
    GameObject& cgParent = root.CreateChild("CgParent");
    cgParent.AddComponent<RectTransform>().Stretch();
    GameObject& click = root.CreateChild("MajorCgClick");
    click.AddComponent<RectTransform>().Stretch();
    click.AddComponent<Image>().SetColor({0, 0, 0, 0.01f});
    auto& clickButton = click.AddComponent<Button>();
    Label(Band(click, "MajorCgHint", 60, 100), "MajorCgHintText", "Tap the picture to go on", 40,
          Color::White());
    auto& cgs = scene.CreateGameObject("DialogueCgs").AddComponent<Commands::CgController>();
    cgs.cgSceneParent = &cgParent;
    cgs.majorCgClick = &clickButton;
    cgs.cgList.emplace_back("clearing", "Sprites/Dialogue/Clearing");
    gallery.cgClick = &clickButton;
}

void BuildGallery(Scene& scene) {
    auto& context = scene.CreateGameObject("SceneContext").AddComponent<SceneContext>();
    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(Camera::MainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 6;
    camera.backgroundColor = {0.93f, 0.9f, 0.82f, 1};

    ::Orvane::Tessary::UI::SceneCanvases canvases = ::Orvane::Tessary::UI::AddSceneCanvases(scene);
    GameObject& root = canvases.sceneRoot->GetGameObject();
    auto& gallery = scene.CreateGameObject(DialogueGallerySceneName).AddComponent<DialogueGallery>();
    gallery.StepDialogueParent = &root;
    Label(Band(root, "Title", 160, 130), "TitleText", "Dialogue gallery", 68, Ink).SetBold(true);
    AddCommandOwners(scene, root, context, camera);
    Ref<DialogueGallery> target = &gallery;
    // Three to a row, above where the dialogue box and its history panel go.
    for (size_t i = 0; i < std::size(Entries); ++i) {
        constexpr float Width = 290, Height = 120, Gap = 15;
        GameObject& button =
            Band(root, Entries[i].button, 300 + static_cast<float>(i / 3) * (Height + 30), Height);
        auto& rect = *button.GetComponent<RectTransform>();
        rect.SetAnchors({0.5f, 1}, {0.5f, 1});
        rect.SetSizeDelta({Width, Height});
        rect.SetAnchoredPosition(
            {(static_cast<float>(i % 3) - 1) * (Width + Gap), rect.AnchoredPosition().y});
        button.AddComponent<Image>().SetColor(Leaf);
        auto& press = button.AddComponent<Button>();
        Label(button, std::string(Entries[i].button) + "Label", Entries[i].caption, 36, Color::White())
            .SetBold(true);
        const std::string node = DialogueGallery::Nodes()[i];
        press.OnClick
            .Add([target, node] {
                if (auto* g = target.Get())
                    g->StartNode(node);
            })
            .Detach();
    }
    // The step dialogue box, on a row of its own under the nodes' buttons.
    {
        GameObject& button = Band(root, "StepBoxButton", 750, 120);
        auto& rect = *button.GetComponent<RectTransform>();
        rect.SetAnchors({0.5f, 1}, {0.5f, 1});
        rect.SetSizeDelta({600, 120});
        button.AddComponent<Image>().SetColor(Leaf);
        Label(button, "StepBoxButtonLabel", "Step dialogue: a choice", 36, Color::White()).SetBold(true);
        button.AddComponent<Button>()
            .OnClick
            .Add([target] {
                if (auto* g = target.Get())
                    g->OpenStepDialogue();
            })
            .Detach();
    }
    AddPictures(scene, root, gallery);
}

} // namespace

const std::vector<std::string>& DialogueGallery::Nodes() {
    static const std::vector<std::string> nodes = {"Woodlands_FirstVisit",  "FTUE_A_Step_2",
                                                   "FTUE_B_Step_2",         "FernsTent_StoryBeat_1",
                                                   "FernsTent_StoryBeat_3", "FernsTent_StoryBeat_5",
                                                   "FernsTent_StoryBeat_9", "Woodlands_ExpeditionIntro"};
    return nodes;
}

NPCDialogueSO DialogueGallery::StepDialogue() {
    NPCDialogueSO steps;
    steps.DialogueTexts = {"Oh, hello! Your plant looks happy today.", "Did you water it this morning?",
                           "Come and see me whenever you like."};
    steps.Branch = {{1,
                     {{"Yes, I did!", "Wonderful. It will drink it up slowly."},
                      {"Not yet.", "There is no rush. It can wait a little."}}}};
    return steps;
}

void DialogueGallery::InjectDependencies(std::shared_ptr<Dialogue::IDialogueManager> dialogue,
                                         std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                                         std::shared_ptr<DependencyInjection::SceneObjectFactory> factory) {
    dialogue_ = std::move(dialogue);
    runner_ = std::move(runner);
    factory_ = std::move(factory);
}

void DialogueGallery::OpenStepDialogue() {
    auto* parent = StepDialogueParent.Get();
    if (stepBox_ || !parent)
        return;
    GameObject& box = factory_->Instantiate(NPCDialogueTemplate(), parent->GetTransform());
    stepBox_ = &box;
    auto* manager = box.GetComponent<NPCDialogueManager>();
    manager->SetDialogueData(StepDialogue());
    manager->DisplayDialogueStep(0, 3, {}, true, true, std::nullopt);
}

void DialogueGallery::Awake() {
    SetFrameCalls(FrameCall::Update);
    // The tutorial's nodes call its two commands; here they do nothing.
    for (const char* command : {"tutorialObjectTapped", "hidePreviewImage"})
        if (!runner_->HasCommandHandler(command))
            standIns_.push_back(runner_->AddCommandHandler(command, [] {}));
}

void DialogueGallery::Update() {
    // The click of a major picture takes taps only while the picture waits for one.
    if (auto* click = cgClick.Get())
        if (click->GetGameObject().ActiveSelf() != click->Interactable())
            click->GetGameObject().SetActive(click->Interactable());
}

void DialogueGallery::StartNode(const std::string& node) {
    dialogue_->StartDialogue(node);
}

void RegisterDialogueGallery(SceneManager& scenes) {
    scenes.Register(DialogueGallerySceneName, &BuildGallery);
}

} // namespace Orvane::Tessary::Dev
