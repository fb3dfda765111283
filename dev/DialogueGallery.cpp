#include "dev/DialogueGallery.h"

#include "dev/GalleryLayout.h"
#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/IDialogueManager.h"
#include "game/Dialogue/NPCDialogueManager.h"
#include "game/Dialogue/NPCDialogueTemplates.h"
#include "game/UI/SceneCanvases.h"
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
const Entry Entries[] = {{"WoodlandsButton", "Woodlands: first visit"},
                         {"HistoryAButton", "Tutorial step 2, history A"},
                         {"HistoryBButton", "Tutorial step 2, history B"},
                         {"FernsTentButton", "Fern's tent: a choice"}};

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
    auto& gallery = scene.CreateGameObject(DialogueGallerySceneName).AddComponent<DialogueGallery>();
    gallery.StepDialogueParent = &root;
    Label(Band(root, "Title", 50, 120), "TitleText", "Dialogue gallery", 68, Ink).SetBold(true);
    Ref<DialogueGallery> target = &gallery;
    auto button = [&root, target](const std::string& name, const char* caption, float top,
                                  std::function<void(DialogueGallery&)> pressed) {
        GameObject& band = Band(root, name, top, 110);
        band.AddComponent<Image>().SetColor(Leaf);
        Label(band, name + "Label", caption, 44, Color::White()).SetBold(true);
        band.AddComponent<Button>()
            .OnClick
            .Add([target, pressed] {
                if (auto* g = target.Get())
                    pressed(*g);
            })
            .Detach();
    };
    // Five buttons above the line history, which opens under the fifth.
    float top = 180;
    for (size_t i = 0; i < std::size(Entries); ++i, top += 135)
        button(Entries[i].button, Entries[i].caption, top,
               [node = DialogueGallery::Nodes()[i]](DialogueGallery& g) { g.StartNode(node); });
    button("StepBoxButton", "Step dialogue: a choice", top, [](DialogueGallery& g) { g.OpenStepDialogue(); });
}

} // namespace

const std::vector<std::string>& DialogueGallery::Nodes() {
    static const std::vector<std::string> nodes = {"Woodlands_FirstVisit", "FTUE_A_Step_2", "FTUE_B_Step_2",
                                                   "FernsTent_StoryBeat_1"};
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
    // The tutorial's nodes call its two commands; here they do nothing.
    for (const char* command : {"tutorialObjectTapped", "hidePreviewImage"})
        if (!runner_->HasCommandHandler(command))
            standIns_.push_back(runner_->AddCommandHandler(command, [] {}));
}

void DialogueGallery::StartNode(const std::string& node) {
    dialogue_->StartDialogue(node);
}

void RegisterDialogueGallery(SceneManager& scenes) {
    scenes.Register(DialogueGallerySceneName, &BuildGallery);
}

} // namespace Orvane::Tessary::Dev
