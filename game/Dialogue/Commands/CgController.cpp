/*
 * Runs the dialogue's picture commands as a component whose command handlers exist only between
 * OnEnable and OnDisable. Dependencies must be injected before Awake, which builds the sprite
 * cache from them, and OnEnable then hooks the commands, the dialogue's end and the tap button.
 * ShowCg is a coroutine that can outlive the component or the dialogue, so it takes a ticket from
 * waits_ and checks it after each suspension. The tap reaches it through cgClicked_, which the
 * button's handler sets and ShowCg polls once a frame. currentCg_ and currentCgName_ change
 * together, so the name is set only while a picture is recorded.
 */
#include "game/Dialogue/Commands/CgController.h"

#include "game/DependencyInjection/SceneObjectFactory.h"
#include "game/Dialogue/DialogueDisplay.h"
#include "game/Telemetry/IBackend.h"
#include "game/UI/ScreenValues.h"
#include "platform/Engine/Transform.h"
#include "platform/Engine/UI/Graphic.h"
#include "platform/Engine/UI/RectTransform.h"
#include "platform/Engine/UI/Selectable.h"
#include "platform/Yarn/DialogueRunner.h"

#include <algorithm>
#include <cctype>

namespace Orvane::Tessary::Dialogue::Commands {

namespace Engine = Platform::Engine;

namespace {

constexpr const char* CgSection = "DialogueCg";

// Only the first argument is lowered, so the literal has to stay in lower case: "Major" and
// "MAJOR" match, "majors" fails on its length. The cast to unsigned char is needed because tolower
// is undefined for negative char values.
bool IsMajor(const std::string& type) {
    return std::ranges::equal(type, std::string_view("major"), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

} // namespace

Engine::Template DialogueCgTemplate() {
    return Engine::Template(CgController::TemplateName, [](Engine::GameObject& root) {
        const UI::ScreenValues& values = DialogueValues();
        root.AddComponent<Engine::UI::RectTransform>().Stretch();
        auto& backdrop = root.AddComponent<Engine::UI::Image>();
        backdrop.SetColor(values.ColorOf(CgSection, "backdropColor", {0.05f, 0.08f, 0.06f, 1}));
        backdrop.raycastTarget = false; // taps go to the scene's click of a major picture
        Engine::GameObject& picture = root.CreateChild(CgController::ImageName);
        picture.AddComponent<Engine::UI::RectTransform>().Stretch();
        auto& image = picture.AddComponent<Engine::UI::Image>();
        // The picture keeps its proportions, so the backdrop shows wherever it doesn't fill the
        // screen.
        image.preserveAspect = true;
        image.raycastTarget = false;
    });
}

void CgController::InjectDependencies(std::shared_ptr<Platform::Yarn::DialogueRunner> runner,
                                      std::shared_ptr<Telemetry::IBackend> telemetry,
                                      std::shared_ptr<Platform::Assets::Loader> loader,
                                      std::shared_ptr<DependencyInjection::SceneObjectFactory> factory) {
    runner_ = std::move(runner);
    telemetry_ = std::move(telemetry);
    loader_ = std::move(loader);
    factory_ = std::move(factory);
}

// Dereferences telemetry_ and loader_, so injection has to come first. The button starts
// non-interactable because only a major picture may take taps.
void CgController::Awake() {
    cgCache_ = std::make_unique<CachedAddressableDict<std::string>>(*telemetry_, CacheName, *loader_);
    cgCache_->Setup(cgList);
    cgTemplate_ = DialogueCgTemplate();
    if (auto* click = majorCgClick.Get())
        click->SetInteractable(false);
}

void CgController::OnEnable() {
    commands_.push_back(
        runner_->AddCommandHandler("preloadCg", [this](std::string cgName) { cgCache_->Preload(cgName); }));
    commands_.push_back(runner_->AddCommandHandler("showCg", [this](std::string type, std::string cgName) {
        return ShowCg(std::move(type), std::move(cgName));
    }));
    commands_.push_back(runner_->AddCommandHandler("clearCg", [this] { ClearCg(); }));
    dialogueEnds_ = runner_->OnDialogueComplete.Add([this] {
        // Waits end before the sprites are unloaded, so a ShowCg still loading finds its ticket
        // gone and adds no picture after the dialogue.
        waits_.EndAll();
        if (auto* click = majorCgClick.Get())
            click->SetInteractable(false);
        if (auto* cg = currentCg_.Get())
            cg->Destroy();
        currentCg_ = nullptr;
        currentCgName_.reset();
        cgCache_->UnloadAll();
    });
    if (auto* click = majorCgClick.Get())
        clicks_ = click->OnClick.Add([this] { cgClicked_ = true; });
}

void CgController::OnDisable() {
    commands_.clear();
    dialogueEnds_.Reset();
    clicks_.Reset();
    waits_.EndAll();
    if (auto* click = majorCgClick.Get())
        click->SetInteractable(false);
    cgCache_->UnloadAll();
}

void CgController::ClearCg() {
    if (!currentCgName_)
        return;
    if (auto* cg = currentCg_.Get())
        cg->Destroy();
    currentCg_ = nullptr;
    currentCgName_.reset();
}

Platform::Async::Task<void> CgController::ShowCg(std::string type, std::string cgName) {
    const bool major = IsMajor(type);
    // The coroutine may resume after the component is destroyed, so members are reached through
    // this reference and not through this.
    Engine::Ref<CgController> self = this;
    const uint64_t ticket = waits_.Begin();
    auto sprite = co_await cgCache_->Load(cgName);
    CgController* controller = self.Get();
    if (!controller || !controller->waits_.Holds(ticket))
        co_return;
    // The picture shown goes, also when the new name is unknown.
    if (auto* old = controller->currentCg_.Get())
        old->Destroy();
    controller->currentCg_ = nullptr;
    controller->currentCgName_.reset();
    auto* parent = controller->cgSceneParent.Get();
    // An unknown name or a missing parent ends here, before the button is enabled, so the dialogue
    // never waits for a tap on a picture that isn't there.
    if (!sprite || !parent)
        co_return;
    Engine::GameObject& copy =
        controller->factory_->Instantiate(controller->cgTemplate_, parent->GetTransform());
    if (auto* picture = copy.GetTransform().Find(ImageName))
        if (auto* image = picture->GetGameObject().GetComponent<Engine::UI::Image>())
            image->spriteKey = sprite->Key;
    controller->currentCg_ = &copy;
    controller->currentCgName_ = cgName;
    if (!major)
        co_return;
    auto* click = controller->majorCgClick.Get();
    if (!click)
        co_return;
    // Cleared before the button is enabled, so that an earlier tap can't end this wait at once.
    controller->cgClicked_ = false;
    click->SetInteractable(true);
    while (true) {
        co_await Platform::Async::NextFrame();
        // Fetched again every frame, because the component may have been destroyed during the
        // suspension.
        controller = self.Get();
        if (!controller || !controller->waits_.Holds(ticket))
            co_return; // OnDisable made the button non-interactable
        if (controller->cgClicked_)
            break;
    }
    if (auto* button = controller->majorCgClick.Get())
        button->SetInteractable(false);
}

} // namespace Orvane::Tessary::Dialogue::Commands
