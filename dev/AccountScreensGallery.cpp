#include "dev/AccountScreensGallery.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Kindness/ActivityWidgets.h"
#include "game/Navigation/ISceneTransition.h"
#include "game/Rooms/NotNowInformation.h"
#include "game/Settings/AccountScreens.h"
#include "game/Settings/LoadEmailLoginDialogue.h"
#include "game/UI/ClassicTemplates.h"
#include "game/UI/MessageDialogues.h"
#include "game/UI/SceneCanvases.h"
#include "platform/DI/Container.h"
#include "platform/Engine/Application.h"
#include "platform/Engine/GameObject.h"
#include "platform/Engine/Scene.h"
#include "platform/Engine/SceneManager.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Canvas.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Text.h"

#include <functional>
#include <vector>

namespace Orvane::Tessary::Dev {

namespace {

using namespace Platform::Engine;
using namespace Platform::Engine::UI;
using KindnessActivities::MakeActivityButton;
using Platform::Core::Color;

const Color AccountGalleryInk{0.2f, 0.22f, 0.28f, 1};
const Color AccountGalleryLeaf{0.36f, 0.62f, 0.45f, 1};
constexpr const char* AccountGallerySettingsScene = "SettingsScene";

void BuildAccountScreensGallery(Scene& scene) {
    GameObject& contextObject = scene.CreateGameObject("SceneContext");
    auto& context = contextObject.AddComponent<SceneContext>();
    auto& gallery = contextObject.AddComponent<AccountScreensGallery>();
    context.Installers.emplace_back(&gallery);
    UI::SceneCanvases canvases = UI::AddSceneCanvases(scene);
    GameObject& canvas = canvases.sceneRoot->GetGameObject();
    GameObject& background = canvas.CreateChild("AccountGalleryBackground");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor({0.9f, 0.86f, 0.78f, 1});
    GameObject& launcher = canvas.CreateChild("Launcher");
    launcher.AddComponent<RectTransform>().Stretch();
    GameObject& statusObject = launcher.CreateChild("AccountGalleryStatus");
    KindnessActivities::PlaceChild(statusObject, {0.5f, 1}, {0, -160}, {960, 160});
    Text& status = KindnessActivities::AddCentredText(statusObject, 44, AccountGalleryInk);
    status.SetWrap(true);
    status.SetText("Account screens");
    GameObject& popups = canvas.CreateChild("Popups");
    popups.AddComponent<RectTransform>().Stretch();
    gallery.launcher = &launcher;
    gallery.popups = &popups;
    gallery.status = &status;

    Ref<AccountScreensGallery> self(&gallery);
    struct Entry {
        const char* name;
        const char* label;
        void (AccountScreensGallery::*open)();
    };
    const Entry entries[] = {
        {"PromptButton", "Account prompt", &AccountScreensGallery::ShowAccountPrompt},
        {"AcknowledgeButton", "Acknowledgement", &AccountScreensGallery::ShowAcknowledgement},
        {"EmailButton", "E-mail dialogue", &AccountScreensGallery::ShowEmailLogin},
    };
    float y = -420;
    for (const Entry& entry : entries) {
        auto open = entry.open;
        auto made = MakeActivityButton(launcher, entry.name, {0.5f, 1}, {0, y}, {600, 130},
                                       AccountGalleryLeaf, SceneResponse{[self, open] {
                                           if (auto* g = self.Get())
                                               (g->*open)();
                                       }});
        made.label.SetText(entry.label);
        y -= 180;
    }
}

} // namespace

void AccountScreensGallery::InstallBindings(Platform::DI::Container& container) {
    container.Bind<IRoomSceneUIManager>().FromInstance(
        std::shared_ptr<IRoomSceneUIManager>(static_cast<IRoomSceneUIManager*>(this), [](auto*) {}));
}

void AccountScreensGallery::InjectDependencies(
    std::shared_ptr<DependencyInjection::SceneObjectFactory> factory,
    Platform::DI::Optional<Navigation::ISceneTransition> transition) {
    factory_ = std::move(factory);
    transition_ = transition;
}

void AccountScreensGallery::Awake() {
    SetFrameCalls(FrameCall::Update);
}

// The launcher shows only while no screen is open over it.
void AccountScreensGallery::Update() {
    auto* layer = popups.Get();
    auto* buttons = launcher.Get();
    if (!layer || !buttons)
        return;
    bool open = false;
    for (auto* child : layer->GetTransform().Children())
        open = open || !child->GetGameObject().IsDestroyPending();
    if (buttons->ActiveSelf() == open)
        buttons->SetActive(!open);
}

GameObject* AccountScreensGallery::Make(const Template& original) {
    auto* layer = popups.Get();
    if (!layer || !factory_ || !original.IsValid())
        return nullptr;
    GameObject& made = factory_->Instantiate(original, layer->GetTransform());
    Update();
    return &made;
}

void AccountScreensGallery::Status(const std::string& text) {
    if (auto* line = status.Get())
        line->SetText(text);
}

void AccountScreensGallery::ShowAccountPrompt() {
    Make(Settings::AccountScreens::Shipped().AccountPrompt);
}

void AccountScreensGallery::ShowAcknowledgement() {
    Make(Settings::AccountScreens::Shipped().Acknowledgement);
}

void AccountScreensGallery::ShowEmailLogin() {
    GameObject* made = Make(Settings::AccountScreens::Shipped().EmailLogin);
    auto* dialogue = made ? made->GetComponent<LoadEmailLoginDialogue>() : nullptr;
    if (!dialogue)
        return;
    Ref<AccountScreensGallery> self(this);
    dialogue->ErrorCallback = [self](int code, const std::string& report) {
        auto* gallery = self.Get();
        if (!gallery)
            return;
        gallery->Status("The e-mail dialogue failed: " + std::to_string(code));
        if (GameObject* shown = gallery->Make(UI::ClassicTemplates::Shipped().DetailedErrorDialogue))
            if (auto* error = shown->GetComponent<LoadErrorDialogue>())
                error->DisplayGeneralError("Error: E-mail account",
                                           "The backend refused the e-mail dialogue's request.", code,
                                           report);
    };
}

void AccountScreensGallery::CloseAllPopUps() {
    auto* layer = popups.Get();
    if (!layer)
        return;
    std::vector<GameObject*> shown;
    for (auto* child : layer->GetTransform().Children())
        shown.push_back(&child->GetGameObject());
    for (GameObject* popup : shown)
        popup->Destroy();
}

void AccountScreensGallery::SwitchToSettingsScene() {
    Status("The home room opens the settings");
    if (!App().Scenes().IsRegistered(AccountGallerySettingsScene))
        return;
    if (transition_)
        transition_->LoadScene(AccountGallerySettingsScene);
    else
        App().Scenes().LoadScene(AccountGallerySettingsScene);
}

void AccountScreensGallery::DisplayNotNowInformationDialogue() {
    Make(Rooms::NotNowInformationTemplate());
}

void RegisterAccountScreensGallery(SceneManager& scenes) {
    scenes.Register(AccountScreensGallerySceneName, &BuildAccountScreensGallery);
}

} // namespace Orvane::Tessary::Dev
